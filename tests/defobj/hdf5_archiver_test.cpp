// The HDF5 archiver and the generic HDF5 forms of objects: the layout
// h5ls sees, what a later archiver reads back, and the bad files it meets.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "collections/stream_support.h"
#include "defobj/Archiver.h"
#include "defobj/CreateDrop.h"
#include "defobj/HDF5Support.h"
#include "defobj/archiving_messages.h"
#include "defobj/arguments_messages.h"
#include "defobj/hdf5_support.h"
#include "defobj/lispIn.h"
#include "defobj/module.h"
#include "defobj/rarevadiv_archives.h"
#include "runtime/registration.h"

namespace {

struct Stored : CreateDrop {
  int x;
  double y;
  const char* label;
  id inner;
};

}  // namespace

REGISTER_CLASS(Stored, CreateDrop, ivar(&Stored::x, "x"), ivar(&Stored::y, "y"), ivar(&Stored::label, "label"),
               ivar(&Stored::inner, "inner"))

namespace {

Class storedClass() {
  static bool registered = false;
  if (!registered) {
    objc_register_Stored();
    registered = true;
  }
  return objc_get_class("Stored");
}

Stored* makeStored(int x, double y, const char* label, id inner = nil) {
  auto* s = static_cast<Stored*>(msg::create(storedClass(), _obj_globalZone));
  s->x = x;
  s->y = y;
  s->label = label;
  s->inner = inner;
  return s;
}

class HDF5Archivers : public RarevadivArchives {
 protected:
  static id makeArchiver(BOOL system) {
    id archiver = msg::createBegin(HDF5Archiver, _obj_globalZone);
    if (system) {
      msg::setDefaultPath(archiver);
      msg::setSystemArchiverFlag(archiver, YES);
    } else {
      msg::setDefaultAppPath(archiver);
    }
    return msg::createEnd(archiver);
  }

  // The per-user file with one entry, "before", as another run left it.
  static void putBefore() {
    storedClass();
    id archiver = makeArchiver(YES);
    msg::putDeep_object(archiver, "before", makeStored(1, 1, nullptr));
    msg::drop(archiver);
  }

  // The per-user file with a deep entry and a shallow one; answers its
  // bytes.
  static std::string putDeepAndShallow() {
    id archiver = makeArchiver(YES);
    msg::putDeep_object(archiver, "deep", makeStored(1, 2.5, "a", makeStored(2, 3, "b")));
    msg::putShallow_object(archiver, "shallow", makeStored(3, 4.5, "c"));
    msg::drop(archiver);
    return fileBytes("broodArchiver.hdf");
  }

  static Stored* get(id archiver, const char* key) {
    return static_cast<Stored*>(msg::getWithZone_key(archiver, _obj_globalZone, key));
  }

  // The line of a report that names the entry under the key and its file.
  std::string inEntry(const std::string& key, BOOL system) const {
    return system ? "> in entry `" + key + "' of rarevadiv/default in the archive ./broodArchiver.hdf\n"
                  : "> in entry `" + key + "' of the archive ./rarevadiv.hdf\n";
  }
};

TEST_F(HDF5Archivers, SystemArchiveKeepsApplicationsAndModesAsGroups) {
  id archiver = makeArchiver(YES);
  EXPECT_EQ(get(archiver, "deep"), nullptr);
  msg::putDeep_object(archiver, "deep", makeStored(1, 1.5, "one", makeStored(2, 2.5, nullptr)));
  msg::putShallow_object(archiver, "flat", makeStored(3, 3.5, "three"));
  msg::sync(archiver);
  msg::drop(archiver);

  const std::string file = folder + "/broodArchiver.hdf";
  const std::string listing = h5ls("-r " + file);
  EXPECT_HAS(listing, "/rarevadiv/default/deep  Group");
  EXPECT_HAS(listing, "/rarevadiv/default/deep/inner Group");
  EXPECT_HAS(listing, "/rarevadiv/default/deep/x Dataset {1}");
  EXPECT_HAS(listing, "/rarevadiv/default/deep/label Dataset {1}");
  EXPECT_HAS(listing, "/rarevadiv/default/flat  Dataset {1}");
  // A nil variable leaves no member.
  EXPECT_EQ(listing.find("/deep/inner/label"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("/deep/inner/inner"), std::string::npos) << listing;
  EXPECT_HAS(h5dump("-a /rarevadiv/default/deep/type " + file), "\"Stored\"");

  archiver = makeArchiver(YES);
  Stored* deep = get(archiver, "deep");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->isa, storedClass());
  EXPECT_EQ(deep->x, 1);
  EXPECT_EQ(deep->y, 1.5);
  EXPECT_STREQ(deep->label, "one");
  ASSERT_NE(deep->inner, nil);
  EXPECT_EQ(static_cast<Stored*>(deep->inner)->x, 2);
  EXPECT_EQ(static_cast<Stored*>(deep->inner)->label, nullptr);
  Stored* flat = get(archiver, "flat");
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->x, 3);
  EXPECT_STREQ(flat->label, "three");
  EXPECT_EQ(get(archiver, "missing"), nullptr);

  // A later object under a key replaces the earlier one whole.
  msg::putDeep_object(archiver, "deep", makeStored(4, 4.5, nullptr));
  msg::drop(archiver);
  EXPECT_EQ(h5ls("-r " + file).find("/deep/label"), std::string::npos);
  archiver = makeArchiver(YES);
  EXPECT_EQ(get(archiver, "deep")->x, 4);
  EXPECT_EQ(get(archiver, "deep")->inner, nil);
  msg::drop(archiver);
}

TEST_F(HDF5Archivers, ApplicationArchiveIsTheFileItself) {
  id archiver = makeArchiver(NO);
  msg::putDeep_object(archiver, "modelBrood", makeStored(5, 0.25, "m"));
  msg::drop(archiver);
  EXPECT_HAS(h5ls("-r rarevadiv.hdf"), "/modelBrood/x");
  archiver = makeArchiver(NO);
  EXPECT_EQ(get(archiver, "modelBrood")->x, 5);
  msg::drop(archiver);
}

// A dataset whose type does not fit the variable, and one of another
// element count, end in a report that names the entry.
TEST_F(HDF5Archivers, BadFilesLoadAsEmptyOrEndInAClearReport) {
  {
    id root = makeNode(nil, "broodArchiver.hdf", YES);
    id application = makeNode(root, "rarevadiv", YES);
    id mode = makeNode(application, "default", YES);
    for (const char* key : {"text", "many"}) {
      id group = makeNode(mode, key, YES);
      msg::storeTypeName(group, "Stored");
      const char* texts[] = {"seven"};
      const unsigned dims[] = {2};
      const int values[] = {1, 2};
      if (key[0] == 't')
        msg::storeAsDataset_typeName_type_rank_dims_ptr(group, "x", nullptr, fcall_type_string, 0, nullptr, texts);
      else
        msg::storeAsDataset_typeName_type_rank_dims_ptr(group, "x", nullptr, fcall_type_sint, 1, dims, values);
      msg::drop(group);
    }
    for (id node : {mode, application, root}) msg::drop(node);
  }
  storedClass();
  id archiver = makeArchiver(YES);
  EXPECT_DEATH(get(archiver, "text"),
               errorReport("LoadError", "-[HDF5(c) _assignIvar:]", "HDF5.cpp",
                           "variable `x' of type 7 cannot hold a dataset of type 17\n" + inEntry("text", YES)));
  EXPECT_DEATH(get(archiver, "many"),
               errorReport("LoadError", "-[HDF5(c) _assignIvar:]", "HDF5.cpp",
                           "variable `x' holds 1 values, the dataset 2\n" + inEntry("many", YES)));
  msg::drop(archiver);
}

// A file of one record dataset "p" at the top level, whose records hold an
// int x and a member of the type.
void writeRecordFile(const char* file, hid_t memberType) {
  hid_t fid = H5Fcreate(file, H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  const size_t size = 8 + H5Tget_size(memberType);
  hid_t record = H5Tcreate(H5T_COMPOUND, size);
  H5Tinsert(record, "x", 0, H5T_NATIVE_INT);
  H5Tinsert(record, "odd", 8, memberType);
  const hsize_t one = 1;
  hid_t space = H5Screate_simple(1, &one, nullptr);
  hid_t did = H5Dcreate2(fid, "p", record, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  std::vector<unsigned char> zero(size);
  H5Dwrite(did, record, H5S_ALL, H5S_ALL, H5P_DEFAULT, zero.data());
  H5Dclose(did);
  H5Sclose(space);
  H5Tclose(record);
  H5Tclose(memberType);
  H5Fclose(fid);
}

// Records hold numbers: members of other kinds (an enum is how many
// writers store a boolean) are a LoadError that names the entry.
TEST_F(HDF5Archivers, RecordMembersOfUnsupportedKindsAreALoadError) {
  const hsize_t three = 3;
  const struct {
    const char* kind;
    std::function<hid_t()> type;
  } cases[] = {
      {"enum", [] {
         hid_t t = H5Tenum_create(H5T_NATIVE_SCHAR);
         signed char no = 0, yes = 1;
         H5Tenum_insert(t, "FALSE", &no);
         H5Tenum_insert(t, "TRUE", &yes);
         return t;
       }},
      {"array", [&] { return H5Tarray_create2(H5T_NATIVE_INT, 1, &three); }},
      {"compound", [] {
         hid_t t = H5Tcreate(H5T_COMPOUND, 4);
         H5Tinsert(t, "inner", 0, H5T_NATIVE_INT);
         return t;
       }},
      {"opaque", [] { return H5Tcreate(H5T_OPAQUE, 4); }},
      {"reference", [] { return H5Tcopy(H5T_STD_REF_OBJ); }},
      {"string", [] {
         hid_t t = H5Tcopy(H5T_C_S1);
         H5Tset_size(t, 8);
         return t;
       }},
  };
  for (const auto& c : cases) {
    writeRecordFile("rarevadiv.hdf", c.type());
    id archiver = makeArchiver(NO);
    EXPECT_DEATH(get(archiver, "p"), errorReport("LoadError", "-[HDF5(c) _createEnd]", "HDF5.cpp",
                                                 std::string("> member `odd' of record dataset `p' is of the "
                                                             "unsupported HDF5 ") + c.kind + " type\n" +
                                                     inEntry("p", NO)))
        << c.kind;
    msg::drop(archiver);
  }
  // A number of a width no variable has.
  writeRecordFile("rarevadiv.hdf", [] {
    hid_t t = H5Tcopy(H5T_NATIVE_INT);
    H5Tset_size(t, 3);
    return t;
  }());
  id archiver = makeArchiver(NO);
  EXPECT_DEATH(get(archiver, "p"), errorReport("LoadError", "fcall_type_for_tid", "HDF5Support.cpp",
                                               "> HDF5 integer type of 3 bytes is not supported\n" + inEntry("p", NO)));
  msg::drop(archiver);
}

// A record count must fit its 32 bits; the records of a chunked dataset
// need not be written for its extent to be huge.
TEST_F(HDF5Archivers, RecordDatasetsOfMoreRecordsThanACountAreRefused) {
  hid_t fid = H5Fcreate("rarevadiv.hdf", H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  hid_t record = H5Tcreate(H5T_COMPOUND, sizeof(int));
  H5Tinsert(record, "x", 0, H5T_NATIVE_INT);
  const hsize_t extent = hsize_t(1) << 33, chunk = 1024;
  hid_t space = H5Screate_simple(1, &extent, nullptr);
  hid_t list = H5Pcreate(H5P_DATASET_CREATE);
  H5Pset_chunk(list, 1, &chunk);
  H5Dclose(H5Dcreate2(fid, "p", record, space, H5P_DEFAULT, list, H5P_DEFAULT));
  H5Pclose(list);
  H5Sclose(space);
  H5Tclose(record);
  H5Fclose(fid);
  id archiver = makeArchiver(NO);
  EXPECT_DEATH(get(archiver, "p"), errorReport("LoadError", "-[HDF5(c) _createEnd]", "HDF5.cpp",
                                               "> record dataset `p' holds more records than a count can\n" +
                                                   inEntry("p", NO)));
  msg::drop(archiver);
}

// A one-record dataset of an int x whose attribute (type or
// component-type) names the runtime's root class "Object".
void writeObjectRecord(hid_t where, const char* name, const char* attribute) {
  hid_t record = H5Tcreate(H5T_COMPOUND, sizeof(int));
  H5Tinsert(record, "x", 0, H5T_NATIVE_INT);
  const hsize_t one = 1;
  hid_t space = H5Screate_simple(1, &one, nullptr);
  hid_t did = H5Dcreate2(where, name, record, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  const int x = 7;
  H5Dwrite(did, record, H5S_ALL, H5S_ALL, H5P_DEFAULT, &x);
  hid_t text = H5Tcopy(H5T_C_S1);
  H5Tset_size(text, 7);
  hid_t aid = H5Acreate2(did, attribute, text, space, H5P_DEFAULT, H5P_DEFAULT);
  H5Awrite(aid, text, "Object");
  H5Aclose(aid);
  H5Tclose(text);
  H5Dclose(did);
  H5Sclose(space);
  H5Tclose(record);
}

// A record dataset names its records' class: one outside the creation
// protocol (the runtime's root class) is refused before any record of it
// is made.
TEST_F(HDF5Archivers, RecordsOnlyOfClassesOfTheCreationProtocol) {
  for (const char* attribute : {"type", "component-type"}) {
    hid_t fid = H5Fcreate("rarevadiv.hdf", H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    writeObjectRecord(fid, "p", attribute);
    H5Fclose(fid);
    id archiver = makeArchiver(NO);
    EXPECT_DEATH(get(archiver, "p"), errorReport("LoadError", "-[HDF5CompoundType(c) _createEnd]", "lispIn.cpp",
                                                 "> class `Object' cannot be created from an archive\n" +
                                                     inEntry("p", NO)))
        << attribute;
    msg::drop(archiver);
  }
}

// An archive is one file: a link into another (here a FIFO, whose open
// would wait for ever) is never followed. Where this program's mode should
// be, it reads as no entry, and a save into that mode reports it by its
// name and the entry's.
TEST_F(HDF5Archivers, LinksToOtherFilesAreNotFollowed) {
  // The child (started afresh) makes the file before its archiver turns
  // such links off for the process.
  EXPECT_DEATH(
      {
        mkfifo("fifo.hdf", 0644);
        hid_t fid = H5Fcreate("broodArchiver.hdf", H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
        hid_t group = H5Gcreate2(fid, "rarevadiv", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        H5Lcreate_external("fifo.hdf", "/", group, "default", H5P_DEFAULT, H5P_DEFAULT);
        H5Gclose(group);
        H5Fclose(fid);
        alarm(20);  // a hang is a failure, not a test that never ends
        id archiver = makeArchiver(YES);
        if (!get(archiver, "p")) msg::putDeep_object(archiver, "p", makeStored(1, 1, nullptr));
      },
      errorReport("LoadError", "process_object", "HDF5.cpp",
                  "> HDF5 member `default' is a link to another file, which archives do not follow\n" +
                      inEntry("p", YES)));
}

// Entries that other programs keep in a group: a soft link that leads
// nowhere, a link into another file, a named type, and a record dataset
// typed "Object" (a class that no archive may make).
void writeForeignEntries(hid_t where) {
  H5Lcreate_soft("/nowhere", where, "dangling", H5P_DEFAULT, H5P_DEFAULT);
  H5Lcreate_external("other.h5", "/data", where, "external", H5P_DEFAULT, H5P_DEFAULT);
  hid_t type = H5Tcopy(H5T_NATIVE_DOUBLE);
  H5Tcommit2(where, "datatype", type, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Tclose(type);
  writeObjectRecord(where, "record", "type");
}

// The members h5ls lists, one line each, blanks collapsed (its columns
// widen with the longest name).
std::vector<std::string> listedMembers(const std::string& file) {
  std::istringstream listing(h5ls("-r " + file));
  std::vector<std::string> members;
  for (std::string line; std::getline(listing, line);) {
    std::istringstream words(line);
    std::string word, member;
    while (words >> word) member += (member.empty() ? "" : " ") + word;
    members.push_back(member);
  }
  return members;
}

// Other programs' entries at the top level, in an application's group and
// in a mode that this program does not run are neither read nor reported,
// and a save keeps them. Run in a child started afresh: a link into
// another file can be made only before an archive turns such links off
// for the process.
TEST_F(HDF5Archivers, OtherProgramsEntriesAreKeptAndNeverRead) {
  EXPECT_EXIT(
      {
        hid_t fid = H5Fcreate("broodArchiver.hdf", H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
        writeForeignEntries(fid);
        for (const char* application : {"otherapp", "rarevadiv"}) {
          hid_t group = H5Gcreate2(fid, application, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
          writeForeignEntries(group);
          hid_t mode = H5Gcreate2(group, "other", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
          writeForeignEntries(mode);
          H5Gclose(mode);
          H5Gclose(group);
        }
        H5Fclose(fid);
        const std::vector<std::string> before = listedMembers("broodArchiver.hdf");
        std::string wrong;
        for (const char* kind : {"Soft Link", "External Link", "Type", "Dataset {1}"})
          if (std::none_of(before.begin(), before.end(), [&](const auto& m) { return m.find(kind) != m.npos; }))
            wrong += std::string("the file holds no ") + kind + "\n";
        storedClass();
        id archiver = makeArchiver(YES);
        if (get(archiver, "deep")) wrong += "an entry before any save\n";
        msg::putDeep_object(archiver, "deep", makeStored(1, 1.5, "one"));
        msg::sync(archiver);
        msg::drop(archiver);
        const std::vector<std::string> after = listedMembers("broodArchiver.hdf");
        for (const std::string& member : before)
          if (std::find(after.begin(), after.end(), member) == after.end()) wrong += "lost: " + member + "\n";
        archiver = makeArchiver(YES);
        Stored* deep = get(archiver, "deep");
        if (!deep || deep->x != 1) wrong += "the saved entry does not read back\n";
        msg::drop(archiver);
        std::fputs(wrong.c_str(), stderr);
        std::_Exit(wrong.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// A record type is made from a prototype or from a file's records; made
// from neither (as an archive may ask) it says so.
TEST_F(HDF5Archivers, ARecordTypeOfNothingIsReported) {
  EXPECT_DEATH(lispIn(_obj_globalZone, readOne("(make-instance 'HDF5CompoundType_c)")),
               errorReport("LoadError", "-[HDF5CompoundType(c) _createEnd]", "HDF5CompoundType.cpp",
                           "> a record type is made from a prototype object (setPrototype:) or from a record "
                           "dataset's type\n"));
}

// A group's "type" names the class of its object: one outside the
// creation protocol is refused.
TEST_F(HDF5Archivers, ObjectsOnlyOfClassesOfTheCreationProtocol) {
  {
    id file = makeNode(nil, "rarevadiv.hdf", YES);
    id group = makeNode(file, "module", YES);
    msg::storeTypeName(group, "ProgramModule_c");
    int x = 1;
    msg::storeAsDataset_typeName_type_rank_dims_ptr(group, "x", nullptr, fcall_type_sint, 0, nullptr, &x);
    msg::drop(group);
    msg::drop(file);
  }
  id archiver = makeArchiver(NO);
  EXPECT_DEATH(get(archiver, "module"), errorReport("LoadError", "hdf5In", "lispIn.cpp",
                                                    "> class `ProgramModule_c' cannot be created from an archive\n" +
                                                        inEntry("module", NO)));
  msg::drop(archiver);
}

// Another program (here a second run of this one) that has the per-user
// file open keeps this one from writing it: a put is refused with a
// warning, the run goes on reading what it read, and once the other has
// closed the file the put goes in beside what the other wrote. Neither
// program holds the file for writing beyond a put.
TEST_F(HDF5Archivers, APutWhileAnotherProgramHasTheFileOpenIsRefused) {
  putBefore();
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  std::fflush(nullptr);
  const pid_t other = fork();
  if (other == 0) {
    close(ready[0]);
    close(done[1]);  // a parent that ends ends the wait
    id archiver = makeArchiver(YES);
    msg::putDeep_object(archiver, "other", makeStored(2, 2, nullptr));
    char byte = 0;
    const bool told = write(ready[1], &byte, 1) == 1 && read(done[0], &byte, 1) == 1;
    msg::drop(archiver);
    std::_Exit(told ? 0 : 1);
  }
  close(ready[1]);
  close(done[0]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  id archiver = makeArchiver(YES);
  testing::internal::CaptureStderr();
  msg::putDeep_object(archiver, "mine", makeStored(3, 3, nullptr));
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_HAS(report, "\n> HDF5 archive ./broodArchiver.hdf is not saved: another program has it open\n");
  ASSERT_NE(get(archiver, "before"), nullptr);
  EXPECT_EQ(get(archiver, "before")->x, 1);
  ASSERT_EQ(write(done[1], &byte, 1), 1);
  int status = 0;
  waitpid(other, &status, 0);
  EXPECT_EQ(status, 0);
  msg::putDeep_object(archiver, "mine", makeStored(3, 3, nullptr));
  msg::drop(archiver);
  archiver = makeArchiver(YES);
  for (const auto& [key, x] : {std::pair{"before", 1}, {"other", 2}, {"mine", 3}}) {
    Stored* stored = get(archiver, key);
    EXPECT_EQ(stored ? stored->x : -1, x) << key;
  }
  msg::drop(archiver);
}

// What a load of the system archive does, run in a child process: "ok"
// when it ends, "report" when it ends in an error report, else how it
// died.
std::string loadOutcome(const std::function<void()>& load) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(open("load.err", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    load();
    std::_Exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const std::string report = fileBytes("load.err");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "ok";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT &&
      report.find("*** event raised for error: ") != std::string::npos &&
      report.find("*** execution terminating due to error\n") != std::string::npos)
    return "report";
  return "died (" + std::to_string(status) + "): " + report.substr(report.size() > 2000 ? report.size() - 2000 : 0);
}

// Damaged archives (cut short, or with one bit flipped) load, or end in an
// error report; they never crash the process.
TEST_F(HDF5Archivers, DamagedFilesLoadOrEndInAReport) {
  const std::string whole = putDeepAndShallow();
  ASSERT_GT(whole.size(), 2000u);
  storedClass();
  auto loadAll = [this] {
    id archiver = makeArchiver(YES);
    for (const char* key : {"deep", "shallow", "none"}) get(archiver, key);
    msg::drop(archiver);
  };
  std::vector<std::string> damaged;
  for (size_t length : {size_t(0), size_t(8), size_t(96), size_t(800), whole.size() / 2, whole.size() - 1})
    damaged.push_back(whole.substr(0, length));
  for (size_t at = 0; at < whole.size(); at += 53) {
#if defined(__SANITIZE_ADDRESS__)
    // This flip damages an attribute message that the HDF5 library itself
    // reads past its end when it looks the attribute up; only the library
    // could refuse it, and the sanitizer sees it do so.
    if (at == 9487) continue;
#endif
    std::string flipped = whole;
    flipped[at] ^= static_cast<char>(1 << (at % 8));
    damaged.push_back(flipped);
  }
  for (size_t i = 0; i < damaged.size(); i++) {
    std::ofstream("broodArchiver.hdf", std::ios::binary | std::ios::trunc) << damaged[i];
    const std::string outcome = loadOutcome(loadAll);
    EXPECT_TRUE(outcome == "ok" || outcome == "report") << "case " << i << ": " << outcome;
  }
}

// Whether the file opens as HDF5, asked of the library directly.
bool opensAsHDF5(const char* file) {
  const hid_t fid = suppress_messages([&] { return H5Fopen(file, H5F_ACC_RDONLY, H5P_DEFAULT); });
  return fid >= 0 && H5Fclose(fid) >= 0;
}

// An archive that does not open (not HDF5, cut short, a byte flipped, a
// block zeroed) is told at start with its name and the cause; its entries
// read as absent, a put is refused with a warning, the run goes on to its
// end, and the file keeps every byte.
TEST_F(HDF5Archivers, FilesThatDoNotOpenAreLeftAsideWithAWarning) {
  const std::string whole = putDeepAndShallow();
  ASSERT_GT(whole.size(), 2000u);
  struct Damage {
    std::string what, bytes;
    bool mustFail;  // the library itself cannot open it
  };
  std::vector<Damage> cases = {{"plain text", "plain text", true}, {"empty", "", true}};
  for (size_t length : {size_t(8), size_t(96), size_t(800), whole.size() / 2})
    cases.push_back({"cut at " + std::to_string(length), whole.substr(0, length), true});
  cases.push_back({"superblock zeroed", std::string(96, '\0') + whole.substr(96), true});
  for (size_t at = 0; at < whole.size(); at += 37) {
    std::string flipped = whole;
    flipped[at] ^= static_cast<char>(1 << (at % 8));
    cases.push_back({"byte " + std::to_string(at) + " flipped", flipped, false});
    std::string zeroed = whole;
    zeroed.replace(at, std::min<size_t>(64, whole.size() - at), std::min<size_t>(64, whole.size() - at), '\0');
    cases.push_back({"64 bytes zeroed at " + std::to_string(at), zeroed, false});
  }
  storedClass();
  for (BOOL system : {YES, NO}) {
    const std::string file = system ? "./broodArchiver.hdf" : "./rarevadiv.hdf";
    for (const Damage& c : cases) {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
      if (opensAsHDF5(file.c_str())) {
        EXPECT_FALSE(c.mustFail) << c.what;
        continue;
      }
      const std::string outcome = loadOutcome([system] {
        id archiver = makeArchiver(system);
        for (const char* key : {"deep", "shallow"})
          if (get(archiver, key)) std::_Exit(3);
        msg::putDeep_object(archiver, "p", makeStored(1, 1, nullptr));
        msg::sync(archiver);
        msg::drop(archiver);
      });
      const std::string report = fileBytes("load.err");
      EXPECT_EQ(outcome, "ok") << c.what;
      EXPECT_HAS(report, "*** function: -[HDF5Archiver(c) _createEnd]");
      EXPECT_HAS(report, "\n> cannot open HDF5 archive " + file + ": ");
      EXPECT_HAS(report, "\n> the run goes on without it; a Save will not write it\n");
      EXPECT_HAS(report, "\n> HDF5 archive " + file + " is not saved: it could not be read at start (");
      EXPECT_EQ(report.find("HDF5-DIAG"), std::string::npos) << c.what;
      EXPECT_TRUE(fileBytes(file) == c.bytes) << c.what;
    }
    unlink(file.c_str());
  }
  // The cause as the library gives it.
  std::ofstream("rarevadiv.hdf") << "plain text";
  testing::internal::CaptureStderr();
  msg::drop(makeArchiver(NO));
  EXPECT_HAS(testing::internal::GetCapturedStderr(),
             "\n> cannot open HDF5 archive ./rarevadiv.hdf: not a readable HDF5 file (file signature not found)\n");
}

// Programs that start, put and end at once, all on one file: none ends in
// an error, and none reads the archive as empty while another writes it
// (a start waits for the writer). A put that finds the file open elsewhere
// is refused with a warning.
TEST_F(HDF5Archivers, ProgramsPuttingAtOnceNeverEndAndNeverReadTheArchiveAsEmpty) {
  putBefore();
  const int programs = 4, rounds = 25;
  std::vector<pid_t> children;
  std::fflush(nullptr);
  for (int program = 0; program < programs; program++) {
    const pid_t child = fork();
    if (child == 0) {
      const std::string errors = "program" + std::to_string(program) + ".err";
      dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      const std::string key = "p" + std::to_string(program);
      for (int round = 0; round < rounds; round++) {
        id archiver = makeArchiver(YES);
        Stored* before = get(archiver, "before");
        if (!before || before->x != 1) {
          std::fputs("read the archive as empty\n", stderr);
          std::_Exit(1);
        }
        msg::putDeep_object(archiver, key.c_str(), makeStored(round, 0, nullptr));
        msg::drop(archiver);
        usleep(1000 * (program + 1));  // a pause without the file open, so that puts go in
      }
      std::_Exit(0);
    }
    children.push_back(child);
  }
  for (int program = 0; program < programs; program++) {
    int status = 0;
    waitpid(children[program], &status, 0);
    const std::string errors = fileBytes("program" + std::to_string(program) + ".err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program " << program << ": " << errors;
    EXPECT_EQ(errors.find("event raised for error"), std::string::npos) << errors;
    // Every warning is a refused put.
    const std::string refusal = "> HDF5 archive ./broodArchiver.hdf is not saved: another program has it open";
    const std::string entry = "> in entry `p" + std::to_string(program) + "' of rarevadiv/default in the archive "
                              "./broodArchiver.hdf";
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("> ", 0) == 0) {
        EXPECT_TRUE(line == refusal || line == entry) << line;
      }
    }
  }
  id archiver = makeArchiver(YES);
  EXPECT_EQ(get(archiver, "before")->x, 1);
  for (int program = 0; program < programs; program++) {
    if (Stored* stored = get(archiver, ("p" + std::to_string(program)).c_str())) {
      EXPECT_TRUE(stored->x >= 0 && stored->x < rounds) << stored->x;
    }
  }
  msg::drop(archiver);
}

// A start waits for another program that writes the file only a bounded
// time: past it, the archive is left aside with a warning, and saves are
// refused.
TEST_F(HDF5Archivers, AWriterThatHoldsTheFilePastTheWaitLeavesItAside) {
  putBefore();
  const std::string before = fileBytes("broodArchiver.hdf");
  {
    OtherProgram writer("broodArchiver.hdf", H5F_ACC_RDWR);
    ASSERT_TRUE(writer.opened);
    testing::internal::CaptureStderr();
    id archiver = makeArchiver(YES);
    EXPECT_EQ(get(archiver, "before"), nullptr);
    msg::putDeep_object(archiver, "p", makeStored(2, 2, nullptr));
    msg::drop(archiver);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_HAS(report,
               "\n> cannot open HDF5 archive ./broodArchiver.hdf: another program has been writing it for 5 seconds\n");
    EXPECT_HAS(report, "\n> HDF5 archive ./broodArchiver.hdf is not saved: it could not be read at start (");
  }
  EXPECT_TRUE(fileBytes("broodArchiver.hdf") == before);
}

// A put into a file that cannot be made is refused with its cause, and
// the library's own diagnostics stay off standard error.
TEST_F(HDF5Archivers, APutIntoAMissingFolderIsRefusedWithItsCause) {
  id archiver = msg::create_setPath(HDF5Archiver, _obj_globalZone, "missing/app.hdf");
  testing::internal::CaptureStderr();
  msg::putDeep_object(archiver, "p", makeStored(1, 1, nullptr));
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(report.rfind("*** event raised for warning: SaveWarning\n", 0), 0u) << report;
  EXPECT_HAS(report, "\n> HDF5 archive missing/app.hdf is not saved: No such file or directory\n");
  msg::drop(archiver);
}

}  // namespace
