// Permuted indexes: visit every member of a collection once in random
// order, also while the collection changes between steps. Every step
// rebuilds the permutation from the collection as it is, carrying the
// visited marks over, and reshuffles it.
#pragma once

#include "collections/Index.h"
#include "collections/Permutation.h"

struct VisitMark;
struct MemberWalk;

// The inherited collection field holds the current Permutation, which each
// step rebuilds in place, reusing its items.
struct PermutedIndex_c : Index_any {
  id index;       // an array index over the permutation's items
  BOOL nextFlag;  // the last step was a successful next
  BOOL itemsByOffset;   // the items are the last step's, their members distinct and none removed
  BOOL editsSeen;       // the collection is a list, and had seenEdits when the items were made
  uint64_t seenEdits;
  VisitMark* marks;     // the visited marks by member, while a step rebuilds
  unsigned markSlots;   // a power of two, or 0
  unsigned markStamp;   // the marks of the current rebuild carry it

  static id createBegin(Class cls, id zone);
  void setCollection(id source);
  void setUniformRandom(id distribution);
  id createEnd();

  id next();
  id prev();
  id get();
  id getLoc();
  void setLoc(id location);
  int getOffset();
  id setOffset(int offset);
  id put(id member);
  id remove_();
  id reshuffle();
  void mapAllocations(mapalloc_t mapalloc);

 private:
  Permutation_c* permutation() const { return static_cast<Permutation_c*>(collection); }
  id location() const;
  void updatePermutation();
  bool carryItems(Permutation_c* p);
  void rebuildItems(Permutation_c* p, unsigned n);
  void noteEdits(const MemberWalk& walk);
  void clearDirections();
  void reserveMarks(unsigned members);
  void markVisited(const Permutation_c* p);
  int32_t markOf(id member, bool& repeated);
  size_t markBytes() const;
  id* scratchSlots() const;
};

extern id id_PermutedIndex_c;
