// Registration of every class of the Tk layer, before start-up.
#include "defobj/lispIn.h"
#include "runtime/protocol.h"
#include "runtime/registration.h"
#include "voduva/voduva.h"

// Every class of the Tk layer, once each; DECLARE and REGISTER both expand this one list, so a
// class added here is declared and registered together.
#define VODUVA_CLASSES(X) X(TkInterp) X(TkExtra) \
  X(Widget) X(ArchivedGeometryWidget) X(WindowGeometryRecord) X(Frame) X(ButtonPanel) X(Button) X(Label) \
  X(InputWidget) X(Entry) X(Canvas) X(BLTVector) X(GraphElement) X(Graph) \
  X(Colormap) X(Raster) X(ZoomRaster) \
  X(ClassDisplayLabel) X(CompleteProbeDisplayLabel) X(VarProbeLabel) X(SimpleProbeDisplayHideButton) \
  X(ClassDisplayHideButton) X(SuperButton) X(VarProbeEntry) X(MessageProbeEntry) X(ProbeCanvas)

// Each name becomes a file-scope registration declaration, which gives REGISTER below an
// objc_register_ function to call for that class.
#define DECLARE(cls) DECLARE_CLASS_REGISTRATION(cls);
VODUVA_CLASSES(DECLARE)
#undef DECLARE

void voduva_archive_requires_interpreter(const char* className) {
  // The condition is a lambda, so globalTkInterp is read when the check runs, not now; it stays
  // nil in batch mode, where initVoDuva returns before making it.
  archive_require(className, [] { return BOOL(globalTkInterp != nil); },
                  "the Tk layer, which only an interactive run starts");
}

void voduva_register_classes() {
  // The classes this library stands on are registered before its own.
  tclobjc_register_classes();
#define REGISTER(cls) objc_register_##cls();
  // Calls objc_register_ for every class in VODUVA_CLASSES, in list order.
  VODUVA_CLASSES(REGISTER)
#undef REGISTER
  objc_declare_types({{"Widget", {}}, {"ArchivedGeometryWidget", {}}, {"WindowGeometryRecord", {"Serialization"}},
                      {"Frame", {}}, {"ButtonPanel", {}}, {"Button", {}}, {"Label", {}}, {"InputWidget", {}},
                      {"Entry", {}}, {"Canvas", {}}, {"GraphElement", {}}, {"Graph", {}}, {"Colormap", {}},
                      {"Raster", {}}, {"ZoomRaster", {}}, {"ClassDisplayLabel", {}},
                      {"CompleteProbeDisplayLabel", {}}, {"VarProbeLabel", {}},
                      {"SimpleProbeDisplayHideButton", {}}, {"ClassDisplayHideButton", {}}, {"SuperButton", {}},
                      {"VarProbeEntry", {}}, {"MessageProbeEntry", {}}, {"ProbeCanvas", {}}});
  // A window geometry record reports with the Tk layer's errors.
  for (const char* name : {"Widget", "Colormap", "GraphElement", "BLTVector", "WindowGeometryRecord"})
    voduva_archive_requires_interpreter(name);
}
