// Where the running program's executable lies: found from its name the way
// the shell finds commands, or taken from the kernel.
#pragma once

// The canonical absolute path as a fresh xmalloc'd string; null with errno
// ENOENT when no readable and executable candidate exists.
char* find_executable(const char* name);

// The running program's file as the kernel links it: its real path,
// whichever symbolic link, PATH entry or relative name it was started by.
// Only when the name is the first word of the process's own command line;
// a name in an argument vector made up by the caller answers null, as
// does a system that does not say. A fresh xmalloc'd string.
char* running_executable(const char* name);
