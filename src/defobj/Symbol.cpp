/*
 * Implements symbol constants and the event types built on them, Warning and Error, which print a
 * report to the error stream and hand its text to an optional hook. After the report a warning
 * continues and an error terminates. Each raise runs header, then message, then the continue or
 * terminate step. message both prints the formatted text and fills a fixed buffer, which tell and
 * terminateAfter pass on to the hooks. Symbols can only be made with create:setName:, because
 * createEnd raises.
 */
#include "defobj/Symbol.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "collections/messages.h"
#include "defobj/Class_s.h"
#include "defobj/defobj.h"
#include "defobj/phase.h"
#include "defobj/report_context.h"
#include "defobj/zstrdup.h"
#include "misc/debugabort.h"

id Symbol_c::create_setName(Class cls, id zone, const char* name) {
  // Allocates the class's Using phase directly, skipping the Creating phase, and copies the name
  // into the given zone.
  auto* symbol = static_cast<Symbol_c*>(msg::allocIVars(zone, usingPhaseOf(cls)));
  const size_t size = std::strlen(name) + 1;
  symbol->name = static_cast<char*>(msg::alloc(zone, size));
  std::memcpy(symbol->name, name, size);
  return symbol;
}

id Symbol_c::createEnd() {
  raiseAt(SourceMessage, "-[Symbol(c) _createEnd]", "> must use create:setName: to create a new symbol constant\n");
  return nil;
}

// Each call answers a fresh copy in the scratch zone, not the stored name.
const char* Symbol_c::getName() { return zstrdup(_obj_scratchZone, name); }

// The symbol's name is its display name; taking it from the field spares
// the scratch copy that getName would answer.
const char* Symbol_c::getDisplayName() {
  if (!storedDisplayName(this)) msg::setDisplayName(this, name);
  return storedDisplayName(this);
}

void Symbol_c::describe(id stream) {
  Object_s::describe(stream);
  msg::catC(stream, ">symbol name: ");
  msg::catC(stream, name);
  msg::catC(stream, "\n");
}

void EventType_c::raiseEvent_() {}

// Keeps the pointer, not a copy, so the text must outlive the warning.
void Warning_c::setMessageString(const char* message) { messageString = message; }
const char* Warning_c::getMessageString() { return messageString; }

void Warning_c::describe(id stream) {
  Symbol_c::describe(stream);
  if (messageString) {
    msg::catC(stream, "> default message:\n");
    msg::catC(stream, messageString);
  } else {
    msg::catC(stream, "> (no default message)\n");
  }
}

namespace {

// When _obj_xerror is set, it takes every report in place of stderr.
FILE* errorStream() { return _obj_xerror ? _obj_xerror : stderr; }

void header(const Warning_c* event, const char* kind) {
  std::fprintf(errorStream(), "*** event raised for %s: %s\n", kind, event->name);
}

void defaultMessage(const Warning_c* event) {
  if (event->messageString) std::fputs(event->messageString, errorStream());
}

// Room for the message handed to the warning hook; a longer one is cut.
constexpr size_t MessageTextSize = 1024;

// The message of a report, printed and kept in text for the warning hook.
// A format that begins with "\r" is followed by the raising function,
// source file and line, then the real format; a null real format prints
// the default message, itself used as the format.
void message(const Warning_c* event, const char* format, va_list args, char* text) {
  FILE* out = errorStream();
  text[0] = '\0';
  if (!format) {
    defaultMessage(event);
    if (event->messageString) std::snprintf(text, MessageTextSize, "%s", event->messageString);
    return;
  }
  // The leading arguments are read in this order: function, file, line, then the real format;
  // callers must pass them the same way.
  if (format[0] == '\r') {
    const char* function = va_arg(args, const char*);
    const char* file = va_arg(args, const char*);
    const int line = va_arg(args, int);
    std::fprintf(out, "*** function: %s(), file: %s, line: %d\n", function, file, line);
    format = va_arg(args, const char*);
    if (!format) format = event->messageString;
    // With neither a real format nor a default message, nothing more is printed and text stays
    // empty.
    if (!format) return;
  }
  char* printed = nullptr;
  // vasprintf sizes its own buffer, so the printed report is never cut; only the copy kept in text
  // is limited to MessageTextSize.
  const int length = vasprintf(&printed, format, args);
  // If formatting fails, text stays empty and the hook receives an empty message.
  if (length < 0) return;
  std::fputs(printed, out);
  // What the reader at work adds, on lines of its own.
  std::string note = report_context_note();
  // A newline goes before the note only when the message did not end with one; an empty message
  // gets none.
  if (!note.empty() && length > 0 && printed[length - 1] != '\n') note.insert(0, "\n");
  std::fputs(note.c_str(), out);
  std::snprintf(text, MessageTextSize, "%s%s", printed, note.c_str());
  std::free(printed);
}

// The report is on the stream before anyone is told.
void tell(const Warning_c* event, const char* text) {
  if (!_obj_warningHook) return;
  std::fflush(errorStream());
  _obj_warningHook(event->name, text);
}

void continueAfter() { std::fputs("*** execution continuing...\n", errorStream()); }

[[noreturn]] void terminateAfter(const Warning_c* event, const char* text, unsigned line, const char* function) {
  // The hook runs first; if it returns, the termination line is printed and debugabort ends the
  // run.
  if (_obj_errorHook) {
    std::fputs("*** call abandoned; execution continuing...\n", errorStream());
    std::fflush(errorStream());
    _obj_errorHook(event->name, text);
  }
  std::fputs("*** execution terminating due to error\n", errorStream());
  debugabort("Symbol", line, function);
}

// EventType's raiseEvent: takes its arguments and ignores them.
void eventTypeRaise(id, SEL, const char*, ...) {}

void warningRaise(id self, SEL, const char* format, ...) {
  auto* event = static_cast<Warning_c*>(self);
  header(event, "warning");
  char text[MessageTextSize];
  va_list args;
  va_start(args, format);
  message(event, format, args, text);
  va_end(args);
  continueAfter();
  tell(event, text);
}

void errorRaise(id self, SEL, const char* format, ...) {
  header(static_cast<Warning_c*>(self), "error");
  char text[MessageTextSize];
  va_list args;
  va_start(args, format);
  message(static_cast<Warning_c*>(self), format, args, text);
  va_end(args);
  terminateAfter(static_cast<Warning_c*>(self), text, 187, "-[Error(c) _raiseEvent:]");
}

}  // namespace

void (*_obj_warningHook)(const char*, const char*) = nullptr;
void (*_obj_errorHook)(const char*, const char*) = nullptr;

// Without a format only the default message is printed; the hook receives that message, or an
// empty string when none is set.
void Warning_c::raiseEvent_() {
  header(this, "warning");
  defaultMessage(this);
  continueAfter();
  tell(this, messageString ? messageString : "");
}

void Error_c::raiseEvent_() {
  header(this, "error");
  defaultMessage(this);
  terminateAfter(this, messageString ? messageString : "", 175, "-[Error(c) _raiseEvent]");
}

// raiseEvent: is bound to the variadic functions above as raw implementations, each subclass
// replacing its parent's, while raiseEvent_ goes through the member methods.
REGISTER_CLASS(Symbol_c, CreateDrop_s,
  ivar(&Symbol_c::name, "name"),
  classMethod<&Symbol_c::create_setName>(msg::create_setName),
  phase(Phase::Creating),
  method<&Symbol_c::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&Symbol_c::getName>(msg::getName),
  method<&Symbol_c::getDisplayName>(msg::getDisplayName),
  method<&Symbol_c::describe>(msg::describe))

REGISTER_CLASS(EventType_c, Symbol_c,
  phase(Phase::Using),
  method<&EventType_c::raiseEvent_>(msg::raiseEvent_),
  rawMethod(msg::raiseEvent.sel, to_imp(&eventTypeRaise)))

REGISTER_CLASS(Warning_c, EventType_c,
  ivar(&Warning_c::messageString, "messageString"),
  phase(Phase::Using),
  method<&Warning_c::setMessageString>(msg::setMessageString),
  method<&Warning_c::getMessageString>(msg::getMessageString),
  method<&Warning_c::describe>(msg::describe),
  method<&Warning_c::raiseEvent_>(msg::raiseEvent_),
  rawMethod(msg::raiseEvent.sel, to_imp(&warningRaise)))

REGISTER_CLASS(Error_c, Warning_c,
  phase(Phase::Using),
  method<&Error_c::raiseEvent_>(msg::raiseEvent_),
  rawMethod(msg::raiseEvent.sel, to_imp(&errorRaise)))
