// Registration of the lattice displays, before start-up.
#include "runtime/protocol.h"
#include "runtime/registration.h"
#include "space/gui/spacegui.h"
#include "space/space.h"
#include "simtoolsgui/simtoolsgui.h"

DECLARE_CLASS_REGISTRATION(Value2dDisplay);
DECLARE_CLASS_REGISTRATION(Object2dDisplay);

// The space and simtoolsgui registrations run before the two displays are registered and their
// type names declared, each with an empty list.
void spacegui_register_classes() {
  space_register_classes();
  simtoolsgui_register_classes();
  objc_register_Value2dDisplay();
  objc_register_Object2dDisplay();
  objc_declare_types({{"Value2dDisplay", {}}, {"Object2dDisplay", {}}});
}
