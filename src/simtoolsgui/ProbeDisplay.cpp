/*
 * Builds a probe display in two steps: the setters collect the probed object, an optional probe
 * map and a window record name, then createEnd hands them to a new display and returns that
 * display in place of the builder. A display made with a map is a SimpleProbeDisplay; one made
 * without a map is a CompleteProbeDisplay. The display holds a reference on the probed object, so
 * that when the object is dropped, notifyObjectDropped marks the display for dropping.
 */
#include "simtoolsgui/ProbeDisplay.h"

#include "defobj/defobj.h"
#include "defobj/phase.h"
#include "defobj/raise.h"
#include "simtoolsgui/simtoolsgui.h"
#include "voduva/voduva.h"

namespace {

// Raises only when the field already holds an object, so a field that is still nil may be set, and
// a nil value may later be replaced without error.
void setOnce(id* field, id value, const char* function) {
  if (*field)
    raiseAt(InvalidCombination, function, "It is an error to reset the object when building a ProbeDisplay\n");
  *field = value;
}

}  // namespace

id ProbeDisplay::setProbedObject(id object) {
  setOnce(&probedObject, object, "-[ProbeDisplay setProbedObject:]");
  return this;
}

id ProbeDisplay::setProbeMap(id map) {
  setOnce(&probeMap, map, "-[ProbeDisplay setProbeMap:]");
  return this;
}

id ProbeDisplay::setWindowGeometryRecordName(const char* name) {
  windowGeometryRecordName = name;
  return this;
}

// The probed object is required and the probe map is optional.
id ProbeDisplay::createEnd() {
  if (!probedObject)
    raiseAt(InvalidCombination, "-[ProbeDisplay createEnd]", "ProbeDisplay object was not properly initialized\n");
  voduva_updateIdleTasks();
  id display = msg::createBegin(objc_get_class(probeMap ? "SimpleProbeDisplay" : "CompleteProbeDisplay"), getZone());
  if (probeMap) msg::setProbeMap(display, probeMap);
  msg::setWindowGeometryRecordName(display, windowGeometryRecordName);
  msg::setProbedObject(display, probedObject);
  display = msg::createEnd(display);
  // A display opened from another window, the raster's or a display's, is
  // what the person asked to see: a window manager would keep it under the
  // window that has the focus.
  voduva_raise(msg::getTopLevel(display));
  // Registers the display with the probed object, so that notifyObjectDropped receives the display
  // when the object goes. With the remove flag set, the display takes this reference off the
  // object when the display itself is dropped.
  msg::setObjectRef(display, msg::addRef_withArgument(probedObject, notifyObjectDropped, display));
  msg::setRemoveRef(display, YES);
  // The builder drops itself and hands back the display it made, so the caller never keeps the
  // builder.
  drop();
  return display;
}

id ProbeDisplay::getProbedObject() { return probedObject; }
id ProbeDisplay::getProbeMap() { return probeMap; }

// The object's references are going with it: the display must not remove
// its own.
void notifyObjectDropped(id, id, void* display) {
  msg::setRemoveRef(static_cast<id>(display), NO);
  msg::markForDrop(static_cast<id>(display));
}

REGISTER_CLASS(ProbeDisplay, BroodObject,
  ivar(&ProbeDisplay::probedObject, "probedObject"),
  ivar(&ProbeDisplay::probeMap, "probeMap"),
  ivar(&ProbeDisplay::windowGeometryRecordName, "windowGeometryRecordName"),
  phase(Phase::Creating),
  method<&ProbeDisplay::setProbedObject>(msg::setProbedObject),
  method<&ProbeDisplay::setProbeMap>(msg::setProbeMap),
  method<&ProbeDisplay::setWindowGeometryRecordName>(msg::setWindowGeometryRecordName),
  method<&ProbeDisplay::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&ProbeDisplay::getProbedObject>(msg::getProbedObject),
  method<&ProbeDisplay::getProbeMap>(msg::getProbeMap))
