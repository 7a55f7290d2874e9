// Messages of strings, the archive-expression streams and their nodes.
#pragma once

#include <cstdio>

#include "collections/messages.h"

// How the text of an integer value stood to the signed 64 bits it is kept
// in.
enum ArchiverIntegerRange : int {
  // The text's value fits as it is, for example -5 or 42.
  IntegerSigned,    // within them
  // The value keeps its bit pattern, so reading it as signed gives the wrapped number. For
  // example, 18446744073709551615 (2^64 - 1) reads back as -1, and 9223372036854775808 (2^63)
  // reads back as the smallest signed value.
  IntegerUnsigned,  // from 2^63 to 2^64 - 1, kept as the same bits
  // A value too large to fit becomes the nearest end of the signed range, for example the largest
  // signed value when the text is too big and positive. This tag is what tells that clamped value
  // apart from one that was actually written in the text.
  IntegerBeyond,    // beyond 64 bits, kept as the nearest signed value
};

namespace msg {
// Strings (create:setC: is a class message).
inline const Message<id(id, const char*)> create_setC{"create:setC:"};
// setC: gives a string its text, and getC answers that text as a C string.
inline const Message<void(const char*)> setC{"setC:"};
inline const Message<const char*()> getC{"getC"};
inline const Message<unsigned()> length{"length"};  // count is declared with the keyed collections
inline const Message<void(BOOL)> setLiteralFlag{"setLiteralFlag:"};
inline const Message<BOOL()> getLiteralFlag{"getLiteralFlag"};

// Archiving forms that every expression node answers.
inline const Message<void(id)> lispOutShallow{"lispOutShallow:"};
inline const Message<void(id)> lispOutDeep{"lispOutDeep:"};

// Streams (the create: messages are class messages).
inline const Message<id(id, FILE*)> create_setFileStream{"create:setFileStream:"};
// The receiver is the class and the first argument the zone, just as in
// OutputStream_c::create_setFileStream(cls, zone, file); the second argument is the expression.
inline const Message<id(id, id)> create_setExpr{"create:setExpr:"};
inline const Message<void(FILE*)> setFileStream{"setFileStream:"};
inline const Message<FILE*()> getFileStream{"getFileStream"};
// YES switches the writer from printing to building nodes. getExpr answers the tree only once its
// outermost list has been closed.
inline const Message<void(BOOL)> setExprFlag{"setExprFlag:"};
inline const Message<void(id)> setExpr{"setExpr:"};
inline const Message<id()> getExpr{"getExpr"};

// The writer. catC: is declared with the collection messages.
inline const Message<void()> catStartExpr{"catStartExpr"};
inline const Message<void()> catEndExpr{"catEndExpr"};
inline const Message<void()> catSeparator{"catSeparator"};
inline const Message<void(const char*)> catLiteral{"catLiteral:"};
inline const Message<void(const char*)> catString{"catString:"};
inline const Message<void(const char*)> catSymbol{"catSymbol:"};
inline const Message<void(const char*)> catKeyword{"catKeyword:"};
inline const Message<void(BOOL)> catBoolean{"catBoolean:"};
inline const Message<void(char)> catChar{"catChar:"};
inline const Message<void(short)> catShort{"catShort:"};
inline const Message<void(unsigned short)> catUnsignedShort{"catUnsignedShort:"};
inline const Message<void(int)> catInt{"catInt:"};
inline const Message<void(unsigned)> catUnsigned{"catUnsigned:"};
inline const Message<void(long)> catLong{"catLong:"};
inline const Message<void(unsigned long)> catUnsignedLong{"catUnsignedLong:"};
inline const Message<void(long long)> catLongLong{"catLongLong:"};
inline const Message<void(unsigned long long)> catUnsignedLongLong{"catUnsignedLongLong:"};
inline const Message<void(float)> catFloat{"catFloat:"};
inline const Message<void(double)> catDouble{"catDouble:"};
inline const Message<void(long double)> catLongDouble{"catLongDouble:"};
inline const Message<void(const void*)> catPointer{"catPointer:"};
inline const Message<void(Class)> catClass{"catClass:"};
inline const Message<void(const char*)> catClassName{"catClassName:"};
inline const Message<void()> catNil{"catNil"};
// An array mark opens a level of its own, and catEndArray closes it.
inline const Message<void(unsigned)> catArrayRank{"catArrayRank:"};
inline const Message<void()> catEndArray{"catEndArray"};
// The selector has two unnamed parts, one for each unsigned; the trailing underscore in the C++
// name stands for the second colon.
inline const Message<void(unsigned, unsigned)> catUnsignedPair_{"catUnsignedPair::"};
inline const Message<void(const char*)> catStartFunction{"catStartFunction:"};
inline const Message<void()> catEndFunction{"catEndFunction"};
inline const Message<void()> catStartList{"catStartList"};
inline const Message<void()> catEndList{"catEndList"};
inline const Message<void()> catStartParse{"catStartParse"};
inline const Message<void()> catEndParse{"catEndParse"};
inline const Message<void()> catStartCons{"catStartCons"};
inline const Message<void()> catEndCons{"catEndCons"};
// By the count in archive_depth.h, a quoted list that is read back opens both a quote level and a
// list level.
inline const Message<void()> catStartQuotedList{"catStartQuotedList"};
inline const Message<void()> catEndQuotedList{"catEndQuotedList"};
inline const Message<void(const char*)> catStartMakeInstance{"catStartMakeInstance:"};
inline const Message<void()> catEndMakeInstance{"catEndMakeInstance"};
inline const Message<void(const char*)> catStartMakeClass{"catStartMakeClass:"};
inline const Message<void()> catEndMakeClass{"catEndMakeClass"};
inline const Message<void(const char*)> catType{"catType:"};
inline const Message<void(const char*)> catArrayType{"catArrayType:"};

// Keyword nodes.
inline const Message<void(const char*)> setKeywordName{"setKeywordName:"};
inline const Message<const char*()> getKeywordName{"getKeywordName"};

// Value nodes (setClass: and getClass are the class messages' selectors).
inline const Message<void(BOOL)> setBoolean{"setBoolean:"};
inline const Message<void(char)> setChar{"setChar:"};
// Every integer type is stored as a long long; setIntegerRange: records how the text related to
// that storage. getInteger and getUnsigned read the same stored value at narrower widths.
inline const Message<void(long long)> setLongLong{"setLongLong:"};
inline const Message<void(float)> setFloat{"setFloat:"};
inline const Message<void(double)> setDouble{"setDouble:"};
inline const Message<void(long double)> setLongDouble{"setLongDouble:"};
inline const Message<void()> setNil{"setNil"};
inline const Message<void(const char*)> setClassName{"setClassName:"};
// The type code is an int, as are the ranges: setIntegerRange: and getIntegerRange carry an
// ArchiverIntegerRange passed as an int.
inline const Message<int()> getValueType{"getValueType"};
inline const Message<BOOL()> getBoolean{"getBoolean"};
inline const Message<char()> getChar{"getChar"};
inline const Message<long long()> getLongLong{"getLongLong"};
inline const Message<int()> getInteger{"getInteger"};
inline const Message<unsigned()> getUnsigned{"getUnsigned"};
inline const Message<float()> getFloat{"getFloat"};
inline const Message<double()> getDouble{"getDouble"};
inline const Message<long double()> getLongDouble{"getLongDouble"};
inline const Message<id()> getObject{"getObject"};
inline const Message<void(int)> setIntegerRange{"setIntegerRange:"};
inline const Message<int()> getIntegerRange{"getIntegerRange"};
// The line of a value's text, counted from 1; 0 for a value not read from
// text. A file stream's setFirstLine: gives the line its text begins on.
inline const Message<void(unsigned)> setTextLine{"setTextLine:"};
inline const Message<unsigned()> getTextLine{"getTextLine"};
inline const Message<void(unsigned)> setFirstLine{"setFirstLine:"};

// Pair nodes.
inline const Message<void(id)> setCar{"setCar:"};
inline const Message<void(id)> setCdr{"setCdr:"};
inline const Message<id()> getCar{"getCar"};
inline const Message<id()> getCdr{"getCdr"};
inline const Message<void(BOOL)> setConsFormatFlag{"setConsFormatFlag:"};
inline const Message<BOOL()> getConsFormatFlag{"getConsFormatFlag"};

// Quoted nodes.
inline const Message<void(id)> setQuotedObject{"setQuotedObject:"};
inline const Message<id()> getQuotedObject{"getQuotedObject"};

// Array nodes.
inline const Message<void(id)> setArray{"setArray:"};
// The type code selects the conversion, and dest must have room for getElementCount elements of
// that type.
inline const Message<void(int, void*)> convertToType_dest{"convertToType:dest:"};
inline const Message<unsigned()> getRank{"getRank"};
inline const Message<unsigned*()> getDims{"getDims"};
inline const Message<unsigned()> getElementCount{"getElementCount"};
inline const Message<unsigned()> getElementSize{"getElementSize"};
inline const Message<int()> getArrayType{"getArrayType"};
inline const Message<void*()> getData{"getData"};
}  // namespace msg
