// Archivers: objects kept under a key for one application and mode,
// either in the per-user system archive, which holds every application
// and mode, or in the application's own archive file. Objects write and
// read themselves through their archiving forms; an archiver names,
// stores and retrieves them, and asks its registered clients to update
// what they stored before it saves.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "defobj/CreateDrop.h"

// The four archivers made at start-up (initDefobj), in the global zone.
extern id lispArchiver, lispAppArchiver, hdf5Archiver, hdf5AppArchiver;
extern id id_Archiver_c, id_LispArchiver_c, id_HDF5Archiver_c;

struct Archiver_c : CreateDrop_s {
  id currentApplicationKey;  // String "application/mode"
  id applicationMap;         // application key (String) -> the application's entry
  BOOL inhibitLoadFlag;
  BOOL systemArchiverFlag;
  char* path;  // owned, in the archiver's zone; null without a home directory
  id classes;    // class clients
  id instances;  // instance clients
  char* saveRefusal;  // owned; why a save must not write the file, null while it may

  // Creating.
  static id createBegin(Class cls, id zone);
  static id create_setPath(Class cls, id zone, const char* path);
  void setPath(const char* text);
  void setInhibitLoadFlag(BOOL flag);
  void setSystemArchiverFlag(BOOL flag);
  void setDefaultPath();
  void setDefaultAppPath();
  id createEnd();

  // Using.
  void registerClient(id client);
  void unregisterClient(id client);
  void putDeep_object(const char* key, id object);
  void putShallow_object(const char* key, id object);
  id getObject(const char* key);
  id getWithZone_key(id zone, const char* key);
  void sync();
  void updateArchiver_();
  void drop();

  // Loading. Keys with their members, as a load collects them.
  using Entries = std::vector<std::pair<id, id>>;
  // Sorts the entries by key in the order of the maps; equal keys keep
  // their order.
  static void sortByKey(Entries& entries);
  // Inserts entries of distinct keys, sorted by key, that the map does not
  // hold. A map walks from its first entry to insert, so they go in from
  // the last: a whole load takes near-linear time.
  static void insertSorted(id map, const Entries& entries);

  // Saves are refused from now on, for the reason given (the first stays);
  // set before createEnd, the file is not read either.
  void refuseSaves(const std::string& reason);

 protected:
  // A file in the home directory (HOME, else BROODHOME); no path with
  // neither set.
  void setHomePath(const char* fileName);
  // The application data path, the application name and the suffix.
  void setAppPath(const char* suffix);
  // A new String "application/mode" of the zone.
  static id createAppKey(id zone, const char* application, const char* mode);
  // The entry of the current application, nil when there is none.
  id currentEntry();
  // Enters the entry under a copy of the current key.
  void insertCurrentEntry(id entry);
  // What a report adds about a place in the file: the entry under the key
  // (empty: none), of the application (empty: none), and the line (0:
  // none).
  std::string placeNote(const std::string& key, const std::string& application, unsigned line);
  // The place of the entry under the key in the current application (a
  // null key: the application's whole entry).
  std::string entryNote(const char* key);
  // A per-user archive that cannot be read is not used: the run goes on
  // without it, told so by a warning, and saves are refused, so that the
  // file and what other programs keep in it stay as they are.
  void goOnWithout(const std::string& failure, const char* function);
  // The warning of a save that is refused, naming the file.
  void warnNotSaved(const char* kind, const char* function, const std::string& reason);
};

// Makes the four global archivers with the arguments object's identity:
// their files are not loaded when its inhibit flag is set or the
// environment has BROOD_INHIBIT_ARCHIVER_LOAD. When the home directory
// cannot be searched, one warning says so and the run goes on without the
// per-user archives.
void _obj_initArchivers();
