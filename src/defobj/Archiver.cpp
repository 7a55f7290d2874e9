/*
 * Implements the base archiver that the HDF5 and Lisp archivers build on. Creation makes an
 * application map and two client lists, then fixes the current "application/mode" key from the
 * arguments object at createEnd. Storing, retrieving, syncing and the default paths belong to
 * subclasses, and the base versions raise SubclassMustImplement. Clients go into a class list or
 * an instance list, and updateArchiver_ walks both. _obj_initArchivers rebuilds the four globals,
 * giving the per-user (system) ones the home-directory problem as their reason to refuse saves.
 */
#include "defobj/Archiver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "collections/collections.h"
#include "collections/keyed_messages.h"
#include "collections/stream_messages.h"
#include "defobj/archiving_messages.h"
#include "defobj/arguments_messages.h"
#include "defobj/module.h"
#include "defobj/phase.h"
#include "defobj/zstrdup.h"

// Being globals, these start null, so the first _obj_initArchivers has nothing to drop.
id lispArchiver, lispAppArchiver, hdf5Archiver, hdf5AppArchiver;

namespace {

void subclassMustImplement(const char* function, const char* selector) {
  raiseAt(SubclassMustImplement, function, "> %s must be implemented by a subclass of Archiver\n", selector);
}

// An object whose isa carries CLS_META is itself a class, because its isa is a metaclass; an
// instance's isa is an ordinary class, which lacks the bit.
BOOL isClass(id object) { return (object->isa->info & CLS_META) != 0; }

void dropKeysAndMembers(id map) {
  id index = msg::begin(map, _obj_scratchZone);
  id key;
  // next_ also fills key, and the loop ends once the index has moved past the last member; the map
  // owns both keys and members, so both are dropped here.
  for (id member = msg::next_(index, &key); msg::getLoc(index) == Member; member = msg::next_(index, &key)) {
    msg::drop(key);
    msg::drop(member);
  }
  msg::drop(index);
}

// HOME, else BROODHOME; empty when neither names a directory (an empty
// variable would mean the root).
std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  // An empty HOME falls through to BROODHOME; when that is set but empty, the result is still
  // empty.
  if (!home || !*home) home = std::getenv("BROODHOME");
  return home ? home : "";
}

// Why the per-user archives cannot be used, empty when they can: a home
// directory that cannot be searched hides whether they are there. One
// that is missing holds none.
std::string homeProblem() {
  const std::string home = homeDirectory();
  struct stat status;
  // stat of home + "/." succeeds only for a directory that can be searched. ENOENT or ENOTDIR
  // means nothing is there, so no archive is hidden and nothing is reported. Any other error, such
  // as EACCES on a home with mode 0600, yields the message with strerror's text.
  if (home.empty() || stat((home + "/.").c_str(), &status) == 0 || errno == ENOENT || errno == ENOTDIR) return "";
  return "the home directory " + home + " cannot be searched: " + std::strerror(errno);
}

// All settings go in before createEnd, so a refusal applies to the file's reading as well as to
// saves.
id makeArchiver(id type, BOOL system, BOOL inhibit, const std::string& homeProblem) {
  id archiver = msg::createBegin(type, _obj_globalZone);
  if (system) {
    msg::setDefaultPath(archiver);
    msg::setSystemArchiverFlag(archiver, YES);
    // refuseSaves is not a message, so it is reached through a direct cast.
    if (!homeProblem.empty()) static_cast<Archiver_c*>(archiver)->refuseSaves(homeProblem);
  } else {
    msg::setDefaultAppPath(archiver);
  }
  msg::setInhibitLoadFlag(archiver, inhibit);
  return msg::createEnd(archiver);
}

}  // namespace

// --- creating ---

id Archiver_c::createBegin(Class cls, id zone) {
  auto* archiver = static_cast<Archiver_c*>(CreateDrop_s::createBegin(cls, zone));
  // All three collections live in the archiver's own zone, and drop releases them.
  archiver->applicationMap = msg::create(Map, zone);
  archiver->classes = msg::create(List, zone);
  archiver->instances = msg::create(List, zone);
  return archiver;
}

id Archiver_c::create_setPath(Class cls, id zone, const char* text) {
  id archiver = msg::createBegin(cls, zone);
  // setPath keeps its own copy, so the caller keeps ownership of text.
  msg::setPath(archiver, text);
  return msg::createEnd(archiver);
}

void Archiver_c::setPath(const char* text) {
  if (path) msg::free(getZone(), path);
  // A null text leaves the archiver with no path.
  path = text ? zstrdup(getZone(), text) : nullptr;
}

void Archiver_c::setInhibitLoadFlag(BOOL flag) { inhibitLoadFlag = flag; }
void Archiver_c::setSystemArchiverFlag(BOOL flag) { systemArchiverFlag = flag; }
// makeArchiver calls one of the two default-path setters on every archiver it makes, so a subclass
// must replace both.
void Archiver_c::setDefaultPath() { subclassMustImplement("-[Archiver(c) _setDefaultPath]", "setDefaultPath"); }

void Archiver_c::setDefaultAppPath() {
  subclassMustImplement("-[Archiver(c) _setDefaultAppPath]", "setDefaultAppPath");
}

void Archiver_c::setHomePath(const char* fileName) {
  std::string home = homeDirectory();
  if (home.empty()) {
    setPath(nullptr);
    return;
  }
  // This avoids a doubled or missing separator: "/home/u" with "x" gives "/home/u/x", and "/" with
  // "x" gives "/x".
  if (home.back() != '/') home += '/';
  setPath((home + fileName).c_str());
}

// The data path is a fresh copy in the arguments' zone.
void Archiver_c::setAppPath(const char* suffix) {
  const char* directory = msg::getAppDataPath(arguments);
  if (!directory) {
    setPath(nullptr);
    return;
  }
  const char* name = msg::getAppName(arguments);
  // No separator is added. With directory "./", name "app" and suffix ".scm" the path is
  // "./app.scm"; with no name it is "./.scm".
  setPath((std::string(directory) + (name ? name : "") + suffix).c_str());
  msg::free(msg::getZone(arguments), const_cast<char*>(directory));
}

id Archiver_c::createAppKey(id zone, const char* application, const char* mode) {
  // Missing parts become empty, so application "app" with a null mode gives "app/".
  return msg::create_setC(String, zone,
                          (std::string(application ? application : "") + "/" + (mode ? mode : "")).c_str());
}

id Archiver_c::createEnd() {
  // The key is fixed here, so a mode set on the arguments after createEnd does not change it.
  currentApplicationKey =
      createAppKey(getZone(), msg::getAppName(arguments), msg::getAppModeString(arguments));
  return CreateDrop_s::createEnd();
}

// --- using ---

id Archiver_c::currentEntry() { return msg::at(applicationMap, currentApplicationKey); }

void Archiver_c::insertCurrentEntry(id entry) {
  // The map gets its own copy because drop releases the map's keys and currentApplicationKey
  // separately.
  msg::at_insert(applicationMap, msg::copy(currentApplicationKey, getZone()), entry);
}

std::string Archiver_c::placeNote(const std::string& key, const std::string& application, unsigned line) {
  std::string note = "> in ";
  if (!key.empty()) note += "entry `" + key + "' of ";
  if (!application.empty()) note += application + " in ";
  note += std::string("the archive ") + (path ? path : "(no path)");
  if (line) note += ", line " + std::to_string(line);
  return note + "\n";
}

std::string Archiver_c::entryNote(const char* key) {
  // Only the system archive holds several applications, so only it names one.
  return placeNote(key ? key : "", systemArchiverFlag ? msg::getC(currentApplicationKey) : "", 0);
}

void Archiver_c::refuseSaves(const std::string& reason) {
  // Later reasons are ignored, so the first cause is the one reported.
  if (!saveRefusal) saveRefusal = zstrdup(getZone(), reason.c_str());
}

void Archiver_c::goOnWithout(const std::string& failure, const char* function) {
  raiseAt(WarningMessage, function, "> %s\n> the run goes on without it; a Save will not write it\n", failure.c_str());
  // The warning goes out first, then the refusal keeps the failure text for later save warnings.
  refuseSaves("it could not be read at start (" + failure + ")");
}

void Archiver_c::warnNotSaved(const char* kind, const char* function, const std::string& reason) {
  raiseAt(SaveWarning, function, "> %s archive %s is not saved: %s\n", kind, path ? path : "(no path)", reason.c_str());
}

void Archiver_c::sortByKey(Entries& entries) {
  // The stable sort keeps entries with equal keys in the order the load collected them.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return msg::compare(a.first, b.first) < 0; });
}

void Archiver_c::insertSorted(id map, const Entries& entries) {
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    msg::at_insert(map, entry->first, entry->second);
}

void Archiver_c::registerClient(id client) {
  id list = isClass(client) ? classes : instances;
  // A client registered twice stays once, and addLast keeps registration order.
  if (!msg::contains(list, client)) msg::addLast(list, client);
}

void Archiver_c::unregisterClient(id client) { msg::remove(isClass(client) ? classes : instances, client); }

void Archiver_c::putDeep_object(const char*, id) {
  subclassMustImplement("-[Archiver(c) _putDeep:object:]", "putDeep:object:");
}

void Archiver_c::putShallow_object(const char*, id) {
  subclassMustImplement("-[Archiver(c) _putShallow:object:]", "putShallow:object:");
}

// Objects are made in the archiver's own zone.
id Archiver_c::getObject(const char* key) { return msg::getWithZone_key(this, getZone(), key); }

id Archiver_c::getWithZone_key(id, const char*) {
  subclassMustImplement("-[Archiver(c) _getWithZone:key:]", "getWithZone:key:");
  return nil;
}

void Archiver_c::sync() { subclassMustImplement("-[Archiver(c) _sync]", "sync"); }

void Archiver_c::updateArchiver_() {
  id index = msg::begin(classes, _obj_scratchZone);
  // Classes are stored shallow under their class name before any instance is asked to update
  // itself.
  for (id cls = msg::next(index); msg::getLoc(index) == Member; cls = msg::next(index))
    msg::putShallow_object(this, static_cast<Class>(cls)->name, cls);
  msg::drop(index);
  index = msg::begin(instances, _obj_scratchZone);
  for (id client = msg::next(index); msg::getLoc(index) == Member; client = msg::next(index))
    msg::updateArchiver(client, this);
  msg::drop(index);
}

// The clients belong to others.
void Archiver_c::drop() {
  // Strings and entries are freed before the map and lists that hold them, and the base drop comes
  // last.
  if (path) msg::free(getZone(), path);
  if (saveRefusal) msg::free(getZone(), saveRefusal);
  dropKeysAndMembers(applicationMap);
  msg::drop(applicationMap);
  msg::drop(classes);
  msg::drop(instances);
  msg::drop(currentApplicationKey);
  Object_s::drop();
}

void _obj_initArchivers() {
  // The variable counts as set whatever its value, even an empty one.
  const BOOL inhibit = msg::getInhibitArchiverLoadFlag(arguments) || std::getenv("BROOD_INHIBIT_ARCHIVER_LOAD");
  // Dropping the old archivers first lets a second call replace them; null globals are skipped.
  for (id* global : {&hdf5Archiver, &hdf5AppArchiver, &lispArchiver, &lispAppArchiver})
    if (*global) msg::drop(*global);
  // The problem is computed once, so a single warning covers both system archivers.
  const std::string problem = homeProblem();
  if (!problem.empty())
    raiseAt(WarningMessage, "_obj_initArchivers",
            "> %s\n> the run goes on without the per-user archives; a Save will not write them\n", problem.c_str());
  // YES makes a system archiver with the default path; NO makes an application archiver with the
  // app path.
  hdf5Archiver = makeArchiver(HDF5Archiver, YES, inhibit, problem);
  hdf5AppArchiver = makeArchiver(HDF5Archiver, NO, inhibit, problem);
  lispArchiver = makeArchiver(LispArchiver, YES, inhibit, problem);
  lispAppArchiver = makeArchiver(LispArchiver, NO, inhibit, problem);
}

// Binds each field to its name and each message to its method, grouped by the phase markers
// between them.
REGISTER_CLASS(Archiver_c, CreateDrop_s,
  ivar(&Archiver_c::currentApplicationKey, "currentApplicationKey"),
  ivar(&Archiver_c::applicationMap, "applicationMap"),
  ivar(&Archiver_c::inhibitLoadFlag, "inhibitLoadFlag"),
  ivar(&Archiver_c::systemArchiverFlag, "systemArchiverFlag"),
  ivar(&Archiver_c::path, "path"),
  ivar(&Archiver_c::classes, "classes"),
  ivar(&Archiver_c::instances, "instances"),
  ivar(&Archiver_c::saveRefusal, "saveRefusal"),
  classMethod<&Archiver_c::createBegin>(msg::createBegin),
  classMethod<&Archiver_c::create_setPath>(msg::create_setPath),
  phase(Phase::Creating),
  method<&Archiver_c::setPath>(msg::setPath),
  method<&Archiver_c::setInhibitLoadFlag>(msg::setInhibitLoadFlag),
  method<&Archiver_c::setSystemArchiverFlag>(msg::setSystemArchiverFlag),
  method<&Archiver_c::setDefaultPath>(msg::setDefaultPath),
  method<&Archiver_c::setDefaultAppPath>(msg::setDefaultAppPath),
  method<&Archiver_c::createEnd>(msg::createEnd),
  phase(Phase::Setting),
  method<&Archiver_c::drop>(msg::drop),
  phase(Phase::Using),
  method<&Archiver_c::registerClient>(msg::registerClient),
  method<&Archiver_c::unregisterClient>(msg::unregisterClient),
  method<&Archiver_c::putDeep_object>(msg::putDeep_object),
  method<&Archiver_c::putShallow_object>(msg::putShallow_object),
  method<&Archiver_c::getObject>(msg::getObjectByKey),
  method<&Archiver_c::getWithZone_key>(msg::getWithZone_key),
  method<&Archiver_c::sync>(msg::sync),
  method<&Archiver_c::updateArchiver_>(msg::updateArchiver_))
