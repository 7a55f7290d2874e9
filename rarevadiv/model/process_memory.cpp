#include "model/process_memory.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr uint64_t unlimited = UINT64_MAX;

uint64_t saturatingAdd(uint64_t a, uint64_t b) {
  uint64_t sum;
  return __builtin_add_overflow(a, b, &sum) ? unlimited : sum;
}

// The number a limit file holds; "max", a missing file and anything else
// set no limit.
uint64_t readLimit(const std::string& path) {
  std::ifstream file(path);
  std::string word;
  if (!(file >> word)) return unlimited;
  char* end;
  errno = 0;
  const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
  return *end || errno ? unlimited : value;
}

// The two versions of the hierarchy keep their limits in files of their
// own. Version 2 limits the memory and, apart from it, the swap; version 1
// the memory and the memory and swap together.
struct Version {
  bool unified;
  const char* memoryFile;
  const char* swapFile;
  bool swapFileCountsMemory;
};
const Version versions[] = {
    {true, "memory.max", "memory.swap.max", false},
    {false, "memory.limit_in_bytes", "memory.memsw.limit_in_bytes", true},
};

bool hasWord(const std::string& list, const std::string& word) {
  std::istringstream words(list);
  std::string each;
  while (std::getline(words, each, ','))
    if (each == word) return true;
  return false;
}

// The group of the process in the version's hierarchy, from lines such as
// "0::/user.slice" (version 2) or "4:memory:/job" (version 1).
bool groupPath(const char* cgroupFile, const Version& version, std::string* path) {
  std::ifstream file(cgroupFile);
  std::string line;
  while (std::getline(file, line)) {
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    if (version.unified ? line.compare(0, first, "0") == 0 && controllers.empty() : hasWord(controllers, "memory")) {
      *path = line.substr(second + 1);
      return true;
    }
  }
  return false;
}

// Where the version's hierarchy is mounted and which of its groups the
// mount shows at its top, from the mount table's lines:
// "<id> <parent> <device> <root> <mount point> <options...> - <type> <source> <super options>".
bool hierarchyMount(const char* mountInfoFile, const Version& version, std::string* root, std::string* mountPoint) {
  std::ifstream file(mountInfoFile);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, field, type, source, options;
    fields >> id >> parent >> device >> *root >> *mountPoint;
    while (fields >> field && field != "-") {
    }
    fields >> type >> source >> options;
    if (version.unified ? type == "cgroup2" : type == "cgroup" && hasWord(options, "memory")) return true;
  }
  return false;
}

uint64_t limitIn(const char* cgroupFile, const char* mountInfoFile, const Version& version, uint64_t machineSwap) {
  std::string path, root, mountPoint;
  if (!groupPath(cgroupFile, version, &path) || !hierarchyMount(mountInfoFile, version, &root, &mountPoint))
    return unlimited;
  // A group outside what the mount shows has no files to read.
  if (root != "/" && path.compare(0, root.size(), root) != 0) return unlimited;
  std::string group = root == "/" ? path : path.substr(root.size());
  uint64_t memory = unlimited, swap = unlimited;
  for (;;) {
    memory = std::min(memory, readLimit(mountPoint + group + "/" + version.memoryFile));
    swap = std::min(swap, readLimit(mountPoint + group + "/" + version.swapFile));
    const size_t slash = group.rfind('/');
    if (slash == std::string::npos || group.size() <= 1) break;
    group.erase(slash);
  }
  if (version.swapFileCountsMemory) return std::min(saturatingAdd(memory, machineSwap), swap);
  return saturatingAdd(memory, std::min(swap, machineSwap));
}

// What the process has mapped already, from a line of /proc/self/status
// such as "VmSize:	  3896 kB"; 0 when it cannot be read.
uint64_t inUse(const char* field) {
  std::ifstream file("/proc/self/status");
  std::string name;
  uint64_t kilobytes;
  while (file >> name) {
    if (name == field && file >> kilobytes) return kilobytes * 1024;
    file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

}  // namespace

uint64_t cgroupMemoryLimit(const char* cgroupFile, const char* mountInfoFile, uint64_t machineSwap) {
  uint64_t limit = unlimited;
  for (const Version& version : versions)
    limit = std::min(limit, limitIn(cgroupFile, mountInfoFile, version, machineSwap));
  return limit;
}

MemoryBound processMemoryBound() {
  MemoryBound bound = {unlimited, "the machine's memory and swap"};
  uint64_t machineSwap = 0;
  struct sysinfo machine;
  if (sysinfo(&machine) == 0) {
    machineSwap = uint64_t(machine.totalswap) * machine.mem_unit;
    bound.bytes = saturatingAdd(uint64_t(machine.totalram) * machine.mem_unit, machineSwap);
  }
  const uint64_t group = cgroupMemoryLimit("/proc/self/cgroup", "/proc/self/mountinfo", machineSwap);
  if (group < bound.bytes) bound = {group, "what its control group allows"};
  // An address-space or data-size limit counts what the process has
  // mapped already.
  const struct {
    int resource;
    const char* field;
    const char* what;
  } limits[] = {
      {RLIMIT_AS, "VmSize:", "what its address-space limit leaves"},
      {RLIMIT_DATA, "VmData:", "what its data-size limit leaves"},
  };
  for (const auto& limit : limits) {
    struct rlimit set;
    if (getrlimit(limit.resource, &set) != 0 || set.rlim_cur == RLIM_INFINITY) continue;
    const uint64_t left = set.rlim_cur - std::min<uint64_t>(set.rlim_cur, inUse(limit.field));
    if (left < bound.bytes) bound = {left, limit.what};
  }
  return bound;
}
