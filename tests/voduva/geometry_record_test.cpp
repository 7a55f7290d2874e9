// Window geometry records: their archive text, the errors of malformed
// ones, and widgets that restore and store their geometry through the
// per-user archive.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "collections/collections.h"
#include "collections/stream_messages.h"
#include "defobj/Archiver.h"
#include "defobj/Zone.h"
#include "defobj/defobj.h"
#include "defobj/lispIn.h"
#include "support/reports.h"
#include "voduva_fixture.h"

namespace {

// Looked up by name at run time; every record these tests build, read or compare is of this class.
id recordClass() { return objc_get_class("WindowGeometryRecord"); }

// The writer prints into a growing memory buffer from open_memstream. The buffer and its size are
// only final once the FILE is closed, so the text is copied after fclose and the buffer is then
// freed. The default prints shallowly; a test passes lispOutDeep to compare both forms.
std::string textOf(id object, const Message<void(id)>& writer = msg::lispOutShallow) {
  char* written = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&written, &size);
  id stream = msg::create_setFileStream(OutputStream, _obj_scratchZone, out);
  writer(object, stream);
  msg::drop(stream);
  std::fclose(out);
  std::string text = written;
  std::free(written);
  return text;
}

// fmemopen takes a char pointer, but mode "r" only reads the text. getExpr reads one expression,
// and lispIn builds the object in the global zone, so the caller drops it.
id readObject(const char* text) {
  FILE* in = fmemopen(const_cast<char*>(text), std::strlen(text), "r");
  id stream = msg::create_setFileStream(InputStream, _obj_scratchZone, in);
  id object = lispIn(_obj_globalZone, msg::getExpr(stream));
  std::fclose(in);
  return object;
}

// A field is set only when its flag is on. So record(10, -20, 400, 247, true, false) prints with a
// position and no size, and the unused numbers are ignored.
id record(int x, int y, unsigned width, unsigned height, bool position, bool size) {
  id r = msg::createBegin(recordClass(), _obj_globalZone);
  if (position) msg::setX_Y(r, x, y);
  if (size) msg::setWidth_Height(r, width, height);
  return msg::createEnd(r);
}

// Each test works on an archive of its own, in memory: no file is loaded
// or written.
class ArchivedGeometryTest : public TkTest {
 protected:
  // Swaps the global lispArchiver for one that loads nothing and whose path does not exist, and
  // keeps the old one in saved for TearDown.
  void SetUp() override {
    saved = lispArchiver;
    id archiver = msg::createBegin(LispArchiver, _obj_globalZone);
    msg::setPath(archiver, "/nonexistent/broodArchiver");
    msg::setSystemArchiverFlag(archiver, YES);
    msg::setInhibitLoadFlag(archiver, YES);
    lispArchiver = msg::createEnd(archiver);
  }
  // The test's archiver is dropped before the saved one returns. Destroying every child of "." and
  // draining keeps one test's windows and pending events out of the next.
  void TearDown() override {
    msg::drop(lispArchiver);
    lispArchiver = saved;
    run("foreach w [winfo children .] {destroy $w}");
    drain();
  }
  // Runs Tcl's update, then handles queued events until voduva_doOneEventAsync reports that none
  // is left.
  static void drain() {
    run("update");
    while (voduva_doOneEventAsync()) {}
  }
  id saved = nil;
};

// Returns "none" when the key is absent. Otherwise it prints the record and drops it.
std::string stored(const char* name) {
  id r = msg::getObjectByKey(lispArchiver, name);
  if (!r) return "none";
  std::string text = textOf(r);
  msg::drop(r);
  return text;
}

}  // namespace

// Covers all four combinations of the position and size flags. The printed text puts size before
// position, a negative y survives the reading back, and a shallow and a deep print of the read
// record give the same text.
TEST_F(ArchivedGeometryTest, RecordTextRoundTrip) {
  struct {
    bool position, size;
    const char* text;
  } cases[] = {
      {true, true, "(make-instance 'WindowGeometryRecord #:size '(400 247) #:position '(10 -20))"},
      {true, false, "(make-instance 'WindowGeometryRecord #:position '(10 -20))"},
      {false, true, "(make-instance 'WindowGeometryRecord #:size '(400 247))"},
      {false, false, "(make-instance 'WindowGeometryRecord)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    id r = record(10, -20, 400, 247, c.position, c.size);
    const std::string text = textOf(r);
    EXPECT_EQ(text, c.text);
    id back = readObject(text.c_str());
    EXPECT_EQ(msg::getPositionFlag(back), c.position);
    EXPECT_EQ(msg::getSizeFlag(back), c.size);
    if (c.position) {
      EXPECT_EQ(std::to_string(msg::getX(back)) + "," + std::to_string(msg::getY(back)), "10,-20");
    }
    if (c.size) {
      EXPECT_EQ(std::to_string(msg::getWidth(back)) + "x" + std::to_string(msg::getHeight(back)), "400x247");
    }
    EXPECT_EQ(textOf(back), text);
    EXPECT_EQ(textOf(back, msg::lispOutDeep), text);
    msg::drop(back);
    msg::drop(r);
  }
}

// Each text makes lispIn raise WindowGeometryRecordError and end the child process. literal()
// matches the message as plain text. The messages without a closing newline are matched as a
// prefix of what follows.
TEST_F(ArchivedGeometryTest, MalformedRecordsAreRefused) {
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"(make-instance 'WindowGeometryRecord #:colour '(1 2))", "Unknown keyword: `colour'\n"},
      {"(make-instance 'WindowGeometryRecord 5 '(1 2))", "String expected (ArchiverValue_c)\n"},
      {"(make-instance 'WindowGeometryRecord #:size '(a 2))", "Object is not a ArchiverValue (String_c)"},
      {"(make-instance 'WindowGeometryRecord #:size '(1 #:b))", "Object is not a ArchiverValue (ArchiverKeyword_c)"},
      {"(make-instance 'WindowGeometryRecord #:size)", "Missing value for `size'\n"},
      {"(make-instance 'WindowGeometryRecord #:position 3)", "A list of two numbers expected for `position'\n"},
      {"(make-instance 'WindowGeometryRecord #:position '(1 2 3))", "A list of two numbers expected for `position'\n"},
      {"(make-instance 'WindowGeometryRecord #:size '(-1 2))", "Value out of range: -1\n"},
      {"(make-instance 'WindowGeometryRecord #:position '(1 4294967296))", "Value out of range: 4294967296\n"},
      {"(make-instance 'WindowGeometryRecord #:position '(1.5 2))", "Integer expected (ArchiverValue_c)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DEATH(readObject(c.text), "\\*\\*\\* event raised for error: WindowGeometryRecordError\n"
                                     "\\*\\*\\* function: -\\[WindowGeometryRecord lispIn:\\]\\(\\), file: [^,]*, line: "
                                     "[0-9]+\n" + literal(c.message));
  }
}

// The record holds both a position and a size, but a Frame applies only the position.
TEST_F(ArchivedGeometryTest, WidgetsRestoreThePositionAndOnRequestTheSize) {
  msg::putShallow_object(lispArchiver, "placed", record(40, 50, 300, 200, true, true));
  id frame = msg::create_setWindowGeometryRecordName(objc_get_class("Frame"), _obj_globalZone, "placed");
  drain();
  // A frame does not apply the size: only classes that call updateSize do.
  EXPECT_EQ(msg::getX(frame), 40);
  EXPECT_EQ(msg::getY(frame), 50);
  // The Tk window takes the record's name, "placed", as its own name.
  EXPECT_STREQ(Tk_Name(voduva_nameToWindow(msg::getWidgetName(frame))), "placed");
  EXPECT_NE(msg::getWidth(frame), 300u);

  msg::putShallow_object(lispArchiver, "sized", record(0, 0, 300, 200, false, true));
  id canvas = msg::create_setWindowGeometryRecordName(objc_get_class("Canvas"), _obj_globalZone, "sized");
  // The Canvas size is read without a drain, so it is applied as the widget is made.
  EXPECT_EQ(run(std::string(msg::getWidgetName(canvas)) + " cget -width"), "300");
  EXPECT_EQ(run(std::string(msg::getWidgetName(canvas)) + " cget -height"), "200");
  msg::drop(canvas);
  msg::drop(frame);

  // Stored the other way round: the position only, unless the size is asked for.
  id moved = msg::create_setWindowGeometryRecordName(objc_get_class("Frame"), _obj_globalZone, "fresh");
  // Tk geometry text: 220 wide, 110 high, at x 25 and y 35.
  msg::setWindowGeometry(moved, "220x110+25+35");
  drain();
  // No record is stored under "fresh" until an update asks the clients to store one, and by
  // default only the position is stored.
  msg::updateArchiver_(lispArchiver);
  EXPECT_EQ(stored("fresh"), "(make-instance 'WindowGeometryRecord #:position '(25 35))");
  msg::setSaveSizeFlag(moved, YES);
  msg::updateArchiver_(lispArchiver);
  EXPECT_EQ(stored("fresh"), "(make-instance 'WindowGeometryRecord #:size '(220 110) #:position '(25 35))");
  msg::drop(moved);

  // Dropped widgets are no longer clients, nameless ones store nothing.
  id nameless = msg::create(objc_get_class("Frame"), _obj_globalZone);
  // moved has been dropped, so the record it left stays unchanged. The nameless frame adds no key.
  msg::updateArchiver_(lispArchiver);
  EXPECT_EQ(stored("fresh"), "(make-instance 'WindowGeometryRecord #:size '(220 110) #:position '(25 35))");
  msg::drop(nameless);
  msg::updateArchiver_(lispArchiver);
}

// A place saved on a larger screen, or off its left or top edge, opens on
// this one (1024 by 768) with room for a small window inside it.
TEST_F(ArchivedGeometryTest, RestoredPlacesStayOnTheScreen) {
  // 784 and 508 leave 240 pixels across and 260 down on the 1024 by 768 screen. A negative
  // coordinate opens at 0, and each axis is limited on its own, as 1000,20 shows.
  const struct {
    int x, y;
    const char* opened;
  } cases[] = {
      {40, 50, "40,50"},
      {-30, -10, "0,0"},
      {1500, 1100, "784,508"},
      {1000, 20, "784,20"},
  };
  for (const auto& c : cases) {
    // Each round replaces the record under "far". The record has no size, so only the place is
    // restored.
    msg::putShallow_object(lispArchiver, "far", record(c.x, c.y, 0, 0, true, false));
    id frame = msg::create_setWindowGeometryRecordName(objc_get_class("Frame"), _obj_globalZone, "far");
    drain();
    EXPECT_EQ(std::to_string(msg::getX(frame)) + "," + std::to_string(msg::getY(frame)), c.opened)
        << c.x << "," << c.y;
    msg::drop(frame);
  }
}

// A window closed from outside (the window manager's close) while its
// widget lives on: a Save, and the widget's drop later, keep the place the
// window had, not the corner. A top-level frame and a widget in a frame of
// its own.
TEST_F(ArchivedGeometryTest, ClosedWindowKeepsItsLastPlace) {
  // A Canvas lives in a frame of its own. getTopLevel gives that frame, and destroying it closes
  // the canvas's window.
  for (const char* type : {"Frame", "Canvas"}) {
    SCOPED_TRACE(type);
    id widget = msg::create_setWindowGeometryRecordName(objc_get_class(type), _obj_globalZone, "closed");
    msg::setWindowGeometry(widget, "+25+35");
    drain();
    msg::updateArchiver_(lispArchiver);
    EXPECT_EQ(stored("closed"), "(make-instance 'WindowGeometryRecord #:position '(25 35))");
    msg::setWindowGeometry(widget, "+60+70");
    drain();
    // A destroy from Tcl stands for the window manager's close, while the widget object itself
    // lives on.
    run("destroy " + std::string(msg::getWidgetName(msg::getTopLevel(widget))));
    drain();
    msg::updateArchiver_(lispArchiver);
    EXPECT_EQ(stored("closed"), "(make-instance 'WindowGeometryRecord #:position '(60 70))");
    // The record is overwritten, and dropping the widget then stores the window's last place over
    // it again.
    msg::putShallow_object(lispArchiver, "closed", record(1, 2, 0, 0, true, false));
    msg::drop(widget);
    EXPECT_EQ(stored("closed"), "(make-instance 'WindowGeometryRecord #:position '(60 70))");
  }
}

// The name "taken" holds a widget, not a record, so creating a Frame under that name raises the
// error and names the object.
TEST_F(ArchivedGeometryTest, AnotherObjectUnderTheNameIsRefused) {
  msg::putShallow_object(lispArchiver, "taken", makeWidget(".nowhere"));
  EXPECT_DEATH(msg::create_setWindowGeometryRecordName(objc_get_class("Frame"), _obj_globalZone, "taken"),
               "event raised for error: WindowGeometryRecordError\n.*\nObject `taken' is not a "
               "WindowGeometryRecord \\(.*\\)\n");
}
