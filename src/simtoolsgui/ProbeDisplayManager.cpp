#include "simtoolsgui/ProbeDisplayManager.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "activity/activity.h"
#include "collections/collections.h"
#include "defobj/Zone.h"
#include "defobj/defobj.h"
#include "defobj/phase.h"
#include "objectbase/objectbase.h"
#include "simtoolsgui/simtoolsgui.h"
#include "tclobjc/quote.h"
#include "voduva/voduva.h"

namespace {

int busyDepth = 0;
bool dropPending = false, dropTimerArmed = false;
id editTarget = nil;
SEL editMessage = nullptr;

// A running run draws its views at the next tick anyway.
void tellEdited() {
  if (editTarget && _obj_isLiveObject(editTarget) && probeDisplayManager &&
      msg::getDropImmediatelyFlag(probeDisplayManager))
    msg::perform(editTarget, editMessage);
}

// Runs from the event loop; while some caller holds the displays, the
// last one to let go arms it again.
void dropWhenFree(ClientData) {
  dropTimerArmed = false;
  if (busyDepth || !dropPending) return;
  dropPending = false;
  if (probeDisplayManager && msg::getDropImmediatelyFlag(probeDisplayManager))
    static_cast<ProbeDisplayManager*>(probeDisplayManager)->dropMarkedProbeDisplays();
}

void armDropTimer() {
  if (dropTimerArmed) return;
  dropTimerArmed = true;
  Tcl_CreateTimerHandler(0, dropWhenFree, nullptr);
}

// While a run goes on, the displays show their values a few times a
// second, which is as often as a person can read them: a refresh at every
// step of a fast run costs the run its pace. A refresh asked for sooner is
// made when the interval is over, from the event loop, so that the last
// values of a run that stops are shown too.
constexpr auto RefreshInterval = std::chrono::milliseconds(250);
std::chrono::steady_clock::time_point lastRefresh;
bool refreshTimerArmed = false;

void refreshWhenDue(ClientData) {
  refreshTimerArmed = false;
  if (probeDisplayManager) static_cast<ProbeDisplayManager*>(probeDisplayManager)->refreshProbeDisplays();
}

// The displays in the list, copied so that a display dropped while others
// are visited leaves the walk intact; the caller frees the copy.
id* snapshot(id list, unsigned* count) {
  *count = msg::getCount(list);
  auto* members = static_cast<id*>(msg::alloc(_obj_scratchZone, (*count + 1) * sizeof(id)));
  unsigned n = 0;
  id index = msg::begin(list, _obj_scratchZone);
  for (id display = msg::next(index); msg::getLoc(index) == Member; display = msg::next(index))
    members[n++] = display;
  msg::drop(index);
  return members;
}

// "ProbeDisplay-" and the caller's name: the window's archived record name.
id recordKey(const char* name) {
  id key = msg::create_setC(String, _obj_scratchZone, "ProbeDisplay-");
  msg::catC(key, name);
  return key;
}

id makeDisplay(id manager, id object, id probeMap, const char* recordName) {
  ProbeDisplaysBusy busy;
  id factory = msg::createBegin(objc_get_class("ProbeDisplay"), msg::getZone(manager));
  msg::setProbedObject(factory, object);
  if (probeMap) msg::setProbeMap(factory, probeMap);
  msg::setWindowGeometryRecordName(factory, recordName);
  return msg::createEnd(factory);
}

// Runs make with the record name for name (null without one).
template <class Make>
id withRecordName(const char* name, Make make) {
  if (!name) return make(static_cast<const char*>(nullptr));
  id key = recordKey(name);
  id display = make(msg::getC(key));
  msg::drop(key);
  return display;
}

// Where a new display opens, in screen pixels, its window frame included:
// the first corner, in reading order, of the screen's or of an open
// display's right or bottom edge at which the new one covers no open
// display and stays on the screen. Once the screen is full, a cascade of
// steps down and to the right, each round of twelve a step further right,
// takes the first step whose place no open display's corner is near, so
// that no display covers another's title exactly.
const char* const PlaceProc = R"tcl(
proc probeDisplayPlace {new content others} {
  update idletasks
  set sw [winfo screenwidth $new]
  set sh [winfo screenheight $new]
  set side 0
  set title 0
  set frames {}
  foreach {o geometry} $others {
    # A place counted from the screen's right or bottom edge is passed over.
    if {[scan $geometry {%dx%d+%d+%d} w h x y] != 4} continue
    # A window manager may not have given a display the size it asked for yet.
    set w [expr {max($w, [winfo reqwidth $o])}]
    set h [expr {max($h, [winfo reqheight $o])}]
    set side [expr {[winfo rootx $o] - $x}]
    set title [expr {[winfo rooty $o] - $y}]
    lappend frames [list $x $y [expr {$x + $w + 2 * $side}] [expr {$y + $h + $title + $side}]]
  }
  set w [expr {min([winfo reqwidth $content], 809) + 24 + 2 * $side}]
  set h [expr {min([winfo reqheight $content], 500) + 24 + $title + $side}]
  set corners {{0 0}}
  foreach f $frames {
    lassign $f x0 y0 x1 y1
    lappend corners [list $x1 $y0] [list $x0 $y1]
  }
  foreach c [lsort -integer -index 1 [lsort -integer -index 0 $corners]] {
    lassign $c x y
    if {$x + $w > $sw || $y + $h > $sh} continue
    set free 1
    foreach f $frames {
      lassign $f x0 y0 x1 y1
      if {$x < $x1 && $x0 < $x + $w && $y < $y1 && $y0 < $y + $h} {
        set free 0
        break
      }
    }
    if {$free} {return $c}
  }
  set step 30
  for {set k 0} {$k <= [llength $frames]} {incr k} {
    set x [expr {(($k / 12) + ($k % 12)) * $step % max($sw - $w, $step)}]
    set y [expr {($k % 12) * $step}]
    set free 1
    foreach f $frames {
      if {abs($x - [lindex $f 0]) < $step && abs($y - [lindex $f 1]) < $step} {
        set free 0
        break
      }
    }
    if {$free} break
  }
  return [list $x $y]
}
)tcl";

}  // namespace

void placeProbeDisplay(id topLevel, id content) {
  id record = msg::loadWindowGeometryRecord(topLevel);
  const bool archived = record && msg::getPositionFlag(record);
  if (record) msg::drop(record);
  if (archived) return;
  // Each open display's path and geometry.
  std::string others;
  id index = msg::begin(static_cast<ProbeDisplayManager*>(probeDisplayManager)->probeList, _obj_scratchZone);
  for (id display = msg::next(index); msg::getLoc(index) == Member; display = msg::next(index)) {
    if (msg::getMarkedForDropFlag(display)) continue;
    const char* path = msg::getWidgetName(msg::getTopLevel(display));
    others += ' ' + tclQuote(path);
    others += ' ' + tclQuote(voduva_windowGeometry(path));
  }
  msg::drop(index);
  msg::eval(globalTkInterp, "%s", PlaceProc);
  msg::eval(globalTkInterp, "probeDisplayPlace %s %s %s", msg::getWidgetName(topLevel), msg::getWidgetName(content),
            tclQuote(others.c_str()).c_str());
  int x = 0, y = 0;
  std::sscanf(msg::result(globalTkInterp), "%d %d", &x, &y);
  msg::setX_Y(topLevel, x, y);
}

id ProbeDisplayManager::createEnd() {
  BroodObject::createEnd();
  probeList = msg::create(List, getZone());
  dropImmediatelyFlag = YES;
  return this;
}

BOOL ProbeDisplayManager::getDropImmediatelyFlag() { return dropImmediatelyFlag; }

id ProbeDisplayManager::createProbeDisplayFor(id object) {
  return createArchivedProbeDisplayFor_variableName(object, nullptr);
}

id ProbeDisplayManager::createArchivedProbeDisplayFor_variableName(id object, const char* name) {
  if (!msg::isProbeMapDefinedForObject(probeLibrary, object))
    return createArchivedDefaultProbeDisplayFor_variableName(object, name);
  return withRecordName(name, [&](const char* recordName) {
    return makeDisplay(this, object, msg::getProbeMapForObject(probeLibrary, object), recordName);
  });
}

id ProbeDisplayManager::createDefaultProbeDisplayFor(id object) {
  return createArchivedDefaultProbeDisplayFor_variableName(object, nullptr);
}

id ProbeDisplayManager::createArchivedDefaultProbeDisplayFor_variableName(id object, const char* name) {
  if (!object) msg::raiseEvent(InvalidArgument, "request to make nil default probe display");
  id map = msg::createBegin(objc_get_class("DefaultProbeMap"), msg::getZone(object));
  msg::setProbedObject(map, object);
  msg::setObjectToNotify(map, msg::getObjectToNotify(probeLibrary));
  map = msg::createEnd(map);
  msg::setProbeMap_ForObject(probeLibrary, map, object);
  return withRecordName(name, [&](const char* recordName) { return makeDisplay(this, object, map, recordName); });
}

id ProbeDisplayManager::createCompleteProbeDisplayFor(id object) {
  return createArchivedCompleteProbeDisplayFor_variableName(object, nullptr);
}

id ProbeDisplayManager::createArchivedCompleteProbeDisplayFor_variableName(id object, const char* name) {
  return withRecordName(name, [&](const char* recordName) { return makeDisplay(this, object, nil, recordName); });
}

id ProbeDisplayManager::addProbeDisplay(id display) {
  msg::addLast(probeList, display);
  return this;
}

id ProbeDisplayManager::removeProbeDisplay(id display) {
  msg::remove(probeList, display);
  return this;
}

// Called from a display's own callback, the displays are only marked:
// they are hidden at once and freed when that callback has returned.
id ProbeDisplayManager::dropProbeDisplaysFor(id object) {
  const bool busy = ProbeDisplaysBusy::held();
  unsigned count;
  id* displays = snapshot(probeList, &count);
  for (unsigned i = 0; i < count; i++)
    if (msg::contains(probeList, displays[i]) && msg::getProbedObject(displays[i]) == object) {
      if (busy) msg::markForDrop(displays[i]);
      else msg::drop(displays[i]);
    }
  msg::free(_obj_scratchZone, displays);
  return this;
}

// One marked display is dropped per call, so that a burst of closed windows
// costs a tick each; none while a display's callback runs. Outside a run
// (a call made from a display while stopped) the displays are refreshed
// at once.
id ProbeDisplayManager::update() {
  const auto due = lastRefresh + RefreshInterval;
  const auto now = std::chrono::steady_clock::now();
  if (!_activity_current || now >= due) {
    refreshProbeDisplays();
  } else if (!refreshTimerArmed) {
    refreshTimerArmed = true;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    Tcl_CreateTimerHandler(static_cast<int>(wait), refreshWhenDue, nullptr);
  }
  if (busyDepth) return this;
  id index = msg::begin(probeList, _obj_scratchZone);
  id marked = nil;
  for (id display = msg::next(index); msg::getLoc(index) == Member && !marked; display = msg::next(index))
    if (msg::getMarkedForDropFlag(display)) marked = display;
  msg::drop(index);
  if (marked) msg::drop(marked);
  return this;
}

// Displays marked while drops were deferred go as soon as they may.
id ProbeDisplayManager::setDropImmediatelyFlag(BOOL flag) {
  dropImmediatelyFlag = flag;
  if (flag) dropMarkedProbeDisplaysSoon();
  return this;
}

void ProbeDisplayManager::refreshProbeDisplays() {
  ProbeDisplaysBusy busy;
  lastRefresh = std::chrono::steady_clock::now();
  unsigned count;
  id* displays = snapshot(probeList, &count);
  for (unsigned i = 0; i < count; i++)
    if (msg::contains(probeList, displays[i]) && !msg::getMarkedForDropFlag(displays[i])) msg::update(displays[i]);
  msg::free(_obj_scratchZone, displays);
}

void ProbeDisplayManager::dropMarkedProbeDisplays() {
  unsigned count;
  id* displays = snapshot(probeList, &count);
  for (unsigned i = 0; i < count; i++)
    if (msg::contains(probeList, displays[i]) && msg::getMarkedForDropFlag(displays[i])) msg::drop(displays[i]);
  msg::free(_obj_scratchZone, displays);
}

ProbeDisplaysBusy::ProbeDisplaysBusy() { ++busyDepth; }

ProbeDisplaysBusy::~ProbeDisplaysBusy() {
  if (--busyDepth) return;
  if (dropPending) armDropTimer();
  tellEdited();
}

bool ProbeDisplaysBusy::held() { return busyDepth > 0; }

void setProbeDisplayEditTarget(id target, SEL message) {
  editTarget = target;
  editMessage = message;
}

void dropMarkedProbeDisplaysSoon() {
  dropPending = true;
  if (!busyDepth) armDropTimer();
}

REGISTER_CLASS(ProbeDisplayManager, BroodObject,
  ivar(&ProbeDisplayManager::probeList, "probeList"),
  ivar(&ProbeDisplayManager::dropImmediatelyFlag, "dropImmediatelyFlag"),
  phase(Phase::Creating),
  method<&ProbeDisplayManager::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&ProbeDisplayManager::getDropImmediatelyFlag>(msg::getDropImmediatelyFlag),
  method<&ProbeDisplayManager::createProbeDisplayFor>(msg::createProbeDisplayFor),
  method<&ProbeDisplayManager::createArchivedProbeDisplayFor_variableName>(
      msg::createArchivedProbeDisplayFor_variableName),
  method<&ProbeDisplayManager::createDefaultProbeDisplayFor>(msg::createDefaultProbeDisplayFor),
  method<&ProbeDisplayManager::createArchivedDefaultProbeDisplayFor_variableName>(
      msg::createArchivedDefaultProbeDisplayFor_variableName),
  method<&ProbeDisplayManager::createCompleteProbeDisplayFor>(msg::createCompleteProbeDisplayFor),
  method<&ProbeDisplayManager::createArchivedCompleteProbeDisplayFor_variableName>(
      msg::createArchivedCompleteProbeDisplayFor_variableName),
  method<&ProbeDisplayManager::addProbeDisplay>(msg::addProbeDisplay),
  method<&ProbeDisplayManager::removeProbeDisplay>(msg::removeProbeDisplay),
  method<&ProbeDisplayManager::dropProbeDisplaysFor>(msg::dropProbeDisplaysFor),
  method<&ProbeDisplayManager::update>(msg::update),
  method<&ProbeDisplayManager::setDropImmediatelyFlag>(msg::setDropImmediatelyFlag))
