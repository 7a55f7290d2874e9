#include "voduva/ArchivedGeometryWidget.h"

#include <algorithm>

#include "defobj/Archiver.h"
#include "defobj/Zone.h"
#include "defobj/phase.h"
#include "defobj/raise.h"
#include "defobj/zstrdup.h"
#include "voduva/WindowGeometryRecord.h"
#include "voduva/voduva.h"

namespace {

// The record under a name, nil when the archive holds none; the caller
// drops it. Another kind of object under the name is a malformed archive.
WindowGeometryRecord* recordNamed(const char* name, const char* function) {
  if (!name) return nullptr;
  id record = msg::getObjectByKey(lispArchiver, name);
  if (record && !msg::isSubclass(record->isa, objc_get_class("WindowGeometryRecord")))
    raiseAt(WindowGeometryRecordError, function, "Object `%s' is not a WindowGeometryRecord (%s)\n", name,
            msg::getName(record));
  return static_cast<WindowGeometryRecord*>(record);
}

Tk_Window topWindowOf(ArchivedGeometryWidget* widget) {
  return voduva_nameToWindow(msg::getWidgetName(msg::getTopLevel(widget)));
}

// A place saved on a larger screen would put the window out of reach on
// this one: its corner stays far enough inside for a window as small as the
// run controls to show whole, and for a larger one's title bar to be seen
// and dragged. Its size is not known yet.
void placeOnScreen(ArchivedGeometryWidget* widget, int x, int y) {
  constexpr int smallWidth = 240, smallHeight = 260;
  Screen* screen = Tk_Screen(topWindowOf(widget));
  msg::setX_Y(widget, std::clamp(x, 0, std::max(WidthOfScreen(screen) - smallWidth, 0)),
              std::clamp(y, 0, std::max(HeightOfScreen(screen) - smallHeight, 0)));
}

// The window manager, or the program, may destroy the top level long before
// its widget is dropped or the archive saved: its place is read while the
// window still stands, so that a Save keeps where the person left it.
void rememberPlace(ClientData data, XEvent* event) {
  if (event->type != DestroyNotify) return;
  auto* widget = static_cast<ArchivedGeometryWidget*>(data);
  widget->closedGeometry = zstrdup(widget->getZone(), widget->Widget::getWindowGeometry());
}

}  // namespace

id ArchivedGeometryWidget::createBegin(Class cls, id zone) {
  auto* widget = static_cast<ArchivedGeometryWidget*>(CreateDrop::createBegin(cls, zone));
  widget->windowGeometryRecordName = nullptr;
  return widget;
}

id ArchivedGeometryWidget::create_setWindowGeometryRecordName(Class cls, id zone, const char* name) {
  id widget = msg::createBegin(cls, zone);
  msg::setWindowGeometryRecordName(widget, name);
  return msg::createEnd(widget);
}

id ArchivedGeometryWidget::setWindowGeometryRecordName(const char* name) {
  if (windowGeometryRecordName) msg::free(getZone(), windowGeometryRecordName);
  windowGeometryRecordName = name ? zstrdup(getZone(), name) : nullptr;
  return this;
}

id ArchivedGeometryWidget::setSaveSizeFlag(BOOL flag) {
  saveSizeFlag = flag;
  return this;
}

id ArchivedGeometryWidget::loadWindowGeometryRecord() {
  return recordNamed(windowGeometryRecordName, "-[ArchivedGeometryWidget loadWindowGeometryRecord]");
}

id ArchivedGeometryWidget::registerAndLoad() {
  msg::registerClient(lispArchiver, this);
  id record = msg::loadWindowGeometryRecord(this);
  voduva_setName(getTopLevel(), windowGeometryRecordName);
  if (record && msg::getPositionFlag(record)) placeOnScreen(this, msg::getX(record), msg::getY(record));
  if (record) msg::drop(record);
  if (windowGeometryRecordName) Tk_CreateEventHandler(topWindowOf(this), StructureNotifyMask, rememberPlace, this);
  return this;
}

id ArchivedGeometryWidget::updateSize() {
  id record = msg::loadWindowGeometryRecord(this);
  if (record && msg::getSizeFlag(record)) msg::setWidth_Height(this, msg::getWidth(record), msg::getHeight(record));
  if (record) msg::drop(record);
  return this;
}

id ArchivedGeometryWidget::createEnd() {
  Widget::createEnd();
  return msg::registerAndLoad(this);
}

const char* ArchivedGeometryWidget::getWindowGeometry() {
  return closedGeometry ? closedGeometry : Widget::getWindowGeometry();
}

// A window that went without a geometry read leaves the record as it is.
void ArchivedGeometryWidget::updateArchiver(id archiver) {
  if (!windowGeometryRecordName || (!closedGeometry && !topWindowOf(this))) return;
  id record = recordNamed(windowGeometryRecordName, "-[ArchivedGeometryWidget updateArchiver:]");
  if (!record) record = msg::create(objc_get_class("WindowGeometryRecord"), getZone());
  if (saveSizeFlag) msg::setWidth_Height(record, msg::getWidth(this), msg::getHeight(this));
  msg::setX_Y(record, msg::getX(this), msg::getY(this));
  msg::putShallow_object(archiver, windowGeometryRecordName, record);
  msg::drop(record);
}

// The archive keeps the last place the window had, for the next Save.
void ArchivedGeometryWidget::drop() {
  if (windowGeometryRecordName) {
    msg::updateArchiver(this, lispArchiver);
    if (Tk_Window top = topWindowOf(this)) Tk_DeleteEventHandler(top, StructureNotifyMask, rememberPlace, this);
    msg::free(getZone(), windowGeometryRecordName);
  }
  if (closedGeometry) msg::free(getZone(), closedGeometry);
  msg::unregisterClient(lispArchiver, this);
  Widget::drop();
}

REGISTER_CLASS(ArchivedGeometryWidget, Widget,
  ivar(&ArchivedGeometryWidget::windowGeometryRecordName, "windowGeometryRecordName"),
  ivar(&ArchivedGeometryWidget::saveSizeFlag, "saveSizeFlag"),
  ivar(&ArchivedGeometryWidget::closedGeometry, "closedGeometry"),
  phase(Phase::Creating),
  classMethod<&ArchivedGeometryWidget::createBegin>(msg::createBegin),
  classMethod<&ArchivedGeometryWidget::create_setWindowGeometryRecordName>(msg::create_setWindowGeometryRecordName),
  method<&ArchivedGeometryWidget::setWindowGeometryRecordName>(msg::setWindowGeometryRecordName),
  method<&ArchivedGeometryWidget::setSaveSizeFlag>(msg::setSaveSizeFlag),
  method<&ArchivedGeometryWidget::loadWindowGeometryRecord>(msg::loadWindowGeometryRecord),
  method<&ArchivedGeometryWidget::registerAndLoad>(msg::registerAndLoad),
  method<&ArchivedGeometryWidget::updateSize>(msg::updateSize),
  method<&ArchivedGeometryWidget::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&ArchivedGeometryWidget::getWindowGeometry>(msg::getWindowGeometry),
  method<&ArchivedGeometryWidget::updateArchiver>(msg::updateArchiver),
  method<&ArchivedGeometryWidget::drop>(msg::drop))
