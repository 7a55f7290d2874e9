// The archiver that keeps each application and mode as a group of an HDF5
// file ("broodArchiver.hdf" in the home directory: application groups
// holding mode groups), or as the file itself for the application's own
// ".hdf" archive. The file is read through read-only nodes; each put
// reopens it for writing, and for reading again once written.
#pragma once

#include <hdf5.h>

#include <string>

#include "defobj/Archiver.h"

struct HDF5Archiver_c : Archiver_c {
  // Creating.
  void setDefaultPath();
  void setDefaultAppPath();
  id createEnd();

  // Using.
  void putDeep_object(const char* key, id object);
  void putShallow_object(const char* key, id object);
  id getWithZone_key(id zone, const char* key);
  void sync();
  void drop();

 private:
  // The file as a read-only node, nil when there is none to read; the
  // function is the one that warnings of a file that does not open name.
  id openFile(const char* function);
  // The entries of the file, opened read-only (nil for a missing one).
  void openEntries(const char* function);
  // The current entry, reopened for writing when it is not writable; nil
  // with the refusal when the file does not open for writing.
  id writableController(std::string& refusal);
  // Drops every entry node with the groups and files above it and leaves
  // the map empty.
  void dropNodes();
  void put(const char* key, id object, BOOL deep);
  // A new child node of the parent, or a file node (no parent) of the
  // file opened as given.
  id makeNode(id parent, const char* name, BOOL writeFlag, BOOL datasetFlag, hid_t file = -1);
};
