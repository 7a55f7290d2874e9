// Where the expressions of archive text are, found as the reader finds
// them but without making their nodes. An archive file that other
// programs share is split so into its entries: only this program's are
// read, and the others are copied as the bytes they are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ArchiveSpan {
  size_t begin, end;  // offsets into the text
};

// The expressions of text[begin, end), in order. When one runs past the
// end, or a closing parenthesis stands where an expression should, `ok`
// is false and `at` is where that expression begins.
struct ArchiveScan {
  std::vector<ArchiveSpan> spans;
  bool ok;
  size_t at;
  bool runsPastEnd;  // else an unmatched ")"
};
ArchiveScan archive_expressions(const std::string& text, size_t begin, size_t end);

// What the reader makes of the expression of a span, as far as the frame
// of an archive needs to know: a String (`word`), a list, a pair (car and
// cdr), a quoted expression, or another node (`className` tells which;
// null for none at all).
struct ArchiveForm {
  enum Kind { Other, Word, List, Pair, Quoted } kind;
  std::string word;
  std::vector<ArchiveSpan> members;  // of a list; car and cdr of a pair; what a quote quotes
  const char* className;             // the class of the reader's node
};
ArchiveForm archive_form(const std::string& text, ArchiveSpan span);
