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
#include "voduva/MessageWindow.h"
#include "voduva/voduva.h"

namespace msg {
inline const Message<id()> t_grumble{"t_grumble"};
}  // namespace msg

// A method that does nothing but complain, as a model's method does when
// it is given the wrong object.
struct Grumbler : BroodObject {
  id grumble() {
    raiseAt(WarningMessage, "-[Grumbler grumble]", "grumble: nothing %s.\n", "done");
    return this;
  }
};

REGISTER_CLASS(Grumbler, BroodObject, method<&Grumbler::grumble>(msg::t_grumble))

namespace {

class TellingTest : public ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    if (!objc_lookup_class("Grumbler")) objc_register_Grumbler();
    tcl("destroy .voduvaMessages");
  }

  std::string messages() { return tcl("if {[winfo exists .voduvaMessages]} {.voduvaMessages.text get 1.0 end-1c}"); }
  // The note of the display's window, or "" when there is none.
  std::string noteOf(id display) {
    const std::string note = std::string(msg::getWidgetName(msg::getTopLevel(display))) + ".voduvaNote";
    return tcl("if {[winfo exists " + note + "]} {" + note + ".text cget -text}");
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

  // A flood keeps the newest lines; a closed window opens again.
  testing::internal::CaptureStderr();
  for (int n = 0; n < 250; n++) msg::raiseEvent(WarningMessage, "flood %d\n", n);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(tcl("expr {int([.voduvaMessages.text index end-1c])}"), "200");
  EXPECT_EQ(tcl(".voduvaMessages.text get {end-1c linestart} end-1c"), "flood 249");
  tcl("destroy .voduvaMessages");
  testing::internal::CaptureStderr();
  msg::raiseEvent(WarningMessage, "again\n");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages(), "again");
}

TEST_F(TellingTest, RefusedTextIsNotedUnderItsEntryUntilThePersonTypesAgain) {
  Gadget* g = newGadget();
  id display = fullDisplay(g);
  const std::string entry = entryOf(display, "i");
  const struct {
    const char* typed;
    const char* note;
  } cases[] = {
      {"forty", "Not set: Error scanning for value in string forty"},
      {"12", ""},
      {"x1", "Not set: Error scanning for value in string x1"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    type(entry, c.typed);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(noteOf(display), c.note) << c.typed;
  }
  EXPECT_EQ(g->i, 12);
  EXPECT_EQ(messages(), "Error scanning for value in string forty\nError scanning for value in string x1");
  // The note lies under the entry's row, across the window.
  const std::string note = std::string(msg::getWidgetName(msg::getTopLevel(display))) + ".voduvaNote";
  tcl("update");
  EXPECT_EQ(tcl("expr {[winfo rooty " + note + "] == [winfo rooty " + entry + "] + [winfo height " + entry + "]}"),
            "1");
  EXPECT_EQ(tcl("winfo rootx " + note), tcl("winfo rootx " + std::string(msg::getWidgetName(msg::getTopLevel(display)))));
  tcl("focus -force " + entry + "; update; event generate " + entry + " <KeyPress> -keysym x");
  EXPECT_EQ(noteOf(display), "");
  msg::drop(g);
}

TEST_F(TellingTest, TextTypedWithoutReturnIsToldWhenTheRefreshReplacesIt) {
  Gadget* g = newGadget();
  g->i = 13;
  id display = fullDisplay(g);
  const std::string entry = entryOf(display, "i");
  auto typeOnly = [&](const char* text) {
    tcl("focus -force " + entry + "; update; " + entry + " delete 0 end; " + entry + " insert 0 " + text);
  };
  // Escape gives the typing up on purpose: nothing to tell.
  typeOnly("99");
  tcl("event generate " + entry + " <Escape>");
  msg::update(probeDisplayManager);
  EXPECT_EQ(tcl(entry + " get"), "13");
  EXPECT_EQ(noteOf(display), "");
  EXPECT_EQ(messages(), "");

  typeOnly("77");
  tcl("focus -force " + std::string(msg::getWidgetName(msg::getTopLevel(display))));
  msg::update(probeDisplayManager);
  EXPECT_EQ(tcl(entry + " get"), "13");
  EXPECT_EQ(g->i, 13);
  EXPECT_EQ(noteOf(display), "Not set: Return sets a typed value.");
  EXPECT_EQ(messages(), "i: `77' was typed without Return and is not set.");
  // The next refresh has nothing more to tell.
  msg::update(probeDisplayManager);
  EXPECT_EQ(messages(), "i: `77' was typed without Return and is not set.");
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

}  // namespace
