#include "voduva/MessageWindow.h"

#include <string>

#include "defobj/defobj.h"
#include "tclobjc/quote.h"
#include "voduva/voduva.h"

namespace {

// The message window opens in the bottom right-hand corner, away from the
// probe displays at the top left. It keeps the newest lines only, so that
// a flood of warnings cannot grow it without end. Closing it only hides
// it: the next message shows it again, the earlier lines still above the
// new one. Nothing here processes events, as a warning may be raised in
// the middle of any callback.
// A note is part of its window: a line packed under the widget's row (and,
// in a display of two columns, as much room under the name beside it, so
// that the rows stay side by side). It hides nothing and moves with the
// window; typing in the widget takes it away, and so does a click in the
// window unless it is kept until its widget is dealt with.
const char* const MessageProcs = R"tcl(
proc voduva_message {text} {
  catch {
    set w .voduvaMessages
    if {![winfo exists $w]} {
      toplevel $w
      wm title $w Messages
      wm geometry $w -0-0
      wm protocol $w WM_DELETE_WINDOW [list wm withdraw $w]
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
    if {[wm state $w] ne "normal"} {wm deiconify $w}
    raise $w
  }
}
proc voduva_note {widget text {beside {}} {kept 0}} {
  catch {
    set top [winfo toplevel $widget]
    # A window tells one passing thing at a time, beside the kept notes.
    voduva_clearNote $widget
    if {!$kept} {voduva_clearNote $top passing}
    set holder [winfo parent $widget]
    set name [winfo name $widget]
    # Beside a column of names, the note spans both columns, over room
    # left for it under the widget and under the name.
    set left [expr {$beside eq {} ? $holder : [winfo parent $beside]}]
    set note [expr {$beside eq {} ? $holder : [winfo parent $holder]}].voduvaNote$name
    label $note -text $text -foreground red3 -background lightyellow -justify left -anchor w \
      -borderwidth 1 -relief solid
    set width [voduva_noteWidth $top $left $note [expr {$beside ne {}}]]
    $note configure -wraplength [expr {$width - 8}]
    set parts [list $note]
    if {[dict get [pack info $widget] -side] in {left right}} {
      pack $note -side bottom -fill x -before [lindex [pack slaves $holder] 0]
    } elseif {$beside eq {}} {
      pack $note -side top -fill x -after $widget
    } else {
      foreach room [list $holder.voduvaNoteRoom$name $left.voduvaNoteRoom$name] after [list $widget $beside] {
        frame $room -height [winfo reqheight $note] -width 1
        pack $room -side top -fill x -after $after
        lappend parts $room
      }
      place $note -in [lindex $parts 1] -x [expr {[winfo rootx $left] - [winfo rootx $holder]}] -y 0 \
        -relheight 1 -width $width
      raise $note
    }
    set ::voduva_noted($widget) $parts
    if {$kept} {set ::voduva_keptNote($widget) 1}
    voduva_fitNoteIn $top $note
    if {"VoduvaNoted" ni [bindtags $widget]} {bindtags $widget [concat [bindtags $widget] VoduvaNoted]}
    if {[string first voduva_clearNote [bind $top <ButtonPress>]] < 0} {
      bind $top <ButtonPress> +[list voduva_clearNote $top passing]
    }
  }
}
# A widget's own note; or, given a top level, the notes of its window, or
# with "passing" only those not kept until their widget is dealt with.
proc voduva_clearNote {widget {which {}}} {
  catch {
    set top [winfo toplevel $widget]
    set gone 0
    foreach noted [array names ::voduva_noted] {
      if {$noted ne $widget && !($widget eq $top && [string match $top.* $noted])} continue
      if {$which eq "passing" && [info exists ::voduva_keptNote($noted)]} continue
      foreach part $::voduva_noted($noted) {destroy $part}
      unset -nocomplain ::voduva_noted($noted) ::voduva_keptNote($noted)
      set gone 1
    }
    if {$gone} {voduva_fitNoteIn $top}
  }
}
# A note is as wide as the window shows from the left edge of its column to
# the window's right edge. Where it may widen its column, no word of it is
# broken; a note placed over the columns stays within them.
proc voduva_noteWidth {top left note placed} {
  update idletasks
  set view $top
  foreach c [concat [winfo children $top] [winfo children [lindex [winfo children $top] 0]]] {
    if {[winfo exists $c] && [winfo class $c] eq "Canvas"} {set view $c; break}
  }
  set width [expr {[winfo width $view] - ([winfo rootx $left] - [winfo rootx $view]) - 4}]
  if {$placed} {
    set across [winfo parent $note]
    return [expr {max(min($width, [winfo width $across] - ([winfo rootx $left] - [winfo rootx $across])), 60)}]
  }
  set font [$note cget -font]
  foreach word [split [$note cget -text]] {
    set width [expr {max($width, [font measure $font $word] + 12)}]
  }
  return $width
}
# A window whose rows scroll in a canvas shows the note (or gives its room
# back) without growing over the windows below it: the canvas keeps its
# height, at most that of the rows, and scrolls the note into view. Only
# idle tasks run.
proc voduva_fitNoteIn {top {note {}}} {
  foreach canvas [winfo children $top] {
    foreach c [concat $canvas [winfo children $canvas]] {
      if {[winfo class $c] ne "Canvas"} continue
      foreach item [$c find all] {
        if {[$c type $item] ne "window"} continue
        set rows [$c itemcget $item -window]
        update idletasks
        set height [winfo reqheight $rows]
        $c configure -scrollregion [list 0 0 [winfo reqwidth $rows] $height]
        set shown [expr {min([winfo height $c] > 1 ? [winfo height $c] : [$c cget -height], $height)}]
        $c configure -height $shown
        if {$note ne {}} {
          set bottom [expr {[winfo rooty $note] - [winfo rooty $rows] + [winfo reqheight $note]}]
          set top [expr {[lindex [$c yview] 0] * $height}]
          if {$bottom > $top + $shown} {$c yview moveto [expr {double($bottom - $shown) / $height}]}
        }
        return
      }
    }
  }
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
void call(const char* procedure, const char* widget, const std::string& text, const char* beside = nullptr) {
  if (!windowsLive()) return;
  auto* tcl = static_cast<TclInterp*>(globalTkInterp);
  const int code = tcl->code;
  Tcl_InterpState state = Tcl_SaveInterpState(tcl->interp, code);
  std::string command = procedure;
  if (widget) command += std::string(" ") + widget;
  command += " " + tclQuote(text.c_str());
  if (beside) command += std::string(" ") + beside;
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

void voduva_noteNear(id widget, const char* text, id beside, BOOL kept) {
  std::string after = beside ? tclQuote(msg::getWidgetName(beside)) : "{}";
  if (kept) after += " 1";
  call("voduva_note", msg::getWidgetName(widget), trimmed(text), after.c_str());
}

void voduva_clearNote(id widget) { call("voduva_clearNote", msg::getWidgetName(widget), ""); }
