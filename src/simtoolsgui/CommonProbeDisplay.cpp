/*
 * Builds the window that probe displays share and tears it down. The window is a top-level Frame
 * holding a ProbeCanvas, and the canvas holds an inner Frame that a subclass fills. createEnd
 * builds the widgets hidden, install places and shows them and registers the display with the
 * probe display manager, markForDrop destroys the window, and drop frees the widgets and the
 * geometry record name. SingleProbeDisplay adds a probed object: it titles the window with the
 * object's display name and, on drop, leaves the manager and can remove its reference on the
 * object. Subclasses must supply update.
 */
#include "simtoolsgui/CommonProbeDisplay.h"

#include "defobj/Archiver.h"
#include "defobj/defobj.h"
#include "defobj/phase.h"
#include "defobj/raise.h"
#include "defobj/zstrdup.h"
#include "simtoolsgui/ProbeDisplayManager.h"
#include "simtoolsgui/simtoolsgui.h"
#include "voduva/voduva.h"
#include "voduva/ProbeCanvas.h"

// The name is copied into the display's zone and any earlier copy is freed, so the caller keeps
// its own string; a null name clears the record name.
id CommonProbeDisplay::setWindowGeometryRecordName(const char* name) {
  if (windowGeometryRecordName) msg::free(getZone(), windowGeometryRecordName);
  windowGeometryRecordName = name ? zstrdup(getZone(), name) : nullptr;
  return this;
}

id CommonProbeDisplay::setSaveSizeFlag(BOOL flag) {
  saveSizeFlag = flag;
  return this;
}

id CommonProbeDisplay::createEnd() {
  BroodObject::createEnd();
  id zone = getZone();
  // The record name and size flag reach the top level before its createEnd, so their setters must
  // be called before this createEnd.
  id top = msg::createBegin(objc_get_class("Frame"), zone);
  msg::setWindowGeometryRecordName(top, windowGeometryRecordName);
  msg::setSaveSizeFlag(top, saveSizeFlag);
  topLevel = msg::createEnd(top);
  // A close from the window manager goes through markForDrop, the same path as a close from the
  // program.
  msg::enableDestroyNotification_notificationMethod(topLevel, this, msg::markForDrop.sel);
  // The window stays withdrawn until install has placed it.
  msg::withdraw(topLevel);
  id frame = msg::createParent(objc_get_class("Frame"), topLevel);
  id c = msg::createBegin(objc_get_class("ProbeCanvas"), zone);
  msg::setParent(c, frame);
  msg::setHorizontalScrollbarFlag(c, horizontalScrollbarFlag);
  canvas = msg::createEnd(c);
  msg::pack(frame);
  id content = msg::createBegin(objc_get_class("Frame"), zone);
  msg::setParent(content, canvas);
  msg::setBorderWidth(content, 0);
  topFrame = msg::createEnd(content);
  // The content frame sits at the canvas origin and is not centred.
  msg::addWidget_X_Y_centerFlag(canvas, topFrame, 0, 0, NO);
  markedForDropFlag = NO;
  return this;
}

id CommonProbeDisplay::install() {
  // The window is placed and shown before its geometry is checked, and only then does the manager
  // list the display.
  placeProbeDisplay(topLevel, topFrame);
  msg::deiconify(topLevel);
  msg::checkGeometry(canvas, topFrame);
  msg::addProbeDisplay(probeDisplayManager, this);
  return this;
}

// The window goes at once, so that no binding of it can call a row whose
// object may be gone; the objects go when no callback of theirs runs. The
// archive keeps the place the window had when it went.
id CommonProbeDisplay::markForDrop() {
  // A second call, such as a destroy notice after the window is already marked, does nothing.
  if (markedForDropFlag) return this;
  markedForDropFlag = YES;
  // Notification is switched off first, so the destroy below sends no second markForDrop.
  msg::disableDestroyNotification(topLevel);
  msg::unregisterClient(lispArchiver, topLevel);
  // The window is destroyed through Tk only if it was not already destroyed, for example by the
  // window manager.
  if (!msg::getDestroyedFlag(topLevel)) msg::eval(globalTkInterp, "destroy %s", msg::getWidgetName(topLevel));
  // Without the immediate flag, the marked display waits for the manager to drop it.
  if (msg::getDropImmediatelyFlag(probeDisplayManager)) dropMarkedProbeDisplaysSoon();
  return this;
}

id CommonProbeDisplay::update() {
  // Each subclass must override this method.
  subclassResponsibility(msg::update.sel);
  return this;
}

BOOL CommonProbeDisplay::getMarkedForDropFlag() { return markedForDropFlag; }
id CommonProbeDisplay::getTopLevel() { return topLevel; }

void CommonProbeDisplay::drop() {
  // The canvas's parent frame is fetched before the canvas is dropped, and then the widgets are
  // dropped from the innermost outward.
  id frame = msg::getParent(canvas);
  msg::drop(topFrame);
  msg::drop(canvas);
  msg::drop(frame);
  msg::drop(topLevel);
  if (windowGeometryRecordName) msg::free(getZone(), windowGeometryRecordName);
  BroodObject::drop();
}

id SingleProbeDisplay::setProbedObject(id object) {
  probedObject = object;
  return this;
}

id SingleProbeDisplay::setRemoveRef(BOOL flag) {
  removeRef = flag;
  return this;
}

id SingleProbeDisplay::setObjectRef(ref_t ref) {
  objectRef = ref;
  return this;
}

id SingleProbeDisplay::createEnd() {
  CommonProbeDisplay::createEnd();
  msg::setWindowTitle(topLevel, msg::getDisplayName(probedObject));
  return this;
}

id SingleProbeDisplay::getProbedObject() { return probedObject; }

// A marked display's object may be gone.
const char* SingleProbeDisplay::getId(const char*) {
  return markedForDropFlag ? "" : msg::getDisplayName(probedObject);
}

const char* SingleProbeDisplay::package(const char*) {
  // A marked display answers an empty string here as well.
  return markedForDropFlag ? "" : msg::getObjectName(probedObject);
}

void SingleProbeDisplay::drop() {
  msg::removeProbeDisplay(probeDisplayManager, this);
  // The reference is removed only when setRemoveRef asked for it, and objectRef must name that
  // reference.
  if (removeRef) msg::removeRef(probedObject, objectRef);
  CommonProbeDisplay::drop();
}

REGISTER_CLASS(CommonProbeDisplay, BroodObject,
  ivar(&CommonProbeDisplay::topLevel, "topLevel"),
  ivar(&CommonProbeDisplay::topFrame, "topFrame"),
  ivar(&CommonProbeDisplay::canvas, "canvas"),
  ivar(&CommonProbeDisplay::horizontalScrollbarFlag, "horizontalScrollbarFlag"),
  ivar(&CommonProbeDisplay::markedForDropFlag, "markedForDropFlag"),
  ivar(&CommonProbeDisplay::windowGeometryRecordName, "windowGeometryRecordName"),
  ivar(&CommonProbeDisplay::saveSizeFlag, "saveSizeFlag"),
  phase(Phase::Creating),
  method<&CommonProbeDisplay::setWindowGeometryRecordName>(msg::setWindowGeometryRecordName),
  method<&CommonProbeDisplay::setSaveSizeFlag>(msg::setSaveSizeFlag),
  method<&CommonProbeDisplay::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&CommonProbeDisplay::install>(msg::install),
  method<&CommonProbeDisplay::markForDrop>(msg::markForDrop),
  method<&CommonProbeDisplay::update>(msg::update),
  method<&CommonProbeDisplay::getMarkedForDropFlag>(msg::getMarkedForDropFlag),
  method<&CommonProbeDisplay::getTopLevel>(msg::getTopLevel),
  method<&CommonProbeDisplay::drop>(msg::drop))

REGISTER_CLASS(SingleProbeDisplay, CommonProbeDisplay,
  ivar(&SingleProbeDisplay::probedObject, "probedObject"),
  ivar(&SingleProbeDisplay::removeRef, "removeRef"),
  ivar(&SingleProbeDisplay::objectRef, "objectRef"),
  phase(Phase::Creating),
  method<&SingleProbeDisplay::setProbedObject>(msg::setProbedObject),
  method<&SingleProbeDisplay::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&SingleProbeDisplay::setRemoveRef>(msg::setRemoveRef),
  method<&SingleProbeDisplay::setObjectRef>(msg::setObjectRef),
  method<&SingleProbeDisplay::getProbedObject>(msg::getProbedObject),
  method<&SingleProbeDisplay::getId>(msg::getId),
  method<&SingleProbeDisplay::package>(msg::package),
  method<&SingleProbeDisplay::drop>(msg::drop))
