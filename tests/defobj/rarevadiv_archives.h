// Archivers of the application rarevadiv, whose home and data folder is
// the test's folder (see HDF5Files).
#pragma once

#include <cstdlib>
#include <string>

#include "defobj/arguments_messages.h"
#include "defobj/hdf5_support.h"

class RarevadivArchives : public HDF5Files {
 protected:
  id savedArguments = arguments;
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

  void SetUp() override {
    HDF5Files::SetUp();
    // The test's folder by a name that a death test's child, working in a
    // folder of its own, reports alike.
    setenv("HOME", ".", 1);
    const char* argv[] = {"rarevadiv"};
    arguments = msg::createArgc_Argv_appName_version_bugAddress_options_optionFunc_inhibitExecutableSearchFlag(
        objc_get_class("Arguments_c"), 1, argv, "rarevadiv", nullptr, nullptr, nullptr, nullptr, YES);
    msg::setDefaultAppDataPath(arguments, "./");
  }

  void TearDown() override {
    arguments = savedArguments;
    setenv("HOME", savedHome.c_str(), 1);
    HDF5Files::TearDown();
  }
};
