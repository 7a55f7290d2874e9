#include "collections/InputStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "collections/ArchiverArray.h"
#include "collections/ArchiverNodes.h"
#include "collections/archive_depth.h"
#include "collections/archive_real.h"
#include "collections/collections.h"
#include "collections/predicates.h"
#include "collections/stream_messages.h"
#include "defobj/phase.h"

namespace {

const char* const GetExpr = "-[InputStream(c) _getExpr]";

BOOL isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
BOOL endsToken(int c) { return c == EOF || isBlank(c) || c == '(' || c == ')'; }
BOOL isDigit(int c) { return c >= '0' && c <= '9'; }

// A file that the stream reads is named, so that a person knows which
// archive ends too early or cannot be read; a stream over memory or over a
// file without a name left (a temporary one) has none to give.
std::string fileName(FILE* file) {
  const int fd = file ? fileno(file) : -1;
  struct stat status;
  char link[32], path[4096] = {};
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink > 0 &&
      readlink(link, path, sizeof path - 1) > 0)
    return path;
  return {};
}

[[noreturn]] void endOfFile(FILE* file) {
  const std::string name = fileName(file);
  if (!name.empty()) raiseAt(InvalidArgument, GetExpr, "unexpected EOF in %s", name.c_str());
  raiseAt(InvalidArgument, GetExpr, "unexpected EOF");
  __builtin_unreachable();
}

// A read that fails is no end of the file: what was read is not all there
// is.
[[noreturn]] void readFailed(FILE* file) {
  const int error = errno;
  const std::string name = fileName(file);
  if (!name.empty()) raiseAt(LoadError, GetExpr, "> cannot read archive %s: %s\n", name.c_str(), std::strerror(error));
  raiseAt(LoadError, GetExpr, "> cannot read archive text: %s\n", std::strerror(error));
  __builtin_unreachable();
}

// A file with a name is named with the line; text in memory is placed by
// the report of whoever reads it.
[[noreturn]] void tooDeep(const InputStream_c& stream) {
  const std::string name = fileName(stream.fileStream);
  const std::string place = name.empty() ? "" : " in " + name + ", line " + std::to_string(stream.getLine());
  raiseAt(LoadError, GetExpr, "Expression nested deeper than %u levels%s\n", ArchiveMaxDepth, place.c_str());
  __builtin_unreachable();
}

// The next character, EOF at the end of the file.
int next(FILE* file) {
  const int c = std::getc(file);
  if (c == EOF && std::ferror(file)) readFailed(file);
  return c;
}

// A scan that stopped at a failed read says so, not that the text is wrong.
int scanned(FILE* file, int result) {
  if (std::ferror(file)) readFailed(file);
  return result;
}

// A closing parenthesis or a lone dot where an expression must begin.
void refuseMarker(id expr) {
  if (expr == ArchiverEOL) raiseAt(LoadError, GetExpr, "Unexpected character `%c'\n", ')');
  if (expr == ArchiverDot) raiseAt(LoadError, GetExpr, "Unexpected character `%c'\n", '.');
}

// Longer than any name or string an archive holds: text that would run on
// (a device that never ends, a missing closing quote in a huge file) is
// refused before it fills the memory.
constexpr size_t MaxToken = 1 << 20;

// Strings are NUL-terminated, so a NUL byte would cut the text short.
void append(std::string& text, int c) {
  if (c == 0) raiseAt(LoadError, GetExpr, "> archive text holds a NUL byte\n");
  if (text.size() >= MaxToken) raiseAt(LoadError, GetExpr, "> token longer than %zu bytes\n", MaxToken);
  text += static_cast<char>(c);
}

int peek(FILE* file) {
  int c = next(file);
  if (c != EOF) std::ungetc(c, file);
  return c;
}

enum class NumberKind { None, Integer, Float, Double, LongDouble };

// A number is an optional "-", digits with at most one "." among them,
// and for a real optionally the letter of its type (F, D or L) and a
// decimal exponent with an optional sign: 1.5D0, 15D-1, 2F+3. Anything
// else (1e5, +3, F0, 1.5D, -) is a symbol.
NumberKind numberKind(const std::string& token) {
  size_t i = token[0] == '-' ? 1 : 0;
  unsigned digits = 0, dots = 0;
  for (; i < token.size() && (isDigit(token[i]) || token[i] == '.'); i++) {
    if (token[i] == '.') dots++;
    else digits++;
  }
  if (digits == 0 || dots > 1) return NumberKind::None;
  if (i == token.size()) return dots ? NumberKind::Double : NumberKind::Integer;
  NumberKind kind;
  switch (token[i]) {
    case 'F': kind = NumberKind::Float; break;
    case 'D': kind = NumberKind::Double; break;
    case 'L': kind = NumberKind::LongDouble; break;
    default: return NumberKind::None;
  }
  if (++i < token.size() && (token[i] == '-' || token[i] == '+')) i++;
  if (i == token.size()) return NumberKind::None;
  for (; i < token.size(); i++)
    if (!isDigit(token[i])) return NumberKind::None;
  return kind;
}

// A real of type T, its letter read as the exponent marker. Only a value
// beyond the type's range is refused: one below it reads as the nearest
// the type holds.
template <class T>
id realValue(id zone, std::string token) {
  const size_t letter = token.find_first_of("FDL");
  if (letter != std::string::npos) token[letter] = 'e';
  const T real = ArchiveReal<T>::parse(token.c_str());
  if (std::isinf(real)) raiseAt(InvalidArgument, GetExpr, "Could not convert to %s\n", ArchiveReal<T>::name);
  id value = msg::create(ArchiverValue, zone);
  ArchiveReal<T>::set(value, real);
  return value;
}

// Decimal integers; those from 2^63 to 2^64 - 1, which the writer gives
// unsigned 64-bit values, keep their bit pattern, and the value tells
// them from negative ones.
id integerValue(id zone, const std::string& token) {
  id value = msg::create(ArchiverValue, zone);
  errno = 0;
  msg::setLongLong(value, std::strtoll(token.c_str(), nullptr, 10));
  if (errno != ERANGE) return value;
  if (token[0] != '-') {
    errno = 0;
    const unsigned long long u = std::strtoull(token.c_str(), nullptr, 10);
    if (errno != ERANGE) {
      msg::setLongLong(value, static_cast<long long>(u));
      msg::setIntegerRange(value, IntegerUnsigned);
      return value;
    }
  }
  raiseAt(WarningMessage, GetExpr, "Could not convert to long\n");
  msg::setIntegerRange(value, IntegerBeyond);
  return value;
}

}  // namespace

BOOL archive_symbol_text_p(const char* text) {
  const std::string token = text;
  if (token.empty() || token.size() > MaxToken || std::strchr("':<#()\";", token[0]) || token == ".") return NO;
  for (char c : token)
    if (isBlank(c) || c == '(' || c == ')') return NO;
  return numberKind(token) == NumberKind::None && token.back() != ':' && token != "nil";
}

// --- creating and setting ---

id InputStream_c::create_setFileStream(Class cls, id zone, FILE* file) {
  id stream = msg::create(cls, zone);
  msg::setFileStream(stream, file);
  return stream;
}

id InputStream_c::create_setExpr(Class cls, id zone, id node) {
  id stream = msg::create(cls, zone);
  msg::setExpr(stream, node);
  return stream;
}

void InputStream_c::setFileStream(FILE* file) { fileStream = file; }
void InputStream_c::setExpr(id node) { expr = node; }

// --- using ---

FILE* InputStream_c::getFileStream() { return fileStream; }

void InputStream_c::setFirstLine(unsigned first) { line = first ? first - 1 : 0; }

// Every character the reader takes goes through these two, which count
// the lines.
int InputStream_c::read() {
  const int c = next(fileStream);
  if (c == '\n') line++;
  return c;
}

void InputStream_c::unread(int c) {
  if (c == '\n') line--;
  std::ungetc(c, fileStream);
}

id InputStream_c::getExpr() {
  if (!fileStream) return expr;
  id next = readExpr(0);
  refuseMarker(next);
  return next;
}

// The next expression, nil at the end of the file, or one of the markers
// ArchiverEOL and ArchiverDot.
id InputStream_c::readExpr(unsigned depth) {
  if (depth > ArchiveMaxDepth) tooDeep(*this);
  for (;;) {
    int c = read();
    while (isBlank(c)) c = read();
    switch (c) {
      case EOF: return nil;
      case ';':
        while (c != '\n' && c != EOF) c = read();
        continue;
      case '\'': {
        id quoted = msg::create(ArchiverQuoted, getZone());
        msg::setQuotedObject(quoted, readOperand(depth + 1));
        return quoted;
      }
      case ':': return newKeyword(readToken().c_str());
      case '<': return readClass();
      case '#': return readHashForm(depth);
      case '(': return readList(depth + 1);
      case ')': return ArchiverEOL;
      case '"': return readString();
      case '.':
        if (endsToken(peek(fileStream))) return ArchiverDot;
        [[fallthrough]];
      default: {
        std::string first;
        append(first, c);
        return classify(readToken(first));
      }
    }
  }
}

// An expression that must be there: not the end of the file, not a marker.
id InputStream_c::readOperand(unsigned depth) {
  id operand = readExpr(depth);
  if (!operand) endOfFile(fileStream);
  refuseMarker(operand);
  return operand;
}

id InputStream_c::readList(unsigned depth) {
  id zone = getZone();
  id list = msg::create(ArchiverList, zone);
  // Open while its members are read and while it is checked as a whole.
  struct Open {
    InputStream_c* stream;
    ArchiverOpenList frame;
    ~Open() { stream->openLists = frame.outer; }
  } open{this, {list, openLists}};
  openLists = &open.frame;
  for (id member = readExpr(depth); member != ArchiverEOL; member = readExpr(depth)) {
    if (!member) endOfFile(fileStream);
    msg::addLast(list, member);
  }
  const unsigned count = msg::getCount(list);
  id first = count ? msg::getFirst(list) : nil;
  if (count == 3 && msg::atOffset(list, 1) == ArchiverDot) {
    id pair = msg::create(ArchiverPair, zone);
    msg::setCar(pair, first);
    msg::setCdr(pair, msg::getLast(list));
    msg::drop(list);
    return pair;
  }
  if (quote_literal_p(first)) {
    if (count != 2) raiseAt(InvalidArgument, GetExpr, "quote accepts only one argument\n");
    id quoted = msg::create(ArchiverQuoted, zone);
    msg::setQuotedObject(quoted, msg::getLast(list));
    msg::drop(first);
    msg::drop(list);
    return quoted;
  }
  if (cons_literal_p(first)) {
    if (count != 3) raiseAt(InvalidArgument, GetExpr, "cons accepts only two arguments\n");
    id pair = msg::create(ArchiverPair, zone);
    msg::setConsFormatFlag(pair, YES);
    msg::setCar(pair, msg::atOffset(list, 1));
    msg::setCdr(pair, msg::getLast(list));
    msg::drop(first);
    msg::drop(list);
    return pair;
  }
  return list;
}

id InputStream_c::readHashForm(unsigned depth) {
  const int c = read();
  if (c == EOF) endOfFile(fileStream);
  if (c == '(' || isDigit(c)) {
    unread(c);
    if (isDigit(c)) {
      // The written rank is not used: the nesting of the lists decides.
      unsigned rank;
      const int ret = scanned(fileStream, std::fscanf(fileStream, "%u", &rank));
      if (ret != 1) raiseAt(InvalidArgument, GetExpr, "Unable to scan array dimensions [ret = %d]\n", ret);
    }
    return archiverArrayFromList(getZone(), readOperand(depth + 1));
  }
  if (c == ':') return newKeyword(readToken().c_str());
  if (c == '\\') return readCharacter();
  if ((c == 't' || c == 'f') && endsToken(peek(fileStream))) {
    id value = newValue();
    msg::setBoolean(value, c == 't');
    return value;
  }
  raiseAt(InvalidArgument, GetExpr, "Unknown `#' form");
  return nil;
}

id InputStream_c::readCharacter() {
  const int c = read();
  if (c == EOF) endOfFile(fileStream);
  char value = static_cast<char>(c);
  if (c >= '0' && c <= '3') {
    unread(c);
    unsigned code;
    if (scanned(fileStream, std::fscanf(fileStream, "%o", &code)) != 1)
      raiseAt(InvalidArgument, GetExpr, "Unable to scan octal character value\n");
    value = static_cast<char>(code & 0xFF);
  }
  id node = newValue();
  msg::setChar(node, value);
  return node;
}

// Strings have no escapes: the text runs to the next double quote.
id InputStream_c::readString() {
  std::string text;
  for (int c = read(); c != '"'; c = read()) {
    if (c == EOF) raiseAt(InvalidArgument, GetExpr, "wrong type\n");
    append(text, c);
  }
  id string = msg::create_setC(String, getZone(), text.c_str());
  msg::setLiteralFlag(string, YES);
  return string;
}

id InputStream_c::readClass() {
  std::string name;
  for (int c = read(); c != '>'; c = read()) {
    if (c == EOF) endOfFile(fileStream);
    append(name, c);
  }
  id value = newValue();
  // A name no class has (another application's) is kept for writing back;
  // "nil" is the writer's name for the nil class.
  const Class cls = objc_lookup_class(name.c_str());
  if (cls || name == "nil") msg::setClass(value, cls);
  else msg::setClassName(value, name.c_str());
  return value;
}

// A token runs to a blank, a parenthesis (left for the next read) or the
// end of the file.
std::string InputStream_c::readToken(std::string token) {
  int c;
  while (!endsToken(c = read())) append(token, c);
  if (c != EOF) unread(c);
  return token;
}

// A number keeps its line, for a report about the variable it is set into.
id InputStream_c::classify(const std::string& token) {
  id number = nil;
  switch (numberKind(token)) {
    case NumberKind::Integer: number = integerValue(getZone(), token); break;
    case NumberKind::Float: number = realValue<float>(getZone(), token); break;
    case NumberKind::Double: number = realValue<double>(getZone(), token); break;
    case NumberKind::LongDouble: number = realValue<long double>(getZone(), token); break;
    case NumberKind::None: break;
  }
  if (number) {
    msg::setTextLine(number, getLine());
    return number;
  }
  if (token.back() == ':') return newKeyword(token.substr(0, token.size() - 1).c_str());
  if (token == "nil") {
    id value = newValue();
    msg::setNil(value);
    return value;
  }
  return msg::create_setC(String, getZone(), token.c_str());
}

id InputStream_c::newKeyword(const char* name) {
  id keyword = msg::create(ArchiverKeyword, getZone());
  msg::setKeywordName(keyword, name);
  return keyword;
}

id InputStream_c::newValue() { return msg::create(ArchiverValue, getZone()); }

REGISTER_CLASS(InputStream_c, CreateDrop_s,
  ivar(&InputStream_c::fileStream, "fileStream"),
  ivar(&InputStream_c::expr, "expr"),
  classMethod<&InputStream_c::create_setFileStream>(msg::create_setFileStream),
  classMethod<&InputStream_c::create_setExpr>(msg::create_setExpr),
  phase(Phase::Setting),
  method<&InputStream_c::setFileStream>(msg::setFileStream),
  method<&InputStream_c::setExpr>(msg::setExpr),
  method<&InputStream_c::setFirstLine>(msg::setFirstLine),
  phase(Phase::Using),
  method<&InputStream_c::getFileStream>(msg::getFileStream),
  method<&InputStream_c::getExpr>(msg::getExpr))
