// Starts the toolkit in batch mode, reads the brood from walkers.scm and
// runs it.
#include <cstdio>

#include "defobj/Archiver.h"
#include "defobj/archiving_messages.h"
#include "messages.h"
#include "startup/BroodEnvironment.h"

DECLARE_CLASS_REGISTRATION(Walker);
DECLARE_CLASS_REGISTRATION(WalkBrood);

int main(int argc, char** argv) {
  objc_register_Walker();
  objc_register_WalkBrood();
  _initBrood_(argc, argv, "walkers", "1.0", "walkers@brood.invalid", Nil, nullptr, nullptr, YES, NO);
  id top = msg::getWithZone_key(lispAppArchiver, _obj_globalZone, "walkBrood");
  if (!top) {
    std::fprintf(stderr, "walkers.scm holds no walkBrood\n");
    return 1;
  }
  msg::buildObjects(top);
  msg::buildActions(top);
  msg::activateIn(top, nil);
  msg::go(top);
  return 0;
}
