// HDF5 nodes: files, groups, plain datasets and attributes, record
// datasets with their row names and string tables, vectors; what h5dump
// sees in the files, what reads back, and the reports of bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "collections/stream_support.h"
#include "defobj/CreateDrop.h"
#include "defobj/HDF5.h"
#include "defobj/HDF5CompoundType.h"
#include "defobj/arguments_messages.h"
#include "defobj/module.h"
#include "defobj/hdf5_support.h"
#include "defobj/var_access.h"
#include "runtime/registration.h"

namespace {

// A record class whose int, double and string members go into record datasets; the id member is
// left out of the stored layout, as the compound dump in the records test shows.
struct Sample : CreateDrop {
  int count;
  double weight;
  const char* label;
  id other;
};

// What a reader of Sample records with a wider count sees.
struct WideSample : CreateDrop {
  long count;
  double weight;
};

}  // namespace

REGISTER_CLASS(Sample, CreateDrop, ivar(&Sample::count, "count"), ivar(&Sample::weight, "weight"),
               ivar(&Sample::label, "label"), ivar(&Sample::other, "other"))
REGISTER_CLASS(WideSample, CreateDrop, ivar(&WideSample::count, "count"), ivar(&WideSample::weight, "weight"))

namespace {

// Registers Sample and WideSample on the first call only, guarded by a function-local flag, then
// looks up the requested class by name. Every test fetches its classes through here, so
// registration always comes first.
Class sampleClass(const char* name = "Sample") {
  static bool registered = false;
  if (!registered) {
    objc_register_Sample();
    objc_register_WideSample();
    registered = true;
  }
  return objc_get_class(name);
}

// Creates a Sample in the global zone and sets the three stored members; other is left as created.
// The label pointer is kept as given, so the caller's string must outlive the sample.
Sample* makeSample(int count, double weight, const char* label) {
  auto* sample = static_cast<Sample*>(msg::create(sampleClass(), _obj_globalZone));
  sample->count = count;
  sample->weight = weight;
  sample->label = label;
  return sample;
}

// Builds a compound record type whose members come from the prototype object's variables; the
// prototype is set between createBegin and createEnd, while the type is still being created.
id makeRecordType(id prototype) {
  id type = msg::createBegin(HDF5CompoundType, _obj_globalZone);
  msg::setPrototype(type, prototype);
  return msg::createEnd(type);
}

// Makes a writable record dataset under the parent, of the given compound type and record count.
// The count bounds which records can be selected and, as the row-names test shows, sets how many
// digits numberRecord uses.
id makeRecords(id parent, const char* name, id type, unsigned count) {
  id node = msg::createBegin(HDF5, _obj_globalZone);
  msg::setParent(node, parent);
  msg::setName(node, name);
  msg::setWriteFlag(node, YES);
  msg::setCompoundType(node, type);
  msg::setCount(node, count);
  return msg::createEnd(node);
}

// Writes the samples as records "0", "1", ... of dataset "samples".
void writeSamples(const std::string& file, const std::vector<Sample*>& samples, const char* typeName = "Sample") {
  id root = makeNode(nil, file, YES);
  // The first sample serves as the prototype, so every sample is taken to share its layout.
  id type = makeRecordType(samples[0]);
  id records = makeRecords(root, "samples", type, samples.size());
  // The component type name is what a reader later turns back into a class; a name with no
  // registered class makes a new class, as the unknown-type test shows.
  msg::storeComponentTypeName(records, typeName);
  for (unsigned i = 0; i < samples.size(); i++) {
    // Each record gets a numbered row name before it is selected and stored, giving "0" to "3" for
    // four samples.
    msg::numberRecord(records, i);
    msg::selectRecord(records, i);
    msg::shallowStoreObject(records, samples[i]);
  }
  // The row names and the string tables are written once, after the last record is stored.
  msg::writeRowNames(records);
  msg::writeLevels(records);
  // Nodes are dropped child first: the records, then the type, then the file.
  msg::drop(records);
  msg::drop(type);
  msg::drop(root);
}

// Every HDF5 message ends its line, so that the report's closing line
// stands on a line of its own.
std::string hdf5Error(const char* symbol, const char* function, const char* file, const std::string& message) {
  return errorReport(symbol, function, file, message + "\n");
}

using HDF5Nodes = HDF5Files;

TEST_F(HDF5Nodes, FilesAreCreatedForWritingAndProbedForReading) {
  const std::string file = path("a.hdf");
  // No file exists yet, so a read-only file node comes back nil instead of creating the file.
  EXPECT_EQ(makeNode(nil, file, NO), nil);
  id root = makeNode(nil, file, YES);
  ASSERT_NE(root, nil);
  id group = makeNode(root, "g", YES);
  msg::drop(group);
  msg::drop(root);
  // The group outlived its node and the dropped file node, so reopening the file read-only finds
  // it.
  root = makeNode(nil, file, NO);
  ASSERT_NE(root, nil);
  EXPECT_TRUE(msg::checkName(root, "g"));
  // g is a group, so the dataset check is false even though the name exists.
  EXPECT_FALSE(msg::checkDatasetName(root, "g"));
  EXPECT_FALSE(msg::checkName(root, "missing"));
  EXPECT_EQ(makeNode(root, "missing", NO), nil);
  // Asking for a dataset changes nothing: a missing name gives nil either way.
  EXPECT_EQ(makeNode(root, "missing", NO, YES), nil);
  msg::drop(root);

  // A file that is not HDF5 is neither read nor overwritten.
  const std::string text = path("notes.hdf");
  // The temporary stream is flushed and closed at the end of the statement, before the file is
  // probed.
  std::ofstream(text) << "not an HDF5 file";
  EXPECT_EQ(makeNode(nil, text, NO), nil);
  // Opening the file for writing dies with a SaveError that quotes the library's cause instead of
  // truncating the file; the lines after it check that the first line is unchanged.
  EXPECT_DEATH(makeNode(nil, text, YES),
               hdf5Error("SaveError", "-[HDF5(c) _createEnd]", "HDF5.cpp",
                         "failed to open HDF5 file for r/w`" + text +
                             "': not a readable HDF5 file (file signature not found)"));
  std::ifstream in(text);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "not an HDF5 file");
}

TEST_F(HDF5Nodes, DatasetsAndAttributesReadBackAsWritten) {
  const std::string file = path("d.hdf");
  id root = makeNode(nil, file, YES);
  id group = makeNode(root, "g", YES);
  const int grid[2][3] = {{1, 2, 3}, {4, 5, 6}};
  const unsigned dims[] = {2, 3};
  const double scalar = 2.5;
  const char* texts[] = {"hello"};
  // Rank 2 with dims {2, 3}: the six ints are taken in row-major order from grid, and "Grid"
  // becomes the dataset's type attribute.
  msg::storeAsDataset_typeName_type_rank_dims_ptr(group, "grid", "Grid", fcall_type_sint, 2, dims, grid);
  // Rank 0 stores a single scalar and needs no dims.
  msg::storeAsDataset_typeName_type_rank_dims_ptr(group, "scalar", nullptr, fcall_type_double, 0, nullptr, &scalar);
  // A string is passed as an array of char pointers, one per element, not as its characters.
  msg::storeAsDataset_typeName_type_rank_dims_ptr(group, "text", nullptr, fcall_type_string, 0, nullptr, texts);
  // An existing dataset is written again in place.
  const double later = 3.5;
  msg::storeAsDataset_typeName_type_rank_dims_ptr(group, "scalar", nullptr, fcall_type_double, 0, nullptr, &later);
  // The type name of a group is stored as its "type" attribute, which the dump checks as "Holder".
  msg::storeTypeName(group, "Holder");
  msg::storeAttribute_value(group, "note", "first");
  // Storing the same attribute again replaces its value, so only "second" remains.
  msg::storeAttribute_value(group, "note", "second");
  msg::drop(group);
  msg::drop(root);

  // -A dumps headers and attributes without data, so the data values are checked with separate -d
  // dumps.
  const std::string dump = h5dump("-A " + file);
  EXPECT_HAS(dump, "DATASET \"grid\"");
  EXPECT_HAS(dump, "DATASPACE  SIMPLE { ( 2, 3 ) / ( 2, 3 ) }");
  EXPECT_HAS(dump, "H5T_STD_I32LE");
  EXPECT_HAS(dump, "ATTRIBUTE \"type\"");
  EXPECT_HAS(dump, "\"Holder\"");
  EXPECT_HAS(dump, "\"second\"");
  EXPECT_HAS(h5dump("-d /g/text " + file), "\"hello\"");
  // The rewrite took effect: the scalar reads 3.5, not 2.5.
  EXPECT_HAS(h5dump("-d /g/scalar " + file), "3.5");

  root = makeNode(nil, file, NO);
  group = makeNode(root, "g", NO);
  // The fourth argument asks for a dataset node, so the rank, dimension and type queries below
  // apply to it.
  id grids = makeNode(group, "grid", NO, YES);
  EXPECT_EQ(msg::getDatasetRank(grids), 2u);
  EXPECT_EQ(msg::getDatasetDimension(grids, 0), 2u);
  EXPECT_EQ(msg::getDatasetDimension(grids, 1), 3u);
  EXPECT_EQ(msg::getDatasetType(grids), unsigned(fcall_type_sint));
  int back[2][3] = {};
  msg::loadDataset(grids, back);
  EXPECT_EQ(std::memcmp(back, grid, sizeof grid), 0);
  // Dimension numbers run from 0 to rank minus one; asking for dimension 2 of a rank-2 dataset is
  // an InvalidArgument.
  EXPECT_DEATH(msg::getDatasetDimension(grids, 2),
               hdf5Error("InvalidArgument", "-[HDF5(c) _getDatasetDimension:]", "HDF5.cpp",
                         "requested dimension number not less than rank"));
  // getAttribute returns a copy that the caller frees in the scratch zone; a missing attribute
  // gives nullptr.
  const char* type = msg::getAttribute(grids, "type");
  EXPECT_STREQ(type, "Grid");
  msg::free(_obj_scratchZone, const_cast<char*>(type));
  EXPECT_EQ(msg::getAttribute(grids, "missing"), nullptr);
  id text = makeNode(group, "text", NO, YES);
  const char* loaded = nullptr;
  // A string dataset loads into a char pointer, which receives a scratch-zone copy that is freed
  // below.
  msg::loadDataset(text, &loaded);
  EXPECT_STREQ(loaded, "hello");
  msg::free(_obj_scratchZone, const_cast<char*>(loaded));
  std::vector<std::string> seen;
  // The visitor is passed by address and returns 0 for each attribute; a nil value is recorded as
  // "nil".
  const hdf5_attribute_visitor collect = [&](const char* name, const char* value) {
    seen.push_back(std::string(name) + "=" + (value ? value : "nil"));
    return 0;
  };
  msg::iterateAttributes(group, &collect);
  // The expected order follows the storing: type, then note, which holds its rewritten value.
  EXPECT_EQ(seen, (std::vector<std::string>{"type=Holder", "note=second"}));
  std::vector<std::string> members;
  const hdf5_member_visitor list = [&](id child) {
    members.push_back(std::string(msg::getHDF5Name(child)) + (msg::getDatasetFlag(child) ? " dataset" : " group"));
    return 0;
  };
  // The root holds only the group, and the group holds its three datasets, so one visitor collects
  // both listings in sequence.
  msg::iterate(root, &list);
  msg::iterate(group, &list);
  EXPECT_EQ(members, (std::vector<std::string>{"g group", "grid dataset", "scalar dataset", "text dataset"}));
  // Nodes are dropped from the innermost out, ending with the file.
  for (id node : {text, grids, group, root}) msg::drop(node);
}

TEST_F(HDF5Nodes, RecordsStoreStringsAsIndicesIntoTheirTables) {
  const std::string file = path("r.hdf");
  Sample* with = makeSample(1, 0.5, "a");
  // A sample that points to itself shows that id members are skipped, not followed.
  with->other = with;  // objects are not stored
  writeSamples(file, {with, makeSample(2, 1.5, "b"), makeSample(3, 2.5, "a"), makeSample(4, 3.5, nullptr)});

  const std::string dump = h5dump(file);
  // Three members: count, weight, and label stored as a 32-bit index into a string table; other is
  // absent.
  EXPECT_HAS(dump, "H5T_COMPOUND {\n         H5T_STD_I32LE \"count\";\n         H5T_IEEE_F64LE \"weight\";\n"
                   "         H5T_STD_I32LE \"label\";\n      }");
  // Each string member's table is an attribute named "levels." followed by the member's name.
  EXPECT_HAS(dump, "ATTRIBUTE \"levels.label\"");
  // The label table holds each distinct string once, so "a" appears once although two records use
  // it.
  EXPECT_HAS(dump, "(0): \"a\", \"b\"");
  EXPECT_HAS(dump, "(0): \"0\", \"1\", \"2\", \"3\"");
  // Records 0 and 2 both hold "a", so both store the same index, 1.
  EXPECT_HAS(dump, "(0): {\n            1,\n            0.5,\n            1\n         }");
  EXPECT_HAS(dump, "(2): {\n            3,\n            2.5,\n            1\n         }");
  // A null label stores the int minimum, -2147483648, in place of an index, and it loads back as
  // nullptr.
  EXPECT_HAS(dump, "(3): {\n            4,\n            3.5,\n            -2147483648\n         }");
  EXPECT_HAS(dump, "\"component-type\"");

  // The members keep their layout offsets: int at 0, double at 8, the
  // index at 16.
  id root = makeNode(nil, file, NO);
  id records = makeNode(root, "samples", NO, YES);
  ASSERT_NE(msg::getCompoundType(records), nil);
  const hid_t tid = msg::getTid(msg::getCompoundType(records));
  EXPECT_EQ(H5Tget_member_offset(tid, 1), 8u);
  EXPECT_EQ(H5Tget_member_offset(tid, 2), 16u);
  // A total size of 20: the 4-byte index at offset 16 ends the record, with no padding to the
  // double's alignment.
  EXPECT_EQ(H5Tget_size(tid), 20u);
  // The component-type attribute "Sample" resolves back to the registered class.
  EXPECT_EQ(msg::getClass(records), sampleClass());
  EXPECT_EQ(msg::getCount(records), 4u);
  // readRowNames returns one name per record, in record order.
  const char** names = msg::readRowNames(records);
  EXPECT_STREQ(names[3], "3");
  // The names are the caller's: each a copy in the scratch zone.
  for (unsigned i = 0; i < 4; i++) msg::free(_obj_scratchZone, const_cast<char*>(names[i]));
  msg::free(msg::getZone(records), names);
  const char* labels[4];
  for (unsigned i = 0; i < 4; i++) {
    // A fresh object for each record, so each label pointer is kept for the checks after the loop.
    auto* sample = static_cast<Sample*>(msg::create(sampleClass(), _obj_globalZone));
    msg::selectRecord(records, i);
    // A record is selected before it is loaded, just as it was before it was stored.
    msg::shallowLoadObject(records, sample);
    EXPECT_EQ(sample->count, int(i + 1));
    EXPECT_EQ(sample->weight, i + 0.5);
    labels[i] = sample->label;
  }
  EXPECT_STREQ(labels[0], "a");
  EXPECT_STREQ(labels[1], "b");
  EXPECT_STREQ(labels[2], "a");
  EXPECT_EQ(labels[3], nullptr);
  msg::drop(records);
  msg::drop(root);
}

TEST_F(HDF5Nodes, RecordsOfAnUnknownTypeMakeAClassAndWiderVariablesAccept) {
  const std::string file = path("u.hdf");
  // Stored under the type name "Unseen", under which no class is registered.
  writeSamples(file, {makeSample(-7, 1.25, "x"), makeSample(8, 2.25, "y")}, "Unseen");
  id root = makeNode(nil, file, NO);
  id records = makeNode(root, "samples", NO, YES);
  // Reading makes a class named after the stored type name, with its variables built from the
  // compound members.
  Class made = msg::getClass(records);
  EXPECT_STREQ(made->name, "Unseen");
  // The label member, stored as an index, becomes a string variable of the made class, not an int.
  EXPECT_EQ(object_ivar_type(msg::getPrototype(msg::getCompoundType(records)), "label"), fcall_type_string);
  id object = msg::create(made, _obj_globalZone);
  msg::selectRecord(records, 1);
  msg::shallowLoadObject(records, object);
  // Members of the made class are reached by name, since no C++ struct describes them.
  EXPECT_EQ(*static_cast<int*>(ivar_ptr_for_name(object, "count")), 8);
  EXPECT_STREQ(*static_cast<const char**>(ivar_ptr_for_name(object, "label")), "y");

  // A long variable takes an int member, converted.
  auto* wide = static_cast<WideSample*>(msg::create(sampleClass("WideSample"), _obj_globalZone));
  msg::selectRecord(records, 0);
  msg::shallowLoadObject(records, wide);
  EXPECT_EQ(wide->count, -7);
  EXPECT_EQ(wide->weight, 1.25);
  // Records run from 0 to count minus one, so record 2 of two is refused.
  EXPECT_DEATH(msg::selectRecord(records, 2),
               hdf5Error("InvalidArgument", "-[HDF5(c) _selectRecord:]", "HDF5Records.cpp",
                         "unable to select record: 2"));
  msg::drop(records);
  msg::drop(root);
}

TEST_F(HDF5Nodes, RowNamesAreNumberedOrNamed) {
  const std::string file = path("n.hdf");
  id root = makeNode(nil, file, YES);
  Sample* sample = makeSample(1, 1, "s");
  id type = makeRecordType(sample);
  id ten = makeRecords(root, "ten", type, 10);
  // The digit count comes from the record count: 10 has two digits, so 0 becomes "00" and 9 "09",
  // while a count of 1 gives one digit.
  EXPECT_STREQ(msg::numberRecord(ten, 0), "00");
  EXPECT_STREQ(msg::numberRecord(ten, 9), "09");
  id one = makeRecords(root, "one", type, 1);
  EXPECT_STREQ(msg::numberRecord(one, 0), "0");
  id named = makeRecords(root, "named", type, 11);
  msg::storeComponentTypeName(named, "Sample");
  // Names can be given to any records in any order, and a name may look like a number.
  msg::nameRecord_name(named, 2, "0");
  msg::nameRecord_name(named, 10, "11");
  msg::nameRecord_name(named, 3, "abcde");
  msg::writeRowNames(named);
  for (id node : {ten, one, named}) msg::drop(node);
  msg::drop(type);
  msg::drop(root);
  // The row-name strings are sized to the longest name plus its terminator: "abcde" gives 6.
  EXPECT_HAS(h5dump("-a /named/row.names " + file), "STRSIZE 6;");

  // A table with fewer names than records is refused.
  {
    // The raw library replaces row.names with a table of two names, while the dataset still holds
    // eleven records.
    hid_t f = H5Fopen(file.c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
    hid_t d = H5Dopen1(f, "named");
    H5Adelete(d, "row.names");
    const hsize_t two = 2;
    hid_t s = H5Screate_simple(1, &two, nullptr);
    hid_t t = H5Tcopy(H5T_C_S1);
    H5Tset_size(t, 2);
    hid_t a = H5Acreate1(d, "row.names", t, s, H5P_DEFAULT);
    // Two fixed-size strings of two bytes each: "a" and "b", each with its terminator.
    H5Awrite(a, t, "a\0b\0");
    // Every handle is closed, and each close is checked, before the node below reopens the file.
    for (herr_t r : {H5Aclose(a), H5Tclose(t), H5Sclose(s), H5Dclose(d), H5Fclose(f)}) EXPECT_GE(r, 0);
  }
  root = makeNode(nil, file, NO);
  id records = makeNode(root, "named", NO, YES);
  // Reading the row names compares the table's size, two, with the record count, eleven, and
  // refuses the mismatch.
  EXPECT_DEATH(msg::readRowNames(records),
               hdf5Error("LoadError", "-[HDF5(c) _readRowNames]", "HDF5Records.cpp",
                         "row names vector different size from table"));
  msg::drop(records);
  msg::drop(root);
}

TEST_F(HDF5Nodes, VectorsHoldEveryValueAddedAfterTheirDrop) {
  const std::string file = path("v.hdf");
  id root = makeNode(nil, file, YES);
  // A dataset node set up as an extensible vector of doubles, which addDoubleToVector appends to.
  auto makeVector = [&](const char* name) {
    id vector = msg::createBegin(HDF5, _obj_globalZone);
    msg::setParent(vector, root);
    msg::setName(vector, name);
    msg::setWriteFlag(vector, YES);
    msg::setDatasetFlag(vector, YES);
    msg::setExtensibleDoubleVector(vector);
    return msg::createEnd(vector);
  };
  id longer = makeVector("longer");
  // HDF5_VECTOR_BLOCK plus one values, each i * 0.5, so the dataset ends with 16385 of them.
  for (unsigned i = 0; i <= HDF5_VECTOR_BLOCK; i++) msg::addDoubleToVector(longer, i * 0.5);
  msg::drop(longer);
  id twice = makeVector("twice");
  for (double v : {1.0, 2.0, 3.0}) msg::addDoubleToVector(twice, v);
  // Flushing twice and then dropping writes each value once: the dump shows exactly 1, 2, 3.
  msg::flush(twice);
  msg::flush(twice);
  msg::drop(twice);
  // A vector dropped with no values still makes a dataset, of length 0.
  id empty = makeVector("empty");
  msg::drop(empty);
  msg::drop(root);

  // A length of 16385 with an unlimited maximum, so the vector can keep growing.
  EXPECT_HAS(h5dump("-H -d /longer " + file), "DATASPACE  SIMPLE { ( 16385 ) / ( H5S_UNLIMITED ) }");
  EXPECT_HAS(h5dump("-p -H -d /longer " + file), "COMPRESSION DEFLATE { LEVEL 6 }");
  // Two values from index 16383: 16383 * 0.5 = 8191.5, and 16384 * 0.5 = 8192, the last value
  // added.
  EXPECT_HAS(h5dump("-d /longer -s 16383 -c 2 " + file), "8191.5, 8192");
  EXPECT_HAS(h5dump("-d /twice " + file), "(0): 1, 2, 3\n");
  // A vector that received no value reads back empty.
  EXPECT_HAS(h5dump("-H -d /empty " + file), "DATASPACE  SIMPLE { ( 0 ) / ( H5S_UNLIMITED ) }");
  root = makeNode(nil, file, NO);
  empty = makeNode(root, "empty", NO, YES);
  // The empty vector reads back with a dimension of 0.
  EXPECT_EQ(msg::getDatasetDimension(empty, 0), 0u);
  msg::drop(empty);
  msg::drop(root);
}

// A file with a group "old", as an earlier run left it.
void writeEarlierRun(const std::string& file) {
  // Made with the raw library, outside any node, so this run has not written the file.
  hid_t fid = H5Fcreate(file.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(H5Gcreate2(fid, "old", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  H5Fclose(fid);
}

// A run's output holds that run's data only: a file node for writing
// starts the file empty the first time the run writes it, unless asked to
// append; a later node of the same run adds to what the run wrote.
TEST_F(HDF5Nodes, AFileStartsEmptyTheFirstTimeARunWritesIt) {
  // Each case gives its file name, whether to append, whether this run already wrote the file, and
  // whether old should survive.
  const struct {
    const char* what;
    BOOL append;
    bool writtenThisRun;
    bool keepsOld;
  } cases[] = {
      {"a file of an earlier run", NO, false, false},
      {"a file of an earlier run, appended to", YES, false, true},
      {"a file this run wrote before", NO, true, true},
  };
  for (const auto& c : cases) {
    const std::string file = path(c.what);
    // The file is written first, either by a node of this run or by the raw library as an earlier
    // run would have left it.
    if (c.writtenThisRun) {
      id root = makeNode(nil, file, YES);
      msg::drop(makeNode(root, "old", YES));
      msg::drop(root);
    } else {
      writeEarlierRun(file);
    }
    // Built by hand instead of with makeNode so that the append flag can be set; having no parent
    // makes it a file node.
    id root = msg::createBegin(HDF5, _obj_globalZone);
    msg::setName(root, file.c_str());
    msg::setWriteFlag(root, YES);
    msg::setAppendFlag(root, c.append);
    root = msg::createEnd(root);
    msg::drop(makeNode(root, "new", YES));
    msg::drop(root);
    root = makeNode(nil, file, NO);
    // old survives only when appending or when this run made it.
    EXPECT_EQ(msg::checkName(root, "old"), c.keepsOld) << c.what;
    EXPECT_TRUE(msg::checkName(root, "new")) << c.what;
    msg::drop(root);
  }
}

// A file that another program has open is not cut: the library would cut
// it before it finds the other's lock.
TEST_F(HDF5Nodes, AFileAnotherProgramHasOpenIsNotCut) {
  const std::string file = path("held.hdf");
  writeEarlierRun(file);
  // The bytes before any attempt, compared after each case to show that nothing was cut.
  const std::string before = fileBytes(file);
  // Both a read-write and a read-only holder must block the write.
  for (unsigned flags : {H5F_ACC_RDWR, H5F_ACC_RDONLY}) {
    {
      // The holder opens the file in a forked child and keeps it open until this block ends.
      OtherProgram other(file, flags);
      ASSERT_TRUE(other.opened);
      // Dies with a SaveError that names the other program's hold on the file.
      EXPECT_DEATH(makeNode(nil, file, YES),
                   hdf5Error("SaveError", "-[HDF5(c) _createEnd]", "HDF5.cpp",
                             "failed to open HDF5 file for r/w`" + file + "': another program has it open"))
          << flags;
    }
    // Once the holder is gone, the file is byte for byte as it was before.
    EXPECT_TRUE(fileBytes(file) == before) << flags;
  }
}

// A file that cannot be made is reported with its cause; the library's
// own diagnostics go to standard error only when the verbose option asks
// for them.
TEST_F(HDF5Nodes, AFileThatCannotBeMadeIsReportedWithItsCause) {
  // A file in a folder that does not exist cannot be made, and the report quotes the system's
  // cause.
  const std::string file = path("missing/out.hdf");
  const std::string report = hdf5Error("SaveError", "-[HDF5(c) _createEnd]", "HDF5.cpp",
                                       "failed to open HDF5 file for r/w`" + file + "': No such file or directory");
  // A file this program reads cannot be written meanwhile.
  writeEarlierRun("read.hdf");
  // This process holds the file read-only, so writing it is refused while the reading node lives.
  id reading = makeNode(nil, "read.hdf", NO);
  EXPECT_DEATH(makeNode(nil, "read.hdf", YES),
               hdf5Error("SaveError", "-[HDF5(c) _createEnd]", "HDF5.cpp",
                         "failed to open HDF5 file for r/w`read.hdf': file is already open for read-only"));
  msg::drop(reading);
  // The report is the first thing on standard error, or follows the
  // library's diagnostics.
  for (BOOL verbose : {NO, YES}) {
    // The arguments object is set up inside the dying statement, so the verbose flag applies only
    // in the child. With verbose the library's diagnostics come first and the report follows them;
    // without it, ^ requires the report to start the output.
    EXPECT_DEATH(
        {
          const char* argv[] = {"rarevadiv"};
          arguments =
              msg::createArgc_Argv_appName_version_bugAddress_options_optionFunc_inhibitExecutableSearchFlag(
                  objc_get_class("Arguments_c"), 1, argv, "rarevadiv", nullptr, nullptr, nullptr, nullptr, YES);
          msg::setVerboseFlag(arguments, verbose);
          makeNode(nil, file, YES);
        },
        (verbose ? "^HDF5-DIAG: .*unable to create file.*" : "^") + report)
        << verbose;
  }
}

}  // namespace
