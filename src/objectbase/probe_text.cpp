/*
 * Turns typed values into the text that probe displays show, and parses such text back into
 * values. string_convert dispatches on the type code. Characters take one of three styles, chosen
 * by comparing the style id with DefaultString, CharString and IntString. Integers print by their
 * signedness, reals by a format or a precision, and objects by their display name.
 * convert_from_string covers booleans, characters, integers, reals and strings. It accepts the
 * forms that string_convert writes, plus trailing blanks, and stores only after a complete parse.
 * probe_type_name gives the type names used in reports.
 */
#include "objectbase/probe_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "defobj/address.h"
#include "defobj/defobj.h"
#include "defobj/zstrdup.h"
#include "objectbase/objectbase.h"
#include "objectbase/probe_value.h"

// Compared only by identity; nothing here reads their contents.
id DefaultString, CharString, IntString;

namespace {

// --- value to text ---

// A character as the texts show it: itself when printable, else a
// backslash and its code in octal, so that no byte (NUL above all) cuts or
// garbles the text.
struct ShownCharacter {
  // Five bytes hold a backslash, up to three octal digits and the NUL; 255, for example, becomes
  // "\377".
  char text[5];
  explicit ShownCharacter(int number) {
    const auto c = static_cast<unsigned char>(number);
    // Codes 32 to 126 show as themselves; 10 shows as "\12" and 0 as "\0".
    if (c >= ' ' && c <= '~') std::snprintf(text, sizeof text, "%c", c);
    else std::snprintf(text, sizeof text, "\\%o", c);
  }
};

// A character value as number and character, character alone, or number
// alone.
void characterText(int number, id style, char* buffer, size_t size) {
  const ShownCharacter c(number);
  // 65 shows as "65 'A'" by default, "'A'" with CharString and "65" with IntString. An unknown
  // style raises and leaves the buffer unwritten.
  if (style == DefaultString) std::snprintf(buffer, size, "%d '%s'", number, c.text);
  else if (style == CharString) std::snprintf(buffer, size, "'%s'", c.text);
  else if (style == IntString) std::snprintf(buffer, size, "%d", number);
  else msg::raiseEvent(InvalidArgument, "stringReturnType set incorrectly!\n");
}

void integerText(fcall_type_t type, const void* p, char* buffer, size_t size) {
  // withNumber hands over the value in its own C type; signed values are widened to long long and
  // unsigned ones to unsigned long long, so large unsigned values never print as negative.
  withNumber(type, p, [&](auto v) {
    if constexpr (std::is_signed_v<decltype(v)>)
      std::snprintf(buffer, size, "%lld", static_cast<long long>(v));
    else
      std::snprintf(buffer, size, "%llu", static_cast<unsigned long long>(v));
  });
}

const char* objectText(id object) {
  if (!object) return "nil";
  // The display name is used when the object answers for one and it is non-null; otherwise the
  // object's name.
  if (msg::respondsTo(object, msg::getDisplayName.sel))
    if (const char* name = msg::getDisplayName(object)) return name;
  return msg::getName(object);
}

// --- text to value ---

template <class T>
BOOL store(void* p, T value) {
  // memcpy means p needs no alignment for T.
  std::memcpy(p, &value, sizeof value);
  return YES;
}

bool blankFrom(const char* rest) {
  while (std::isspace(static_cast<unsigned char>(*rest))) rest++;
  // True when only whitespace is left.
  return *rest == '\0';
}

// A quote and a character as ShownCharacter writes it; answers the text
// after the character, or null.
const char* quotedCharacter(const char* text, char* c) {
  // Needs an opening quote and at least one more character.
  if (text[0] != '\'' || !text[1]) return nullptr;
  // A backslash and an octal digit start a code: "'\101'" gives 65 and returns the pointer at the
  // closing quote. More than three digits, or a code above 255, is refused.
  if (text[1] == '\\' && text[2] >= '0' && text[2] <= '7') {
    char* end;
    const unsigned long code = std::strtoul(text + 2, &end, 8);
    if (end - (text + 2) > 3 || code > 0xff) return nullptr;
    *c = static_cast<char>(code);
    return end;
  }
  *c = text[1];
  return text + 2;
}

// What a character value's default text puts after the number: a blank
// and the character in quotes.
bool echoFrom(const char* rest) {
  while (std::isspace(static_cast<unsigned char>(*rest))) rest++;
  char c;
  // The quoted echo is optional: "65 'A'" and "65" both pass. An echo that is not closed leaves
  // rest at the quote, so blankFrom then fails.
  if (const char* after = quotedCharacter(rest, &c); after && *after == '\'') rest = after + 1;
  return blankFrom(rest);
}

// A decimal integer with nothing after it but end; NO when it does not
// fit in T.
template <class T>
BOOL scanInteger(const char* text, void* p) {
  const char* start = text;
  while (std::isspace(static_cast<unsigned char>(*start))) start++;
  char* end;
  errno = 0;
  if constexpr (std::is_signed_v<T>) {
    const long long v = std::strtoll(start, &end, 10);
    // Refuses text with no digits, overflow of long long, anything but blanks after the number,
    // and values outside T; "40000", for example, fails for short.
    if (end == start || errno == ERANGE || !blankFrom(end) || v < std::numeric_limits<T>::min() ||
        v > std::numeric_limits<T>::max())
      return NO;
    return store<T>(p, static_cast<T>(v));
  } else {
    // strtoull would take "-1" and wrap it to the maximum, so a leading minus is refused first.
    if (*start == '-') return NO;
    const unsigned long long v = std::strtoull(start, &end, 10);
    if (end == start || errno == ERANGE || !blankFrom(end) || v > std::numeric_limits<T>::max()) return NO;
    return store<T>(p, static_cast<T>(v));
  }
}

// A character code: the quoted character with CharString, else a number
// (its low byte is kept), optionally followed by the quoted character that
// the default text shows.
template <class T>
BOOL scanCharacter(const char* text, id style, void* p) {
  if (style == CharString) {
    char c;
    // With CharString only the quoted form is read; "'A'" stores 65.
    return quotedCharacter(text, &c) ? store<T>(p, static_cast<T>(c)) : NO;
  }
  char* end;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE || !echoFrom(end)) return NO;
  // The cast keeps the low byte, so "321" stored into an unsigned char gives 65.
  return store<T>(p, static_cast<T>(v));
}

// A real; long double is read as a double.
template <class T>
BOOL scanReal(const char* text, void* p) {
  char* end;
  errno = 0;
  if constexpr (std::is_same_v<T, float>) {
    const float v = std::strtof(text, &end);
    // Underflow also sets ERANGE but gives a tiny or zero value, which is accepted; only overflow
    // to infinity fails.
    if (end == text || !blankFrom(end) || (errno == ERANGE && std::isinf(v))) return NO;
    return store<T>(p, v);
  } else {
    const double v = std::strtod(text, &end);
    if (end == text || !blankFrom(end) || (errno == ERANGE && std::isinf(v))) return NO;
    // long double is parsed with strtod, so it gets no more precision than a double.
    return store<T>(p, static_cast<T>(v));
  }
}

}  // namespace

void string_convert(fcall_type_t type, const void* p, const char* floatFormat, unsigned precision,
                    id stringReturnType, char* buffer, size_t size) {
  // Copies a fixed text, cut to size.
  auto text = [&](const char* s) { std::snprintf(buffer, size, "%s", s); };
  switch (type) {
    case fcall_type_void: text("none"); break;
    case fcall_type_boolean: text(loadValue<BOOL>(p) ? "true" : "false"); break;
    case fcall_type_uchar: characterText(loadValue<unsigned char>(p), stringReturnType, buffer, size); break;
    case fcall_type_schar: characterText(loadValue<signed char>(p), stringReturnType, buffer, size); break;
    case fcall_type_ushort:
    case fcall_type_sshort:
    case fcall_type_uint:
    case fcall_type_sint:
    case fcall_type_ulong:
    case fcall_type_slong:
    case fcall_type_ulonglong:
    case fcall_type_slonglong: integerText(type, p, buffer, size); break;
    case fcall_type_float:
    case fcall_type_double:
    case fcall_type_long_double: {
      // Every real is converted to double, so floatFormat must take a single double.
      const double value = numberAs<double>(type, p, "string_convert");
      if (floatFormat) std::snprintf(buffer, size, floatFormat, value);
      else std::snprintf(buffer, size, "%.*g", static_cast<int>(precision), value);
      break;
    }
    case fcall_type_object: text(objectText(loadValue<id>(p))); break;
    case fcall_type_class: {
      const Class cls = loadValue<Class>(p);
      text(cls ? cls->name : "nil");
      break;
    }
    case fcall_type_string: {
      const char* s = loadValue<const char*>(p);
      text(s ? s : "<NULL>");
      break;
    }
    case fcall_type_selector: {
      const SEL sel = loadValue<SEL>(p);
      text(sel ? sel_get_name(sel) : "M(NULL)");
      break;
    }
    case fcall_type_iid: {
      char address[AddressTextSize];
      text(formatAddress(address, loadValue<void*>(p)));
      break;
    }
    case fcall_type_jobject:
    case fcall_type_jstring:
    // The foreign-host kinds show empty text.
    case fcall_type_jselector: text(""); break;
    // An unknown code leaves the buffer untouched.
    default: break;
  }
}

BOOL probeShowsNumber(fcall_type_t type, id stringReturnType) {
  return (type == fcall_type_uchar || type == fcall_type_boolean) && stringReturnType == DefaultString;
}

BOOL convert_from_string(fcall_type_t type, id stringReturnType, const char* text, void* p) {
  // Null text fails without touching p.
  if (!text) return NO;
  switch (type) {
    case fcall_type_boolean:
      if (std::strcmp(text, "true") == 0) return store<BOOL>(p, YES);
      if (std::strcmp(text, "false") == 0) return store<BOOL>(p, NO);
      // Only the exact words "true" and "false" are special; any other text, such as "1", is read
      // as a character code.
      return scanCharacter<BOOL>(text, stringReturnType, p);
    case fcall_type_uchar: return scanCharacter<unsigned char>(text, stringReturnType, p);
    case fcall_type_schar: return scanCharacter<signed char>(text, stringReturnType, p);
    case fcall_type_ushort: return scanInteger<unsigned short>(text, p);
    case fcall_type_sshort: return scanInteger<short>(text, p);
    case fcall_type_uint: return scanInteger<unsigned>(text, p);
    case fcall_type_sint: return scanInteger<int>(text, p);
    case fcall_type_ulong: return scanInteger<unsigned long>(text, p);
    case fcall_type_slong: return scanInteger<long>(text, p);
    case fcall_type_ulonglong: return scanInteger<unsigned long long>(text, p);
    case fcall_type_slonglong: return scanInteger<long long>(text, p);
    case fcall_type_float: return scanReal<float>(text, p);
    case fcall_type_double: return scanReal<double>(text, p);
    case fcall_type_long_double: return scanReal<long double>(text, p);
    case fcall_type_string:
      // "<NULL>", the text shown for a null string, stores null. Any other text is copied into the
      // scratch zone, and that copy's pointer is stored.
      return store<const char*>(p, std::strcmp(text, "<NULL>") == 0 ? nullptr : zstrdup(_obj_scratchZone, text));
    case fcall_type_void:
    case fcall_type_object:
    case fcall_type_class:
    case fcall_type_selector:
    case fcall_type_jobject:
    case fcall_type_jstring:
    case fcall_type_jselector:
    // These kinds have no text form, and reaching them aborts; VarProbe filters them out through
    // hasTextForm before calling.
    case fcall_type_iid: debugabort(__FILE_NAME__, __LINE__, "convert_from_string");
    default: return NO;
  }
}

const char* probe_type_name(const char* encoding) {
  switch (encoding[0]) {
    case 'C': return "unsigned char";
    case 'c': return "char";
    case 'S': return "unsigned short";
    case 's': return "short";
    case 'I': return "unsigned int";
    case 'i': return "int";
    case 'L': return "unsigned long";
    case 'l': return "long";
    case 'Q': return "unsigned long long";
    case 'q': return "long long";
    case 'f': return "float";
    case 'd': return "double";
    case 'X':
    case 'D': return "long double";
    case 'r':
    case '*': return "string";
    case '@': return "object";
    case '#': return "class";
    case ':': return "selector";
    case '^': return "pointer";
    case '[': return "array";
    case '{': return "structure";
    // An unknown encoding comes back as the encoding itself.
    default: return encoding;
  }
}
