// The HDF5 node: opening and creating files, groups and datasets, plain
// datasets, attributes, member visits and the classes that nodes stand
// for. Record datasets and vectors are in HDF5Records.cpp.
#include "defobj/HDF5.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "defobj/archive_file.h"
#include "defobj/HDF5CompoundType.h"
#include "defobj/HDF5Support.h"
#include "defobj/defobj.h"
#include "defobj/brood_directory.h"
#include "defobj/hdf5In.h"
#include "defobj/phase.h"
#include "defobj/runtime_classes.h"
#include "defobj/var_access.h"
#include "defobj/zstrdup.h"
#include "misc/debugabort.h"

namespace {

// Function names shown in error reports.
const char* const CreateEndFunction = "-[HDF5(c) _createEnd]";
const char* const StoreFunction = "store";
const char* const DropFunction = "-[HDF5(c) _drop]";

// The files that file nodes of this run have opened for writing, by their
// canonical paths.
std::set<std::string>& filesWrittenThisRun() {
  // A function-local static, made on first use and kept for the whole process.
  static std::set<std::string> files;
  return files;
}

// The canonical path of the file, empty when there is none.
std::string canonicalPath(const char* path) {
  char* resolved = realpath(path, nullptr);
  if (!resolved) return {};
  const std::string text = resolved;
  std::free(resolved);
  return text;
}

// A rank-1 space of one element, used for one-element attributes and as psid for scalar datasets.
hid_t pointSpace() {
  const hsize_t one = 1;
  return H5Screate_simple(1, &one, nullptr);
}

// The chunked, deflated creation list: whole dimensions up to 163840, a
// tenth of larger ones.
hid_t chunk_deflate_plist(unsigned rank, const hsize_t* dims) {
  const char* function = "chunk_deflate_plist";
  // Each chunk dimension comes from the matching dataset dimension: dims {200000, 50, 0} give
  // chunks {20000, 50, 1}. 0x28000 is 163840, and a zero dimension becomes 1 because HDF5 chunk
  // sizes must be positive.
  std::vector<hsize_t> chunk(dims, dims + rank);
  for (hsize_t& d : chunk)
    if (d > 0x28000) d /= 10;
    else if (d == 0) d = 1;
  hid_t plist = H5Pcreate(H5P_DATASET_CREATE);
  if (plist < 0) raiseAt(SaveError, function, "unable to create (vector) property list\n");
  if (H5Pset_layout(plist, H5D_CHUNKED) < 0) raiseAt(SaveError, function, "unable to set chunking\n");
  if (H5Pset_chunk(plist, rank, chunk.data()) < 0) raiseAt(SaveError, function, "unable to set chunk sizes\n");
  // Deflate at level 6.
  if (H5Pset_deflate(plist, 6) < 0) raiseAt(SaveError, function, "unable to set deflate value\n");
  return plist;
}

void unlinkMember(hid_t location, const char* member) {
  // The result is ignored: a member that is not there is not an error, and suppress_messages keeps
  // HDF5 from printing one.
  suppress_messages([&] { return H5Gunlink(location, member); });
}

void deleteAttribute(hid_t location, const char* attribute) {
  suppress_messages([&] { return H5Adelete(location, attribute); });
}

// A one-element string attribute, replacing one of the same name.
void storeStringAttribute(hid_t location, const char* attributeName, const char* value) {
  const char* function = "hdf5_store_attribute";
  // The old attribute is deleted first because HDF5 refuses to create an attribute under a name
  // already in use.
  deleteAttribute(location, attributeName);
  // The string type's size includes the terminating NUL, so "Agent" gives 6.
  const size_t size = std::strlen(value) + 1;
  hid_t tid = hdf5_string_type(size, SaveError, function);
  hid_t sid = pointSpace();
  if (sid < 0) raiseAt(SaveError, function, "unable to create attribute data space\n");
  hid_t aid = H5Acreate1(location, attributeName, tid, sid, H5P_DEFAULT);
  if (aid < 0) raiseAt(SaveError, function, "unable to create type attribute dataset\n");
  if (H5Awrite(aid, tid, value) < 0) raiseAt(SaveError, function, "unable to write type name attribute\n");
  if (H5Aclose(aid) < 0) raiseAt(SaveError, function, "unable to close type name attribute\n");
  if (H5Tclose(tid) < 0) raiseAt(SaveError, function, "unable to close type name type\n");
  if (H5Sclose(sid) < 0) raiseAt(SaveError, function, "unable to close type name space\n");
}

// Links to other files are never followed (hdf5_check_version), so the
// library no longer knows their kind; one that an archive holds is
// reported by its name.
void refuseExternalLink(hid_t location, const char* member) {
  H5L_info_t link;
  // Only a hard or soft link whose info is read counts as a member inside the file.
  const bool inFile = suppress_messages([&] { return H5Lget_info(location, member, &link, H5P_DEFAULT); }) >= 0 &&
                      (link.type == H5L_TYPE_HARD || link.type == H5L_TYPE_SOFT);
  // A name that is missing altogether passes, so memberInfo simply reports false. Only a name that
  // exists but is not an in-file link raises.
  if (!inFile && suppress_messages([&] { return H5Lexists(location, member, H5P_DEFAULT); }) > 0)
    raiseAt(LoadError, "process_object",
            "> HDF5 member `%s' is a link to another file, which archives do not follow\n", member);
}

BOOL memberInfo(hid_t location, const char* member, H5G_stat_t* info) {
  refuseExternalLink(location, member);
  // The 1 makes H5Gget_objinfo follow soft links to the object they name.
  return suppress_messages([&] { return H5Gget_objinfo(location, member, 1, info); }) >= 0;
}

// The value type of a dataset, and its element count.
struct DatasetShape {
  fcall_type_t type;
  hssize_t elements;
};

DatasetShape datasetShape(hid_t did) {
  const char* function = "-[HDF5(c) _getDatasetType]";
  hid_t tid = H5Dget_type(did);
  if (tid < 0) raiseAt(LoadError, function, "cannot get dataset type\n");
  const fcall_type_t type = fcall_type_for_tid(tid);
  if (H5Tclose(tid) < 0) raiseAt(LoadError, function, "cannot close dataset type\n");
  hid_t sid = H5Dget_space(did);
  if (sid < 0) raiseAt(LoadError, function, "could not get dataset space\n");
  // The element count is the product of the dataset's dimensions.
  const hssize_t elements = H5Sget_simple_extent_npoints(sid);
  if (H5Sclose(sid) < 0) raiseAt(LoadError, function, "could not close dataset sid\n");
  return {type, elements};
}

}  // namespace

// --- creating ---

id HDF5_c::createBegin(Class cls, id zone) {
  auto* node = static_cast<HDF5_c*>(CreateDrop_s::createBegin(cls, zone));
  // -1 marks an identifier as not open; createEnd, flush and drop test for >= 0 before using or
  // closing one.
  node->c_sid = -1;
  node->loc_id = -1;
  node->psid = -1;
  node->bsid = -1;
  return node;
}

void HDF5_c::setParent(id node) { parent = node; }
void HDF5_c::setWriteFlag(BOOL flag) { writeFlag = flag; }
void HDF5_c::setDatasetFlag(BOOL flag) { datasetFlag = flag; }
void HDF5_c::setAppendFlag(BOOL flag) { appendFlag = flag; }

// Values are always added as doubles, so a vector holds doubles.
void HDF5_c::setExtensibleVectorType(unsigned type) {
  // addDoubleToVector writes doubles, so any other element type is refused.
  if (type != fcall_type_double)
    raiseAt(InvalidArgument, "-[HDF5(c) _setExtensibleVectorType:]", "only vectors of doubles are supported\n");
  vector_type = type;
}

void HDF5_c::setExtensibleDoubleVector() { setExtensibleVectorType(fcall_type_double); }

void HDF5_c::setCompoundType(id type) {
  compoundType = type;
  // A record dataset defaults to one record until setCount: changes the count.
  c_count = 1;
}

// The digits of the count name the records "0".."9", "00".."99", ...
void HDF5_c::setCount(unsigned count) {
  // A count of 250 gives c_rnnlen 3, the width of the record names "000".."249".
  if (count == 0) raiseAt(InvalidArgument, "-[HDF5(c) _setCount:]", "record count must be at least 1\n");
  c_count = count;
  c_rnnlen = std::to_string(count).size();
}

void HDF5_c::setId(hid_t identifier) { loc_id = identifier; }

void HDF5_c::setName(const char* text) {
  // The old name is freed before it is replaced; the copy is in the node's zone, and drop frees
  // it.
  if (name) msg::free(getZone(), name);
  name = text ? zstrdup(getZone(), text) : nullptr;
}

void HDF5_c::setBaseTypeObject(id object) { baseTypeObject = object; }

bool HDF5_c::isPlaceholder() const { return parent && datasetFlag && !compoundType && !isVector(); }

hid_t HDF5_c::createDataset(hid_t type, hid_t space, hid_t creationList) {
  const hid_t where = static_cast<HDF5_c*>(parent)->loc_id;
  // Any member already under the name is unlinked first, so storing again replaces the dataset
  // rather than failing.
  unlinkMember(where, name);
  hid_t did = H5Dcreate1(where, name, type, space, creationList);
  if (did < 0) raiseAt(SaveError, "hdf5_open_dataset", "unable to create dataset\n");
  return did;
}

void HDF5_c::createForWriting() {
  if (!parent) {
    // A root node opens its file unless setId: already supplied an identifier.
    if (loc_id < 0) openFileForWriting();
  } else if (compoundType) {
    const hsize_t count = c_count;
    // One element per record, c_count in all.
    c_sid = H5Screate_simple(1, &count, nullptr);
    if (c_sid < 0) raiseAt(SaveError, CreateEndFunction, "unable to create (compound) space\n");
    loc_id = createDataset(msg::getTid(compoundType), c_sid, H5P_DEFAULT);
    c_rnbuf = static_cast<char**>(msg::alloc(getZone(), c_count * sizeof(char*)));
    // Zeroed so that drop frees only the row-name slots that were filled.
    std::memset(c_rnbuf, 0, c_count * sizeof(char*));
  } else if (datasetFlag && isVector()) {
    vector_buf = static_cast<double*>(msg::alloc(getZone(), HDF5_VECTOR_BLOCK * sizeof(double)));
    // Empty until a value is added: a vector that received none reads back
    // empty.
    const hsize_t size = 0, unlimited = H5S_UNLIMITED, block = HDF5_VECTOR_BLOCK;
    // The extent starts at 0 with no maximum, so flushVector can extend it one block at a time.
    // bsid, made below, is the in-memory space of one block.
    c_sid = H5Screate_simple(1, &size, &unlimited);
    if (c_sid < 0) raiseAt(SaveError, CreateEndFunction, "unable to create (vector) space\n");
    plist = chunk_deflate_plist(1, &block);
    loc_id = createDataset(tid_for_fcall_type(fcall_type_double), c_sid, plist);
    bsid = H5Screate_simple(1, &block, nullptr);
    if (bsid < 0) raiseAt(SaveError, CreateEndFunction, "unable to create block space\n");
  } else if (datasetFlag) {
    // The dataset is written later with storeAsDataset through the parent's group, so this node
    // only borrows that identifier.
    loc_id = static_cast<HDF5_c*>(parent)->loc_id;
  } else {
    const hid_t where = static_cast<HDF5_c*>(parent)->loc_id;
    // checkName is asked of the parent; an existing group is opened again rather than created.
    loc_id = msg::checkName(parent, name) ? H5Gopen1(where, name) : H5Gcreate1(where, name, 0);
    if (loc_id < 0) raiseAt(SaveError, CreateEndFunction, "failed to open HDF5 group `%s' r/w\n", name);
  }
}

// A run's output holds only that run's data: the first node of the run to
// write a file starts it empty, unless told to append; later ones add to
// what the run wrote. A file that is there but does not open is kept.
void HDF5_c::openFileForWriting() {
  // set::count gives 0 or 1, so a file already written this run, or asked to append, is opened for
  // writing without truncation.
  const bool keep = appendFlag || filesWrittenThisRun().count(canonicalPath(name));
  const HDF5File file = hdf5_open_file(name, keep ? HDF5Access::Write : HDF5Access::Truncate, SaveError,
                                       CreateEndFunction);
  if (file.id < 0)
    raiseAt(SaveError, CreateEndFunction, "failed to open HDF5 file for r/w`%s': %s\n", name, file.failure.c_str());
  loc_id = file.id;
  // Recorded after opening, when the path resolves, so later nodes of the run find it and keep
  // what was written.
  filesWrittenThisRun().insert(canonicalPath(name));
}

bool HDF5_c::openForReading() {
  // A root node given an identifier through setId: is already open.
  if (!parent && loc_id >= 0) return true;
  if (!parent) {
    // A missing name or archive file gives NO, and createEnd then drops the node and answers nil.
    if (!name || !archive_file_present(name, CreateEndFunction)) return false;
    loc_id = hdf5_open_file(name, HDF5Access::Read, LoadError, CreateEndFunction).id;
    return loc_id >= 0;
  }
  if (loc_id < 0) {
    const hid_t where = static_cast<HDF5_c*>(parent)->loc_id;
    // Children made by iterate_drop arrive with an identifier; others are opened here by name,
    // quietly, with failure reported as NO.
    loc_id = suppress_messages([&] { return datasetFlag ? H5Dopen1(where, name) : H5Gopen1(where, name); });
    if (loc_id < 0) return false;
  }
  // Only datasets can have a record type, so only they are checked for one.
  if (datasetFlag) openRecordType();
  return true;
}

// Records hold numbers only (strings as indexes into their tables): a
// member of any other kind has no variable to go to.
void HDF5_c::checkRecordMembers(hid_t tid) {
  const int members = H5Tget_nmembers(tid);
  for (int i = 0; i < members; i++) {
    hid_t type = H5Tget_member_type(tid, i);
    if (type < 0) raiseAt(LoadError, CreateEndFunction, "unable to get compound type member type #%u\n", unsigned(i));
    const H5T_class_t typeClass = H5Tget_class(type);
    if (typeClass != H5T_INTEGER && typeClass != H5T_FLOAT) {
      char* member = H5Tget_member_name(tid, i);
      raiseAt(LoadError, CreateEndFunction, "> member `%s' of record dataset `%s' is of the unsupported HDF5 %s type\n",
              member ? member : "?", name, hdf5_class_name(typeClass));
    }
    // Called only for its check; the type it returns is not needed.
    fcall_type_for_tid(type);  // a number of a width no variable has is reported
    H5Tclose(type);
  }
}

// A dataset of compound type is a record dataset; its record type is named
// by the "component-type" attribute, else for a single record by "type".
void HDF5_c::openRecordType() {
  hid_t tid = H5Dget_type(loc_id);
  if (tid < 0) raiseAt(LoadError, CreateEndFunction, "failed to get type of dataset\n");
  const H5T_class_t typeClass = H5Tget_class(tid);
  if (typeClass < 0) raiseAt(LoadError, CreateEndFunction, "failed to get class of dataset type\n");
  // A dataset of any other type class is a plain dataset: nothing more is opened for it.
  if (typeClass != H5T_COMPOUND) {
    H5Tclose(tid);
    return;
  }
  checkRecordMembers(tid);
  // Kept in c_sid and closed by drop.
  c_sid = H5Dget_space(loc_id);
  if (c_sid < 0) raiseAt(LoadError, CreateEndFunction, "failed to get space of dataset\n");
  const int rank = H5Sget_simple_extent_ndims(c_sid);
  if (rank < 0) raiseAt(LoadError, CreateEndFunction, "could not get rank of space\n");
  if (rank != 1) raiseAt(LoadError, CreateEndFunction, "expected rank of 1\n");
  hsize_t extent;
  if (H5Sget_simple_extent_dims(c_sid, &extent, nullptr) < 0)
    raiseAt(LoadError, CreateEndFunction, "could not get extent of space\n");
  // c_count is unsigned, so an extent that does not fit is refused rather than truncated.
  if (extent > UINT_MAX)
    raiseAt(LoadError, CreateEndFunction, "> record dataset `%s' holds more records than a count can\n", name);
  c_count = static_cast<unsigned>(extent);
  const char* typeName = getAttribute("component-type");
  // The "type" attribute is used only for zero or one record without "component-type"; zero
  // records then raises.
  if (!typeName && c_count < 2) {
    typeName = getAttribute("type");
    if (c_count != 1) raiseAt(LoadError, CreateEndFunction, "expecting a point space\n");
  }
  // With neither attribute, the record type gets a generated name.
  if (!typeName) typeName = class_generate_name();
  compoundType = msg::createBegin(HDF5CompoundType, getZone());
  msg::setTid(compoundType, tid);
  msg::setDataset(compoundType, loc_id);
  msg::setName(compoundType, typeName);
  compoundType = msg::createEnd(compoundType);
  // The name, from getAttribute or class_generate_name, is freed in the scratch zone once setName:
  // has been sent.
  msg::free(_obj_scratchZone, const_cast<char*>(typeName));
}

id HDF5_c::createEnd() {
  // The base createEnd runs first, before any file is touched.
  CreateDrop_s::createEnd();
  if (writeFlag) {
    createForWriting();
  } else if (!openForReading()) {
    // On a failed open the node drops itself, so callers must test the answer for nil.
    msg::drop(this);
    return nil;
  }
  // Every node that survives, reading or writing, gets its own point space, which drop closes.
  psid = pointSpace();
  if (psid < 0) raiseAt(SaveError, CreateEndFunction, "unable to create point space\n");
  return this;
}

// --- members ---

BOOL HDF5_c::checkName(const char* member) {
  H5G_stat_t info;
  return memberInfo(loc_id, member, &info);
}

BOOL HDF5_c::checkDatasetName(const char* member) {
  H5G_stat_t info;
  // NO for groups as well as for names that are not there.
  return memberInfo(loc_id, member, &info) && info.type == H5G_DATASET;
}

// Each child node is dropped after the visitor returns.
int HDF5_c::iterate(const hdf5_member_visitor* visitor) { return iterate_drop(visitor, YES); }

int HDF5_c::iterate_drop(const hdf5_member_visitor* visitor, BOOL dropFlag) {
  const char* function = "process_object";
  struct Visit {
    HDF5_c* self;
    const hdf5_member_visitor* visitor;
    BOOL dropFlag;
  } visit{this, visitor, dropFlag};
  auto process = [](hid_t group, const char* member, void* data) -> herr_t {
    auto* v = static_cast<Visit*>(data);
    H5G_stat_t info;
    if (!memberInfo(group, member, &info)) raiseAt(LoadError, "process_object", "Cannot query object `%s'\n", member);
    hid_t opened = -1;
    if (info.type == H5G_GROUP) {
      opened = H5Gopen1(group, member);
      if (opened < 0) raiseAt(LoadError, "process_object", "cannot open group `%s'\n", member);
    } else if (info.type == H5G_DATASET) {
      opened = H5Dopen1(group, member);
      if (opened < 0) raiseAt(LoadError, "process_object", "cannot open dataset `%s'\n", member);
    } else {
      // Members that are neither groups nor datasets, such as named types, raise.
      raiseAt(LoadError, "process_object", "Cannot process HDF5 type %u\n", static_cast<unsigned>(info.type));
    }
    id child = msg::createBegin(HDF5, v->self->getZone());
    msg::setParent(child, v->self);
    msg::setWriteFlag(child, NO);
    msg::setDatasetFlag(child, info.type == H5G_DATASET);
    msg::setName(child, member);
    // The child gets the opened identifier, so its createEnd does not open the member again,
    // though a dataset still reads its record type.
    msg::setId(child, opened);
    child = msg::createEnd(child);
    // By HDF5's iteration rules, a positive result stops the visit and becomes H5Giterate's
    // answer. A negative one makes H5Giterate fail, which raises below.
    const int result = (*v->visitor)(child);
    // With dropFlag NO, the visitor owns each child and must drop it.
    if (v->dropFlag) msg::drop(child);
    return result;
  };
  // "." is this node's own group.
  const herr_t result = H5Giterate(loc_id, ".", nullptr, process, &visit);
  if (result < 0) raiseAt(LoadError, function, "cannot iterate over HDF5 objects\n");
  return result;
}

// --- queries ---

BOOL HDF5_c::getDatasetFlag() { return datasetFlag; }
BOOL HDF5_c::getWriteFlag() { return writeFlag; }
unsigned HDF5_c::getCount() { return c_count; }
const char* HDF5_c::getHDF5Name() { return name; }
id HDF5_c::getCompoundType() { return compoundType; }
id HDF5_c::getParent() { return parent; }

unsigned HDF5_c::getDatasetRank() {
  const char* function = "-[HDF5(c) _getDatasetRank]";
  // A group or file has no dataspace, so asking for a rank aborts.
  if (!datasetFlag) debugabort(__FILE_NAME__, __LINE__, function);
  hid_t sid = H5Dget_space(loc_id);
  if (sid < 0) raiseAt(LoadError, function, "could not get dataset space\n");
  const int rank = H5Sget_simple_extent_ndims(sid);
  if (H5Sclose(sid) < 0 || rank < 0) raiseAt(LoadError, function, "could not close dataset sid\n");
  return rank;
}

unsigned HDF5_c::getDatasetDimension(unsigned index) {
  const char* function = "-[HDF5(c) _getDatasetDimension:]";
  const unsigned rank = getDatasetRank();
  // With rank 2, indexes 0 and 1 are valid; 2 raises.
  if (index >= rank) raiseAt(InvalidArgument, function, "requested dimension number not less than rank\n");
  std::vector<hsize_t> dims(rank);
  hid_t sid = H5Dget_space(loc_id);
  if (sid < 0) raiseAt(LoadError, function, "could not get dataset space\n");
  if (H5Sget_simple_extent_dims(sid, dims.data(), nullptr) < 0)
    raiseAt(LoadError, function, "could not get dataset dimensions\n");
  if (H5Sclose(sid) < 0) raiseAt(LoadError, function, "could not close dataset sid\n");
  return static_cast<unsigned>(dims[index]);
}

unsigned HDF5_c::getDatasetType() { return datasetShape(loc_id).type; }

// A record dataset stands for its records' class, a group for the class its
// "type" attribute names or one made from its members.
Class HDF5_c::getClass() {
  // A record dataset's class is the class of its compound type's prototype.
  if (compoundType) return msg::getClass(msg::getPrototype(compoundType));
  if (datasetFlag) debugabort(__FILE_NAME__, __LINE__, "-[HDF5(c) _getClass]");
  const char* typeName = getAttribute("type");
  if (typeName)
    if (Class known = brood_directory_ensure_class_named(typeName)) {
      msg::free(_obj_scratchZone, const_cast<char*>(typeName));
      return known;
    }
  // A "type" name with no known class is used for the new type; a name is generated only when
  // there is no attribute at all.
  char* generated = typeName ? nullptr : class_generate_name();
  id record = type_create(_obj_globalZone, typeName ? typeName : generated);
  auto* cls = static_cast<Class>(record);
  // Groups and record datasets become object variables. Plain datasets become variables of their
  // own element type, rank and dimensions.
  const hdf5_member_visitor addVariable = [&](id child) {
    auto* node = static_cast<HDF5_c*>(child);
    if (!node->datasetFlag || node->compoundType) {
      class_addVariable(cls, node->name, fcall_type_object, 0, nullptr);
      return 0;
    }
    const unsigned rank = node->getDatasetRank();
    std::vector<unsigned> dims(rank);
    for (unsigned i = 0; i < rank; i++) dims[i] = node->getDatasetDimension(i);
    class_addVariable(cls, node->name, static_cast<fcall_type_t>(node->getDatasetType()), rank, dims.data());
    return 0;
  };
  // iterate drops each child once it has been visited.
  iterate(&addVariable);
  // Frees whichever of the two names was used.
  msg::free(_obj_scratchZone, typeName ? const_cast<char*>(typeName) : generated);
  return static_cast<Class>(msg::createEnd(record));
}

// --- plain datasets ---

void HDF5_c::readDataset(void* buffer, hid_t memoryType, id stringZone) {
  const char* function = "-[HDF5(c) _loadDataset:]";
  hid_t sid = H5Dget_space(loc_id);
  if (sid < 0) raiseAt(LoadError, function, "cannot get dataset space\n");
  hid_t tid = H5Dget_type(loc_id);
  if (tid < 0) raiseAt(LoadError, function, "cannot get dataset type\n");
  const H5T_class_t typeClass = H5Tget_class(tid);
  if (typeClass < 0) raiseAt(LoadError, function, "cannot get class of type\n");
  const hssize_t elements = H5Sget_simple_extent_npoints(sid);
  if (typeClass == H5T_STRING) {
    // Only fixed-length strings can be read.
    if (H5Tis_variable_str(tid) > 0) raiseAt(LoadError, function, "cannot read dataset\n");
    const size_t size = H5Tget_size(tid);
    hid_t memory = hdf5_string_type(size, LoadError, function);
    // The extra byte is beyond the packed fixed-size strings, elements times size.
    auto* block = static_cast<char*>(msg::alloc(_obj_scratchZone, elements * size + 1));
    if (H5Dread(loc_id, memory, H5S_ALL, H5S_ALL, H5P_DEFAULT, block) < 0)
      raiseAt(LoadError, function, "cannot read dataset\n");
    // The block is split into separate strings allocated in stringZone, whose pointers fill the
    // buffer.
    hdf5_unpack_strings(block, elements, size, stringZone, static_cast<const char**>(buffer));
    msg::free(_obj_scratchZone, block);
    if (H5Tclose(memory) < 0) raiseAt(LoadError, function, "cannot close dataset mem type\n");
  } else {
    // A zero memoryType means the type that matches the file's type through fcall_type_for_tid.
    if (!memoryType) memoryType = tid_for_fcall_type(fcall_type_for_tid(tid));
    if (H5Dread(loc_id, memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer) < 0)
      raiseAt(LoadError, function, "cannot read dataset\n");
  }
  if (H5Tclose(tid) < 0) raiseAt(LoadError, function, "cannot close dataset type\n");
  if (H5Sclose(sid) < 0) raiseAt(LoadError, function, "cannot close dataset space\n");
}

void HDF5_c::loadDataset(void* buffer) { readDataset(buffer, 0, _obj_scratchZone); }

// The variable named like this node: a group gives the object it holds; a
// dataset is read as the variable's own type, and must match it in kind
// and element count.
void HDF5_c::assignIvar(id object) {
  const char* function = "-[HDF5(c) _assignIvar:]";
  objc_ivar* ivar = find_ivar(object->isa, name);
  if (!ivar)
    raiseAt(LoadError, function, "no variable `%s' in `%s'\n", name, object->isa->name);
  void* address = reinterpret_cast<char*>(object) + ivar->ivar_offset;
  const fcall_type_t type = object_ivar_type(object, name);
  // A group or record dataset can only go into an object variable, which receives the object that
  // hdf5In builds from this node.
  if (!datasetFlag || compoundType) {
    if (type != fcall_type_object)
      raiseAt(LoadError, function, "variable `%s' is not an object but the archive holds a group\n", name);
    *static_cast<id*>(address) = ::hdf5In(msg::getZone(object), this);
    return;
  }
  const DatasetShape shape = datasetShape(loc_id);
  const bool bothStrings = type == fcall_type_string && shape.type == fcall_type_string;
  const bool bothNumbers = type != fcall_type_string && shape.type != fcall_type_string &&
                           type != fcall_type_object && type < fcall_type_class;
  if (!bothStrings && !bothNumbers)
    raiseAt(LoadError, function, "variable `%s' of type %u cannot hold a dataset of type %u\n", name, type,
            shape.type);
  // A double[3] variable and a dataset of 4 values raise here.
  if (shape.elements != object_getVariableElementCount(object, name))
    raiseAt(LoadError, function, "variable `%s' holds %u values, the dataset %lld\n", name,
            object_getVariableElementCount(object, name), static_cast<long long>(shape.elements));
  // Strings are allocated in the object's zone, since they become the object's own.
  if (bothStrings) readDataset(address, 0, msg::getZone(object));
  else readDataset(address, tid_for_fcall_type(type), nil);
}

void HDF5_c::storeAsDataset_typeName_type_rank_dims_ptr(const char* datasetName, const char* typeName,
                                                         unsigned type, unsigned rank, const unsigned* dims,
                                                         const void* ptr) {
  const char* function = "-[HDF5(c) _storeAsDataset:typeName:type:rank:dims:ptr:]";
  // Rank 0 writes one value through the point space with the default creation list.
  hid_t space = psid, creationList = H5P_DEFAULT;
  hsize_t elements = 1;
  if (rank > 0) {
    std::vector<hsize_t> sizes(dims, dims + rank);
    // Dims {2, 3} give 6 elements, the number of strings to pack.
    for (hsize_t d : sizes) elements *= d;
    space = H5Screate_simple(rank, sizes.data(), nullptr);
    if (space < 0) raiseAt(SaveError, function, "unable to create array dataspace\n");
    creationList = chunk_deflate_plist(rank, sizes.data());
  }
  hid_t fileType, memoryType;
  char* packed = nullptr;
  if (type == fcall_type_string) {
    // Every text is cut to the size of the first.
    auto texts = static_cast<const char* const*>(ptr);
    // A null first text gives size 1, so every string is stored empty.
    const size_t size = (texts[0] ? std::strlen(texts[0]) : 0) + 1;
    fileType = memoryType = hdf5_string_type(size, SaveError, "store_string");
    packed = hdf5_pack_strings(texts, elements, size);
    ptr = packed;
  } else {
    fileType = memoryType = tid_for_fcall_type(static_cast<fcall_type_t>(type));
  }
  // An existing dataset is opened again and written over; one is created only when opening fails.
  hid_t did = suppress_messages([&] { return H5Dopen1(loc_id, datasetName); });
  if (did < 0) did = H5Dcreate1(loc_id, datasetName, fileType, space, creationList);
  if (did < 0) raiseAt(SaveError, StoreFunction, "unable to create reopened dataset `%s'\n", datasetName);
  if (H5Dwrite(did, memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, ptr) < 0)
    raiseAt(SaveError, StoreFunction, "unable to write to dataset `%s'\n", datasetName);
  if (typeName) storeStringAttribute(did, "type", typeName);
  if (H5Dclose(did) < 0) raiseAt(SaveError, StoreFunction, "unable to close dataset `%s'\n", datasetName);
  // The string type was made here and is closed here; types from tid_for_fcall_type are left open.
  if (packed) {
    msg::free(_obj_scratchZone, packed);
    if (H5Tclose(fileType) < 0) raiseAt(SaveError, "store_string", "unable to close string type\n");
  }
  // The array space and creation list exist only for rank > 0; psid and H5P_DEFAULT are not
  // closed.
  if (rank > 0) {
    H5Sclose(space);
    H5Pclose(creationList);
  }
}

// --- attributes ---

void HDF5_c::storeAttribute_value(const char* attributeName, const char* value) {
  storeStringAttribute(loc_id, attributeName, value);
}

void HDF5_c::storeTypeName(const char* typeName) { storeAttribute_value("type", typeName); }
void HDF5_c::storeComponentTypeName(const char* typeName) { storeAttribute_value("component-type", typeName); }

// A copy in the scratch zone, or nil for a missing attribute.
const char* HDF5_c::getAttribute(const char* attributeName) {
  const char* function = "get_attribute";
  // A missing attribute answers nil without an HDF5 error message.
  hid_t aid = suppress_messages([&] { return H5Aopen_name(loc_id, attributeName); });
  if (aid < 0) return nullptr;
  hid_t sid = H5Aget_space(aid);
  hid_t tid = H5Aget_type(aid);
  if (sid < 0 || tid < 0) raiseAt(LoadError, function, "unable to get attribute space or type\n");
  const hssize_t count = H5Sget_simple_extent_npoints(sid);
  const char* result = nullptr;
  // Anything but a single fixed-length string raises.
  if (H5Tget_class(tid) != H5T_STRING || H5Tis_variable_str(tid) > 0) {
    raiseAt(LoadError, function, "attribute `%s' is not a fixed-length string\n", attributeName);
  } else if (count != 1) {
    raiseAt(LoadError, function, "attribute `%s' string list should be of length 1 (%u)\n", attributeName,
            static_cast<unsigned>(count));
  } else {
    const size_t size = H5Tget_size(tid);
    hid_t memory = hdf5_string_type(size, LoadError, function);
    auto* block = static_cast<char*>(msg::alloc(_obj_scratchZone, size + 1));
    if (H5Aread(aid, memory, block) < 0) raiseAt(LoadError, function, "unable to read attribute `%s'\n", attributeName);
    // The result is a new scratch-zone string, which the caller frees.
    hdf5_unpack_strings(block, 1, size, _obj_scratchZone, &result);
    msg::free(_obj_scratchZone, block);
    H5Tclose(memory);
  }
  H5Tclose(tid);
  H5Sclose(sid);
  H5Aclose(aid);
  return result;
}

// Row names and string tables are the records' own, not attributes of the
// object.
int HDF5_c::iterateAttributes(const hdf5_attribute_visitor* visitor) {
  struct Visit {
    HDF5_c* self;
    const hdf5_attribute_visitor* visitor;
  } visit{this, visitor};
  auto process = [](hid_t, const char* attributeName, void* data) -> herr_t {
    auto* v = static_cast<Visit*>(data);
    // For example, "levels.color" and "row.names" are skipped.
    if (std::strcmp(attributeName, "row.names") == 0 || std::strcmp(attributeName, "names") == 0 ||
        std::strncmp(attributeName, "levels.", 7) == 0)
      return 0;
    // getAttribute raises on an attribute that is not one fixed-length string, which ends the
    // iteration.
    const char* value = v->self->getAttribute(attributeName);
    const int result = (*v->visitor)(attributeName, value);
    // The value is freed after the visitor returns, so a visitor that keeps it must copy it.
    if (value) msg::free(_obj_scratchZone, const_cast<char*>(value));
    return result;
  };
  unsigned start = 0;
  // Iteration starts at attribute index 0.
  const herr_t result = H5Aiterate1(loc_id, &start, process, &visit);
  if (result < 0) raiseAt(LoadError, "-[HDF5(c) _iterateAttributes:]", "unable to iterate over attributes\n");
  return result;
}

// --- flushing and closing ---

void HDF5_c::flush() {
  // Values still in the vector buffer are written before the file is flushed.
  if (isVector()) flushVector();
  if (loc_id >= 0 && H5Fflush(loc_id, H5F_SCOPE_GLOBAL) < 0)
    raiseAt(SaveError, "-[HDF5(c) _flush]", "Failed to flush HDF5 file\n");
}

void HDF5_c::drop() {
  if (loc_id >= 0) {
    // Written nodes are flushed before their identifiers are closed.
    if (writeFlag) flush();
    // Frees the row names and the array of them that createForWriting allocated.
    if (compoundType && writeFlag && c_rnbuf) {
      for (unsigned i = 0; i < c_count; i++)
        if (c_rnbuf[i]) msg::free(getZone(), c_rnbuf[i]);
      msg::free(getZone(), c_rnbuf);
    }
    // The close call depends on the node's kind: file, record dataset, plain dataset or group.
    if (!parent) {
      if (H5Fclose(loc_id) < 0) raiseAt(SaveError, DropFunction, "Failed to close HDF5 file\n");
    } else if (compoundType) {
      if (H5Dclose(loc_id) < 0) raiseAt(SaveError, DropFunction, "Failed to close (compound) dataset\n");
    } else if (datasetFlag) {
      // A placeholder being written borrows its parent's identifier, so it is closed only when it
      // was opened for reading.
      if (!isPlaceholder() || !writeFlag)
        if (H5Dclose(loc_id) < 0) raiseAt(SaveError, DropFunction, "Failed to close HDF5 dataset\n");
    } else if (H5Gclose(loc_id) < 0) {
      raiseAt(SaveError, DropFunction, "Failed to close HDF5 group\n");
    }
  }
  // These identifiers were either never set, and so still fail the tests, or are closed here;
  // plist is closed only when positive.
  if (psid >= 0 && H5Sclose(psid) < 0) raiseAt(SaveError, DropFunction, "Failed to close point space\n");
  if (bsid >= 0 && H5Sclose(bsid) < 0) raiseAt(SaveError, DropFunction, "Failed to close block space\n");
  if (c_sid >= 0 && H5Sclose(c_sid) < 0) raiseAt(SaveError, DropFunction, "Failed to close vector space\n");
  if (plist > 0 && H5Pclose(plist) < 0)
    raiseAt(SaveError, DropFunction, "unable to dispose of chunk/deflate property\n");
  // A record type read from the file belongs to the node.
  if (compoundType && !writeFlag) msg::drop(compoundType);
  if (vector_buf) msg::free(getZone(), vector_buf);
  if (name) msg::free(getZone(), name);
  // The base drop comes last, after every field used above.
  Object_s::drop();
}

// Each method is registered under the phase marker before it; setName:, setBaseTypeObject: and
// drop are listed under Setting.
REGISTER_CLASS(HDF5_c, CreateDrop_s,
  ivar(&HDF5_c::parent, "parent"),
  ivar(&HDF5_c::name, "name"),
  ivar(&HDF5_c::writeFlag, "writeFlag"),
  ivar(&HDF5_c::datasetFlag, "datasetFlag"),
  ivar(&HDF5_c::loc_id, "loc_id"),
  ivar(&HDF5_c::psid, "psid"),
  ivar(&HDF5_c::bsid, "bsid"),
  ivar(&HDF5_c::plist, "plist"),
  ivar(&HDF5_c::vector_type, "vector_type"),
  ivar(&HDF5_c::vector_buf, "vector_buf"),
  ivar(&HDF5_c::baseTypeObject, "baseTypeObject"),
  ivar(&HDF5_c::compoundType, "compoundType"),
  ivar(&HDF5_c::c_count, "c_count"),
  ivar(&HDF5_c::c_sid, "c_sid"),
  ivar(&HDF5_c::c_rnnlen, "c_rnnlen"),
  ivar(&HDF5_c::c_rnmlen, "c_rnmlen"),
  ivar(&HDF5_c::c_rnbuf, "c_rnbuf"),
  ivar(&HDF5_c::appendFlag, "appendFlag"),
  phase(Phase::Creating),
  classMethod<&HDF5_c::createBegin>(msg::createBegin),
  method<&HDF5_c::setParent>(msg::setParent),
  method<&HDF5_c::setWriteFlag>(msg::setWriteFlag),
  method<&HDF5_c::setDatasetFlag>(msg::setDatasetFlag),
  method<&HDF5_c::setAppendFlag>(msg::setAppendFlag),
  method<&HDF5_c::setExtensibleVectorType>(msg::setExtensibleVectorType),
  method<&HDF5_c::setExtensibleDoubleVector>(msg::setExtensibleDoubleVector),
  method<&HDF5_c::setCompoundType>(msg::setCompoundType),
  method<&HDF5_c::setCount>(msg::setCount),
  method<&HDF5_c::setId>(msg::setId),
  method<&HDF5_c::createEnd>(msg::createEnd),
  phase(Phase::Setting),
  method<&HDF5_c::setName>(msg::setName),
  method<&HDF5_c::setBaseTypeObject>(msg::setBaseTypeObject),
  method<&HDF5_c::drop>(msg::drop),
  phase(Phase::Using),
  method<&HDF5_c::iterate>(msg::iterate),
  method<&HDF5_c::iterate_drop>(msg::iterate_drop),
  method<&HDF5_c::getDatasetFlag>(msg::getDatasetFlag),
  method<&HDF5_c::getWriteFlag>(msg::getWriteFlag),
  method<&HDF5_c::getDatasetRank>(msg::getDatasetRank),
  method<&HDF5_c::getDatasetDimension>(msg::getDatasetDimension),
  method<&HDF5_c::getDatasetType>(msg::getDatasetType),
  method<&HDF5_c::getCount>(msg::getCount),
  method<&HDF5_c::getHDF5Name>(msg::getHDF5Name),
  method<&HDF5_c::getCompoundType>(msg::getCompoundType),
  method<&HDF5_c::getClass>(msg::getClass),
  method<&HDF5_c::assignIvar>(msg::assignIvar),
  method<&HDF5_c::checkName>(msg::checkName),
  method<&HDF5_c::checkDatasetName>(msg::checkDatasetName),
  method<&HDF5_c::loadDataset>(msg::loadDataset),
  method<&HDF5_c::storeAsDataset_typeName_type_rank_dims_ptr>(msg::storeAsDataset_typeName_type_rank_dims_ptr),
  method<&HDF5_c::addDoubleToVector>(msg::addDoubleToVector),
  method<&HDF5_c::flushVector>(msg::flushVector),
  method<&HDF5_c::storeTypeName>(msg::storeTypeName),
  method<&HDF5_c::storeComponentTypeName>(msg::storeComponentTypeName),
  method<&HDF5_c::shallowLoadObject>(msg::shallowLoadObject),
  method<&HDF5_c::shallowStoreObject>(msg::shallowStoreObject),
  method<&HDF5_c::nameRecord_name>(msg::nameRecord_name),
  method<&HDF5_c::numberRecord>(msg::numberRecord),
  method<&HDF5_c::selectRecord>(msg::selectRecord),
  method<&HDF5_c::readRowNames>(msg::readRowNames),
  method<&HDF5_c::writeRowNames>(msg::writeRowNames),
  method<&HDF5_c::writeLevels>(msg::writeLevels),
  method<&HDF5_c::storeAttribute_value>(msg::storeAttribute_value),
  method<&HDF5_c::iterateAttributes>(msg::iterateAttributes),
  method<&HDF5_c::getAttribute>(msg::getAttribute),
  method<&HDF5_c::flush>(msg::flush),
  method<&HDF5_c::getParent>(msg::getParent))
