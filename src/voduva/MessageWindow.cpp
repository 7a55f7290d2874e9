#include "voduva/MessageWindow.h"

#include <string>

#include "defobj/defobj.h"
#include "tclobjc/quote.h"
#include "voduva/voduva.h"

namespace {

// The message window opens in the bottom right-hand corner, away from the
// probe displays at the top left. It keeps the newest lines only, so that
// a flood of warnings cannot grow it without end. Closing it is fine: the
// next message opens it again. Nothing here processes events, as a warning
// may be raised in the middle of any callback.
// A note lies under the row of its widget across the width of the window,
// so it never hides another window's controls; a click in the window or
// on the note takes it away.
const char* const MessageProcs = R"tcl(
proc voduva_message {text} {
  catch {
    set w .voduvaMessages
    if {![winfo exists $w]} {
      toplevel $w
      wm title $w Messages
      wm geometry $w -0-0
      text $w.text -width 72 -height 8 -wrap word -state disabled -yscrollcommand [list $w.bar set]
      scrollbar $w.bar -command [list $w.text yview]
      pack $w.bar -side right -fill y
      pack $w.text -side left -fill both -expand 1
    }
    $w.text configure -state normal
    if {[$w.text index end-1c] ne "1.0"} {$w.text insert end \n}
    $w.text insert end $text
    set extra [expr {int([$w.text index end-1c]) - 200}]
    if {$extra > 0} {$w.text delete 1.0 [expr {$extra + 1}].0}
    $w.text configure -state disabled
    $w.text see end
    raise $w
  }
}
proc voduva_note {widget text} {
  catch {
    set top [winfo toplevel $widget]
    set note $top.voduvaNote
    destroy $note
    toplevel $note -borderwidth 1 -background red3
    wm overrideredirect $note 1
    wm title $note $text
    set width [expr {max([winfo width $top], 160)}]
    label $note.text -text $text -foreground red3 -background lightyellow -justify left -anchor w \
      -wraplength [expr {$width - 8}]
    pack $note.text -fill both -expand 1
    wm geometry $note ${width}x[winfo reqheight $note.text]+[winfo rootx $top]+[expr {[winfo rooty $widget] + [winfo height $widget]}]
    if {"VoduvaNoted" ni [bindtags $widget]} {bindtags $widget [concat [bindtags $widget] VoduvaNoted]}
    if {[string first voduva_clearNote [bind $top <ButtonPress>]] < 0} {
      bind $top <ButtonPress> +[list voduva_clearNote $top]
    }
    bind $note <ButtonPress> [list destroy $note]
  }
}
proc voduva_clearNote {widget args} {
  catch {destroy [winfo toplevel $widget].voduvaNote}
}
bind VoduvaNoted <KeyPress> {voduva_clearNote %W}
# Return sets the value, and may note the outcome: it keeps the note.
bind VoduvaNoted <Return> break
bind VoduvaNoted <KP_Enter> break
)tcl";

unsigned messageCount = 0;
std::string lastMessage;
bool showing = false;  // a message being shown raised another one

// The message without its closing new lines.
std::string trimmed(const char* text) {
  std::string line = text ? text : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

void showWarning(const char*, const char* message) { voduva_showMessage(message); }

bool windowsLive() { return globalTkInterp && voduva_mainWindow && Tk_GetNumMainWindows() > 0; }

// Runs one of the procedures above, keeping the interpreter's result and
// code: a warning may come between an evaluation and the reading of its
// result. The procedures catch their own errors, so nothing is printed.
void call(const char* procedure, const char* widget, const std::string& text) {
  if (!windowsLive()) return;
  auto* tcl = static_cast<TclInterp*>(globalTkInterp);
  const int code = tcl->code;
  Tcl_InterpState state = Tcl_SaveInterpState(tcl->interp, code);
  std::string command = procedure;
  if (widget) command += std::string(" ") + widget;
  command += " " + tclQuote(text.c_str());
  Tcl_GlobalEval(tcl->interp, command.c_str());
  Tcl_RestoreInterpState(tcl->interp, state);
  tcl->code = code;
}

}  // namespace

void voduva_showWarnings() {
  msg::eval(globalTkInterp, "%s", MessageProcs);
  _obj_warningHook = showWarning;
}

void voduva_hideWarnings() {
  if (_obj_warningHook == showWarning) _obj_warningHook = nullptr;
}

void voduva_showMessage(const char* text) {
  lastMessage = trimmed(text);
  ++messageCount;
  if (showing) return;
  showing = true;
  call("voduva_message", nullptr, lastMessage);
  showing = false;
}

unsigned voduva_messageCount() { return messageCount; }
const char* voduva_lastMessage() { return lastMessage.c_str(); }

void voduva_noteNear(id widget, const char* text) { call("voduva_note", msg::getWidgetName(widget), trimmed(text)); }

void voduva_clearNote(id widget) { call("voduva_clearNote", msg::getWidgetName(widget), ""); }
