// What the person at the windows is told: warnings raised while the GUI
// runs go to the message window as well as to the terminal, and text that
// an entry refuses, or that was typed and never set, is noted under it.
#include <gtest/gtest.h>

#include <string>

#include "defobj/defobj.h"
#include "defobj/raise.h"
#include "objectbase/objectbase.h"
#include "probe_fixture.h"
#include "simtoolsgui/ProbeDisplayManager.h"
#include "simtoolsgui/MessageProbeWidget.h"
#include "simtoolsgui/VarProbeWidget.h"
#include "voduva/MessageWindow.h"
#include "voduva/voduva.h"

namespace msg {
inline const Message<id()> t_grumble{"t_grumble"};
inline const Message<id(int)> t_refuse{"t_refuse:"};
inline const Message<id(id)> t_grumbleAt{"t_grumbleAt:"};
}  // namespace msg

// A method that does nothing but complain, as a model's method does when
// it is given the wrong object.
struct Grumbler : BroodObject {
  id grumble() {
    raiseAt(WarningMessage, "-[Grumbler grumble]", "grumble: nothing %s.\n", "done");
    return this;
  }
  // Another object told to grumble, as a warmling tells a raster to draw:
  // one dropped here that cannot is an error.
  id grumbleAt(id other) {
    msg::t_grumble(other);
    return this;
  }
  // An error, as a model's method raises for an argument it cannot take.
  id refuse(int n) {
    raiseAt(InvalidArgument, "-[Grumbler refuse:]", "%d is not a cell of the world\n", n);
    return this;
  }
};

REGISTER_CLASS(Grumbler, BroodObject, method<&Grumbler::grumble>(msg::t_grumble),
               method<&Grumbler::refuse>(msg::t_refuse), method<&Grumbler::grumbleAt>(msg::t_grumbleAt))

namespace {

class TellingTest : public ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    if (!objc_lookup_class("Grumbler")) objc_register_Grumbler();
    tcl("destroy .voduvaMessages");
    SetUpNoteParts();
  }

  std::string messages() { return tcl("if {[winfo exists .voduvaMessages]} {.voduvaMessages.text get 1.0 end-1c}"); }
  // The note of the display's window, or "" when there is none.
  std::string noteOf(id display) {
    const std::string parts = "[noteParts " + topOf(display) + "]";
    return tcl("if {[llength " + parts + "]} {[lindex " + parts + " 0] cget -text}");
  }
  // The note under the widget, or "".
  std::string noteUnder(const std::string& widget) {
    return tcl("if {[info exists ::voduva_noted(" + widget + ")]} {[lindex $::voduva_noted(" + widget +
               ") 0] cget -text}");
  }
  std::string topOf(id display) { return msg::getWidgetName(msg::getTopLevel(display)); }
  // A note is a label inside the window, with the room beside it in a
  // display of two columns.
  void SetUpNoteParts() {
    tcl("proc noteParts {top} {set parts {}; foreach w [lsort [array names ::voduva_noted $top.*]] "
        "{lappend parts {*}$::voduva_noted($w)}; return $parts}");
  }
};

TEST_F(TellingTest, WarningsGoToTheMessageWindowAndTheTerminalAsBefore) {
  testing::internal::CaptureStderr();
  const int line = __LINE__ + 1;
  raiseAt(WarningMessage, "f", "first %d\n", 1);
  msg::raiseEvent(WarningMessage, "second\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "*** event raised for warning: WarningMessage\n*** function: f(), file: telling_test.cpp, line: " +
                std::to_string(line) + "\nfirst 1\n*** execution continuing...\n"
            "*** event raised for warning: WarningMessage\nsecond\n*** execution continuing...\n");
  EXPECT_EQ(messages(), "first 1\nsecond");
  EXPECT_EQ(tcl("wm title .voduvaMessages"), "Messages");

  // A warning between an evaluation and the reading of its result leaves
  // the result alone.
  msg::eval(globalTkInterp, "set answer 42");
  testing::internal::CaptureStderr();
  msg::raiseEvent(WarningMessage, "in between\n");
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(msg::result(globalTkInterp), "42");

  // A flood keeps the newest lines; a window closed by the person shows
  // again at the next warning, the lines before it still there.
  testing::internal::CaptureStderr();
  for (int n = 0; n < 250; n++) msg::raiseEvent(WarningMessage, "flood %d\n", n);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(tcl("expr {int([.voduvaMessages.text index end-1c])}"), "200");
  EXPECT_EQ(tcl(".voduvaMessages.text get {end-1c linestart} end-1c"), "flood 249");
  tcl("eval [wm protocol .voduvaMessages WM_DELETE_WINDOW]");
  EXPECT_EQ(tcl("wm state .voduvaMessages"), "withdrawn");
  testing::internal::CaptureStderr();
  msg::raiseEvent(WarningMessage, "again\n");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(tcl("wm state .voduvaMessages"), "normal");
  EXPECT_EQ(tcl(".voduvaMessages.text get {end-2l linestart} end-1c"), "flood 249\nagain");
}

TEST_F(TellingTest, RefusedTextIsNotedUnderItsEntryUntilThePersonTypesAgain) {
  Gadget* g = newGadget();
  id display = fullDisplay(g);
  const std::string entry = entryOf(display, "i");
  const struct {
    const char* typed;
    const char* note;
  } cases[] = {
      {"forty", "Not set: Error scanning for value in string forty for variable i of type int\n"
                "> variable i of Gadget"},
      {"12", ""},
      {"x1", "Not set: Error scanning for value in string x1 for variable i of type int\n"
             "> variable i of Gadget"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    type(entry, c.typed);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(noteOf(display), c.note) << c.typed;
  }
  EXPECT_EQ(g->i, 12);
  EXPECT_EQ(messages(),
            "Error scanning for value in string forty for variable i of type int\n> variable i of Gadget\n"
            "Error scanning for value in string x1 for variable i of type int\n> variable i of Gadget");
  // The note is part of the display, right under the entry; the next row
  // moves down, its name beside its value, and nothing covers it.
  const std::string note = tcl("lindex [noteParts " + topOf(display) + "] 0");
  const std::string next = entryOf(display, "u");
  const std::string nextLabel = msg::getWidgetName(static_cast<VarProbeWidget*>(rowOf(display, "u"))->myLabel);
  tcl("update");
  EXPECT_EQ(tcl("winfo toplevel " + note), topOf(display));
  EXPECT_EQ(tcl("expr {[winfo rooty " + note + "] == [winfo rooty " + entry + "] + [winfo height " + entry + "]}"),
            "1");
  EXPECT_EQ(tcl("expr {[winfo rooty " + next + "] >= [winfo rooty " + note + "] + [winfo height " + note + "]}"),
            "1");
  EXPECT_EQ(tcl("expr {[winfo rooty " + nextLabel + "] == [winfo rooty " + next + "]}"), "1");
  tcl("focus -force " + entry + "; update; event generate " + entry + " <KeyPress> -keysym x");
  EXPECT_EQ(noteOf(display), "");
  msg::drop(g);
}

// Text typed and left without Return stays in its entry, unset, and is told
// as the person leaves it; every entry left so keeps its note, through
// refreshes and clicks in the window, until Return sets its text or Escape
// gives it up.
TEST_F(TellingTest, TextTypedWithoutReturnStaysNotedUntilSetOrGivenUp) {
  Gadget* g = newGadget();
  g->i = 13;
  g->d = 0.5;
  id display = fullDisplay(g);
  const std::string i = entryOf(display, "i"), d = entryOf(display, "d"), top = topOf(display);
  auto typeOnly = [&](const std::string& entry, const char* text) {
    tcl("focus -force " + entry + "; update; " + entry + " delete 0 end; " + entry + " insert 0 " + text);
  };
  const std::string notSet = "Not set: Return sets the typed value, Escape gives it up.";
  // Escape gives the typing up on purpose: nothing to tell.
  typeOnly(i, "99");
  tcl("event generate " + i + " <Escape>; update");
  EXPECT_EQ(tcl(i + " get"), "13");
  EXPECT_EQ(noteOf(display), "");
  EXPECT_EQ(messages(), "");

  typeOnly(i, "77");
  typeOnly(d, "2.5");
  tcl("focus -force " + top + "; update");
  msg::update(probeDisplayManager);
  tcl("event generate " + top + " <ButtonPress> -button 1; update");
  const struct {
    std::string entry, typed;
  } left[] = {{i, "77"}, {d, "2.5"}};
  for (const auto& [entry, typed] : left) {
    EXPECT_EQ(tcl(entry + " get"), typed);
    EXPECT_EQ(noteUnder(entry), notSet) << typed;
  }
  EXPECT_EQ(g->i, 13);
  EXPECT_EQ(g->d, 0.5);
  EXPECT_EQ(messages(),
            "i: `77' was typed without Return and is not set.\n"
            "d: `2.5' was typed without Return and is not set.");

  // Return sets the one, Escape gives the other up; their notes go.
  tcl("focus -force " + i + "; update; event generate " + i + " <Return>; update");
  EXPECT_EQ(g->i, 77);
  EXPECT_EQ(noteUnder(i), "");
  EXPECT_EQ(noteUnder(d), notSet);
  tcl("focus -force " + d + "; update; event generate " + d + " <Escape>; update");
  EXPECT_EQ(tcl(d + " get"), "0.5");
  EXPECT_EQ(noteOf(display), "");
  msg::drop(g);
}

TEST_F(TellingTest, CallThatWarnsIsNotedUnderItsResult) {
  id grumbler = msg::create(objc_get_class("Grumbler"), _obj_globalZone);
  id display = fullDisplay(grumbler);
  testing::internal::CaptureStderr();
  tcl(slotOf(display, "t_grumble", 0) + " invoke");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("grumble: nothing done.\n"), std::string::npos);
  EXPECT_EQ(noteOf(display), "grumble: nothing done.");
  EXPECT_EQ(messages(), "grumble: nothing done.");
  // A call without arguments to give is noted as not called.
  Gadget* g = newGadget();
  id other = fullDisplay(g);
  tcl(slotOf(other, "setX:Y:", 0) + " invoke");
  EXPECT_EQ(g->calls, 0);
  EXPECT_EQ(noteOf(other), "Not called: type a value here first.");
  msg::drop(g);
  msg::drop(grumbler);
}

// An error raised by a call made from a display abandons the call, not the
// run: the report is on the terminal, the error in the message window and
// next to the result, which is cleared. Return in the argument presses the
// method's button.
TEST_F(TellingTest, AnErrorRaisedByACallIsShownAndTheRunGoesOn) {
  id grumbler = msg::create(objc_get_class("Grumbler"), _obj_globalZone);
  id display = fullDisplay(grumbler);
  const std::string result = slotOf(display, "t_refuse:", -1);
  tcl(result + " configure -state normal; " + result + " insert 0 stale; " + result + " configure -state disabled");
  testing::internal::CaptureStderr();
  type(slotOf(display, "t_refuse:", 1), "-1");
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("*** event raised for error: InvalidArgument\n"), std::string::npos) << report;
  EXPECT_NE(report.find("-1 is not a cell of the world\n*** call abandoned; execution continuing...\n"),
            std::string::npos)
      << report;
  const char* told = "t_refuse: was abandoned: -1 is not a cell of the world";
  EXPECT_EQ(messages(), told);
  EXPECT_EQ(noteOf(display), told);
  EXPECT_EQ(tcl(result + " get"), "");
  EXPECT_EQ(_obj_errorHook, nullptr);
  // The display still works.
  testing::internal::CaptureStderr();
  tcl(slotOf(display, "t_grumble", 0) + " invoke");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(noteOf(display), "grumble: nothing done.");

  // An object dropped on the argument that does not recognize what the
  // method sends it.
  Gadget* g = newGadget();
  auto* row = static_cast<MessageProbeWidget*>(rowOf(display, "t_grumbleAt:"));
  msg::setArg_ToString(row->myProbe, 0, msg::getObjectName(g));
  tcl(slotOf(display, "t_grumbleAt:", 1) + " configure -state normal; " + slotOf(display, "t_grumbleAt:", 1) +
      " insert 0 Gadget");
  testing::internal::CaptureStderr();
  tcl(slotOf(display, "t_grumbleAt:", 0) + " invoke");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(noteOf(display).rfind("t_grumbleAt: was abandoned: ", 0), 0u) << noteOf(display);
  EXPECT_NE(noteOf(display).find("does not recognize t_grumble"), std::string::npos) << noteOf(display);
  msg::drop(g);
  msg::drop(grumbler);
}

// Text an argument refuses is told, naming the argument, and no call is
// made with it.
TEST_F(TellingTest, ACallWithRefusedArgumentTextIsNotMade) {
  Gadget* g = newGadget();
  id display = fullDisplay(g);
  tcl(slotOf(display, "setX:Y:", 3) + " insert 0 5");
  testing::internal::CaptureStderr();
  type(slotOf(display, "setX:Y:", 1), "abc");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g->calls, 0);
  EXPECT_EQ(noteOf(display), "Not called: Error scanning for value in string abc\n> argument setX: of setX:Y: of Gadget");
  type(slotOf(display, "setX:Y:", 1), "4");
  EXPECT_EQ(g->calls, 1);
  EXPECT_EQ(g->x, 4);
  EXPECT_EQ(g->y, 5);
  msg::drop(g);
}

}  // namespace
