// Registration of every class of the analysis tools, before start-up.
#include "analysis/analysis.h"
#include "runtime/protocol.h"
#include "runtime/registration.h"

// The six analysis classes. DECLARE and REGISTER each expand this list once, so a class added here
// is both declared and registered.
#define ANALYSIS_CLASSES(X) \
  X(Averager) X(ActiveGraph) X(ActiveOutFile) X(EZSequence) X(EZAverageSequence) X(EZGraph)

#define DECLARE(cls) DECLARE_CLASS_REGISTRATION(cls);
ANALYSIS_CLASSES(DECLARE)
#undef DECLARE

void analysis_register_classes() {
  // The simtools and simtoolsgui classes are registered before the analysis classes are.
  simtools_register_classes();
  simtoolsgui_register_classes();
#define REGISTER(cls) objc_register_##cls();
  ANALYSIS_CLASSES(REGISTER)
#undef REGISTER
  objc_declare_types({{"Averager", {}}, {"ActiveGraph", {}}, {"ActiveOutFile", {}}, {"EZSequence", {}},
                      {"EZAverageSequence", {}}, {"EZGraph", {}}});
}
