/*
 * Reads a plain PGM file's numbers one whitespace-separated word at a time, counting newlines as
 * characters are taken. number skips whitespace, notes the word's line, keeps its text for reports
 * and sorts it into read, end or not a number.
 */
#include "space/pgm_text.h"

#include <cctype>
#include <climits>
#include <cstring>

int PGMText::next() {
  const int c = std::getc(file);
  if (c == '\n') reading++;
  return c;
}

PGMNumber PGMText::number(long* value) {
  int c;
  do c = next();
  while (c != EOF && std::isspace(c));
  if (c == EOF) return PGMNumber::end;
  line = reading;
  // The word is read whole: a sign, then digits and nothing else make a
  // number.
  constexpr size_t shown = sizeof word - sizeof "...";
  size_t length = 0;
  bool negative = false, digits = false, other = false;
  long n = 0;
  for (; c != EOF && !std::isspace(c); c = next(), length++) {
    if (length < shown) word[length] = static_cast<char>(c);
    if (std::isdigit(c)) {
      const int digit = c - '0';
      n = n > (LONG_MAX - digit) / 10 ? LONG_MAX : n * 10 + digit;
      digits = true;
    } else if (length == 0 && (c == '-' || c == '+')) {
      negative = c == '-';
    } else {
      other = true;
    }
  }
  // With word's 24 bytes, shown is 20: a 30-character word keeps its first 20 characters, then
  // "..." and the terminator fill word exactly.
  if (length > shown) std::strcpy(word + shown, "...");
  else word[length] = '\0';
  if (!digits || other) return PGMNumber::notANumber;
  *value = negative ? -n : n;
  return PGMNumber::read;
}
