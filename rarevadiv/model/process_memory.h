// How much memory this process can have: the machine's memory and swap,
// or less where a limit of the process or of its control group says so.
// The model refuses a world beyond it before building anything.
#pragma once

#include <cstdint>

struct MemoryBound {
  uint64_t bytes;
  const char* what;  // the limit that sets it, in words for a refusal
};

MemoryBound processMemoryBound();

// The memory and swap that the process's control group allows, as its
// files (/proc/self/cgroup and /proc/self/mountinfo) place it among the
// mounted hierarchies: the least of the limits of the group and the groups
// above it, with no more swap than the machine has; UINT64_MAX where no
// limit is set. Both versions of the hierarchy count where both are there.
uint64_t cgroupMemoryLimit(const char* cgroupFile, const char* mountInfoFile, uint64_t machineSwap);
