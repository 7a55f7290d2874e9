// Reals through archive text: every finite float, double and long double
// reads back with its own bits, whether it was written as text or built as
// nodes and printed; a real that cannot be written is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "stream_support.h"

namespace {

// Per type: the writer's message, the node's getter and type code, and
// the values worth a round trip beyond those every type shares.
template <class T>
struct Real;

template <>
struct Real<float> {
  static constexpr const auto& cat = msg::catFloat;
  static constexpr const auto& get = msg::getFloat;
  static constexpr int code = fcall_type_float;
  static std::vector<float> more() { return {1e30f}; }
};

template <>
struct Real<double> {
  static constexpr const auto& cat = msg::catDouble;
  static constexpr const auto& get = msg::getDouble;
  static constexpr int code = fcall_type_double;
  static std::vector<double> more() { return {1e300, 0.123456789}; }
};

template <>
struct Real<long double> {
  static constexpr const auto& cat = msg::catLongDouble;
  static constexpr const auto& get = msg::getLongDouble;
  static constexpr int code = fcall_type_long_double;
  // Beyond the range of a double both ways, and a double's neighbour.
  static std::vector<long double> more() { return {1e300L, 1e4000L, 1e-4000L, 1 + 1e-18L}; }
};

// A long double holds its value in its first ten bytes; the rest is padding.
template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, std::is_same_v<T, long double> ? 10 : sizeof(T)) == 0;
}

template <class T>
std::vector<T> values() {
  using limits = std::numeric_limits<T>;
  std::vector<T> all = {T(1e-7L),         T(0.1L),        T(1) / 3,         T(-2) / 3,         T(0),
                        -T(0),            T(0.5),         T(0.99L),         T(-1.25),          T(1234567.125L),
                        limits::max(),    limits::lowest(), limits::min(),  -limits::min(),    limits::denorm_min(),
                        limits::epsilon(), T(1) + limits::epsilon()};
  for (T v : Real<T>::more()) all.push_back(v);
  return all;
}

template <class T>
class Reals : public testing::Test {};

using RealTypes = testing::Types<float, double, long double>;
TYPED_TEST_SUITE(Reals, RealTypes);

TYPED_TEST(Reals, ReadBackWithTheirBits) {
  using T = TypeParam;
  for (T v : values<T>()) {
    const auto write = [v](id s) { Real<T>::cat(s, v); };
    for (const std::string& text : {written(write), printed(built(write))}) {
      id node = readOne(text);
      ASSERT_TRUE(valuep(node)) << text;
      EXPECT_EQ(msg::getValueType(node), Real<T>::code) << text;
      EXPECT_TRUE(sameBits(Real<T>::get(node), v)) << text;
      msg::drop(node);
    }
  }
}

// Six decimals stay the form of every real they hold; the others take the
// fewest digits that hold them, the exponent after the type's letter.
TEST(OutputStream, WritesRealsInTheFewestDigitsThatHoldThem) {
  const struct {
    std::function<void(id)> write;
    const char* text;
  } cases[] = {
      {[](id s) { msg::catDouble(s, 0.99); }, "0.990000D0"},
      {[](id s) { msg::catDouble(s, -0.0); }, "-0.000000D0"},
      {[](id s) { msg::catFloat(s, 0.1f); }, "0.100000F0"},
      {[](id s) { msg::catLongDouble(s, 0.1L); }, "0.100000L0"},
      {[](id s) { msg::catDouble(s, 1.0 / 3); }, "0.3333333333333333D0"},
      {[](id s) { msg::catDouble(s, 0.123456789); }, "0.123456789D0"},
      {[](id s) { msg::catDouble(s, std::numeric_limits<double>::denorm_min()); }, "5D-324"},
      {[](id s) { msg::catFloat(s, 1e-7f); }, "1F-7"},
      {[](id s) { msg::catFloat(s, -2.0f / 3); }, "-0.6666667F0"},
      {[](id s) { msg::catLongDouble(s, 1.0L / 3); }, "0.33333333333333333334L0"},
      {[](id s) { msg::catLongDouble(s, 1e4000L); }, "1L4000"},
  };
  for (const auto& c : cases) EXPECT_EQ(written(c.write), c.text);
}

// A real's text is converted in the real's own type: a float's decimal
// just above the midpoint of two floats, which a double would round onto
// that midpoint, and a long double that a double cannot hold.
TEST(InputStream, ConvertsRealsInTheirOwnType) {
  id f = readOne("1.0000000596046448F0");
  ASSERT_TRUE(valuep(f));
  EXPECT_EQ(msg::getFloat(f), std::nextafter(1.0f, 2.0f));
  id l = readOne("0.1L0");
  ASSERT_TRUE(valuep(l));
  EXPECT_EQ(msg::getLongDouble(l), 0.1L);
}

// Text has no form for an infinity or a NaN: the writer refuses them
// rather than write what reads back as a symbol.
TEST(OutputStreamDeath, RefusesRealsThatAreNotFinite) {
  const struct {
    std::function<void(id)> write;
    const char* function;
    const char* value;
  } cases[] = {
      {[](id s) { msg::catFloat(s, std::numeric_limits<float>::infinity()); }, "-[OutputStream(c) _catFloat:]", "inf"},
      {[](id s) { msg::catDouble(s, std::numeric_limits<double>::quiet_NaN()); }, "-[OutputStream(c) _catDouble:]",
       "nan"},
      {[](id s) { msg::catLongDouble(s, -std::numeric_limits<long double>::infinity()); },
       "-[OutputStream(c) _catLongDouble:]", "-inf"},
  };
  for (const auto& c : cases) {
    const std::string report = errorReport("SaveError", c.function, "OutputStream.cpp",
                                           std::string("> ") + c.value +
                                               " is not a finite number, which archive text cannot hold\n");
    EXPECT_DEATH(written(c.write), report);
    EXPECT_DEATH(built(c.write), report);
  }
}

}  // namespace
