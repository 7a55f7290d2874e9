#include "defobj/HDF5Archiver.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "collections/collections.h"
#include "collections/keyed_messages.h"
#include "defobj/HDF5.h"
#include "defobj/HDF5Support.h"
#include "defobj/archive_file.h"
#include "defobj/archive_wait.h"
#include "defobj/archiving_messages.h"
#include "defobj/hdf5In.h"
#include "defobj/phase.h"
#include "defobj/report_context.h"

namespace {

const char* const CreateEndFunction = "-[HDF5Archiver(c) _createEnd]";
const char* const PutFunction = "-[HDF5Archiver(c) _putDeep:object:]";

// Each node once, nil left out.
void keepDistinct(std::vector<id>& nodes) {
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  if (!nodes.empty() && !nodes.front()) nodes.erase(nodes.begin());
}

// The members of the node that are groups of its file, by name. Datasets,
// named types and links that lead nowhere or into other files are other
// programs' entries: they are neither opened nor reported.
std::vector<std::string> groupNames(id node) {
  std::vector<std::string> names;
  if (!node) return names;
  auto visit = [](hid_t location, const char* name, const H5L_info_t* link, void* data) -> herr_t {
    H5G_stat_t object;
    if ((link->type == H5L_TYPE_HARD || link->type == H5L_TYPE_SOFT) &&
        H5Gget_objinfo(location, name, 1, &object) >= 0 && object.type == H5G_GROUP)
      static_cast<std::vector<std::string>*>(data)->push_back(name);
    return 0;
  };
  // A member that cannot be listed is one more that is not read.
  suppress_messages([&] {
    return H5Literate(static_cast<HDF5_c*>(node)->location(), H5_INDEX_NAME, H5_ITER_INC, nullptr, visit, &names);
  });
  return names;
}

// The file opened read-only. A program that starts, or reads the file
// again after a put, while another writes it waits for the writer a
// bounded time, as long as a save waits for a lock, rather than read the
// archive as empty.
HDF5File openToRead(const char* path, const char* function) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(archiveLockWait);
  for (;;) {
    HDF5File file = hdf5_open_file(path, HDF5Access::Read, LoadError, function);
    if (file.id >= 0 || !file.busy) return file;
    if (std::chrono::steady_clock::now() >= deadline) {
      file.failure = "another program has been writing it for " + std::to_string(archiveLockWait / 1000) + " seconds";
      return file;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// An earlier object's members must not mix with a later one's.
void removeMember(id controller, const char* key) {
  if (msg::checkName(controller, key))
    suppress_messages([&] { return H5Gunlink(static_cast<HDF5_c*>(controller)->location(), key); });
}

}  // namespace

void HDF5Archiver_c::setDefaultPath() { setHomePath("broodArchiver.hdf"); }
void HDF5Archiver_c::setDefaultAppPath() { setAppPath(".hdf"); }

id HDF5Archiver_c::makeNode(id parent, const char* name, BOOL writeFlag, BOOL datasetFlag, hid_t file) {
  id node = msg::createBegin(HDF5, getZone());
  msg::setParent(node, parent);
  msg::setName(node, name);
  msg::setWriteFlag(node, writeFlag);
  msg::setDatasetFlag(node, datasetFlag);
  msg::setId(node, file);
  return msg::createEnd(node);
}

// A system archive's applications are its top-level groups, their modes
// the groups inside. Only those groups are opened: what else other
// programs keep in the file is left alone. Opening reads no object, so it
// happens whatever the inhibit flag says (the flag keeps the text archives
// unread).
id HDF5Archiver_c::createEnd() {
  Archiver_c::createEnd();
  openEntries(CreateEndFunction);
  return this;
}

// A missing file is an empty archive. One that is there but does not open
// (not a regular file, damaged, not HDF5, or held by a writer past the
// wait) is left aside with a warning that names it and the cause, and
// saves are refused from then on: a file that did not open is never
// written into.
id HDF5Archiver_c::openFile(const char* function) {
  if (!path || saveRefusal) return nil;
  const ArchiveRead probe = archive_probe(path);
  if (probe.status == ArchiveRead::Missing) return nil;
  if (probe.status == ArchiveRead::Failed) {
    goOnWithout(probe.failure, function);
    return nil;
  }
  const HDF5File file = openToRead(path, function);
  if (file.id < 0) {
    goOnWithout(std::string("cannot open HDF5 archive ") + path + ": " + file.failure, function);
    return nil;
  }
  return makeNode(nil, path, NO, NO, file.id);
}

void HDF5Archiver_c::openEntries(const char* function) {
  id file = openFile(function);
  if (!systemArchiverFlag) {
    insertCurrentEntry(file);
    return;
  }
  if (file) {
    Entries modes;
    for (const std::string& applicationName : groupNames(file)) {
      id application = makeNode(file, applicationName.c_str(), NO, NO);
      unsigned applicationModes = 0;
      for (const std::string& modeName : groupNames(application)) {
        id mode = makeNode(application, modeName.c_str(), NO, NO);
        if (!mode) continue;
        modes.emplace_back(createAppKey(getZone(), applicationName.c_str(), modeName.c_str()), mode);
        applicationModes++;
      }
      if (!applicationModes) msg::drop(application);
    }
    if (modes.empty()) msg::drop(file);
    sortByKey(modes);
    insertSorted(applicationMap, modes);
  }
  if (!msg::containsKey(applicationMap, currentApplicationKey)) insertCurrentEntry(nil);
}

// Entries, then the application groups above them, then the files.
void HDF5Archiver_c::dropNodes() {
  std::vector<id> levels[3];
  id index = msg::begin(applicationMap, _obj_scratchZone);
  id key;
  for (id entry = msg::next_(index, &key); msg::getLoc(index) == Member; entry = msg::next_(index, &key)) {
    levels[0].push_back(entry);
    msg::drop(key);
  }
  msg::drop(index);
  msg::removeAll(applicationMap);
  keepDistinct(levels[0]);
  for (int level = 1; level < 3; level++) {
    for (id node : levels[level - 1]) levels[level].push_back(msg::getParent(node));
    keepDistinct(levels[level]);
  }
  for (auto& level : levels)
    for (id node : level) msg::drop(node);
}

// The library locks the file it opens for writing until it is closed, so
// that no other program opens it meanwhile: the open is the check that no
// other program has it open, and the lock holds through the whole put.
id HDF5Archiver_c::writableController(std::string& refusal) {
  id entry = currentEntry();
  if (entry && msg::getWriteFlag(entry)) return entry;
  if (!path)
    raiseAt(SaveError, "-[HDF5Archiver(c) _ensureApp:]",
            "> HDF5 archive has no path (neither HOME nor BROODHOME is set)\n");
  dropNodes();
  const HDF5File opened = hdf5_open_file(path, HDF5Access::Write, SaveError, PutFunction);
  if (opened.id < 0) {
    refusal = opened.failure;
    return nil;
  }
  id file = makeNode(nil, path, YES, NO, opened.id);
  entry = file;
  if (systemArchiverFlag) {
    const std::string key = msg::getC(currentApplicationKey);
    const size_t slash = key.find('/');
    if (slash == std::string::npos)
      raiseAt(InvalidArgument, "-[HDF5Archiver(c) _ensureApp:]", "expecting composite app/mode key\n");
    id application = makeNode(file, key.substr(0, slash).c_str(), YES, NO);
    entry = makeNode(application, key.substr(slash + 1).c_str(), YES, NO);
  }
  insertCurrentEntry(entry);
  return entry;
}

// Deep: a group named by the key; shallow: a placeholder whose name the
// object's dataset takes. The file is open for writing only meanwhile:
// while this program holds it so, no other can even read it. A put that
// cannot open the file is refused with a warning, and the run goes on.
void HDF5Archiver_c::put(const char* key, id object, BOOL deep) {
  if (saveRefusal) return warnNotSaved("HDF5", PutFunction, saveRefusal);
  const ReportContext context([&] { return entryNote(key); });
  // A deep form written into no node walks the objects without writing:
  // what it refuses (objects that refer to each other) leaves the file as
  // it was.
  if (object && deep) msg::hdf5OutDeep(object, nil);
  std::string refusal;
  id controller = writableController(refusal);
  if (!controller) {
    openEntries(PutFunction);
    return warnNotSaved("HDF5", PutFunction, refusal);
  }
  removeMember(controller, key);
  if (object) {
    id node = makeNode(controller, key, YES, !deep);
    if (deep) msg::hdf5OutDeep(object, node);
    else msg::hdf5OutShallow(object, node);
    msg::drop(node);
  }
  dropNodes();
  openEntries(PutFunction);
}

void HDF5Archiver_c::putDeep_object(const char* key, id object) { put(key, object, YES); }
void HDF5Archiver_c::putShallow_object(const char* key, id object) { put(key, object, NO); }

id HDF5Archiver_c::getWithZone_key(id zone, const char* key) {
  id entry = currentEntry();
  if (!entry) return nil;
  const ReportContext context([&] { return entryNote(key); });
  id node = makeNode(entry, key, NO, msg::checkDatasetName(entry, key));
  if (!node) return nil;
  id object = ::hdf5In(zone, node);
  msg::drop(node);
  return object;
}

void HDF5Archiver_c::sync() {
  if (saveRefusal) return warnNotSaved("HDF5", "-[HDF5Archiver(c) _sync]", saveRefusal);
  msg::updateArchiver_(this);
  const ReportContext context([&] { return entryNote(nullptr); });
  if (id entry = currentEntry()) msg::flush(entry);
}

void HDF5Archiver_c::drop() {
  dropNodes();
  Archiver_c::drop();
}

REGISTER_CLASS(HDF5Archiver_c, Archiver_c,
  phase(Phase::Creating),
  method<&HDF5Archiver_c::setDefaultPath>(msg::setDefaultPath),
  method<&HDF5Archiver_c::setDefaultAppPath>(msg::setDefaultAppPath),
  method<&HDF5Archiver_c::createEnd>(msg::createEnd),
  phase(Phase::Setting),
  method<&HDF5Archiver_c::drop>(msg::drop),
  phase(Phase::Using),
  method<&HDF5Archiver_c::putDeep_object>(msg::putDeep_object),
  method<&HDF5Archiver_c::putShallow_object>(msg::putShallow_object),
  method<&HDF5Archiver_c::getWithZone_key>(msg::getWithZone_key),
  method<&HDF5Archiver_c::sync>(msg::sync))
