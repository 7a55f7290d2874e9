// The programs a test runs: needs({...}) ends the test program,
// naming each one that is not on PATH, so that a missing program never
// shows as a fault of the toolkit. As in the script tests, the needs lines
// are the list that tests/end_to_end/packaged_programs.sh checks against
// the packages scripts/install-deps installs.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

inline bool onPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  for (std::string_view rest = path ? path : ""; !rest.empty();) {
    const size_t end = rest.find(':');
    const std::string folder(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (access(((folder.empty() ? "." : folder) + "/" + std::string(program)).c_str(), X_OK) == 0) return true;
  }
  return false;
}

inline void needs(std::initializer_list<const char*> programs) {
  std::string missing;
  for (const char* program : programs)
    if (!onPath(program)) missing += std::string(missing.empty() ? "" : " ") + program;
  if (missing.empty()) return;
  std::fprintf(stderr, "this test needs programs that are not installed: %s\n", missing.c_str());
  std::exit(1);
}
