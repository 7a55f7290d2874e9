// Messages of the text files.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdio>

#include "defobj/messages.h"

// Bytes that the word and line readers fill at most when they are handed
// a bare pointer and no size: such a buffer must hold this many.
inline constexpr size_t InFileUnsizedBufferSize = 256;

// A word or line reader of InFile, sent with the caller's buffer. An
// array goes with the size the compiler knows, so `char name[256];
// msg::getWord(file, name)` never writes past name; a pointer goes with a
// size given beside it. A bare pointer still reaches the unsized form,
// which fills at most InFileUnsizedBufferSize bytes, and the compiler
// warns of it.
struct InFileTextReader {
  Message<int(char*)> unsized;
  Message<int(char*, size_t)> sized;

  InFileTextReader(const char* unsizedName, const char* sizedName) : unsized(unsizedName), sized(sizedName) {}

  template <size_t N>
  int operator()(id file, char (&buffer)[N]) const {
    return sized(file, buffer, N);
  }
  int operator()(id file, char* buffer, size_t size) const { return sized(file, buffer, size); }
  // A template taking the pointer by reference: no C is deduced from an
  // array, so an array always takes the sized form.
  template <class C>
    requires std::same_as<C, char>
  [[deprecated("give the buffer's size: InFile fills at most InFileUnsizedBufferSize bytes of a bare pointer")]]
  int operator()(id file, C* const& buffer) const {
    return unsized(file, buffer);
  }
};

namespace msg {
// Creation (class messages; create:setName: is the object model's).
inline const Message<id(id, const char*)> create_withName{"create:withName:"};
inline const Message<id(FILE*)> _setFile_{"_setFile_:"};
inline const Message<FILE*()> _getFile_{"_getFile_"};

// OutFile: each writer answers the file.
inline const Message<id(const char*)> putString{"putString:"};
inline const Message<id(int)> putInt{"putInt:"};
inline const Message<id(unsigned)> putUnsigned{"putUnsigned:"};
inline const Message<id(long)> putLong{"putLong:"};
inline const Message<id(unsigned long)> putUnsignedLong{"putUnsignedLong:"};
inline const Message<id(double)> putDouble{"putDouble:"};
inline const Message<id(float)> putFloat{"putFloat:"};
inline const Message<id(char)> putChar{"putChar:"};
inline const Message<id()> putNewLine{"putNewLine"};
inline const Message<id()> putTab{"putTab"};

// InFile: each reader answers 1 when it read something, 0 when not. The
// archive value nodes' getChar, getUnsigned, getFloat and getDouble hold
// the plain C++ names, so the readers of those types end in "Into".
inline const InFileTextReader getWord{"getWord:", "getWord:size:"};
inline const InFileTextReader getLine{"getLine:", "getLine:size:"};
inline const Message<int(int*)> getInt{"getInt:"};
inline const Message<int(unsigned*)> getUnsignedInto{"getUnsigned:"};
inline const Message<int(long*)> getLong{"getLong:"};
inline const Message<int(unsigned long*)> getUnsignedLong{"getUnsignedLong:"};
inline const Message<int(double*)> getDoubleInto{"getDouble:"};
inline const Message<int(float*)> getFloatInto{"getFloat:"};
inline const Message<int(char*)> getCharInto{"getChar:"};
inline const Message<int(char)> unGetChar{"unGetChar:"};
inline const Message<int()> skipLine{"skipLine"};
}  // namespace msg
