// A model's starting data read from a text table, the way the guide to
// writing a model shows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "simtools/scratch.h"
#include "simtools/simtools.h"

namespace {

using TableReading = ScratchDirTest;

// One person a line: a name, an age and a weight. The name's array goes
// to getWord with its size, so a name too long for it ends the run with a
// report instead of overwriting what lies beyond.
TEST_F(TableReading, AModelReadsItsPeopleFromATable) {
  write("people.txt", "ada 36 0.5\ngrace  85\t1.25\n");
  id file = msg::create_setName(objc_get_class("InFile"), _obj_globalZone, path("people.txt").c_str());
  ASSERT_NE(file, nil);
  char name[256];
  int age;
  double weight;
  std::string people;
  while (msg::getWord(file, name) && msg::getInt(file, &age) && msg::getDoubleInto(file, &weight)) {
    people += std::string(name) + " " + std::to_string(age) + " " + std::to_string(weight) + "\n";
    msg::skipLine(file);
  }
  msg::drop(file);
  EXPECT_EQ(people, "ada 36 0.500000\ngrace 85 1.250000\n");
}

}  // namespace
