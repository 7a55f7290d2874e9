// How a save waits for another program that holds the archive's lock, in
// a header of its own for the graphical front end (whose X headers take
// some plain names as macros).
#pragma once

// How long a save waits for that lock before it is refused, in
// milliseconds.
inline constexpr unsigned archiveLockWait = 5000;
// Called while a save waits for that lock, with the milliseconds to wait:
// a graphical front end sets it to answer the person's events meanwhile.
// Null: the program sleeps.
extern void (*archive_waitHook)(unsigned milliseconds);
