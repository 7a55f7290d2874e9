#include "simtools/line_output.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>

#include "misc/xmalloc.h"

// The signal handler reads the open outputs while the run may be changing
// them. The run appends behind the whole lines and only then moves `whole`
// on, which the handler may read at any time; everything else that the
// handler reads (the list, the buffers, what a write to the file is still
// handing over) changes only while `busy` is set. A signal that comes then
// is left to the run, which ends by it as soon as it is done.
struct LineOutput {
  FILE* stream;
  int fd;  // -1 for a stream without a descriptor, which the handler passes by
  char* text;
  size_t capacity;            // of text
  size_t bufferSize;          // whole lines up to this many bytes are kept
  size_t used;                // whole lines first, then the unfinished one
  std::atomic<size_t> whole;  // bytes of whole lines at the front
  LineOutput* next;           // the open outputs, newest first
};

namespace {

LineOutput* openOutputs;
volatile sig_atomic_t busy;
volatile sig_atomic_t pendingSignal;

// SIGABRT is how an error ends the run (its report is out by then).
const int finishingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGABRT};
sigset_t caughtSignals;  // those of them whose handler is ours

// While it lives, the signal handler leaves the outputs to the run; a
// signal that came meanwhile ends the process once it is gone.
struct Busy {
  Busy() {
    busy = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~Busy();
};

// Takes the last `bytes` written back out of a file; false where they
// cannot be (a pipe, a device).
bool cutBack(int fd, size_t bytes) {
  const off_t end = lseek(fd, 0, SEEK_CUR);
  return end >= static_cast<off_t>(bytes) && ftruncate(fd, end - static_cast<off_t>(bytes)) == 0;
}

// All n bytes, or false with errno set. A file that took part of them is
// cut back to where they began, so that it still ends after a whole line.
bool writeAll(int fd, const char* text, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t written = write(fd, text + done, n - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
    } else if (written < 0 && errno != EINTR) {
      const int reason = errno;
      if (done) cutBack(fd, done);
      errno = reason;
      return false;
    }
  }
  return true;
}

// Only calls that are safe in a signal handler: it also runs in one.
void finishBySignal(int signalNumber) {
  for (LineOutput* out = openOutputs; out; out = out->next)
    if (out->fd >= 0) writeAll(out->fd, out->text, out->whole.load(std::memory_order_acquire));
  struct sigaction defaultAction = {};
  defaultAction.sa_handler = SIG_DFL;
  sigaction(signalNumber, &defaultAction, nullptr);
  raise(signalNumber);
}

void onFinishingSignal(int signalNumber) {
  const int savedErrno = errno;
  // From here on a second signal ends the process at once, also when the
  // lines go to a pipe that nobody reads.
  struct sigaction defaultAction = {};
  defaultAction.sa_handler = SIG_DFL;
  for (int s : finishingSignals)
    if (sigismember(&caughtSignals, s)) sigaction(s, &defaultAction, nullptr);
  sigprocmask(SIG_UNBLOCK, &caughtSignals, nullptr);
  if (busy) {
    pendingSignal = signalNumber;
    errno = savedErrno;
    return;
  }
  finishBySignal(signalNumber);
}

Busy::~Busy() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  busy = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (pendingSignal) finishBySignal(pendingSignal);
}

// The first `count` bytes go to the file; the rest moves to the front.
// Called while busy. Whatever the stream itself still buffers goes first,
// so that text written to it directly keeps its place.
bool handOver(LineOutput* out, size_t count) {
  bool ok;
  if (out->fd >= 0)
    ok = std::fflush(out->stream) == 0 && writeAll(out->fd, out->text, count);
  else
    ok = std::fwrite(out->text, 1, count, out->stream) == count && std::fflush(out->stream) == 0;
  std::memmove(out->text, out->text + count, out->used - count);
  out->used -= count;
  const size_t whole = out->whole.load();
  out->whole.store(whole > count ? whole - count : 0, std::memory_order_release);
  return ok;
}

bool handOverAll(LineOutput* out) {
  Busy busy;
  return handOver(out, out->used);
}

// A process that ends without closing its files still writes what it
// wrote, as the streams' own buffers would.
void handOverAllAtExit() {
  for (LineOutput* out = openOutputs; out; out = out->next) handOverAll(out);
}

void takeOverSignals() {
  std::atexit(handOverAllAtExit);
  sigemptyset(&caughtSignals);
  struct sigaction action = {};
  action.sa_handler = onFinishingSignal;
  action.sa_flags = SA_RESTART;
  for (int s : finishingSignals) sigaddset(&action.sa_mask, s);
  for (int s : finishingSignals) {
    struct sigaction current;
    if (sigaction(s, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL &&
        sigaction(s, &action, nullptr) == 0)
      sigaddset(&caughtSignals, s);
  }
}

}  // namespace

LineOutput* lineOutputOpen(FILE* stream, size_t bufferSize) {
  [[maybe_unused]] static const bool signalsTaken = (takeOverSignals(), true);
  auto* out = new (xmalloc(sizeof(LineOutput))) LineOutput;
  out->stream = stream;
  out->fd = fileno(stream);
  out->capacity = bufferSize ? bufferSize : 1;
  // A person watching a terminal sees each line as it is finished.
  out->bufferSize = isatty(out->fd) ? 0 : out->capacity;
  out->text = static_cast<char*>(xmalloc(out->capacity));
  out->used = 0;
  out->whole.store(0);
  Busy busy;
  out->next = openOutputs;
  openOutputs = out;
  return out;
}

bool lineOutputWrite(LineOutput* out, const char* text, size_t length) {
  bool ok = true;
  if (length > out->bufferSize - std::min(out->used, out->bufferSize) && out->whole.load()) {
    Busy busy;
    ok = handOver(out, out->whole.load());
  }
  // An unfinished line longer than the buffer is kept whole all the same.
  if (length > out->capacity - out->used) {
    Busy busy;
    out->capacity = std::max(2 * out->capacity, out->used + length);
    out->text = static_cast<char*>(xrealloc(out->text, out->capacity));
  }
  std::memcpy(out->text + out->used, text, length);
  out->used += length;
  if (const auto* newline = static_cast<const char*>(memrchr(text, '\n', length))) {
    out->whole.store(out->used - static_cast<size_t>(text + length - newline - 1), std::memory_order_release);
    if (out->whole.load() >= out->bufferSize) {
      Busy busy;
      ok = handOver(out, out->whole.load()) && ok;
    }
  }
  return ok;
}

bool lineOutputFlush(LineOutput* out) { return handOverAll(out); }

bool lineOutputClose(LineOutput* out) {
  bool ok;
  {
    Busy busy;
    ok = handOver(out, out->used);
    LineOutput** link = &openOutputs;
    while (*link != out) link = &(*link)->next;
    *link = out->next;
  }
  xfree(out->text);
  out->~LineOutput();
  xfree(out);
  return ok;
}
