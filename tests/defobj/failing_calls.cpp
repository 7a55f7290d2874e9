/*
 * Interposes read and fsync ahead of the C library's versions, which it finds with
 * dlsym(RTLD_NEXT). failReadsOf sets a byte budget for one path, and read matches each
 * descriptor's /proc link against it. Reads of that file are cut to the remaining budget, then
 * fail with EIO. signalAtNextFsync sets a one-shot signal that fsync raises before the real call.
 */
#include "defobj/failing_calls.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Plain storage: reads may come before any constructor has run.
char failingPath[4096];
// failAfter is the byte budget, and given counts the bytes handed out since the last failReadsOf.
size_t failAfter, given;
int fsyncSignal;

template <class F>
F* real(const char* name) {
  return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}

bool isFailingFile(int fd) {
  char link[32], path[sizeof failingPath] = {};
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  // readlink writes no terminator, so the zeroed buffer and the size less one keep path a C
  // string.
  return readlink(link, path, sizeof path - 1) > 0 && std::strcmp(path, failingPath) == 0;
}

}  // namespace

void failReadsOf(const char* path, size_t bytes) {
  std::snprintf(failingPath, sizeof failingPath, "%s", path ? path : "");
  failAfter = bytes;
  given = 0;
}

void signalAtNextFsync(int signal) { fsyncSignal = signal; }

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  static auto* const next = real<ssize_t(int, void*, size_t)>("read");
  if (!failingPath[0] || !isFailingFile(fd)) return next(fd, buffer, size);
  if (given >= failAfter) {
    errno = EIO;
    return -1;
  }
  // With a budget of 10 and 6 already given, a 100-byte read asks for at most 4; the next read
  // gets EIO.
  const ssize_t n = next(fd, buffer, std::min(size, failAfter - given));
  if (n > 0) given += n;
  return n;
}

extern "C" int fsync(int fd) {
  static auto* const next = real<int(int)>("fsync");
  if (const int signal = fsyncSignal) {
    // Cleared before kill, so the signal goes out once.
    fsyncSignal = 0;
    kill(getpid(), signal);
  }
  return next(fd);
}
