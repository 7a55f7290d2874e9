// Registration of every class of the GUI tools, before start-up.
#include "activity/activity.h"
#include "runtime/protocol.h"
#include "runtime/registration.h"
#include "simtoolsgui/simtoolsgui.h"
#include "voduva/voduva.h"

// The class list is written once and expanded twice, into the declarations below and the
// registration calls, so a class added to the list gets both.
#define SIMTOOLSGUI_CLASSES(X) X(GUIComposite) X(ProbeDisplayManager) X(ControlPanel) X(ActionHolder) X(ActionCache) X(GUIBrood) \
  X(ProbeDisplay) X(CommonProbeDisplay) X(SingleProbeDisplay) X(SimpleProbeDisplay) X(CompleteProbeDisplay) \
  X(VarProbeWidget) X(MessageProbeWidget) X(ClassDisplayWidget)

#define DECLARE(cls) DECLARE_CLASS_REGISTRATION(cls);
SIMTOOLSGUI_CLASSES(DECLARE)
#undef DECLARE

void simtoolsgui_register_classes() {
  // The libraries this one builds on register their classes first, and only then does the list
  // below register each class of its own.
  objectbase_register_classes();
  activity_register_classes();
  voduva_register_classes();
#define REGISTER(cls) objc_register_##cls();
  SIMTOOLSGUI_CLASSES(REGISTER)
#undef REGISTER
  objc_declare_types({{"GUIComposite", {}}, {"ProbeDisplayManager", {}}, {"ControlPanel", {}},
                      {"ActionCache", {}}, {"GUIBrood", {}}, {"ProbeDisplay", {}},
                      {"CommonProbeDisplay", {"WindowGeometryRecordName"}}, {"SingleProbeDisplay", {}},
                      {"SimpleProbeDisplay", {}}, {"CompleteProbeDisplay", {}}, {"MessageProbeWidget", {}}});
  // Each class named here is marked for the archiver as needing the interpreter; this list is not
  // the same as the type list above, so a new class has to be added to each list it belongs in.
  for (const char* name : {"GUIComposite", "ControlPanel", "ProbeDisplay", "CommonProbeDisplay", "ProbeDisplayManager",
                           "ClassDisplayWidget", "VarProbeWidget", "MessageProbeWidget"})
    voduva_archive_requires_interpreter(name);
}
