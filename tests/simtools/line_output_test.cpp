// Output files get whole lines only: while they are written, when a signal
// or an error ends the process, and when a second signal cuts the
// finishing short; a terminal gets each line as it is finished.
#include "simtools/line_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "defobj/raise.h"
#include "simtools/scratch.h"
#include "simtools/simtools.h"

namespace {

id outFile(const std::string& path) {
  return msg::create_setName(objc_get_class("OutFile"), _obj_globalZone, path.c_str());
}

// n lines as OutFile writes them, the value i on line i.
std::string numberLines(int n) {
  std::string text;
  char line[32];
  for (int i = 0; i < n; i++) text += std::string(line, std::snprintf(line, sizeof line, "%+24.16e\n", i / 7.0));
  return text;
}

void putNumberLines(id file, int n) {
  for (int i = 0; i < n; i++) msg::putNewLine(msg::putDouble(file, i / 7.0));
}

struct Script {
  const char* what;
  std::vector<const char*> pieces;
  const char* handedOver;  // what the file holds after the last piece
};

using LineOutputRule = ScratchDirTest;

// Whole lines are kept until the next text would not fit in the buffer or
// until they fill it; an unfinished line is kept whole, however long. A
// stream without a descriptor gets them the same way.
TEST_F(LineOutputRule, WholeLinesGoWhenTheNextTextDoesNotFit) {
  const Script scripts[] = {
      {"kept while they fit", {"abc\n", "de\n"}, ""},
      {"handed over when the next text does not fit", {"abc\n", "de\n", "fg"}, "abc\nde\n"},
      {"the unfinished line stays", {"abc\nde", "fgh"}, "abc\n"},
      {"a line that fills the buffer goes at once", {"abcdefg\n"}, "abcdefg\n"},
      {"lines that fill the buffer go, the rest stays", {"ab\ncd\nef\ngh\nij"}, "ab\ncd\nef\ngh\n"},
      {"a line longer than the buffer goes whole", {"abcdefghijkl", "mn", "op\n"}, "abcdefghijklmnop\n"},
      {"pieces without a newline stay", {"abcd", "efgh", "ijkl"}, ""},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.what);
    std::string all;
    for (const char* piece : script.pieces) all += piece;

    FILE* file = std::fopen(path("out").c_str(), "w");
    char* memory = nullptr;
    size_t memorySize = 0;
    FILE* memoryStream = open_memstream(&memory, &memorySize);
    LineOutput* toFile = lineOutputOpen(file, 8);
    LineOutput* toMemory = lineOutputOpen(memoryStream, 8);
    for (const char* piece : script.pieces) {
      EXPECT_TRUE(lineOutputWrite(toFile, piece, std::strlen(piece)));
      EXPECT_TRUE(lineOutputWrite(toMemory, piece, std::strlen(piece)));
    }
    EXPECT_EQ(contents("out"), script.handedOver);
    EXPECT_EQ(std::string(memory, memorySize), script.handedOver);
    EXPECT_TRUE(lineOutputClose(toFile));
    EXPECT_TRUE(lineOutputClose(toMemory));
    std::fclose(file);
    std::fclose(memoryStream);
    EXPECT_EQ(contents("out"), all);
    EXPECT_EQ(std::string(memory, memorySize), all);
    std::free(memory);
  }
}

using OutFileLines = ScratchDirTest;

// An open file read while it is written (by a reader, or after a crash)
// holds whole lines, the first of those written.
TEST_F(OutFileLines, TheFileHoldsWholeLinesWhileItIsWritten) {
  id file = outFile(path("out"));
  putNumberLines(file, 500);
  msg::putDouble(file, 1.0);
  const std::string text = contents("out");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(numberLines(500).compare(0, text.size(), text), 0) << text.substr(text.size() - 30);
  msg::drop(file);
  EXPECT_EQ(contents("out"), numberLines(500) + " +1.0000000000000000e+00");
}

// SIGTERM, SIGHUP, SIGINT and an error that ends the run (its report
// aborts) hand over the whole lines written so far and end the process by
// that signal; the unfinished line is left out.
TEST_F(OutFileLines, ASignalHandsOverTheWholeLinesAndEndsByItself) {
  const struct {
    const char* what;
    int signalNumber;
    std::function<void()> end;
  } ends[] = {
      {"SIGTERM", SIGTERM, [] { raise(SIGTERM); }},
      {"SIGHUP", SIGHUP, [] { raise(SIGHUP); }},
      {"SIGINT", SIGINT, [] { raise(SIGINT); }},
      {"an error", SIGABRT, [] { raiseAt(SaveError, "a step", "cannot go on\n"); }},
  };
  for (const auto& e : ends) {
    SCOPED_TRACE(e.what);
    struct sigaction current;
    sigaction(e.signalNumber, nullptr, &current);
    // A signal ignored from the start (SIGINT of a job in the background)
    // stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    EXPECT_EXIT(
        {
          id file = outFile(path("out"));
          putNumberLines(file, 3);
          msg::putDouble(file, 2.0);
          e.end();
        },
        testing::KilledBySignal(e.signalNumber), "");
    EXPECT_EQ(contents("out"), numberLines(3));
  }
}

// A terminal shows each line as soon as it is finished; the unfinished one
// waits for its newline.
TEST(OutFileTerminal, ATerminalGetsEachLineAsItIsFinished) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) GTEST_SKIP() << "no pseudo-terminal";
  const std::string name = ptsname(terminal);
  // Raw, so that the lines come through as they were written.
  const int side = open(name.c_str(), O_RDWR | O_NOCTTY);
  termios mode;
  ASSERT_EQ(tcgetattr(side, &mode), 0);
  cfmakeraw(&mode);
  ASSERT_EQ(tcsetattr(side, TCSANOW, &mode), 0);
  const auto shown = [&](size_t bytes) {
    std::string text;
    pollfd ready = {terminal, POLLIN, 0};
    char buffer[64];
    while (text.size() < bytes && poll(&ready, 1, 10000) == 1) {
      const ssize_t n = read(terminal, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, n);
    }
    return text;
  };
  id file = outFile(name);
  msg::putString(file, "one\ntw");
  EXPECT_EQ(shown(4), "one\n");
  msg::putNewLine(msg::putChar(file, 'o'));
  EXPECT_EQ(shown(4), "two\n");
  msg::drop(file);
  close(side);
  close(terminal);
}

// Whether the process is blocked in a write; false once it has ended,
// with its status in *status.
bool blockedInWrite(pid_t child, int* status) {
  for (;;) {
    if (waitpid(child, status, WNOHANG) == child) return false;
    std::ifstream syscall("/proc/" + std::to_string(child) + "/syscall");
    std::string number;
    if (syscall >> number && number == "1") return true;
    sched_yield();
  }
}

// The lines go to a pipe that nobody reads, so the finishing waits; a
// second signal then ends the process at once.
TEST(OutFileSignals, ASecondSignalEndsTheFinishingAtOnce) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK), 0);
  const std::string block(4096, 'x');
  while (write(pipeEnds[1], block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(fcntl(pipeEnds[1], F_SETFL, 0), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    id file = msg::create(objc_get_class("OutFile"), _obj_globalZone);
    msg::_setFile_(file, fdopen(pipeEnds[1], "w"));
    msg::putNewLine(msg::putDouble(file, 1.0));
    raise(SIGTERM);
    _exit(0);
  }
  close(pipeEnds[1]);
  int status = 0;
  const bool finishing = blockedInWrite(child, &status);
  EXPECT_TRUE(finishing) << "the first signal ended the process without handing over its line";
  if (finishing) {
    kill(child, SIGTERM);
    // Should the signal not end it, the write fails and SIGPIPE does.
    close(pipeEnds[0]);
    waitpid(child, &status, 0);
  } else {
    close(pipeEnds[0]);
  }
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
