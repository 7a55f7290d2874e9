// An agent that keeps the lattice it stands on: the lattice's deep form
// holds the agent, whose deep form holds the lattice. Both deep forms, and
// the walk an HDF5 archiver makes before it writes (into no node), refuse
// it in words instead of recursing until the stack runs out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "collections/stream_support.h"
#include "defobj/CreateDrop.h"
#include "defobj/archiving_messages.h"
#include "defobj/hdf5_messages.h"
#include "runtime/registration.h"
#include "space/Grid2d.h"
#include "space/space.h"

namespace {

struct Settler : CreateDrop {
  int number;
  id world;
};

}  // namespace

REGISTER_CLASS(Settler, CreateDrop, ivar(&Settler::number, "number"), ivar(&Settler::world, "world"))

namespace {

// A settler standing at (1,0) of the grid it keeps.
id settlerOnItsGrid() {
  static const bool registered = (objc_register_Settler(), true);
  (void)registered;
  id grid = msg::create_setSizeX_Y(objc_get_class("Grid2d"), _obj_globalZone, 2, 2);
  msg::setObjectFlag(grid, YES);
  auto* settler = static_cast<Settler*>(msg::create(objc_get_class("Settler"), _obj_globalZone));
  settler->world = grid;
  msg::putObject_atX_Y(grid, settler, 1, 0);
  return settler;
}

TEST(LatticeCycleDeath, AnAgentThatKeepsItsLatticeIsRefused) {
  const struct {
    const char* form;
    std::function<void(id)> write;
    const char* function;
  } cases[] = {
      {"text", [](id settler) { written([&](id stream) { msg::lispOutDeep(settler, stream); }); },
       "-[Object(s) _lispOutVars:deep:]"},
      {"HDF5 walk", [](id settler) { msg::hdf5OutDeep(settler, nil); }, "-[Object(s) _hdf5OutDeep:]"},
  };
  for (const auto& c : cases)
    EXPECT_DEATH(c.write(settlerOnItsGrid()),
                 errorReport("SaveError", c.function, "deep_write.cpp",
                             "variable `world' of class Settler leads back to an object of class Settler that is "
                             "being written: objects that refer to each other cannot be written deep\n"))
        << c.form;
}

}  // namespace
