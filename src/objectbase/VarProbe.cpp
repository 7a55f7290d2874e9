/*
 * Probes one instance variable of a class and reads or writes it in any object of that class.
 * setProbedVariable, which takes a name only once, must come before createEnd. createEnd finds the
 * variable in the class's own ivar table and keeps its type encoding and byte offset. For an array
 * it also keeps the rank, the extents and the element type. Each reader and writer first checks
 * the object through admits, then treats the bytes at object plus offset as a pointer, object,
 * number or text. Writers copy raw bytes or parse text into place, then tell the notify targets
 * through notifyFor_with.
 */
#include "objectbase/VarProbe.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "collections/collections.h"
#include "defobj/address.h"
#include "defobj/objc_array.h"
#include "defobj/phase.h"
#include "defobj/zstrdup.h"
#include "objectbase/notify_targets.h"
#include "objectbase/objectbase.h"
#include "objectbase/probe_text.h"
#include "objectbase/probe_value.h"

namespace {

// Only the class's own table: callers name the class that declares the
// variable.
objc_ivar* ownIvar(Class cls, const char* name) {
  // Searches this class's list by exact name and returns the first match; a class with no list
  // yields nullptr.
  if (objc_ivar_list* list = cls->ivarList)
    for (int i = 0; i < list->ivar_count; i++)
      if (std::strcmp(list->ivar_list[i].ivar_name, name) == 0) return &list->ivar_list[i];
  return nullptr;
}

bool isKindOf(id object, Class cls) {
  // Walks from the object's class up the superclass chain, so an object of a subclass also counts.
  for (Class c = object->isa; c; c = c->superclass)
    if (c == cls) return true;
  return false;
}

// The nonzero check matters because strchr finds the terminating NUL when asked for '\0', which
// would make an empty code look real.
bool isReal(char type) { return type && std::strchr("fdXD", type); }

// The codes whose values have a text to read back.
bool hasTextForm(fcall_type_t type) {
  // Takes the codes from boolean to long_double in the type code order, plus string; objects,
  // classes, selectors and the foreign kinds have no parser in convert_from_string.
  return (type >= fcall_type_boolean && type <= fcall_type_long_double) || type == fcall_type_string;
}

}  // namespace

// --- creating ---

id VarProbe::setProbedVariable(const char* name) {
  // A second name is refused with a warning and nil; the first name stays.
  if (probedVariable) {
    msg::raiseEvent(WarningMessage, "It is an error to reset the variable\n");
    return nil;
  }
  // A null name leaves the variable unset, and createEnd then rejects the probe; the copy lives in
  // the probe's zone and drop releases it.
  if (name) probedVariable = zstrdup(getZone(), name);
  return this;
}

id VarProbe::createEnd() {
  // The base class finishes its own creation first.
  Probe::createEnd();
  // Without a name or a class there is nothing to look up.
  if (!probedVariable || !probedClass) {
    msg::raiseEvent(WarningMessage, "VarProbe object was not properly initialized.\n");
    // The half-built probe is dropped, so the caller gets nil and nothing to free.
    msg::drop(this);
    return nil;
  }
  // Foreign objects would take the bridge's path; no host is ever installed.
  if (language != LanguageObjc) debugabort(__FILE_NAME__, __LINE__, "-[VarProbe createEnd]");
  objc_ivar* ivar = ownIvar(probedClass, probedVariable);
  if (!ivar) {
    msg::raiseEvent(WarningMessage, "Warning: variable `%s' not found\n", probedVariable);
    msg::drop(this);
    return nil;
  }
  // The type string must be in place before setUpType and scalarType read its first character.
  probedType = zstrdup(_obj_globalZone, ivar->ivar_type);
  setUpType();
  // The byte offset from the start of the object, which at() adds for every read and write.
  dataOffset = static_cast<int32_t>(ivar->ivar_offset);
  // Only arrays get rank, dims and baseType; a scalar leaves them as they are.
  if (probedType[0] == '[') setUpArray();
  return this;
}

void VarProbe::setUpType() {
  // Starts non-interactive, so every early return leaves arrays, structures, objects, classes,
  // selectors and void read-only.
  interactiveFlag = NO;
  if (probedType[0] == '[' || probedType[0] == '{') return;
  switch (fcall_type_for_objc_type(probedType[0])) {
    case fcall_type_void:
    case fcall_type_object:
    case fcall_type_class:
    case fcall_type_selector:
    case fcall_type_jobject:
    case fcall_type_jstring:
    case fcall_type_jselector:
    case fcall_type_iid: return;
    case fcall_type_float:
    case fcall_type_double:
    case fcall_type_long_double: {
      char format[16];
      // Builds a format from the library's display precision; a precision of 6, for example, gives
      // "%.6g".
      std::snprintf(format, sizeof format, "%%.%ug", msg::getDisplayPrecision(probeLibrary));
      floatFormat = zstrdup(getZone(), format);
      break;
    }
    default: break;
  }
  // Only the remaining kinds reach this line and become editable: booleans, characters, integers,
  // reals and strings.
  interactiveFlag = YES;
}

void VarProbe::setUpArray() {
  const char* element;
  // Gives the extent of each dimension and points element at the encoding of the element type.
  const std::vector<unsigned> extents = objc_array_dims(probedType, &element);
  if (*element == '(' || *element == '{') {
    baseType = objc_type_for_fcall_type(fcall_type_void);
    msg::raiseEvent(WarningMessage,
                    "Probing of unions and structs not supported.\n[class: `%s', variable: `%s']\n",
                    probedClass->name, probedVariable);
    return;
  }
  // The extents are copied into the zone because the vector dies on return; drop releases dims.
  rank = static_cast<unsigned>(extents.size());
  dims = static_cast<unsigned*>(msg::alloc(getZone(), rank * sizeof(unsigned)));
  std::memcpy(dims, extents.data(), rank * sizeof(unsigned));
  // The round trip through the type code keeps the canonical encoding of the element's type.
  baseType = objc_type_for_fcall_type(fcall_type_for_objc_type(*element));
}

// --- setting ---

void VarProbe::setNonInteractive() { interactiveFlag = NO; }

// The style is compared by identity with DefaultString, CharString and IntString when values are
// turned into text.
void VarProbe::setStringReturnType(id style) { stringReturnType = style; }

void VarProbe::setFloatFormat(const char* format) {
  // probedType is null before createEnd, so this refuses a format for a probe that is not yet
  // created, as well as for a non-real variable.
  if (!probedType || !isReal(probedType[0])) {
    msg::raiseEvent(WarningMessage, "%s is not a float or double\n", probedVariable);
    return;
  }
  // The old format is released first; a null format makes text use the saved precision instead.
  release(getZone(), floatFormat);
  floatFormat = format ? zstrdup(getZone(), format) : nullptr;
}

// --- reading ---

const char* VarProbe::getProbedVariable() { return probedVariable; }
BOOL VarProbe::getInteractiveFlag() { return interactiveFlag; }
int VarProbe::getDataOffset() { return dataOffset; }
unsigned VarProbe::getRank() { return rank; }
const char* VarProbe::getBaseType() { return baseType; }
unsigned* VarProbe::getDims() { return dims; }

// Arrays and structures count as void, so the number readers and writers see no scalar in them.
fcall_type_t VarProbe::scalarType() const {
  if (probedType[0] == '[' || probedType[0] == '{') return fcall_type_void;
  return fcall_type_for_objc_type(probedType[0]);
}

// Plain pointer arithmetic on the object's bytes; the result is meaningful only for objects laid
// out as probedClass, which admits checks when safety is on.
char* VarProbe::at(id object) const { return reinterpret_cast<char*>(object) + dataOffset; }

// A probe reads nothing of nil, and with safety on nothing of an object
// of another class, whose variables lie elsewhere.
bool VarProbe::admits(id object) {
  if (!object) return false;
  if (safety && !isKindOf(object, probedClass)) {
    msg::raiseEvent(WarningMessage, "VarProbe for class %s tried on class %s\n", probedClass->name,
                    msg::getName(object));
    return false;
  }
  return true;
}

// Gives the variable's address inside the object, or nullptr when the object is rejected.
void* VarProbe::probeRaw(id object) { return admits(object) ? at(object) : nullptr; }

void* VarProbe::probeAsPointer(id object) {
  if (!admits(object)) return nullptr;
  const char type = probedType[0];
  // Classes, C strings, objects and pointers are stored as pointers and loaded as they are.
  if (std::strchr("#*@^", type)) return loadValue<void*>(at(object));
  // Integers and characters are widened to intptr_t and handed back as an address value; an int
  // holding 42, for example, comes back as (void*)42.
  if (std::strchr("IiLlCcSs", type))
    return reinterpret_cast<void*>(numberAs<intptr_t>(scalarType(), at(object), "objc_probe_as_pointer"));
  msg::raiseEvent(WarningMessage, "Invalid type `%s' to retrieve as a pointer...\n", probedType);
  return nullptr;
}

id VarProbe::probeObject(id object) {
  if (!admits(object)) return nil;
  // Only object and class variables can be read this way.
  if (probedType[0] != '@' && probedType[0] != '#') {
    msg::raiseEvent(WarningMessage, "Invalid type `%s' to retrieve as an object", probedType);
    return nil;
  }
  return loadValue<id>(at(object));
}

int VarProbe::probeAsInt(id object) {
  // A rejected object gives 0; otherwise numberAs converts from the variable's own type and passes
  // the conversion name for its reports.
  return admits(object) ? numberAs<int>(scalarType(), at(object), "objc_probe_as_int") : 0;
}

double VarProbe::probeAsDouble(id object) {
  return admits(object) ? numberAs<double>(scalarType(), at(object), "objc_probe_as_double") : 0.0;
}

char* VarProbe::probeAsString_Buffer_withFullPrecision(id object, char* buffer, BOOL fullPrecision) {
  // Emptied first, so a rejected object yields "". The buffer must hold ProbeTextSize bytes.
  buffer[0] = '\0';
  if (!admits(object)) return buffer;
  switch (probedType[0]) {
    case '[': std::snprintf(buffer, ProbeTextSize, "[..]"); break;
    case '{': std::snprintf(buffer, ProbeTextSize, "{..}"); break;
    case '^': {
      char address[AddressTextSize];
      // A pointer is shown as address text rather than through string_convert.
      std::snprintf(buffer, ProbeTextSize, "%s", formatAddress(address, loadValue<void*>(at(object))));
      break;
    }
    default: {
      // A boolean shows as the number and character of its byte.
      fcall_type_t type = scalarType();
      if (type == fcall_type_boolean) type = fcall_type_uchar;
      // Full precision drops floatFormat so that string_convert prints with the saved precision;
      // with 15, a float holding 0.1 shows as 0.100000001490116.
      string_convert(type, at(object), fullPrecision ? nullptr : floatFormat,
                     msg::getSavedPrecision(probeLibrary), stringReturnType, buffer, ProbeTextSize);
    }
  }
  return buffer;
}

char* VarProbe::probeAsString_Buffer(id object, char* buffer) {
  // The display path, which keeps any float format that is set.
  return probeAsString_Buffer_withFullPrecision(object, buffer, NO);
}

id VarProbe::probeAsString(id object) {
  char buffer[ProbeTextSize];
  // The text is built on the stack and then copied into a new String in the probe's zone.
  return msg::create_setC(String, getZone(), probeAsString_Buffer(object, buffer));
}

// Elements are read by their own type, whatever their size; indices
// follow the walk: entering a dimension starts its index at 0, leaving it
// advances the index of the dimension around it.
template <class T, class F>
void VarProbe::iterate(id object, F function, const char* conversion) {
  if (!admits(object)) return;
  const char* base = at(object);
  // A scalar has rank 0, and its element type is the variable's own type.
  const fcall_type_t element = rank ? fcall_type_for_objc_type(baseType[0]) : scalarType();
  std::vector<unsigned> indices(rank);
  unsigned current = 0;
  array_visitor visitor;
  visitor.startDimension = [&](unsigned level) {
    indices[level] = 0;
    current = level;
  };
  visitor.endDimension = [&](unsigned level) {
    // When an inner dimension ends, the index of the dimension around it advances; ending the
    // outermost dimension changes nothing.
    if (level > 0) indices[level - 1]++;
  };
  visitor.outputElement = [&](fcall_type_t type, unsigned index) {
    // index counts elements from the start, so an int element of 4 bytes at index 5 is read from
    // base + 20.
    function(rank, indices.data(), numberAs<T>(type, base + index * fcall_type_size(type), conversion));
    // For dims {2,3} the indices run (0,0), (0,1), (0,2); ending level 1 then bumps level 0 to 1,
    // and starting level 1 again resets it to 0.
    if (rank) indices[current]++;
  };
  process_array(rank, dims, element, visitor);
}

void VarProbe::iterateAsDouble_using(id object, double_iter_t function) {
  iterate<double>(object, function, "-[VarProbe iterateAsDouble:using:]");
}

void VarProbe::iterateAsInteger_using(id object, int_iter_t function) {
  iterate<int>(object, function, "-[VarProbe iterateAsInteger:using:]");
}

// --- writing ---

void VarProbe::setData_To(id object, const void* value) {
  if (!admits(object)) return;
  // Accepts pointers, objects, classes, selectors, characters, integers and reals, and copies as
  // many bytes as the scalar type's size; value must point to that many bytes.
  if (std::strchr("*@#:^CcSsIiLlQqfdXD", probedType[0]))
    std::memcpy(at(object), value, fcall_type_size(scalarType()));
  else
    msg::raiseEvent(WarningMessage, "Invalid type `%s' to set\n", probedType);
  // The targets get the caller's pointer, not a fresh read of the variable.
  msg::notifyFor_with(this, object, value);
}

BOOL VarProbe::setData_ToString(id object, const char* text) {
  if (!admits(object)) return NO;
  const fcall_type_t type = scalarType();
  // A type without a text form fails before any parsing; on failure convert_from_string leaves the
  // variable as it was.
  if (!hasTextForm(type) || !convert_from_string(type, stringReturnType, text, at(object))) {
    msg::raiseEvent(WarningMessage, "Error scanning for value in string %s for variable %s of type %s\n",
                    text ? text : "", probedVariable, probe_type_name(probedType));
    return NO;
  }
  // The targets get the text that was parsed, not the stored value.
  msg::notifyFor_with(this, object, text);
  return YES;
}

// Only objects of a foreign host are written from a double.
void VarProbe::setData_ToDouble(id, double) { debugabort(__FILE_NAME__, __LINE__, "-[VarProbe setData:ToDouble:]"); }

void VarProbe::notifyFor_with(id object, const void* data) {
  // Each target hears of the object, this probe, the kind "VarProbe", the variable's name, its
  // first type code and the data.
  forEachTarget(objectToNotify, [&](id target) {
    msg::eventOccurredOn_via_withProbeType_on_ofType_withData(target, object, this, "VarProbe", probedVariable,
                                                              probedType[0], data);
  });
}

// --- copies, descriptions, drop ---

id VarProbe::clone(id zone) {
  // The copy is built through messages. Class and variable must be set before createEnd, which
  // looks the variable up again and sets up its type.
  id copy = msg::createBegin(objc_get_class("VarProbe"), zone);
  msg::setProbedClass(copy, probedClass);
  msg::setProbedVariable(copy, probedVariable);
  if (objectToNotify) msg::setObjectToNotify(copy, objectToNotify);
  copy = msg::createEnd(copy);
  // The style and float format are setters, so they follow createEnd and replace the defaults that
  // it made; floatFormat is set only on probes of real variables.
  msg::setStringReturnType(copy, stringReturnType);
  if (floatFormat) msg::setFloatFormat(copy, floatFormat);
  return copy;
}

void VarProbe::describe(id stream) {
  // The base description comes first, then the variable's name line.
  Object_s::describe(stream);
  msg::catC(stream, "variableName: ");
  msg::catC(stream, probedVariable);
  msg::catC(stream, "\n");
}

void VarProbe::drop() {
  release(getZone(), probedVariable);
  release(getZone(), dims);
  release(getZone(), floatFormat);
  // baseType is released from the global zone, not from the probe's zone.
  release(_obj_globalZone, baseType);
  // The base class is dropped last, after this probe's own buffers.
  Probe::drop();
}

// Lists the variables exposed by name, and the methods that follow each phase marker under that
// phase.
REGISTER_CLASS(VarProbe, Probe,
  ivar(&VarProbe::probedVariable, "probedVariable"),
  ivar(&VarProbe::dataOffset, "dataOffset"),
  ivar(&VarProbe::interactiveFlag, "interactiveFlag"),
  ivar(&VarProbe::floatFormat, "floatFormat"),
  ivar(&VarProbe::rank, "rank"),
  ivar(&VarProbe::dims, "dims"),
  ivar(&VarProbe::baseType, "baseType"),
  phase(Phase::Creating),
  method<&VarProbe::setProbedVariable>(msg::setProbedVariable),
  method<&VarProbe::createEnd>(msg::createEnd),
  phase(Phase::Setting),
  method<&VarProbe::setNonInteractive>(msg::setNonInteractive),
  method<&VarProbe::setStringReturnType>(msg::setStringReturnType),
  method<&VarProbe::setFloatFormat>(msg::setFloatFormat),
  phase(Phase::Using),
  method<&VarProbe::getProbedVariable>(msg::getProbedVariable),
  method<&VarProbe::getInteractiveFlag>(msg::getInteractiveFlag),
  method<&VarProbe::getDataOffset>(msg::getDataOffset),
  method<&VarProbe::probeRaw>(msg::probeRaw),
  method<&VarProbe::probeAsPointer>(msg::probeAsPointer),
  method<&VarProbe::probeObject>(msg::probeObject),
  method<&VarProbe::probeAsInt>(msg::probeAsInt),
  method<&VarProbe::probeAsDouble>(msg::probeAsDouble),
  method<&VarProbe::probeAsString>(msg::probeAsString),
  method<&VarProbe::probeAsString_Buffer>(msg::probeAsString_Buffer),
  method<&VarProbe::probeAsString_Buffer_withFullPrecision>(msg::probeAsString_Buffer_withFullPrecision),
  method<&VarProbe::getRank>(msg::getRank),
  method<&VarProbe::getBaseType>(msg::getBaseType),
  method<&VarProbe::getDims>(msg::getDims),
  method<&VarProbe::iterateAsDouble_using>(msg::iterateAsDouble_using),
  method<&VarProbe::iterateAsInteger_using>(msg::iterateAsInteger_using),
  method<&VarProbe::setData_To>(msg::setData_To),
  method<&VarProbe::setData_ToString>(msg::setData_ToString),
  method<&VarProbe::setData_ToDouble>(msg::setData_ToDouble),
  method<&VarProbe::clone>(msg::clone),
  method<&VarProbe::describe>(msg::describe),
  method<&VarProbe::drop>(msg::drop),
  method<&VarProbe::notifyFor_with>(msg::notifyFor_with))
