#include "defobj/archive_text.h"

#include "collections/InputStream.h"

namespace {

constexpr size_t None = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Past the blanks and comments before an expression.
size_t skipBlanks(const std::string& text, size_t at, size_t end) {
  while (at < end && (isBlank(text[at]) || text[at] == ';')) {
    if (text[at] == ';')
      while (at < end && text[at] != '\n') at++;
    else at++;
  }
  return at;
}

// A token runs to a blank or a parenthesis.
size_t tokenEnd(const std::string& text, size_t at, size_t end) {
  while (at < end && !isBlank(text[at]) && text[at] != '(' && text[at] != ')') at++;
  return at;
}

// Past the closing character, or None when the range ends first.
size_t pastClosing(const std::string& text, size_t at, size_t end, char closing) {
  const size_t found = text.find(closing, at);
  return found < end ? found + 1 : None;
}

// The end of the expression that begins at the offset, or None when it
// runs past the end or none begins there. A quote, and the "#" or "#<rank>"
// of an array, stand before the expression that they take.
size_t expressionEnd(const std::string& text, size_t at, size_t end) {
  size_t depth = 0;
  for (;;) {
    at = skipBlanks(text, at, end);
    if (at >= end) return None;
    const char c = text[at];
    const char next = at + 1 < end ? text[at + 1] : 0;
    if (c == '\'' || c == '(') {
      depth += c == '(';
      at++;
      continue;
    }
    if (c == '#' && (next == '(' || isDigit(next))) {
      for (at++; at < end && isDigit(text[at]);) at++;
      continue;
    }
    if (c == ')') {
      if (depth == 0) return None;
      depth--;
      at++;
    } else if (c == '"') {
      at = pastClosing(text, at + 1, end, '"');
    } else if (c == '<') {
      at = pastClosing(text, at + 1, end, '>');
    } else if (c == '#' && next == '\\') {
      // A character; one from 0 to 3 begins an octal code.
      at += 2;
      if (at >= end) return None;
      if (text[at] >= '0' && text[at] <= '3')
        while (at < end && text[at] >= '0' && text[at] <= '7') at++;
      else at++;
    } else {
      at = tokenEnd(text, at + 1, end);
    }
    if (at == None) return None;
    if (depth == 0) return at;
  }
}

std::string textOf(const std::string& text, ArchiveSpan span) { return text.substr(span.begin, span.end - span.begin); }

// A word is an atom: a list or a quoted form is none, and is not looked
// into, so that each level of nested lists is read once.
bool isWord(const std::string& text, ArchiveSpan span, const char* word) {
  if (text[span.begin] == '(' || text[span.begin] == '\'') return false;
  const ArchiveForm form = archive_form(text, span);
  return form.kind == ArchiveForm::Word && form.word == word;
}

// The node of an atom that is no String.
const char* atomClass(const std::string& atom) {
  if (atom.rfind("#:", 0) == 0 || atom[0] == ':' || atom.back() == ':') return "ArchiverKeyword_c";
  if (atom[0] == '#' && atom.size() > 1 && (atom[1] == '(' || isDigit(atom[1]))) return "ArchiverArray_c";
  return "ArchiverValue_c";
}

}  // namespace

ArchiveScan archive_expressions(const std::string& text, size_t begin, size_t end) {
  ArchiveScan scan{{}, true, 0, false};
  for (size_t at = skipBlanks(text, begin, end); at < end; at = skipBlanks(text, at, end)) {
    const size_t after = expressionEnd(text, at, end);
    if (after == None) return {std::move(scan.spans), false, at, text[at] != ')'};
    scan.spans.push_back({at, after});
    at = after;
  }
  return scan;
}

// A list becomes a pair when it is (a . b) or (cons a b), and a quoted
// expression when it is (quote a), as the reader makes it.
ArchiveForm archive_form(const std::string& text, ArchiveSpan span) {
  const char c = text[span.begin];
  if (c == '\'')
    return {ArchiveForm::Quoted, {}, {{skipBlanks(text, span.begin + 1, span.end), span.end}}, "ArchiverQuoted_c"};
  if (c == '(') {
    std::vector<ArchiveSpan> members = archive_expressions(text, span.begin + 1, span.end - 1).spans;
    const size_t count = members.size();
    if (count == 3 && textOf(text, members[1]) == ".")
      return {ArchiveForm::Pair, {}, {members[0], members[2]}, "ArchiverPair_c"};
    if (count && isWord(text, members[0], "quote"))
      return count == 2 ? ArchiveForm{ArchiveForm::Quoted, {}, {members[1]}, "ArchiverQuoted_c"}
                        : ArchiveForm{ArchiveForm::Other, {}, {}, "ArchiverQuoted_c"};
    if (count && isWord(text, members[0], "cons"))
      return count == 3 ? ArchiveForm{ArchiveForm::Pair, {}, {members[1], members[2]}, "ArchiverPair_c"}
                        : ArchiveForm{ArchiveForm::Other, {}, {}, "ArchiverPair_c"};
    return {ArchiveForm::List, {}, std::move(members), "ArchiverList_c"};
  }
  const std::string atom = textOf(text, span);
  if (c == '"') {
    const std::string inner = atom.substr(1, atom.size() - 2);
    if (inner.find('\0') == std::string::npos) return {ArchiveForm::Word, inner, {}, "String_c"};
    return {ArchiveForm::Other, {}, {}, "String_c"};
  }
  if (archive_symbol_text_p(atom.c_str())) return {ArchiveForm::Word, atom, {}, "String_c"};
  return {ArchiveForm::Other, {}, {}, atomClass(atom)};
}
