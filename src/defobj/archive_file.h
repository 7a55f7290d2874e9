// Reading the files that archives are kept in. Only a regular file is an
// archive: a directory, a device or a FIFO (which would block or never end)
// is reported with its path, and so is a file that cannot be read. A path
// where nothing is is an empty archive.
#pragma once

#include <functional>
#include <string>

#include "defobj/archive_wait.h"

// A file read whole, or what kept it from being read whole. A failed read
// is told apart from the end of the file: a file cut short by a read error
// is no archive.
struct ArchiveRead {
  enum Status { Missing, Read, Failed } status;
  std::string text;     // the bytes, when read whole
  std::string failure;  // when failed: "cannot read archive <path>: <reason>" and the like
};
ArchiveRead archive_read(const char* path);

// Whether a regular file that can be opened is at the path, read nothing.
ArchiveRead archive_probe(const char* path);
// Whether a regular file is at the path; anything else there is reported.
bool archive_file_present(const char* path, const char* function);

// Replaces the archive at the path (a symbolic link: the file it names)
// with the text that `compose` makes from what the file holds now, read
// afresh under an exclusive lock, so that two programs saving into one
// file each keep what the other wrote. The text goes to a new file beside
// it, which takes its place once written and synced, with the owner, group
// and mode of the file it replaces: a save that fails, or a signal that
// ends the program meanwhile, leaves the former file whole and no new one
// beside it, and what a save killed outright left there goes with the
// next save. A file whose mode allows no writing, one that this user may
// not write, or one whose owner, group or mode the new file cannot keep
// is not replaced. Answers what kept the file from being written, empty
// when it was; `compose` answers so by its second argument.
std::string archive_replace(const char* path,
                            const std::function<std::string(const ArchiveRead& now, std::string& failure)>& compose);
