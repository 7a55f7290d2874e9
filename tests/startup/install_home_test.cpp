// Where a program finds the toolkit's home from its own location: the
// prefix of its bin folder when that holds the toolkit, whatever it is
// called, before any toolkit folder above it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "defobj/Arguments.h"

namespace fs = std::filesystem;

namespace {

class InstallHome : public testing::Test {
 protected:
  std::string root;  // ends in "/"

  void SetUp() override {
    char name[] = "/tmp/install-home-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root = std::string(name) + "/";
    unsetenv("BROODHOME");
    unsetenv("datarootdir");
  }
  void TearDown() override { fs::remove_all(root); }

  void touch(const std::string& file) {
    fs::create_directories(fs::path(root + file).parent_path());
    std::ofstream(root + file).put('\n');
  }
  // The arguments of a program at the path, found as the running one.
  Arguments_c* program(const std::string& path) {
    touch(path);
    chmod((root + path).c_str(), 0755);
    const std::string exe = root + path;
    const char* argv[] = {exe.c_str()};
    return static_cast<Arguments_c*>(
        msg::createArgc_Argv_appName_version_bugAddress_options_optionFunc_inhibitExecutableSearchFlag(
            objc_get_class("Arguments_c"), 1, argv, "rarevadiv", "2.1.1", nullptr, nullptr, nullptr, NO));
  }
  std::string taken(Arguments_c* a, const char* path) {
    const std::string text = path ? path : "(null)";
    if (path) msg::free(msg::getZone(a), const_cast<char*>(path));
    return text;
  }
};

TEST_F(InstallHome, TheProgramsOwnPrefixIsItsHome) {
  struct {
    const char* marker;   // the toolkit's marker file, under the root
    const char* program;  // the program, under the root
    const char* above;    // another toolkit's marker above the program, or null
    const char* home;     // the home found, under the root; null for none
  } cases[] = {
      {"opt/sim/include/broodconfig.h", "opt/sim/bin/rarevadiv", nullptr, "opt/sim/"},
      // The program's own installation before a toolkit above it.
      {"opt/sim/include/broodconfig.h", "opt/sim/bin/rarevadiv", "opt/brood/include/broodconfig.h", "opt/sim/"},
      // Only a bin folder's parent is a prefix: a build tree is not one.
      {"build/include/broodconfig.h", "build/rarevadiv/rarevadiv", nullptr, nullptr},
      {"include/broodconfig.h", "bin/sub/rarevadiv", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    touch(c.marker);
    if (c.above) touch(c.above);
    Arguments_c* a = program(c.program);
    const char* home = msg::getBroodHome(a);
    EXPECT_EQ(std::string(home ? home : "(null)"), c.home ? root + c.home : "(null)");
    if (c.home) {
      EXPECT_EQ(taken(a, msg::getAppDataPath(a)), root + c.home + "share/brood/rarevadiv/");
      EXPECT_EQ(taken(a, msg::getAppConfigPath(a)), root + c.home + "etc/brood/rarevadiv/");
    } else {
      EXPECT_EQ(taken(a, msg::getAppDataPath(a)), "./");
    }
    fs::remove(root + c.marker);
    if (c.above) fs::remove(root + c.above);
  }
}

// BROODHOME naming another installation leaves the program with its own,
// as the program's data belongs to the installation it came with.
TEST_F(InstallHome, AnInstalledProgramKeepsItsOwnDataBesideAnotherHome) {
  touch("opt/sim/include/broodconfig.h");
  touch("opt/other/include/broodconfig.h");
  setenv("BROODHOME", (root + "opt/other").c_str(), 1);
  Arguments_c* a = program("opt/sim/bin/rarevadiv");
  EXPECT_EQ(std::string(msg::getBroodHome(a)), root + "opt/other/");
  EXPECT_EQ(taken(a, msg::getAppDataPath(a)), root + "opt/sim/share/brood/rarevadiv/");
  unsetenv("BROODHOME");
}

}  // namespace
