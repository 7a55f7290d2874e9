// Test entry point: registers every class linked into the test program,
// starts the runtime, then runs the tests.
#include <gtest/gtest.h>

#include "support/test_startup.h"

#ifdef __SANITIZE_ADDRESS__
// The test programs set the leak checker's options themselves, as any
// program built on the toolkit may: the hook is the program's, and the
// build runs them (to list their tests) outside CTest's environment. The
// zones' chains of kept storage link poisoned blocks, which the checker is
// to follow.
extern "C" const char* __lsan_default_options() { return "use_poisoned=1"; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  test_startup();
  return RUN_ALL_TESTS();
}
