// HDF5 forms of lists, arrays and strings: what the files hold, as h5ls
// and h5dump see them, what reads back, and the reports of bad files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collections/Array.h"
#include "collections/List.h"
#include "collections/Map.h"
#include "collections/String.h"
#include "collections/collections.h"
#include "collections/predicates.h"
#include "defobj/CreateDrop.h"
#include "defobj/hdf5In.h"
#include "defobj/hdf5_support.h"
#include "defobj/module.h"
#include "runtime/registration.h"
#include "support/reports.h"

namespace {

// Member class whose two registered ivars are what the files store of each point.
struct Point : CreateDrop {
  int count;
  double weight;
};

// A second class, so collections can mix classes in the shallow-form misuse cases.
struct Other : CreateDrop {
  int count;
};

}  // namespace

REGISTER_CLASS(Point, CreateDrop, ivar(&Point::count, "count"), ivar(&Point::weight, "weight"))
REGISTER_CLASS(Other, CreateDrop, ivar(&Other::count, "count"))

namespace {

// Registers Point and Other on the first call only; every Point maker goes through here, so both
// classes exist before any is created or looked up.
Class pointClass() {
  static bool registered = false;
  if (!registered) {
    objc_register_Point();
    objc_register_Other();
    registered = true;
  }
  return objc_get_class("Point");
}

id makePoint(int count) {
  auto* point = static_cast<Point*>(msg::create(pointClass(), _obj_globalZone));
  point->count = count;
  // Count 3 gives weight 1.5, which the deep list test reads back.
  point->weight = count / 2.0;
  return point;
}

// The collection written in the form into "c" of a new file.
void write(const char* file, id collection, bool deep) {
  // The root opens the file for writing; "c" is made a dataset for the shallow form and a group
  // for the deep form, whose members become its children. Nodes are dropped child first.
  id root = makeNode(nil, file, YES);
  id node = makeNode(root, "c", YES, deep ? NO : YES);
  if (deep) msg::hdf5OutDeep(collection, node);
  else msg::hdf5OutShallow(collection, node);
  msg::drop(node);
  msg::drop(root);
}

// The object that "c" of the file holds.
id readBack(const char* file, bool dataset) {
  // Opens the file for reading; dataset must match the form written, YES for shallow records. The
  // object's type comes from the file, and the object is created in the global zone.
  id root = makeNode(nil, file, NO);
  id node = makeNode(root, "c", NO, dataset ? YES : NO);
  id object = hdf5In(_obj_globalZone, node);
  msg::drop(node);
  msg::drop(root);
  return object;
}

// The counts of the members, nil as -1.
std::vector<int> countsOf(id collection) {
  std::vector<int> counts;
  id index = msg::begin(collection, _obj_globalZone);
  // The loop ends on the index's location, not on a nil member, so nil members are counted as -1
  // instead of ending the walk.
  for (id member = msg::next(index); msg::getLoc(index) == Member; member = msg::next(index))
    counts.push_back(member ? static_cast<Point*>(member)->count : -1);
  msg::drop(index);
  return counts;
}

id makeList(const std::vector<int>& counts) {
  id list = msg::create(List, _obj_globalZone);
  // A negative count stands for a nil member.
  for (int count : counts) msg::addLast(list, count < 0 ? nil : makePoint(count));
  return list;
}

id makeArray(const std::vector<int>& counts) {
  // The array is sized first; each slot is then set by its offset.
  id array = msg::create_setCount(Array, _obj_globalZone, counts.size());
  for (unsigned i = 0; i < counts.size(); i++) msg::atOffset_put(array, i, counts[i] < 0 ? nil : makePoint(counts[i]));
  return array;
}

// Type names in files resolve as the started program resolves them.
class CollectionHDF5 : public HDF5Files {
 protected:
  void SetUp() override {
    HDF5Files::SetUp();
    // Replaced after the base setup and before any file is read.
    _objc_lookup_class = findTypeOrLocalClass;
  }
};

TEST_F(CollectionHDF5, DeepListsHoldOneGroupPerMemberAndSkipNils) {
  // Members 3, nil and 5 sit at offsets 0, 1 and 2; the deep form names children by offset and
  // writes none for the nil, so "/c/1" is absent and the list reads back with two members.
  write("deep.h5", makeList({3, -1, 5}), true);
  const std::string listing = h5ls("-r deep.h5");
  EXPECT_HAS(listing, "/c/0 ");
  EXPECT_HAS(listing, "/c/2 ");
  EXPECT_EQ(listing.find("/c/1 "), std::string::npos) << listing;
  EXPECT_HAS(h5dump("-a /c/type deep.h5"), "\"List\"");
  id list = readBack("deep.h5", false);
  // Compares the class with that of a fresh list.
  EXPECT_EQ(list->isa, msg::create(List, _obj_globalZone)->isa);
  EXPECT_EQ(countsOf(list), (std::vector<int>{3, 5}));
  EXPECT_DOUBLE_EQ(static_cast<Point*>(msg::getFirst(list))->weight, 1.5);
}

TEST_F(CollectionHDF5, ShallowListsAndArraysHoldOneRecordPerMember) {
  struct Case {
    const char* what;
    id collection;
  } cases[] = {{"list", makeList({4, 1, 7})}, {"array", makeArray({4, 1, 7})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases write the same file name, each overwriting the last.
    write("shallow.h5", c.collection, false);
    const std::string dump = h5dump("-A shallow.h5");
    EXPECT_HAS(dump, "DATASET \"c\"");
    EXPECT_HAS(dump, "\"Point\"");
    // One dataset of three records, one per member.
    EXPECT_HAS(dump, "DATASPACE  SIMPLE { ( 3 ) / ( 3 ) }");
    id back = readBack("shallow.h5", true);
    EXPECT_EQ(back->isa, c.collection->isa);
    EXPECT_EQ(countsOf(back), (std::vector<int>{4, 1, 7}));
  }
}

// An empty collection has no record to give the record type.
TEST_F(CollectionHDF5, EmptyShallowListsReadBackEmpty) {
  write("empty.h5", makeList({}), false);
  // Read without the dataset flag, though written in the shallow form; the list comes back empty,
  // with the class of a List.
  id back = readBack("empty.h5", false);
  EXPECT_EQ(back->isa, makeList({})->isa);
  EXPECT_EQ(msg::getCount(back), 0u);
}

// Children are listed by name, "10" before "2"; the members follow the
// offsets.
TEST_F(CollectionHDF5, DeepListsAndArraysKeepTheOrderOfTheirOffsets) {
  std::vector<int> counts;
  // Counts 100 to 111 give offsets up to 11, so children "10" and "11" sort before "2" by name and
  // reading must restore offset order.
  for (int i = 0; i < 12; i++) counts.push_back(100 + i);
  const struct {
    const char* type;
    id collection;
  } cases[] = {{"List", makeList(counts)}, {"Array", makeArray(counts)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    write("ordered.h5", c.collection, true);
    id back = readBack("ordered.h5", false);
    EXPECT_STREQ(msg::getTypeName(back), c.type);
    EXPECT_EQ(countsOf(back), counts);
  }
}

id makeMap(compare_t function) {
  id map = msg::createBegin(Map, _obj_globalZone);
  // A null function leaves the map's default compare function, and then no compare-function
  // attribute is written.
  if (function) msg::setCompareFunction(map, function);
  return msg::createEnd(map);
}

// Word keys, or object keys as their texts (a Point key as its count).
std::string keyText(compare_t function, id key) {
  // For the three word compare functions the key word itself is the key: a C-string pointer, or an
  // integer cut to 32 bits, so word(-4) prints "-4". Other keys are String objects or Points.
  const auto word = reinterpret_cast<uintptr_t>(key);
  if (function == compareCStrings) return reinterpret_cast<const char*>(key);
  if (function == compareIntegers) return std::to_string(static_cast<int32_t>(word));
  if (function == compareUnsignedIntegers) return std::to_string(static_cast<uint32_t>(word));
  return stringp(key) ? msg::getC(key) : "point " + std::to_string(static_cast<Point*>(key)->count);
}

// Each entry as "key=count".
std::vector<std::string> entriesOf(id map) {
  const compare_t function = msg::getCompareFunction(map);
  std::vector<std::string> entries;
  id index = msg::begin(map, _obj_globalZone);
  id key;
  // next_ also hands back the member's key through the pointer.
  for (id member = msg::next_(index, &key); msg::getLoc(index) == Member; member = msg::next_(index, &key))
    entries.push_back(keyText(function, key) + "=" + std::to_string(static_cast<Point*>(member)->count));
  msg::drop(index);
  return entries;
}

// One map configuration: its keys are inserted in order, each mapped to a Point whose count is the
// key's position plus one.
struct MapCase {
  const char* what;
  compare_t function;
  std::vector<id> keys;
  const char* childName;  // a member name h5ls shows in the deep form
  bool shallow;           // whether the keys label records
};

std::vector<MapCase> mapCases() {
  // word puts an integer or a pointer straight into the key slot; text makes a String object.
  auto word = [](intptr_t value) { return reinterpret_cast<id>(value); };
  auto text = [](const char* value) { return msg::create_setC(String, _obj_globalZone, value); };
  // Point keys have no text to name a child or label a record, so their deep form keeps them under
  // "keys" and they have no shallow case.
  return {
      {"c strings", compareCStrings, {word(reinterpret_cast<intptr_t>("beta")), word(reinterpret_cast<intptr_t>("alpha"))}, "/c/alpha ", true},
      {"integers", compareIntegers, {word(-4), word(12)}, "/c/-4 ", true},
      {"unsigned", compareUnsignedIntegers, {word(7), word(3)}, "/c/7 ", true},
      {"string objects", compareIDs, {text("cold"), text("warm")}, "/c/warm ", true},
      {"string objects, no function", nullptr, {text("cold"), text("warm")}, "/c/cold ", true},
      {"point objects", compareIDs, {makePoint(40), makePoint(50)}, "/c/keys/1 ", false},
  };
}

TEST_F(CollectionHDF5, MapsReadBackWithTheirKeysAndCompareFunction) {
  // Numbers each written file, so every case and form gets a file of its own.
  unsigned files = 0;
  for (const MapCase& c : mapCases()) {
    SCOPED_TRACE(c.what);
    id map = makeMap(c.function);
    for (unsigned i = 0; i < c.keys.size(); i++) msg::at_insert(map, c.keys[i], makePoint(i + 1));
    const std::vector<std::string> entries = entriesOf(map);
    for (bool deep : {true, false}) {
      // Skips the shallow form for cases not marked shallow.
      if (!deep && !c.shallow) continue;
      SCOPED_TRACE(deep ? "deep" : "shallow");
      const std::string file = std::to_string(files++) + ".h5";
      write(file.c_str(), map, deep);
      if (deep) {
        EXPECT_HAS(h5ls("-r " + file), c.childName);
      }
      const std::string attributes = h5dump("-A " + file);
      // The attribute is written only when a compare function was set.
      if (c.function) EXPECT_HAS(attributes, "ATTRIBUTE \"compare-function\"");
      else EXPECT_EQ(attributes.find("compare-function"), std::string::npos) << attributes;
      id back = readBack(file.c_str(), !deep);
      EXPECT_EQ(back->isa, map->isa);
      EXPECT_EQ(msg::getCompareFunction(back), c.function);
      if (c.function == compareIDs || !c.function) {
        // New key objects order by address; compare the sets of entries.
        std::vector<std::string> got = entriesOf(back), want = entries;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
      } else {
        // C-string and integer keys order the same after reading, so the entries must match in
        // order.
        EXPECT_EQ(entriesOf(back), entries);
      }
    }
  }
}

TEST_F(CollectionHDF5, StringsAreStringDatasets) {
  id root = makeNode(nil, "text.h5", YES);
  id node = makeNode(root, "c", YES, YES);
  // The text is 10 characters: warm, a space, two quotes and day.
  msg::hdf5OutShallow(msg::create_setC(String, _obj_globalZone, "warm \"day\""), node);
  msg::drop(node);
  msg::drop(root);
  const std::string dump = h5dump("text.h5");
  EXPECT_HAS(dump, "DATASET \"c\"");
  // STRSIZE 11 is one more than the 10 characters that getCount gives.
  EXPECT_HAS(dump, "STRSIZE 11;");
  id text = readBack("text.h5", true);
  EXPECT_STREQ(msg::getC(text), "warm \"day\"");
  EXPECT_EQ(msg::getCount(text), 10u);

  // Members of a deep list take the deep form.
  id list = msg::create(List, _obj_globalZone);
  msg::addLast(list, msg::create_setC(String, _obj_globalZone, "cold"));
  write("texts.h5", list, true);
  // The member comes from the list's first child.
  id member = msg::getFirst(readBack("texts.h5", false));
  EXPECT_STREQ(msg::getC(member), "cold");
  EXPECT_EQ(msg::getCount(member), 4u);
}

// Reads a collection of the type whose one member is named "first".
void readMemberNamedFirst(const char* typeName, const char* compareFunction) {
  // Builds "c" by hand as a group with the type name, an optional compare-function attribute and
  // one child named "first", which is neither an offset nor an integer, then reads it back to
  // raise the report.
  id root = makeNode(nil, "named.h5", YES);
  id node = makeNode(root, "c", YES);
  msg::storeTypeName(node, typeName);
  if (compareFunction) msg::storeAttribute_value(node, "compare-function", compareFunction);
  id child = makeNode(node, "first", YES);
  msg::hdf5OutDeep(makePoint(1), child);
  msg::drop(child);
  msg::drop(node);
  msg::drop(root);
  readBack("named.h5", false);
}

TEST_F(CollectionHDF5, BadCollectionsAndFilesAreReported) {
  // Each case names a misuse, the action that commits it, and the method and text of the report
  // expected, and expectReports checks them. Shallow forms need members of one class, so a second
  // class or a nil slot is reported; Point keys cannot be shallow; member names must read as
  // offsets or, in integer maps, as integers.
  const Misuse cases[] = {
      {"list of two classes",
       [] {
         id list = makeList({1});
         msg::addLast(list, msg::create(objc_get_class("Other"), _obj_globalZone));
         write("mixed.h5", list, false);
       },
       "-[List(any) _hdf5OutShallow:]", "shallow HDF5 serialization on Collections must be same type"},
      {"map of two classes",
       [] {
         id map = makeMap(compareIntegers);
         msg::at_insert(map, reinterpret_cast<id>(1), makePoint(1));
         msg::at_insert(map, reinterpret_cast<id>(2), msg::create(objc_get_class("Other"), _obj_globalZone));
         write("mixed.h5", map, false);
       },
       "-[Map(c) _hdf5OutShallow:]", "shallow HDF5 serialization on Map must be same type"},
      {"map of point keys, shallow",
       [] {
         id map = makeMap(compareIDs);
         msg::at_insert(map, makePoint(5), makePoint(1));
         write("points.h5", map, false);
       },
       "-[Map(c) _hdf5OutShallow:]", "cannot shallow-serialize Map c"},
      {"integer map member not named by an integer",
       [] { readMemberNamedFirst("Map", "compare-integers"); },
       "-[Map(c) _hdf5In:]", "map key `first' is not an integer"},
      {"array with a nil slot",
       [] { write("nil.h5", makeArray({1, -1}), false); },
       "-[Array(c) _hdf5OutShallow:]", "shallow HDF5 serialization on Collections must be same type"},
      {"string from a record dataset",
       [] {
         write("records.h5", makeList({1}), false);
         id root = makeNode(nil, "records.h5", NO);
         id node = makeNode(root, "c", NO, YES);
         // Reads the records dataset that makeList wrote into a String, which is not a text.
         msg::hdf5In(msg::create(String, _obj_globalZone), node);
       },
       "-[String(c) _hdf5In:]", "HDF5 object `c' is not a text"},
      {"array member not named by an offset",
       [] { readMemberNamedFirst("Array", nullptr); },
       "-[Array(c) _hdf5In:]", "array member `first' is not named by an offset"},
      {"list member not named by an offset",
       [] { readMemberNamedFirst("List", nullptr); },
       "-[List(any) _hdf5In:]", "list member `first' is not named by an offset"},
  };
  expectReports(cases);
}

}  // namespace
