// An address-space limit for a death test's child: the space the process
// has mapped already and `more` bytes besides. The address sanitizer maps
// its shadow memory at start and cannot run under such a limit: a build
// with it skips these tests.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitizer = true;
#else
inline constexpr bool addressSanitizer = false;
#endif

inline void limitAddressSpace(uint64_t more) {
  std::ifstream status("/proc/self/status");
  std::string name;
  uint64_t kilobytes = 0;
  while (status >> name && name != "VmSize:") status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  status >> kilobytes;
  const rlimit limit = {kilobytes * 1024 + more, kilobytes * 1024 + more};
  setrlimit(RLIMIT_AS, &limit);
}
