// A text output file: values written with fixed printf forms, nothing
// added between them but what the caller writes. The file gets whole lines
// only, also when a signal ends the run (simtools/line_output.h). A write
// or close that fails (a full disk, a file-size limit) raises SaveError
// naming the file: a run whose output is cut short must not look like a
// good one.
#pragma once

#include <cstdio>

#include "objectbase/BroodObject.h"
#include "simtools/line_output.h"
#include "simtools/messages.h"

struct OutFile : BroodObject {
  FILE* theFile;      // owned: closed by drop
  char* fileName;     // owned, for the reports; nil when the stream came from _setFile_:
  // Owned: what is written, until whole lines go to theFile. Not a
  // variable of the file, so not registered.
  LineOutput* lines;

  static id create_setName(Class cls, id zone, const char* name);
  static id create_withName(Class cls, id zone, const char* name);

  // Creating.
  id _setFile_(FILE* stream);

  // Using. Whoever takes the stream to write to it goes on after all that
  // was written here.
  FILE* _getFile_();
  id putString(const char* text);
  id putInt(int value);
  id putUnsigned(unsigned value);
  id putLong(long value);
  id putUnsignedLong(unsigned long value);
  id putDouble(double value);
  id putFloat(float value);
  id putChar(char c);
  id putNewLine();
  id putTab();
  void drop();

 private:
  id put(const char* function, const char* text, size_t length);
  template <class T>
  id putFormatted(const char* function, const char* format, T value);
};
