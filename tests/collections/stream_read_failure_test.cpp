// A read that fails midway is no end of the file: the reader says so,
// wherever in the text the read fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "stream_support.h"

namespace {

// A stream whose reads give the first bytes of the text, one at a time,
// then fail as a failing disk does.
struct FailingText {
  std::string text;
  size_t given, failAt;
};

FILE* failingAfter(const std::string& text, size_t bytes) {
  cookie_io_functions_t functions = {};
  functions.read = [](void* cookie, char* buffer, size_t) -> ssize_t {
    auto* source = static_cast<FailingText*>(cookie);
    if (source->given >= source->failAt) {
      errno = EIO;
      return -1;
    }
    *buffer = source->text[source->given++];
    return 1;
  };
  functions.close = [](void* cookie) {
    delete static_cast<FailingText*>(cookie);
    return 0;
  };
  return fopencookie(new FailingText{text, 0, bytes}, "r", functions);
}

TEST(InputStreamDeath, AFailedReadIsNoEndOfTheFile) {
  const std::string text = "(list (cons 'a \"b c\") #\\101 #2((1 2)) x)";
  for (const char* at : {"(list", "ist", "b c", "\\101", "01", "((1", " x)", ")"}) {
    const size_t failAt = text.find(at);
    EXPECT_DEATH(
        {
          id stream = msg::create_setFileStream(InputStream, _obj_globalZone, failingAfter(text, failAt));
          msg::getExpr(stream);
        },
        errorReport("LoadError", "-[InputStream(c) _getExpr]", "InputStream.cpp",
                    "> cannot read archive text: Input/output error\n"))
        << at;
  }
  // Between two expressions: the first is whole, the second fails.
  FILE* file = failingAfter("(a) (b)", 4);
  id stream = msg::create_setFileStream(InputStream, _obj_globalZone, file);
  EXPECT_EQ(shape(msg::getExpr(stream)), "(a)");
  EXPECT_DEATH(msg::getExpr(stream), errorReport("LoadError", "-[InputStream(c) _getExpr]", "InputStream.cpp",
                                                 "> cannot read archive text: Input/output error\n"));
  msg::drop(stream);
  std::fclose(file);
}

}  // namespace
