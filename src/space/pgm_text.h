// The numbers of a plain-text PGM image: decimal integers separated by
// whitespace, read straight from the file so that an out-of-range or
// malformed number is told apart from the end of the data, with the line
// and the text of each for the reports.
#pragma once

#include <cstdio>

enum class PGMNumber { read, end, notANumber };

struct PGMText {
  FILE* file;
  unsigned reading = 1;  // the line being read
  unsigned line = 0;     // the line of the last word read
  char word[24];         // the last word read, cut short with "..." to fit

  explicit PGMText(FILE* stream) : file(stream), word{} {}

  // The next character; the lines are counted.
  int next();

  // Reads the next word as a number into value. A number beyond the range
  // of a long saturates, so a size or value that big still reads as far
  // too big.
  PGMNumber number(long* value);
};
