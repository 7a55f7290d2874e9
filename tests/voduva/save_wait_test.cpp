// A save that waits for another program's lock on its archive leaves the
// windows answering: the wait handles their events until its time is up.
#include <gtest/gtest.h>

#include "defobj/archive_wait.h"
#include "voduva_fixture.h"

namespace {

using SaveWait = TkTest;

TEST_F(SaveWait, TheWindowsAnswerWhileASaveWaits) {
  ASSERT_NE(archive_waitHook, nullptr);
  run("set answered 0; after 0 {set answered 1}; after 5 {set later 1}");
  archive_waitHook(20);
  EXPECT_EQ(run("set answered"), "1");
  EXPECT_EQ(run("info exists later"), "1");
  run("unset answered later");
}

}  // namespace
