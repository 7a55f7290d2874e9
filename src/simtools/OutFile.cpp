/*
 * Writes a text file through a LineOutput that holds text until its lines are whole. The create
 * messages open the named file for writing and keep a copy of the name for reports, and _setFile_:
 * starts the LineOutput on the stream. Each writer formats with a fixed printf form and goes
 * through put, where a failed handover raises SaveError with errno's reason. drop closes the
 * LineOutput before the stream, then frees the name.
 */
#include "simtools/OutFile.h"

#include <cerrno>
#include <cstring>

#include "defobj/phase.h"
#include "defobj/raise.h"
#include "defobj/zstrdup.h"
#include "simtools/textfile.h"

id OutFile::create_setName(Class cls, id zone, const char* name) {
  auto* file = static_cast<OutFile*>(createWithOpenedFile(cls, zone, name, "w"));
  if (file) file->fileName = zstrdup(zone, name);
  return file;
}

id OutFile::create_withName(Class cls, id zone, const char* name) {
  raiseAt(ObsoleteMessage, "+[OutFile create:withName:]", "please use +create:setName: instead\n");
  return msg::create_setName(cls, zone, name);
}

id OutFile::_setFile_(FILE* stream) {
  theFile = stream;
  // A nil stream gets no LineOutput, so lines stays as it was and _getFile_ and drop pass it by.
  if (stream) lines = lineOutputOpen(stream);
  return this;
}

namespace {

void reportWriteFailure(const char* function, const char* fileName) {
  // errno is still the one set by the failing lineOutput call or fclose, since nothing runs in
  // between.
  raiseAt(SaveError, function, "cannot write the output file %s: %s\n", fileName ? fileName : "(unnamed)",
          std::strerror(errno));
}

}  // namespace

FILE* OutFile::_getFile_() {
  if (lines && !lineOutputFlush(lines)) reportWriteFailure("-[OutFile _getFile_]", fileName);
  return theFile;
}

// A failure shows at the write that hands lines to the file, which names
// itself in the report.
id OutFile::put(const char* function, const char* text, size_t length) {
  if (!lineOutputWrite(lines, text, length)) reportWriteFailure(function, fileName);
  return this;
}

template <class T>
id OutFile::putFormatted(const char* function, const char* format, T value) {
  char text[64];  // the longest form, "%+24.16e" of 1e-300, takes 25
  // snprintf answers the characters of the form without its NUL, so only those reach the file:
  // putInt(-42) gives "-42", length 3.
  return put(function, text, static_cast<size_t>(std::snprintf(text, sizeof text, format, value)));
}

id OutFile::putString(const char* text) { return put("-[OutFile putString:]", text, std::strlen(text)); }

id OutFile::putInt(int value) { return putFormatted("-[OutFile putInt:]", "%d", value); }

id OutFile::putUnsigned(unsigned value) { return putFormatted("-[OutFile putUnsigned:]", "%u", value); }

id OutFile::putLong(long value) { return putFormatted("-[OutFile putLong:]", "%ld", value); }

id OutFile::putUnsignedLong(unsigned long value) {
  return putFormatted("-[OutFile putUnsignedLong:]", "%lu", value);
}

// Always signed, 17 significant digits, padded to 24: 1.5 gives " +1.5000000000000000e+00", 23
// characters after one leading space.
id OutFile::putDouble(double value) { return putFormatted("-[OutFile putDouble:]", "%+24.16e", value); }

id OutFile::putFloat(float value) {
  // 0.25f gives " +2.5000000e-01", 14 characters padded to 15.
  return putFormatted("-[OutFile putFloat:]", "%+15.7e", static_cast<double>(value));
}

// One byte, taken from the parameter itself.
id OutFile::putChar(char c) { return put("-[OutFile putChar:]", &c, 1); }

id OutFile::putNewLine() { return put("-[OutFile putNewLine]", "\n", 1); }

id OutFile::putTab() { return put("-[OutFile putTab]", "\t", 1); }

// Closing hands over what is kept, an unfinished line too, and the stream
// writes what it still buffers: either can fail as a write does.
void OutFile::drop() {
  if (lines && !lineOutputClose(lines)) reportWriteFailure("-[OutFile drop]", fileName);
  // The stream closes only after lineOutputClose has written the kept lines through its
  // descriptor.
  if (theFile && std::fclose(theFile) != 0) reportWriteFailure("-[OutFile drop]", fileName);
  if (fileName) msg::free(getZone(), fileName);
  BroodObject::drop();
}

REGISTER_CLASS(OutFile, BroodObject,
  ivar(&OutFile::theFile, "theFile"),
  ivar(&OutFile::fileName, "fileName"),
  phase(Phase::Creating),
  classMethod<&OutFile::create_setName>(msg::create_setName),
  classMethod<&OutFile::create_withName>(msg::create_withName),
  method<&OutFile::_setFile_>(msg::_setFile_),
  phase(Phase::Using),
  method<&OutFile::_getFile_>(msg::_getFile_),
  method<&OutFile::putString>(msg::putString),
  method<&OutFile::putInt>(msg::putInt),
  method<&OutFile::putUnsigned>(msg::putUnsigned),
  method<&OutFile::putLong>(msg::putLong),
  method<&OutFile::putUnsignedLong>(msg::putUnsignedLong),
  method<&OutFile::putDouble>(msg::putDouble),
  method<&OutFile::putFloat>(msg::putFloat),
  method<&OutFile::putChar>(msg::putChar),
  method<&OutFile::putNewLine>(msg::putNewLine),
  method<&OutFile::putTab>(msg::putTab),
  method<&OutFile::drop>(msg::drop))
