// Starts the toolkit and runs the model under the observer brood, with
// windows, or under the batch brood with --batch.
#include "messages.h"
#include "startup/BroodEnvironment.h"

DECLARE_CLASS_REGISTRATION(Wanderer);
DECLARE_CLASS_REGISTRATION(TrailBrood);
DECLARE_CLASS_REGISTRATION(TrailObserverBrood);
DECLARE_CLASS_REGISTRATION(TrailBatchBrood);

int main(int argc, char** argv) {
  objc_register_Wanderer();
  objc_register_TrailBrood();
  objc_register_TrailObserverBrood();
  objc_register_TrailBatchBrood();
  _initBrood_(argc, argv, "trails", "1.0", "trails@brood.invalid", Nil, nullptr, nullptr, NO, NO);
  // With windows unless the command line says --batch.
  id top;
  if (broodGUIMode) {
    top = msg::createBegin(objc_get_class("TrailObserverBrood"), _obj_globalZone);
    msg::setWindowGeometryRecordName(top, "theTopLevelBrood");
    top = msg::createEnd(top);
  } else {
    top = msg::create(objc_get_class("TrailBatchBrood"), _obj_globalZone);
  }
  msg::buildObjects(top);
  msg::buildActions(top);
  msg::activateIn(top, nil);
  msg::go(top);
  return 0;
}
