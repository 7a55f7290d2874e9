// Start-up of the Tk layer.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "defobj/Zone.h"
#include "defobj/arguments_messages.h"
#include "defobj/messages.h"
#include "defobj/module.h"
#include "defobj/defobj.h"
#include "voduva/MessageWindow.h"
#include "voduva/builtinTcl.h"
#include "voduva/voduva.h"

// Nil until voduva_initTclInterp or voduva_initTkInterp sets it, and nil for a whole batch run.
id globalTkInterp = nil;
id WindowCreation, WindowUsage, MissingFiles, PaletteError, PixmapError, WindowGeometryRecordError;

namespace {

// Each error symbol is made in the global zone under its own name, with its message string set to
// null.
void makeErrorSymbols() {
  const struct {
    id* symbol;
    const char* name;
  } symbols[] = {{&WindowCreation, "WindowCreation"}, {&WindowUsage, "WindowUsage"},
                 {&MissingFiles, "MissingFiles"},     {&PaletteError, "PaletteError"},
                 {&PixmapError, "PixmapError"},       {&WindowGeometryRecordError, "WindowGeometryRecordError"}};
  for (const auto& s : symbols) {
    *s.symbol = msg::create_setName(Error, _obj_globalZone, s.name);
    msg::setMessageString(*s.symbol, nullptr);
  }
}

// Tk would end the process with an abort when there is no X display; the
// person is told what an interactive run needs instead.
void requireDisplay(id args) {
  // A null name opens the display that DISPLAY names; it is closed at once, since only whether it
  // opens matters.
  if (Display* display = XOpenDisplay(nullptr)) {
    XCloseDisplay(display);
    return;
  }
  // An empty name picks the message for an unset DISPLAY.
  const char* name = XDisplayName(nullptr);
  const std::string problem =
      *name ? "cannot open the X display \"" + std::string(name) + "\"" : "no X display (DISPLAY is not set)";
  std::fprintf(stderr, "%s: %s. An interactive run needs an X display; use --batch to run without graphics.\n",
               msg::getAppName(args), problem.c_str());
  // Status 1, before makeErrorSymbols or Tk run.
  std::exit(1);
}

// The interpreter sees only the program name, so no script file runs.
void initInterp(const char* className) {
  // With no arguments object the fixed name "voDuva" stands as program name.
  const char* programName = arguments ? msg::getArgv(arguments)[0] : "voDuva";
  // An argc of 1 hands over only the program name.
  globalTkInterp = msg::initWithArgc_argv(msg::alloc_(objc_get_class(className)), 1, &programName);
  registerInterp();
}

}  // namespace

void registerInterp() { msg::registerObject_withName(globalTkInterp, globalTkInterp, "globalTkInterp"); }

void voduva_initTclInterp() { initInterp("TclInterp"); }
void voduva_initTkInterp() { initInterp("TkExtra"); }

void initVoDuva(id args) {
  // Batch mode returns before anything opens X or Tcl.
  if (msg::getBatchModeFlag(args)) return;
  // The display check comes first, so a missing display is reported rather than ending the process
  // inside Tk.
  requireDisplay(args);
  makeErrorSymbols();
  voduva_initTkInterp();
  voduva_showWarnings();
  // The doubled % reaches Tcl as one; for example, sigfigures 3 and val 3.14159 give the format
  // %.3g and the text 3.14.
  msg::eval(globalTkInterp, "proc fmtx {sigfigures widget val} {\nformat \"%%.${sigfigures}g\" $val\n}\n");
  msg::eval(globalTkInterp, simtools_tcl);
  // BLT versions hide elements differently; hideOption, hideYes and hideNo are set at global
  // level, so scripts use one spelling for either version.
  if (msg::newBLTp(globalTkInterp))
    msg::eval(globalTkInterp, "uplevel #0 {set hideOption -hide\nset hideYes yes\nset hideNo no\n}\n");
  else
    msg::eval(globalTkInterp, "uplevel #0 {set hideOption -mapped\nset hideYes 0\nset hideNo 1\n}\n");
  msg::eval(globalTkInterp, analysis_tcl);
  // Makes Tcl's send a procedure that does nothing.
  msg::eval(globalTkInterp, "proc send {id args} { }");
}
