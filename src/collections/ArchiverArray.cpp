/*
 * Builds an array node from a nested list of archive value nodes, converts its elements for
 * callers, and prints it back. setArray takes rank and dimensions from the chain of first members,
 * then walks every leaf twice: first to check shape and element kinds and to count the elements,
 * then to store them into one zeroed block sized from that count. convertToType_dest copies or
 * converts that block into a caller's buffer, by one of four cases chosen from the stored and
 * target types. archiverArrayFromList creates the node and then drops the whole source list tree.
 */
#include "collections/ArchiverArray.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "collections/collections.h"
#include "collections/predicates.h"
#include "collections/stream_messages.h"
#include "defobj/fcall_type.h"
#include "defobj/lisp_array.h"
#include "defobj/phase.h"

namespace {

// The function name carried by every error that setArray and its helpers raise.
const char* const SetArray = "-[ArchiverArray(c) _setArray:]";

// Relies on the codes from fcall_type_float to fcall_type_long_double being contiguous.
BOOL isReal(unsigned type) { return type >= fcall_type_float && type <= fcall_type_long_double; }

// Whether a leaf of one value type may be stored in an array of another:
// integers and reals widen into reals, and nil fills a class array.
BOOL leafConverts(int leafType, int elementType) {
  // Worked case: a long long leaf in a double array converts, but a double leaf in a long long
  // array falls through both tests and makes setArray raise. A nil leaf, typed fcall_type_object,
  // is accepted only in a class array.
  if (leafType == elementType) return YES;
  if (isReal(elementType)) return leafType == fcall_type_slonglong || isReal(leafType);
  return elementType == fcall_type_class && leafType == fcall_type_object;
}

// Reads a leaf as long double by the leaf's own type. Any type other than the first three is read
// as long double, since leafConverts lets only long long and real leaves into a real array.
long double realOf(id leaf) {
  switch (msg::getValueType(leaf)) {
    case fcall_type_slonglong: return msg::getLongLong(leaf);
    case fcall_type_float: return msg::getFloat(leaf);
    case fcall_type_double: return msg::getDouble(leaf);
    default: return msg::getLongDouble(leaf);
  }
}

// The same read as realOf, taken from the stored block by element type.
long double realAt(int type, const void* data, unsigned i) {
  switch (type) {
    case fcall_type_slonglong: return static_cast<const long long*>(data)[i];
    case fcall_type_float: return static_cast<const float*>(data)[i];
    case fcall_type_double: return static_cast<const double*>(data)[i];
    default: return static_cast<const long double*>(data)[i];
  }
}

// Any type other than float and double is written as long double. Callers pass only real types
// here.
void putReal(int type, void* data, unsigned i, long double v) {
  switch (type) {
    case fcall_type_float: static_cast<float*>(data)[i] = static_cast<float>(v); break;
    case fcall_type_double: static_cast<double*>(data)[i] = static_cast<double>(v); break;
    default: static_cast<long double*>(data)[i] = v; break;
  }
}

// Integers narrow to the target's width, as scalar variables do.
void putInteger(size_t size, void* data, unsigned i, long long v) {
  // Sizes 2 and 4 narrow and every other size is written as 64 bits. Worked case: 70000 stored at
  // size 2 becomes 70000 - 65536 = 4464.
  switch (size) {
    case 2: static_cast<int16_t*>(data)[i] = static_cast<int16_t>(v); break;
    case 4: static_cast<int32_t*>(data)[i] = static_cast<int32_t>(v); break;
    default: static_cast<int64_t*>(data)[i] = v; break;
  }
}

// Walks a list with a scratch-zone index. The index is dropped after the loop, which ends once the
// index leaves its Member location.
template <class F>
void forEachMember(id list, F&& function) {
  id index = msg::begin(list, _obj_scratchZone);
  for (id member = msg::next(index); msg::getLoc(index) == Member; member = msg::next(index)) function(member);
  msg::drop(index);
}

// Visits the leaves in row-major order. Every list at depth d must have
// dims[d] members and every leaf must sit at depth rank.
template <class F>
void forEachLeaf(id node, unsigned depth, unsigned rank, const unsigned* dims, F&& leaf) {
  // A list at depth rank means this branch nests deeper than the chain of first members that fixed
  // the rank.
  if (depth == rank) {
    if (archiver_list_p(node)) raiseAt(InvalidArgument, SetArray, "Array is not rectangular\n");
    leaf(node);
    return;
  }
  // Worked case: for ((1 2) (3)) the dims are [2, 2], so the second row, with a count of 1, raises
  // here.
  if (!archiver_list_p(node) || msg::getCount(node) != dims[depth])
    raiseAt(InvalidArgument, SetArray, "Array is not rectangular\n");
  forEachMember(node, [&](id member) { forEachLeaf(member, depth + 1, rank, dims, leaf); });
}

// A class element whose leaf is the nil value gets Nil. A type with no case here leaves the
// element as the zero that setArray wrote.
void storeLeaf(id leaf, int type, void* data, unsigned i) {
  switch (type) {
    case fcall_type_boolean: static_cast<BOOL*>(data)[i] = msg::getBoolean(leaf); break;
    case fcall_type_schar: static_cast<char*>(data)[i] = msg::getChar(leaf); break;
    case fcall_type_slonglong: static_cast<long long*>(data)[i] = msg::getLongLong(leaf); break;
    case fcall_type_float:
    case fcall_type_double:
    case fcall_type_long_double: putReal(type, data, i, realOf(leaf)); break;
    case fcall_type_object: static_cast<id*>(data)[i] = msg::getObject(leaf); break;
    case fcall_type_class:
      static_cast<Class*>(data)[i] = msg::getValueType(leaf) == fcall_type_class ? msg::getClass(leaf) : Nil;
      break;
  }
}

// Drops members before the list that holds them, so the index in forEachMember never walks a
// dropped list.
void dropTree(id node) {
  if (archiver_list_p(node)) forEachMember(node, dropTree);
  msg::drop(node);
}

}  // namespace

// Frees the previous blocks by their old sizes, so rank and elementCount must still describe those
// blocks at this point.
void ArchiverArray_c::setArray(id list) {
  if (!archiver_list_p(list)) raiseAt(InvalidArgument, SetArray, "Array elements are not in a list\n");
  id zone = getZone();
  if (dims) msg::freeBlock_blockSize(zone, dims, rank * sizeof(unsigned));
  if (data) msg::freeBlock_blockSize(zone, data, static_cast<size_t>(elementCount) * elementSize);
  dims = nullptr;
  data = nullptr;

  // The first members down to the first leaf give rank and dimensions.
  id first = list;
  // Worked case: for ((1 2) (3 4)), the outer list has 2 members and its first, (1 2), has 2; the
  // next first, 1, is a leaf, so rank is 2. An empty list at any level raises.
  for (rank = 0; archiver_list_p(first); rank++) {
    if (msg::getCount(first) == 0) raiseAt(InvalidArgument, SetArray, "Array has no elements\n");
    first = msg::getFirst(first);
  }
  // The first leaf's value type becomes the array type that every other leaf is checked against.
  if (!valuep(first)) raiseAt(InvalidArgument, SetArray, "Array element not numeric\n");
  type = msg::getValueType(first);
  dims = static_cast<unsigned*>(msg::allocBlock(zone, rank * sizeof(unsigned)));
  id level = list;
  // Dimensions come from the first list at each level only. The leaf walk below then holds every
  // other list to them.
  for (unsigned d = 0; d < rank; d++, level = msg::getFirst(level)) dims[d] = msg::getCount(level);

  // Checked whole before the block is sized from the dimensions.
  elementCount = 0;
  // Starts at signed and takes the widest range over the leaves, but only for long long arrays.
  integerRange = IntegerSigned;
  forEachLeaf(list, 0, rank, dims, [&](id leaf) {
    if (!valuep(leaf)) raiseAt(InvalidArgument, SetArray, "Array element not a number\n");
    if (!leafConverts(msg::getValueType(leaf), type))
      raiseAt(InvalidArgument, SetArray, "Array element of type %d in an array of type %d\n",
              msg::getValueType(leaf), type);
    if (type == fcall_type_slonglong) integerRange = std::max(integerRange, msg::getIntegerRange(leaf));
    elementCount++;
  });
  // The block is sized only after the full check, so a ragged or mixed list raises before anything
  // is allocated for data.
  elementSize = fcall_type_size(static_cast<fcall_type_t>(type));
  const size_t size = static_cast<size_t>(elementCount) * elementSize;
  data = msg::allocBlock(zone, size);
  // Zeroing gives a defined value to any element that storeLeaf does not write.
  std::memset(data, 0, size);
  unsigned i = 0;
  // The second walk visits leaves in the same row-major order as the check, so i runs from 0 to
  // elementCount - 1.
  forEachLeaf(list, 0, rank, dims, [&](id leaf) { storeLeaf(leaf, type, data, i++); });
}

// The case is chosen in order: integer to integer narrows, integer or real to real converts, an
// equal type or a byte-wide char or boolean to uchar is copied raw, and object to class or string
// is zeroed. Any other pair raises.
void ArchiverArray_c::convertToType_dest(int target, void* dest) {
  const fcall_type_t to = static_cast<fcall_type_t>(target);
  // Relies on the codes from fcall_type_ushort to fcall_type_slonglong being contiguous.
  const BOOL integerTarget = to >= fcall_type_ushort && to <= fcall_type_slonglong;
  // Each long long goes through putInteger at the target's width, so values outside that width
  // wrap rather than raise.
  if (type == fcall_type_slonglong && integerTarget) {
    for (unsigned i = 0; i < elementCount; i++)
      putInteger(fcall_type_size(to), dest, i, static_cast<const long long*>(data)[i]);
  } else if ((type == fcall_type_slonglong || isReal(type)) && isReal(target)) {
    // Each element is read as long double and then written at the target's precision.
    for (unsigned i = 0; i < elementCount; i++) putReal(target, dest, i, realAt(type, data, i));
  } else if (target == type || (type == fcall_type_schar && target == fcall_type_uchar) ||
             (type == fcall_type_boolean && target == fcall_type_uchar)) {
    // Covers equal types, where the sizes match by definition.
    std::memcpy(dest, data, static_cast<size_t>(elementCount) * elementSize);
  } else if (type == fcall_type_object && (target == fcall_type_class || target == fcall_type_string)) {
    // Only nil objects are ever stored: they become null references.
    std::memset(dest, 0, static_cast<size_t>(elementCount) * fcall_type_size(to));
  } else {
    // Raised only after every conversion case has failed.
    raiseAt(InvalidArgument, "-[ArchiverArray(c) _convertToType:dest:]",
            "Array of type %d does not convert to type %d\n", type, target);
  }
}

unsigned ArchiverArray_c::getRank() { return rank; }
// The returned block stays owned by the node and is freed by the next setArray or by drop.
unsigned* ArchiverArray_c::getDims() { return dims; }
unsigned ArchiverArray_c::getElementCount() { return elementCount; }
unsigned ArchiverArray_c::getElementSize() { return elementSize; }
int ArchiverArray_c::getArrayType() { return type; }
void* ArchiverArray_c::getData() { return data; }
int ArchiverArray_c::getIntegerRange() { return integerRange; }

// The stored rank, dimensions, type and block are handed whole to the shared array printer.
void ArchiverArray_c::lispOutDeep(id stream) {
  lisp_process_array(rank, dims, static_cast<fcall_type_t>(type), data, stream, YES);
}

// Frees both blocks by the sizes that setArray recorded, before the object itself is dropped.
void ArchiverArray_c::drop() {
  id zone = getZone();
  if (dims) msg::freeBlock_blockSize(zone, dims, rank * sizeof(unsigned));
  if (data) msg::freeBlock_blockSize(zone, data, static_cast<size_t>(elementCount) * elementSize);
  Object_s::drop();
}

// The list is dropped only after setArray returns, so its leaves are still valid while the
// elements are stored.
id archiverArrayFromList(id zone, id list) {
  id array = msg::create(ArchiverArray, zone);
  msg::setArray(array, list);
  dropTree(list);
  return array;
}

// setArray and drop are in the Setting phase, and the getters and conversion in the Using phase.
// lispOutShallow and lispOutDeep both map to the same deep printer.
REGISTER_CLASS(ArchiverArray_c, CreateDrop_s,
  ivar(&ArchiverArray_c::rank, "rank"),
  ivar(&ArchiverArray_c::dims, "dims"),
  ivar(&ArchiverArray_c::elementSize, "elementSize"),
  ivar(&ArchiverArray_c::elementCount, "elementCount"),
  ivar(&ArchiverArray_c::type, "type"),
  ivar(&ArchiverArray_c::data, "data"),
  phase(Phase::Setting),
  method<&ArchiverArray_c::setArray>(msg::setArray),
  method<&ArchiverArray_c::drop>(msg::drop),
  phase(Phase::Using),
  method<&ArchiverArray_c::convertToType_dest>(msg::convertToType_dest),
  method<&ArchiverArray_c::getRank>(msg::getRank),
  method<&ArchiverArray_c::getDims>(msg::getDims),
  method<&ArchiverArray_c::getElementCount>(msg::getElementCount),
  method<&ArchiverArray_c::getElementSize>(msg::getElementSize),
  method<&ArchiverArray_c::getArrayType>(msg::getArrayType),
  method<&ArchiverArray_c::getData>(msg::getData),
  method<&ArchiverArray_c::getIntegerRange>(msg::getIntegerRange),
  method<&ArchiverArray_c::lispOutDeep>(msg::lispOutShallow),
  method<&ArchiverArray_c::lispOutDeep>(msg::lispOutDeep))
