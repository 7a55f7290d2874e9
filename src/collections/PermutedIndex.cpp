#include "collections/PermutedIndex.h"

#include <cstring>

#include "collections/List.h"
#include "collections/ListShuffler.h"
#include "collections/collections.h"
#include "defobj/Zone.h"
#include "defobj/phase.h"
#include "misc/debugabort.h"
#include "random/random.h"

// A member's mark while a step rebuilds: its direction, and whether the
// rebuild has met it in the collection yet.
struct VisitMark {
  id member;
  int16_t direction;
  uint16_t seen;
  uint32_t stamp;  // the mark belongs to the rebuild with this stamp
};

// A member's step through the collection, with next found once for the
// walk, and the list's edits so far when the collection is a plain list.
struct MemberWalk {
  id walk;
  id (*next)(id, SEL);
  uint64_t edits = 0;
  bool counted;
  explicit MemberWalk(id collection)
      : walk(msg::begin(collection, _obj_scratchZone)),
        next(imp_cast<id (*)(id, SEL)>(get_imp(walk->isa, msg::next.sel))),
        counted(listEdits(walk, &edits)) {}
  ~MemberWalk() { msg::drop(walk); }
  id operator()() { return next ? next(walk, msg::next.sel) : msg::next(walk); }
  bool ended() { return msg::getLoc(walk) != Member; }
};

namespace {

PermutationItem_c* itemOf(id item) { return reinterpret_cast<PermutationItem_c*>(item); }

// An array index's location stored in its slot pointer.
id* slotLoc(id symbol) { return reinterpret_cast<id*>(symbol); }
bool onSlot(const ArrayIndex_c* at) { return at->memPtr != slotLoc(Start) && at->memPtr != slotLoc(End); }

unsigned markSlot(id member, unsigned slots) {
  return static_cast<unsigned>((reinterpret_cast<uintptr_t>(member) >> 4) * 0x9E3779B97F4A7C15u >> 40) & (slots - 1);
}

// The permutation gets one item for each of n members, keeping those it has.
void reuseItems(Permutation_c* p, unsigned n) {
  const unsigned had = p->count;
  if (n == had) return;
  for (unsigned i = n; i < had; i++) msg::drop(p->block[i]);
  p->resetCount(n);
  const id parts = componentZoneOf(p->zone());
  for (unsigned i = had; i < n; i++) p->block[i] = msg::create(PermutationItem, parts);
}

}  // namespace

// --- creating ---

// Like every index the permuted index has no phase classes: it is made
// from its class directly and keeps that class.
id PermutedIndex_c::createBegin(Class cls, id zone) {
  auto* index = static_cast<PermutedIndex_c*>(msg::allocIVars(zone, cls));
  index->collection = msg::createBegin(Permutation, componentZoneOf(zone));
  return index;
}

void PermutedIndex_c::setCollection(id source) { msg::setCollection(collection, source); }
void PermutedIndex_c::setUniformRandom(id distribution) { msg::setUniformRandom(collection, distribution); }

id PermutedIndex_c::createEnd() {
  collection = msg::createEnd(collection);
  index = msg::begin(collection, componentZoneOf(zone()));
  zbits |= BitInternalAlloc;
  return this;
}

// --- the walk ---

id PermutedIndex_c::location() const {
  const Permutation_c* p = permutation();
  if (!p->count) return End;
  if (!p->touchedFlag) return Start;
  return p->untouchedFlag || nextFlag ? Member : End;
}

// Each step makes the permutation that continues the last one, as a new
// permutation over the collection, made with the last as its last
// permutation and shuffled once more, would be, with the same draws. The
// items are reused: while the collection is as the last step left it, with
// no member in it twice, each item goes back to its member's offset with
// its mark; else the marks are found by member.
void PermutedIndex_c::updatePermutation() {
  Permutation_c* p = permutation();
  auto* at = static_cast<ArrayIndex_c*>(index);
  const id currentItem = onSlot(at) ? *at->memPtr : nil;
  const id currentMember = currentItem ? itemOf(currentItem)->item : nil;
  const unsigned n = msg::getCount(p->collection);
  reserveMarks(p->count + n);
  const bool carried = itemsByOffset && n && n == p->count && carryItems(p);
  if (!carried) rebuildItems(p, n);
  const id distribution = p->rnd ? p->rnd : uniformUnsRand;
  shuffleSlots(distribution, p->block, n);
  const id where = location();
  shuffleSlots(distribution, p->block, n);
  at->memPtr = slotLoc(where == Member ? End : where);
  if (where != Member) return;
  const bool byItem = carried && currentItem;  // the same item holds the member
  for (unsigned j = 0; j < n; j++)
    if (byItem ? p->block[j] == currentItem : p->itemAt(j)->item == currentMember) {
      at->memPtr = p->block + j;
      return;
    }
}

// The items back in the collection's order, if the collection still holds
// each item's member at its offset: a list not edited since still does.
bool PermutedIndex_c::carryItems(Permutation_c* p) {
  const unsigned n = p->count;
  id* byOffset = scratchSlots();
  bool touched = false, untouched = false;
  for (unsigned j = 0; j < n; j++) {
    PermutationItem_c* item = p->itemAt(j);
    if (static_cast<uint32_t>(item->position) >= n) return false;
    byOffset[item->position] = item;
    touched |= item->lastDirection == 1;
    untouched |= item->lastDirection == 0;
  }
  MemberWalk walk(p->collection);
  if (!walk.counted || !editsSeen || walk.edits != seenEdits)
    for (unsigned i = 0; i < n; i++)
      if (walk() != itemOf(byOffset[i])->item) return false;
  noteEdits(walk);
  std::memcpy(static_cast<void*>(p->block), byOffset, n * sizeof(id));
  p->touchedFlag = touched;
  p->untouchedFlag = untouched;
  return true;
}

// The items made afresh from the collection, each with its member's mark.
void PermutedIndex_c::rebuildItems(Permutation_c* p, unsigned n) {
  markVisited(p);
  reuseItems(p, n);
  bool touched = false, untouched = false, repeated = false;
  unsigned i = 0;
  editsSeen = NO;
  if (n) {
    MemberWalk walk(p->collection);
    noteEdits(walk);
    for (; i < n; i++) {
      const id member = walk();
      if (!member && walk.ended()) break;
      PermutationItem_c* item = p->itemAt(i);
      item->item = member;
      item->position = static_cast<int32_t>(i);
      item->lastDirection = markOf(member, repeated);
      touched |= item->lastDirection == 1;
      untouched |= item->lastDirection == 0;
    }
  }
  p->touchedFlag = touched;
  p->untouchedFlag = untouched;
  itemsByOffset = i == n && !repeated;
}

void PermutedIndex_c::noteEdits(const MemberWalk& walk) {
  editsSeen = walk.counted;
  seenEdits = walk.edits;
}

// Room for the marks of this many members.
void PermutedIndex_c::reserveMarks(unsigned members) {
  if (marks && members * 2 <= markSlots) return;
  const id parts = componentZoneOf(zone());
  if (marks) msg::freeBlock_blockSize(parts, marks, markBytes());
  markSlots = 16;
  while (markSlots < members * 2) markSlots *= 2;
  marks = static_cast<VisitMark*>(msg::allocBlock(parts, markBytes()));
  markStamp = 0;
}

// For each member, the first item in p's order that has a direction, as a
// search of p's visited items finds it; a removed item's mark is none.
// The visited items are listed first, without a branch on each item's
// direction, which a walk leaves in no order a predictor could follow.
void PermutedIndex_c::markVisited(const Permutation_c* p) {
  if (markStamp == 0 || ++markStamp == 0) {  // new marks, or the stamps went round
    std::memset(static_cast<void*>(marks), 0, markSlots * sizeof(VisitMark));
    markStamp = 1;
  }
  auto* visited = reinterpret_cast<uint32_t*>(scratchSlots());
  unsigned count = 0;
  for (unsigned i = 0; i < p->count; i++) {
    visited[count] = i;
    count += p->itemAt(i)->lastDirection != 0;
  }
  for (unsigned v = 0; v < count; v++) {
    const PermutationItem_c* item = p->itemAt(visited[v]);
    for (unsigned s = markSlot(item->item, markSlots);; s = (s + 1) & (markSlots - 1)) {
      VisitMark& mark = marks[s];
      if (mark.stamp != markStamp) {
        mark = {item->item, static_cast<int16_t>(item->position >= 0 ? item->lastDirection : 0), 0, markStamp};
        break;
      }
      if (mark.member == item->item) break;
    }
  }
}

// The marks, then room for the visited items' offsets or the items by
// offset: at least as many pointers as marks can hold members.
size_t PermutedIndex_c::markBytes() const { return markSlots * sizeof(VisitMark) + markSlots / 2 * sizeof(id); }
id* PermutedIndex_c::scratchSlots() const { return reinterpret_cast<id*>(marks + markSlots); }

// Whether the member was visited is as hard to foretell as a coin: the
// search branches only on slots taken by other members. The member is
// entered as seen, which tells whether it was met before in this rebuild.
int32_t PermutedIndex_c::markOf(id member, bool& repeated) {
  unsigned s = markSlot(member, markSlots);
  while ((marks[s].stamp == markStamp) & (marks[s].member != member)) s = (s + 1) & (markSlots - 1);
  VisitMark& mark = marks[s];
  const bool found = mark.stamp == markStamp;
  repeated |= found && mark.seen;
  const int16_t direction = found ? mark.direction : 0;
  mark = {member, direction, 1, markStamp};
  return direction;
}

// The location is computed once per step: once no member is left to visit
// it is End, and the walk ends there. The search goes on from the item
// after the index's, round past the end, to the first item not visited by
// next; the rebuild leaves the index at the end when the member it stood
// on has left the collection.
id PermutedIndex_c::next() {
  updatePermutation();
  nextFlag = NO;
  if (location() == End) return nil;
  Permutation_c* p = permutation();
  auto* at = static_cast<ArrayIndex_c*>(index);
  unsigned j = onSlot(at) ? static_cast<unsigned>(at->memPtr - p->block) + 1 : 0;
  for (unsigned tried = 0; tried < p->count; tried++, j++) {
    if (j == p->count) j = 0;
    PermutationItem_c* item = p->itemAt(j);
    if (item->position >= 0 && item->lastDirection != 1) {
      item->lastDirection = 1;
      nextFlag = YES;
      at->memPtr = p->block + j;
      return item->item;
    }
  }
  at->memPtr = slotLoc(End);
  return nil;
}

// An empty collection has no member to step back to.
id PermutedIndex_c::prev() {
  updatePermutation();
  while (getLoc() != Start && permutation()->count) {
    PermutationItem_c* item = itemOf(msg::prev(index));
    if (msg::getLoc(index) == Start) {
      msg::setLoc(index, End);
    } else if (item && item->position >= 0) {
      item->lastDirection = -1;
      return item->item;
    }
  }
  return nil;
}

id PermutedIndex_c::get() {
  PermutationItem_c* item = itemOf(msg::get(index));
  return item ? item->item : nil;
}

id PermutedIndex_c::getLoc() {
  updatePermutation();
  return location();
}

int PermutedIndex_c::getOffset() {
  updatePermutation();
  return msg::getOffset(index);
}

// A new location starts a new walk.
void PermutedIndex_c::clearDirections() {
  Permutation_c* p = permutation();
  for (unsigned i = 0; i < p->count; i++)
    if (PermutationItem_c* item = p->itemAt(i)) item->lastDirection = 0;
}

void PermutedIndex_c::setLoc(id where) {
  updatePermutation();
  clearDirections();
  msg::setLoc(index, where);
}

id PermutedIndex_c::setOffset(int offset) {
  updatePermutation();
  clearDirections();
  PermutationItem_c* item = itemOf(msg::setOffset(index, offset));
  return item ? item->item : nil;
}

id PermutedIndex_c::put(id member) {
  PermutationItem_c* item = itemOf(msg::get(index));
  if (!item || item->position < 0) debugabort(__FILE_NAME__, __LINE__, "-[PermutedIndex(c) _put:]");
  item->item = member;
  itemsByOffset = NO;  // the member may now be there twice
  return msg::atOffset_put(permutation()->collection, static_cast<unsigned>(item->position), member);
}

id PermutedIndex_c::remove_() {
  PermutationItem_c* item = itemOf(msg::get(index));
  if (!item) debugabort(__FILE_NAME__, __LINE__, "-[PermutedIndex(c) _remove]");
  id at = msg::begin(permutation()->collection, _obj_scratchZone);
  msg::setOffset(at, item->position);
  id removed = msg::remove_(at);
  msg::drop(at);
  item->item = nil;
  item->position = -1;
  itemsByOffset = NO;
  return removed;
}

id PermutedIndex_c::reshuffle() {
  msg::shuffleWholeList(permutation()->shuffler, collection);
  msg::drop(index);
  index = msg::begin(collection, componentZoneOf(zone()));
  return this;
}

void PermutedIndex_c::mapAllocations(mapalloc_t mapalloc) {
  mapInternalObject(mapalloc, collection);
  mapInternalObject(mapalloc, index);
  if (marks) mapBlock(mapalloc, marks, markBytes());
}

REGISTER_CLASS(PermutedIndex_c, Index_any,
  ivar(&PermutedIndex_c::index, "index"),
  ivar(&PermutedIndex_c::nextFlag, "nextFlag"),
  classMethod<&PermutedIndex_c::createBegin>(msg::createBegin),
  phase(Phase::UsingOnly),
  method<&PermutedIndex_c::setCollection>(msg::setCollection),
  method<&PermutedIndex_c::setUniformRandom>(msg::setUniformRandom),
  method<&PermutedIndex_c::createEnd>(msg::createEnd),
  method<&PermutedIndex_c::next>(msg::next),
  method<&PermutedIndex_c::prev>(msg::prev),
  method<&PermutedIndex_c::get>(msg::get),
  method<&PermutedIndex_c::getLoc>(msg::getLoc),
  method<&PermutedIndex_c::setLoc>(msg::setLoc),
  method<&PermutedIndex_c::getOffset>(msg::getOffset),
  method<&PermutedIndex_c::setOffset>(msg::setOffset),
  method<&PermutedIndex_c::put>(msg::put),
  method<&PermutedIndex_c::remove_>(msg::remove_),
  method<&PermutedIndex_c::reshuffle>(msg::reshuffle),
  method<&PermutedIndex_c::mapAllocations>(msg::mapAllocations))
