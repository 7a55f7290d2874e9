// Text output that reaches its file in whole lines only, whatever ends the
// process. What is written is kept until a newline completes its line;
// whole lines go to the file in one write when the next text would not fit
// in the buffer or when they fill it, and to a terminal as each is
// finished. A close, the end of the process and SIGTERM, SIGHUP, SIGINT or
// SIGABRT (an error that ends the run) hand over what is kept, the whole
// lines; after such a signal the process ends by it, as it would have
// without this. A file cut by SIGKILL or a crash still ends after a whole
// line.
#pragma once

#include <cstddef>
#include <cstdio>

struct LineOutput;

// The buffer size a file gets unless the caller asks for another.
inline constexpr size_t lineOutputBuffer = 4096;

// Starts keeping the lines written for the stream, which stays the
// caller's to close. The first call takes over SIGTERM, SIGHUP, SIGINT and
// SIGABRT where they still have their default action (a signal the process
// ignores, as under nohup, stays ignored).
LineOutput* lineOutputOpen(FILE* stream, size_t bufferSize = lineOutputBuffer);

// Adds the text. False when handing lines to the file failed, with errno
// saying why; the lines that failed are given up.
bool lineOutputWrite(LineOutput* out, const char* text, size_t length);

// Hands over everything kept, an unfinished line too: for a caller that
// goes on writing to the stream itself. False as for lineOutputWrite.
bool lineOutputFlush(LineOutput* out);

// Hands over everything kept and frees the record, whatever the result.
bool lineOutputClose(LineOutput* out);
