/*
 * Starts Tk inside a Tcl interpreter and runs its event loop. preInitWithArgc_argv loads Tk,
 * records the main window and program name in shared globals, and installs a wait hook so archive
 * saves keep handling events; initWithArgc_argv then runs one "update" so the first windows
 * appear. promptAndEval turns the event loop until stop is called or no main window is left. free_
 * removes the windows and the hook before the Tcl part is freed.
 */
#include "voduva/TkInterp.h"

#include <cstdio>
#include <cstdlib>

#include "activity/messages.h"
#include "defobj/archive_wait.h"
#include "misc/debugabort.h"
#include "tclobjc/report.h"
#include "voduva/MessageWindow.h"

Tk_Window voduva_mainWindow = nullptr;
const char* voduva_appName = "voDuva";

namespace {

// Where Debian keeps Tk's script library.
constexpr const char TkScriptDirectory[] = "/usr/share/tcltk/tk8.6";

// A save that waits for another program's lock leaves the windows
// answering: events are handled until the time is up.
void answerWhileWaiting(unsigned milliseconds) {
  // Set by the timer callback below; the timer fires only from inside Tcl_DoOneEvent, so this
  // stack variable outlives it.
  int due = 0;
  // A lambda without captures converts to Tcl's timer procedure type; the flag reaches it as the
  // client data.
  Tcl_CreateTimerHandler(static_cast<int>(milliseconds), [](ClientData flag) { *static_cast<int*>(flag) = 1; }, &due);
  while (!due) Tcl_DoOneEvent(TCL_ALL_EVENTS);
}

}  // namespace

id TkInterp::initWithArgc_argv(int argc, const char* const* argv) {
  if (!TclInterp::initWithArgc_argv(argc, argv)) return nil;
  stopped = YES;
  std::fflush(stdout);
  msg::eval(this, "update");
  return this;
}

const char* TkInterp::preInitWithArgc_argv(int argc, const char* const* argv) {
  const char* script = TclInterp::preInitWithArgc_argv(argc, argv);
  Tcl_SetVar(interp, "voDuva", "1", TCL_GLOBAL_ONLY);
  // Without an argv[0] the default name stays.
  if (argc > 0 && argv[0]) voduva_appName = argv[0];
  if (Tk_Init(interp) != TCL_OK) {
    tclObjc_error("%s\n", tclInterp_errorText(interp));
    // The Tk error text is printed before the abort so the reason is seen.
    debugabort("TkInterp", 179, "-[TkInterp preInitWithArgc:argv:]");
  }
  voduva_mainWindow = Tk_MainWindow(interp);
  // Tk_MainWindow gives null with the reason left in the interpreter's result.
  if (!voduva_mainWindow) {
    std::fprintf(stderr, "%s\n", Tcl_GetStringResult(interp));
    std::exit(1);
  }
  archive_waitHook = answerWhileWaiting;
  return script;
}

Tk_Window TkInterp::mainWindow() { return voduva_mainWindow; }

id TkInterp::stop() {
  stopped = YES;
  return this;
}

const char* TkInterp::checkTkLibrary() {
  // The fixed directory is tried first, then secondaryPath's "tk8.6" subdirectory; null when
  // neither holds tk.tcl.
  if (const char* directory = checkPath_subdirectory_file(TkScriptDirectory, nullptr, "tk.tcl")) return directory;
  return secondaryPath ? checkPath_subdirectory_file(secondaryPath, "tk8.6", "tk.tcl") : nullptr;
}

void TkInterp::promptAndEval() {
  std::fputs("Tk% ", stdout);
  std::fflush(stdout);
  stopped = NO;
  while (Tk_GetNumMainWindows() > 0 && !stopped) Tcl_DoOneEvent(0);
  std::putchar('\n');
}

// Tcl's "exit" would end the process, so only the windows go.
id TkInterp::free_() {
  voduva_hideWarnings();
  // Cleared before the windows go, so a later save no longer turns this interpreter's event loop.
  archive_waitHook = nullptr;
  msg::globalEval(this, "destroy .\n");
  // mainWindow() answers null from now on.
  voduva_mainWindow = nullptr;
  return TclInterp::free_();
}

REGISTER_CLASS(TkInterp, TclInterp,
  ivar(&TkInterp::stopped, "stopped"),
  ivar(&TkInterp::command, "command"),
  method<&TkInterp::initWithArgc_argv>(msg::initWithArgc_argv),
  method<&TkInterp::preInitWithArgc_argv>(msg::preInitWithArgc_argv),
  method<&TkInterp::mainWindow>(msg::mainWindow),
  method<&TkInterp::stop>(msg::stop),
  method<&TkInterp::checkTkLibrary>(msg::checkTkLibrary),
  method<&TkInterp::promptAndEval>(msg::promptAndEval),
  method<&TkInterp::free_>(msg::free_))
