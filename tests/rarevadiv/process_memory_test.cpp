// What the process can have: the control group's limits, read from a
// mount table and a group file laid out as the kernel shows them, and the
// limits of the process itself.
#include "model/process_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/address_limit.h"
#include "support/temp_path.h"

namespace {

constexpr uint64_t unlimited = UINT64_MAX;
constexpr uint64_t machineSwap = 500;

struct Layout {
  const char* what;
  const char* mounts;  // lines of the mount table; @ stands for the folder of the test
  const char* group;   // the process's group file
  std::vector<std::pair<const char*, const char*>> files;  // limit files below the folder
  uint64_t limit;
};

std::string placed(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
  return text;
}

TEST(ProcessMemory, ControlGroupLimits) {
  const char* const v2 = "30 23 0:26 / @/unified rw,nosuid - cgroup2 cgroup2 rw\n";
  const char* const v1 = "36 32 0:33 / @/memory rw,relatime - cgroup cgroup rw,memory\n"
                         "33 32 0:30 / @/cpu rw,relatime - cgroup cgroup rw,cpu\n";
  const std::string both = std::string(v1) + v2;
  const Layout layouts[] = {
      {"version 2, the group's own limit, no swap", v2, "0::/a/b\n",
       {{"unified/a/b/memory.max", "1000\n"}, {"unified/a/b/memory.swap.max", "0\n"}}, 1000},
      {"version 2, a limit above the group, the machine's swap", v2, "0::/a/b\n",
       {{"unified/a/memory.max", "2000\n"}, {"unified/a/b/memory.max", "max\n"}}, 2500},
      {"version 2, less swap than the machine has", v2, "0::/a\n",
       {{"unified/a/memory.max", "1000\n"}, {"unified/a/memory.swap.max", "100\n"}}, 1100},
      {"version 2, no limit anywhere", v2, "0::/a\n", {{"unified/a/memory.max", "max\n"}}, unlimited},
      {"version 2, the mount showing the group at its top", "30 23 0:26 /pods/p1 @/unified rw - cgroup2 cgroup2 rw\n",
       "0::/pods/p1/c\n", {{"unified/memory.max", "3000\n"}, {"unified/c/memory.swap.max", "0\n"}}, 3000},
      {"version 1, memory and swap together", v1, "5:cpu:/\n4:memory:/job\n0::/\n",
       {{"memory/job/memory.limit_in_bytes", "1000\n"}, {"memory/job/memory.memsw.limit_in_bytes", "1200\n"}}, 1200},
      {"version 1, swap not counted", v1, "4:memory:/job\n",
       {{"memory/job/memory.limit_in_bytes", "1000\n"}}, 1500},
      {"version 1, the kernel's number for no limit", v1, "4:memory:/job\n",
       {{"memory/job/memory.limit_in_bytes", "9223372036854771712\n"}}, 9223372036854771712u + machineSwap},
      {"no memory controller mounted", "33 32 0:30 / @/cpu rw - cgroup cgroup rw,cpu\n", "4:memory:/job\n",
       {{"memory/job/memory.limit_in_bytes", "1000\n"}}, unlimited},
      {"both versions: the lesser", both.c_str(), "4:memory:/job\n0::/a\n",
       {{"memory/job/memory.limit_in_bytes", "4000\n"}, {"unified/a/memory.max", "3000\n"}}, 3500},
  };
  const std::string folder = processTempPath("brood-cgroup");
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/mountinfo") << placed(layout.mounts, folder);
    std::ofstream(folder + "/cgroup") << layout.group;
    for (const auto& [name, text] : layout.files) {
      std::filesystem::create_directories(std::filesystem::path(folder + "/" + name).parent_path());
      std::ofstream(folder + "/" + name) << text;
    }
    EXPECT_EQ(cgroupMemoryLimit((folder + "/cgroup").c_str(), (folder + "/mountinfo").c_str(), machineSwap),
              layout.limit);
  }
  std::filesystem::remove_all(folder);
}

// An address-space limit counts what the process has mapped already.
TEST(ProcessMemoryDeathTest, TheAddressSpaceLimitLeavesWhatIsNotMapped) {
  if (addressSanitizer) GTEST_SKIP() << "the address sanitizer runs under no address-space limit";
  EXPECT_EXIT(
      {
        limitAddressSpace(uint64_t(1) << 30);
        const MemoryBound bound = processMemoryBound();
        std::exit(bound.bytes <= uint64_t(1) << 30 && bound.bytes > uint64_t(1) << 29 &&
                          std::string(bound.what) == "what its address-space limit leaves"
                      ? 0
                      : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
