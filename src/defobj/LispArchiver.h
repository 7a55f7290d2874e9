// The archiver that keeps each stored object as an archive expression and
// writes one text file on sync: the per-user ".broodArchiver", holding
// every application and mode, or the application's own ".scm" file. Of
// the per-user file only this program's entry (its application and mode)
// is read and written; what other programs keep there is copied as it is.
#pragma once

#include <string>

#include "defobj/Archiver.h"
#include "defobj/archive_file.h"
#include "defobj/archive_text.h"

struct LispArchiver_c : Archiver_c {
  id inStreamZone;  // holds what the load read; nil when loading is inhibited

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
  id ensureApp(id key);
  void load(const std::string& text);
  void put(const char* key, id object, BOOL deep);
  // A place in the file as a report gives it; the per-user archive's also
  // tells how to start without reading it.
  std::string readingNote(const std::string& key, const std::string& application, unsigned line);
  // This program's entry as the file holds it; failure tells what keeps it
  // from being written.
  std::string ownText(std::string& failure);
  // The per-user file as it is now with this program's entry in place of
  // its former one.
  std::string systemText(const ArchiveRead& now, const std::string& own, std::string& failure);
};

// The objects of one application and mode: each key's stream answers the
// stored expression with getExpr.
extern id id_Application;

struct Application : CreateDrop {
  char* name;     // owned; "EMPTY" until setName:
  id streamMap;   // key (String) -> InputStream or node-mode OutputStream

  static id createBegin(Class cls, id zone);
  void setName(const char* text);
  const char* getName();
  id getStreamMap();
  void drop();
};
