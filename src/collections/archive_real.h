// The reals of archive text. A real ends in the letter of its type (F
// float, D double, L long double) and a decimal exponent: the letter
// stands where an exponent marker would, so 1.5D0 is the double 1.5 and
// 1D-7 the double 1e-7. Text is converted in the real's own type: no
// rounding through another type changes a value.
#pragma once

#include <cstdlib>

#include "collections/stream_messages.h"

template <class T>
struct ArchiveReal;

template <>
struct ArchiveReal<float> {
  static constexpr const char* name = "float";
  static constexpr char letter = 'F';
  static float parse(const char* text) { return std::strtof(text, nullptr); }
  static void set(id value, float f) { msg::setFloat(value, f); }
};

template <>
struct ArchiveReal<double> {
  static constexpr const char* name = "double";
  static constexpr char letter = 'D';
  static double parse(const char* text) { return std::strtod(text, nullptr); }
  static void set(id value, double d) { msg::setDouble(value, d); }
};

template <>
struct ArchiveReal<long double> {
  static constexpr const char* name = "long double";
  static constexpr char letter = 'L';
  static long double parse(const char* text) { return std::strtold(text, nullptr); }
  static void set(id value, long double d) { msg::setLongDouble(value, d); }
};
