// What the person at the windows is told: the warnings raised while the
// GUI runs, collected in one window that never blocks the run, and short
// notes placed under the entry whose text was refused.
#pragma once

#include "runtime/objc.h"

// From now on every warning raised also goes to the message window; undone
// when the interpreter goes.
void voduva_showWarnings();
void voduva_hideWarnings();

// Adds a line to the message window, opening it when it is not there.
void voduva_showMessage(const char* text);
// The number of messages shown so far and the newest one, so that a caller
// can tell what its own call raised.
unsigned voduva_messageCount();
const char* voduva_lastMessage();

// A note under the widget's row (one per widget), part of the window and
// as wide as the window shows. In a column of widgets, beside names the
// widget of the next column whose row makes room for it too. It stays
// until the person types in the widget again or, unless kept, clicks in
// the window, or until it is cleared.
void voduva_noteNear(id widget, const char* text, id beside = nil, BOOL kept = NO);
void voduva_clearNote(id widget);
