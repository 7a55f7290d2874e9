// Starts the toolkit with its windows and runs the model under the
// observer brood until the model's stop or the Quit button.
#include <cstdio>

#include "messages.h"
#include "startup/BroodEnvironment.h"

DECLARE_CLASS_REGISTRATION(Wanderer);
DECLARE_CLASS_REGISTRATION(TrailBrood);
DECLARE_CLASS_REGISTRATION(TrailObserverBrood);

int main(int argc, char** argv) {
  objc_register_Wanderer();
  objc_register_TrailBrood();
  objc_register_TrailObserverBrood();
  _initBrood_(argc, argv, "trails", "1.0", "trails@brood.invalid", Nil, nullptr, nullptr, NO, NO);
  if (!broodGUIMode) {
    std::fprintf(stderr, "trails runs with its windows only: start it without --batch\n");
    return 1;
  }
  id top = msg::createBegin(objc_get_class("TrailObserverBrood"), _obj_globalZone);
  msg::setWindowGeometryRecordName(top, "theTopLevelBrood");
  top = msg::createEnd(top);
  msg::buildObjects(top);
  msg::buildActions(top);
  msg::activateIn(top, nil);
  msg::go(top);
  return 0;
}
