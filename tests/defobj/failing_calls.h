// System calls of the test program that fail, or stop it, on demand, as a
// failing disk or a person at the terminal does.
#pragma once

#include <cstddef>

// Reads of the file at the path give its first `bytes` bytes, then fail
// with EIO; a null path ends that.
void failReadsOf(const char* path, size_t bytes);
// The next fsync first sends the process the signal.
void signalAtNextFsync(int signal);
