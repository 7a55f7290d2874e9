// How deep archive text may nest. Every list, quote and array mark opens a
// level: '(a (b)) reads with three levels open around b. The reader
// refuses deeper text before its recursion could exhaust the stack; the
// writer refuses an expression that would read back deeper, leaving room
// for the lists that an archive file puts around each of its entries.
#pragma once

inline constexpr unsigned ArchiveMaxDepth = 1000;

// The levels the writer keeps free for an archive file's own lists:
// (list (cons 'key ...)) opens two around an entry's expression.
inline constexpr unsigned ArchiveFrameDepth = 8;
