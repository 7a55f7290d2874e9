/*
 * Calls one named message on any object and gives back its result, with argument values set from
 * text or numbers beforehand. The probe is named by a selector or a method name before createEnd,
 * which resolves the typed signature (the probed class's own method first) and allocates one
 * argument slot per argument after the receiver and selector. The slots are filled by
 * setArg:ToString: or setArg:ToUnsigned:, then dynamicCallOn: builds an FCall from them. A call
 * with no arguments is kept in call and only retargeted later; any other is built and dropped on
 * each use. String arguments and the method name are copies in the probe's zone that the probe
 * releases.
 */
#include "objectbase/MessageProbe.h"

#include <cstdlib>
#include <cstring>

#include "collections/collections.h"
#include "defobj/FCall.h"
#include "defobj/Zone.h"
#include "defobj/module.h"
#include "defobj/phase.h"
#include "defobj/zstrdup.h"
#include "objectbase/objectbase.h"
#include "objectbase/probe_value.h"
#include "objectbase/signature.h"

namespace {

// Spaces and the characters from tab to carriage return count as blank, so a number followed by "
// \n" is still a whole value.
bool blankFrom(const char* rest) {
  while (*rest == ' ' || (*rest >= '\t' && *rest <= '\r')) rest++;
  return *rest == '\0';
}

// Reads the value of the argument's code from text the way the C
// conversions do (whole 64-bit values for the 64-bit codes); answers
// whether the whole text was a value.
bool parseArgument(val_t& arg, const char* text, id zone) {
  // end starts at text, so a conversion that reads nothing leaves it there and the final test
  // refuses the text.
  char* end = const_cast<char*>(text);
  types_t& v = arg.val;
  switch (arg.type) {
    case fcall_type_boolean:
    // Each integer is read through the 64-bit conversions and then cast to the slot's width, with
    // no range check of its own.
    case fcall_type_uchar: v.uchar = static_cast<unsigned char>(std::strtoull(text, &end, 10)); break;
    case fcall_type_schar: v.schar = static_cast<char>(std::strtoll(text, &end, 10)); break;
    case fcall_type_ushort: v.ushort = static_cast<unsigned short>(std::strtoull(text, &end, 10)); break;
    case fcall_type_sshort: v.sshort = static_cast<short>(std::strtoll(text, &end, 10)); break;
    case fcall_type_uint: v.uint = static_cast<unsigned>(std::strtoull(text, &end, 10)); break;
    case fcall_type_sint: v.sint = static_cast<int>(std::strtoll(text, &end, 10)); break;
    case fcall_type_ulong: v.ulong = std::strtoul(text, &end, 10); break;
    case fcall_type_slong: v.slong = std::strtol(text, &end, 10); break;
    case fcall_type_ulonglong: v.ulonglong = std::strtoull(text, &end, 10); break;
    case fcall_type_slonglong: v.slonglong = std::strtoll(text, &end, 10); break;
    case fcall_type_float: v._float = std::strtof(text, &end); break;
    case fcall_type_double: v._double = std::strtod(text, &end); break;
    // The text is read at double precision and then widened to long double.
    case fcall_type_long_double: v._long_double = std::strtod(text, &end); break;
    case fcall_type_object: {
      BOOL named;
      // Here the found flag decides, so "nil" is accepted as a value while a name that finds
      // nothing is refused.
      v.object = nameToObjectOrNil(text, &named);
      return named;
    }
    case fcall_type_class:
      // Only the exact text "nil" gives Nil; any other text must name a known class.
      v._class = std::strcmp(text, "nil") ? objc_lookup_class(text) : Nil;
      return v._class || !std::strcmp(text, "nil");
    case fcall_type_selector:
      // "M(NULL)" is the text taken for a null selector; any other must be a registered selector
      // name.
      v.selector = std::strcmp(text, "M(NULL)") ? sel_get_any_uid(text) : nullptr;
      return v.selector || !std::strcmp(text, "M(NULL)");
    // Any text, the empty one included, is a string; releaseSlot frees this copy.
    case fcall_type_string: v.string = zstrdup(zone, text); return true;
    default: return false;  // pointers have no text
  }
  // For example "42" and "42 " are accepted, while "", "abc" and "42x" are refused.
  return end != text && blankFrom(end);
}

}  // namespace

// --- creating ---

id MessageProbe::create_setProbedSelector(Class cls, id zone, SEL sel) {
  // createEnd may answer nil when no typed selector is found, so this may answer nil too.
  id probe = msg::createBegin(cls, zone);
  msg::setProbedSelector(probe, sel);
  return msg::createEnd(probe);
}

void MessageProbe::setProbedSelector(SEL sel) {
  // The earlier name copy is released first, so setting the selector again does not keep it.
  release(getZone(), probedMethodName);
  probedSelector = sel;
  // createEnd looks the typed selector up by this name, not by sel.
  probedMethodName = sel ? zstrdup(getZone(), sel_get_name(sel)) : nullptr;
}

void MessageProbe::setProbedMethodName(const char* name) {
  release(getZone(), probedMethodName);
  // The selector is cleared here; createEnd finds one from the name alone.
  probedSelector = nullptr;
  probedMethodName = name ? zstrdup(getZone(), name) : nullptr;
}

id MessageProbe::createEnd() {
  Probe::createEnd();
  // Both ways of naming end up here: the selector is found again by name, with its types.
  SEL sel = probedMethodName ? sel_get_any_typed_uid(probedMethodName) : nullptr;
  if (!sel) {
    // The warning tells a name registered without types from a name not registered at all; the
    // probe is dropped and nil answered, so a creator must check the result.
    msg::raiseEvent(WarningMessage, probedMethodName && sel_get_any_uid(probedMethodName)
                                        ? "Type for selector does not exist"
                                        : "Typed selector does not exist");
    msg::drop(this);
    return nil;
  }
  const char* types = sel_get_type(sel);
  // The probed class's own method decides: other classes may have
  // registered the name with other types.
  if (probedClass)
    if (Method method = class_get_instance_method(probedClass, sel); method && *method->method_types) {
      // The class's own method replaces both the selector and the types taken from the runtime.
      sel = method->method_name;
      types = method->method_types;
    }
  probedSelector = sel;
  probedType = zstrdup(_obj_globalZone, types);
  // getArgCount reads probedType, so this allocation must follow the assignment above; with no
  // arguments, arguments stays null.
  if (const int n = getArgCount(); n > 0) {
    arguments = static_cast<val_t*>(msg::alloc(getZone(), n * sizeof(val_t)));
    std::memset(arguments, 0, n * sizeof(val_t));  // each of type void
  }
  return this;
}

void MessageProbe::setHideResult(BOOL flag) { hideResultFlag = flag; }

// --- the signature ---

BOOL MessageProbe::isResultId() { return probedType[0] == '@'; }
BOOL MessageProbe::isArgumentId(int index) { return nth_type(probedType, index) == '@'; }
const char* MessageProbe::getProbedMessage() { return sel_get_name(probedSelector); }
BOOL MessageProbe::getHideResult() { return hideResultFlag; }

int MessageProbe::getArgCount() {
  // getArgCount before createEnd, when there is no signature yet, ends the process.
  if (!probedType) debugabort(__FILE_NAME__, __LINE__, "-[MessageProbe getArgCount]");
  // The count from the signature includes the receiver and the selector: for setX:Y: it is 4 and
  // this answers 2.
  return get_number_of_arguments(probedType) - 2;
}

const char* MessageProbe::getArgName(int index) {
  // A negative index answers null. Otherwise the walk steps past index colons: for "setX:Y:",
  // index 1 gives "Y:", index 2 gives null, and index 0 of "step" gives "step".
  const char* keyword = index < 0 ? nullptr : getProbedMessage();
  for (int i = 0; keyword && i < index; i++)
    if ((keyword = std::strchr(keyword, ':'))) keyword++;
  if (!keyword || !*keyword) return nullptr;
  const char* colon = std::strchr(keyword, ':');
  // The keyword keeps its colon; the copy lives in the scratch zone and the probe does not release
  // it.
  const size_t length = colon ? colon - keyword + 1 : std::strlen(keyword);
  auto* name = static_cast<char*>(msg::alloc(_obj_scratchZone, length + 1));
  std::memcpy(name, keyword, length);
  name[length] = '\0';
  return name;
}

// --- arguments ---

val_t& MessageProbe::slot(int index, const char* function) {
  // The index must lie below the argument count; when arguments is null the count is 0, so every
  // index ends the process before it is read.
  if (index < 0 || index >= getArgCount()) debugabort(__FILE_NAME__, __LINE__, function);
  return arguments[index];
}

// A string argument is a copy that the probe owns.
void MessageProbe::releaseSlot(val_t& arg) {
  if (arg.type == fcall_type_string) release(getZone(), arg.val.string);
  // Resetting to val_t{} makes the slot void again.
  arg = val_t{};
}

// The slot is answered by value, but a string in it still points into the probe's own copy.
val_t MessageProbe::getArg(int index) { return slot(index, "-[MessageProbe getArg:]"); }

void MessageProbe::setArg_ToString(int index, const char* text) {
  val_t& arg = slot(index, "-[MessageProbe setArg:ToString:]");
  releaseSlot(arg);
  // The slot's type comes from the signature, so setArg:ToString: reads the text as the argument
  // the method declares.
  arg.type = fcall_type_for_objc_type(nth_type(probedType, index));
  // A null text is read as the empty text: a string argument takes it, and every number refuses
  // it.
  if (!text) text = "";
  // A refused text leaves the slot unset (void), so that a caller can tell
  // it from a value and make no call with it.
  if (!parseArgument(arg, text, getZone())) {
    releaseSlot(arg);
    msg::raiseEvent(WarningMessage, "Error scanning for value in string %s\n", text);
  }
}

void MessageProbe::setArg_ToUnsigned(int index, unsigned value) {
  val_t& arg = slot(index, "-[MessageProbe setArg:ToUnsigned:]");
  releaseSlot(arg);
  // The slot is made uint whatever type the signature declares for this argument.
  arg.type = fcall_type_uint;
  arg.val.uint = value;
}

// --- calls ---

val_t MessageProbe::dynamicCallOn(id object) {
  id prepared = call;
  if (prepared) {
    // A kept call has no arguments, so only its target changes.
    updateTarget(prepared, object);
  } else {
    msg::setProbedObject(this, object);
    id zone = componentZoneOf(getZone());
    id args = msg::createBegin(FArguments, zone);
    msg::setSelector(args, probedSelector);  // and the result type from the signature
    const int n = getArgCount();
    // The FCall is built from the slots as they are now; a void slot is passed with type void.
    for (int i = 0; i < n; i++) msg::addArgument_ofType(args, &arguments[i].val, arguments[i].type);
    args = msg::createEnd(args);
    prepared = msg::create_target_methodName_arguments(FCall, zone, object, probedMethodName, args);
    // Only a call with no arguments is kept, so one with arguments is rebuilt on every use.
    if (n == 0) call = prepared;
  }
  // A call made for this one use goes when it is done, also when an error
  // abandons it (a probe display's call can take an error back).
  struct OneOff {
    id prepared;
    ~OneOff() {
      if (!prepared) return;
      id args = msg::getArguments(prepared);
      msg::drop(prepared);
      msg::drop(args);
    }
  } oneOff{prepared != call ? prepared : nil};
  msg::performCall(prepared);
  // The result is read before the guard's destructor drops a one-off call and its arguments.
  return msg::getRetVal(msg::getArguments(prepared));
}

double MessageProbe::doubleDynamicCallOn(id object) {
  val_t result = dynamicCallOn(object);
  // numberAs converts whatever numeric type the call answered, and ends the process naming this
  // method when the result is not numeric.
  return numberAs<double>(result.type, &result.val, "-[MessageProbe doubleDynamicCallOn:]");
}

long MessageProbe::longDynamicCallOn(id object) {
  val_t result = dynamicCallOn(object);
  return numberAs<long>(result.type, &result.val, "-[MessageProbe longDynamicCallOn:]");
}

const char* MessageProbe::stringDynamicCallOn(id object) {
  val_t result = dynamicCallOn(object);
  // Any result but a string ends the process; the string is answered as the call gave it.
  if (result.type != fcall_type_string) debugabort(__FILE_NAME__, __LINE__, "-[MessageProbe stringDynamicCallOn:]");
  return result.val.string;
}

id MessageProbe::objectDynamicCallOn(id object) {
  val_t result = dynamicCallOn(object);
  // A selector result is also accepted and answered through the object member of the value union.
  if (result.type != fcall_type_object && result.type != fcall_type_selector)
    debugabort(__FILE_NAME__, __LINE__, "-[MessageProbe objectDynamicCallOn:]");
  return result.val.object;
}

// --- copies, descriptions, drop ---

id MessageProbe::clone(id zone) {
  // The copy gets the probed class, the selector and the object to notify; argument values, the
  // hide flag and any kept call stay with the original.
  id copy = msg::createBegin(objc_get_class("MessageProbe"), zone);
  msg::setProbedClass(copy, probedClass);
  msg::setProbedSelector(copy, probedSelector);
  if (objectToNotify) msg::setObjectToNotify(copy, objectToNotify);
  return msg::createEnd(copy);
}

void MessageProbe::describe(id stream) {
  Object_s::describe(stream);
  msg::catC(stream, "selector: ");
  msg::catC(stream, getProbedMessage());
  msg::catC(stream, "\n");
}

void MessageProbe::drop() {
  // A kept call is dropped with its arguments object, the same way dynamicCallOn: drops a one-off
  // call.
  if (call) {
    id args = msg::getArguments(call);
    msg::drop(call);
    msg::drop(args);
  }
  if (arguments) {
    // arguments is non-null only after createEnd, so getArgCount has its signature here; each
    // string copy is released before the block itself.
    for (int i = 0, n = getArgCount(); i < n; i++) releaseSlot(arguments[i]);
    release(getZone(), arguments);
  }
  release(getZone(), probedMethodName);
  // The probe's own fields are released before Probe::drop runs.
  Probe::drop();
}

// Each phase entry groups the messages after it, in the creating, setting or using phase; the ivar
// entries register the fields under these names.
REGISTER_CLASS(MessageProbe, Probe,
  ivar(&MessageProbe::probedSelector, "probedSelector"),
  ivar(&MessageProbe::probedMethodName, "probedMethodName"),
  ivar(&MessageProbe::hideResultFlag, "hideResultFlag"),
  ivar(&MessageProbe::arguments, "arguments"),
  ivar(&MessageProbe::call, "call"),
  phase(Phase::Creating),
  classMethod<&MessageProbe::create_setProbedSelector>(msg::create_setProbedSelector),
  method<&MessageProbe::setProbedSelector>(msg::setProbedSelector),
  method<&MessageProbe::setProbedMethodName>(msg::setProbedMethodName),
  method<&MessageProbe::createEnd>(msg::createEnd),
  phase(Phase::Setting),
  method<&MessageProbe::setHideResult>(msg::setHideResult),
  phase(Phase::Using),
  method<&MessageProbe::isResultId>(msg::isResultId),
  method<&MessageProbe::isArgumentId>(msg::isArgumentId),
  method<&MessageProbe::getProbedMessage>(msg::getProbedMessage),
  method<&MessageProbe::getArgCount>(msg::getArgCount),
  method<&MessageProbe::getArg>(msg::getArg),
  method<&MessageProbe::getArgName>(msg::getArgName),
  method<&MessageProbe::getHideResult>(msg::getHideResult),
  method<&MessageProbe::setArg_ToString>(msg::setArg_ToString),
  method<&MessageProbe::setArg_ToUnsigned>(msg::setArg_ToUnsigned),
  method<&MessageProbe::dynamicCallOn>(msg::dynamicCallOn),
  method<&MessageProbe::doubleDynamicCallOn>(msg::doubleDynamicCallOn),
  method<&MessageProbe::longDynamicCallOn>(msg::longDynamicCallOn),
  method<&MessageProbe::stringDynamicCallOn>(msg::stringDynamicCallOn),
  method<&MessageProbe::objectDynamicCallOn>(msg::objectDynamicCallOn),
  method<&MessageProbe::clone>(msg::clone),
  method<&MessageProbe::describe>(msg::describe),
  method<&MessageProbe::drop>(msg::drop))
