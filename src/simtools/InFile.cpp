#include "simtools/InFile.h"

#include <string>

#include "defobj/phase.h"
#include "defobj/raise.h"
#include "defobj/zstrdup.h"
#include "objectbase/probe_text.h"
#include "simtools/textfile.h"

namespace {

bool isBlank(int c) { return c == ' ' || c == '\t'; }
bool isWordDelimiter(int c) { return isBlank(c) || c == '\n' || c == '\r'; }
bool isNewline(int c) { return c == '\n'; }

// Room for the longest number that a reader takes: a double written out
// in full has fewer than 80 characters.
constexpr size_t NumberTextSize = 128;

}  // namespace

id InFile::create_setName(Class cls, id zone, const char* name) {
  auto* file = static_cast<InFile*>(createWithOpenedFile(cls, zone, name, "r"));
  if (file) file->fileName = zstrdup(zone, name);
  return file;
}

id InFile::create_withName(Class cls, id zone, const char* name) {
  raiseAt(ObsoleteMessage, "+[InFile create:withName:]", "please use +create:setName: instead\n");
  return msg::create_setName(cls, zone, name);
}

id InFile::_setFile_(FILE* stream) {
  theFile = stream;
  return this;
}

// Every character goes through next and putBack, so that the reports know
// the line.
int InFile::next() {
  const int c = std::getc(theFile);
  if (c == '\n') linesRead++;
  return c;
}

int InFile::putBack(int c) {
  if (std::ungetc(c, theFile) == EOF) return 0;
  if (c == '\n' && linesRead > 0) linesRead--;
  return 1;
}

const char* InFile::shownName() const { return fileName ? fileName : "(unnamed)"; }

// Skips what skip accepts, then stores characters up to the first that
// stop accepts, which stays on the stream; answers that character, or EOF.
// Text that does not fit the size bytes is an error, reported as what.
int InFile::readText(const char* function, const char* what, char* buffer, size_t size, bool (*skip)(int),
                     bool (*stop)(int)) {
  if (size == 0) raiseAt(InvalidArgument, function, "a buffer of 0 bytes holds no text\n");
  int c;
  do c = next();
  while (c != EOF && skip(c));
  const unsigned line = linesRead + 1;
  size_t length = 0;
  for (; c != EOF && !stop(c); c = next()) {
    if (length == size - 1) {
      buffer[length] = '\0';
      raiseAt(LoadError, function,
              "the input file %s, line %u: %s of more than %zu characters does not fit: `%.40s...'\n", shownName(),
              line, what, size - 1, buffer);
    }
    buffer[length++] = static_cast<char>(c);
  }
  buffer[length] = '\0';
  putBack(c);
  return c;
}

int InFile::getWord(char* buffer) { return getWord_size(buffer, InFileUnsizedBufferSize); }

// A word ended by the end of the file is still a word.
int InFile::getWord_size(char* buffer, size_t size) {
  readText("-[InFile getWord:]", "a word", buffer, size, isWordDelimiter, isWordDelimiter);
  return buffer[0] != '\0';
}

int InFile::getLine(char* buffer) { return getLine_size(buffer, InFileUnsizedBufferSize); }

// The newline stays for skipLine to take; a last line without one
// answers 0.
int InFile::getLine_size(char* buffer, size_t size) {
  return readText("-[InFile getLine:]", "a line", buffer, size, isBlank, isNewline) != EOF;
}

// The next word as a number of type T; the variable keeps its value at the
// end of the file.
template <class T>
int InFile::getNumber(const char* function, T* value) {
  char text[NumberTextSize];
  readText(function, "a number", text, sizeof text, isWordDelimiter, isWordDelimiter);
  if (!text[0]) return 0;
  const std::string encoding = objc_encode<T>();
  if (!convert_from_string(fcall_type_for_objc_type(encoding[0]), nil, text, value))
    raiseAt(LoadError, function, "the input file %s, line %u: `%s' is not a number of type %s\n", shownName(),
            linesRead + 1, text, probe_type_name(encoding.c_str()));
  return 1;
}

int InFile::getInt(int* value) { return getNumber("-[InFile getInt:]", value); }
int InFile::getUnsigned(unsigned* value) { return getNumber("-[InFile getUnsigned:]", value); }
int InFile::getLong(long* value) { return getNumber("-[InFile getLong:]", value); }
int InFile::getUnsignedLong(unsigned long* value) { return getNumber("-[InFile getUnsignedLong:]", value); }
int InFile::getDouble(double* value) { return getNumber("-[InFile getDouble:]", value); }
int InFile::getFloat(float* value) { return getNumber("-[InFile getFloat:]", value); }

int InFile::getChar(char* c) {
  const int read = next();
  *c = static_cast<char>(read);
  return read != EOF;
}

int InFile::unGetChar(char c) { return putBack(static_cast<unsigned char>(c)); }

int InFile::skipLine() {
  int c;
  do c = next();
  while (c != EOF && c != '\n');
  return c == '\n';
}

void InFile::drop() {
  if (theFile) std::fclose(theFile);
  if (fileName) msg::free(getZone(), fileName);
  BroodObject::drop();
}

REGISTER_CLASS(InFile, BroodObject,
  ivar(&InFile::theFile, "theFile"),
  ivar(&InFile::fileName, "fileName"),
  ivar(&InFile::linesRead, "linesRead"),
  phase(Phase::Creating),
  classMethod<&InFile::create_setName>(msg::create_setName),
  classMethod<&InFile::create_withName>(msg::create_withName),
  method<&InFile::_setFile_>(msg::_setFile_),
  phase(Phase::Using),
  method<&InFile::getWord>(msg::getWord.unsized),
  method<&InFile::getWord_size>(msg::getWord.sized),
  method<&InFile::getLine>(msg::getLine.unsized),
  method<&InFile::getLine_size>(msg::getLine.sized),
  method<&InFile::getInt>(msg::getInt),
  method<&InFile::getUnsigned>(msg::getUnsignedInto),
  method<&InFile::getLong>(msg::getLong),
  method<&InFile::getUnsignedLong>(msg::getUnsignedLong),
  method<&InFile::getDouble>(msg::getDoubleInto),
  method<&InFile::getFloat>(msg::getFloatInto),
  method<&InFile::getChar>(msg::getCharInto),
  method<&InFile::unGetChar>(msg::unGetChar),
  method<&InFile::skipLine>(msg::skipLine),
  method<&InFile::drop>(msg::drop))
