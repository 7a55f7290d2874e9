// A text input file read as whitespace-separated values, words and lines.
// Every reader answers 1 when it read what was asked and 0 at the end of
// the file. What a model cannot take as read ends the run with a LoadError
// naming the file, the line and the text: a word or line longer than the
// buffer, and a word where a number is asked for that is no number or
// does not fit the number's type.
#pragma once

#include <cstddef>
#include <cstdio>

#include "objectbase/BroodObject.h"
#include "simtools/messages.h"

struct InFile : BroodObject {
  FILE* theFile;       // owned: closed by drop
  char* fileName;      // owned, for the reports; nil when the stream came from _setFile_:
  unsigned linesRead;  // the newlines taken from the stream, for the reports

  static id create_setName(Class cls, id zone, const char* name);
  static id create_withName(Class cls, id zone, const char* name);

  // Creating.
  id _setFile_(FILE* stream);

  // Using. The word and line readers fill at most size bytes of the
  // caller's buffer, the text and its NUL; the forms without a size fill
  // at most InFileUnsizedBufferSize bytes.
  int getWord(char* buffer);
  int getWord_size(char* buffer, size_t size);
  int getLine(char* buffer);
  int getLine_size(char* buffer, size_t size);
  // A number is the whole word up to the next blank: "12ab" is no number.
  int getInt(int* value);
  int getUnsigned(unsigned* value);
  int getLong(long* value);
  int getUnsignedLong(unsigned long* value);
  int getDouble(double* value);
  int getFloat(float* value);
  int getChar(char* c);
  int unGetChar(char c);
  int skipLine();
  void drop();

 private:
  int next();
  int putBack(int c);
  const char* shownName() const;
  int readText(const char* function, const char* what, char* buffer, size_t size, bool (*skip)(int),
               bool (*stop)(int));
  template <class T>
  int getNumber(const char* function, T* value);
};
