// The two list variants and their indexes, generated from one template.
// A traits class says where a member's link lives.
#include <cstdio>

#include "collections/List.h"
#include "collections/collections.h"
#include "defobj/Zone.h"
#include "defobj/phase.h"

namespace {

// A class object already bound to its global is used as it stands; before that binding exists, the
// class is looked up by name.
Class boundClass(id bound, const char* name) { return bound ? reinterpret_cast<Class>(bound) : objc_get_class(name); }

}  // namespace

// Each member in a link block of the list's zone: next, prev, member.
struct LinkedLinks {
  // The variant name that raiseVariant puts into reports.
  static constexpr const char* family = "linked";
  // Tells the template whether links live inside the members, which decides copy,
  // createIndex:fromMember: and mapAllocations.
  static constexpr bool inMembers = false;
  // The link must be the first field, because memberOf casts a link_t pointer back to its Block to
  // reach the member.
  struct Block {
    link_t link;
    id member;
  };

  // Only copy asks for this, and it turns member-link lists into linked ones.
  static Class listClass() { return boundClass(id_List_linked, "List_linked"); }
  static Class indexClass() { return boundClass(id_ListIndex_linked, "ListIndex_linked"); }

  static link_t* linkFor(List_any* list, id member) {
    // Each add allocates a block of its own from the list's zone, and release gives it back with
    // the same size.
    auto* block = static_cast<Block*>(msg::allocBlock(list->zone(), sizeof(Block)));
    block->member = member;
    return &block->link;
  }
  static id memberOf(const List_any*, link_t* link) { return reinterpret_cast<Block*>(link)->member; }
  static void release(List_any* list, link_t* link) { msg::freeBlock_blockSize(list->zone(), link, sizeof(Block)); }
  static bool holds(List_any*, id) { return false; }  // a linked list may hold a member twice

  static link_t* replace(List_any* list, link_t* link, id member) {
    // Only the member word changes and the link stays in the ring, so no walker needs moving.
    reinterpret_cast<Block*>(link)->member = member;
    list->edits++;
    return link;
  }
};
// Two link pointers and one id make 24 bytes, the size that mapAllocations reports for each block.
static_assert(sizeof(LinkedLinks::Block) == 24);

// The link in two words inside each member, at the list's member offset.
struct MemberLinks {
  static constexpr const char* family = "mlinks";
  static constexpr bool inMembers = true;

  // There is no listClass, so a copy never becomes a member-link list.
  static Class indexClass() { return boundClass(id_ListIndex_mlinks, "ListIndex_mlinks"); }

  static link_t* linkFor(List_any* list, id member) {
    if (!member) raiseAt(InvalidArgument, "-[List(mlinks) _add]", "> a member-link list cannot hold nil\n");
    // The link is the two words at memberLoc inside the member itself, so nothing is allocated and
    // a member can take part only once in lists that use the same offset.
    return reinterpret_cast<link_t*>(reinterpret_cast<char*>(member) + list->memberLoc());
  }
  static id memberOf(const List_any* list, link_t* link) {
    // The inverse of linkFor: subtracting memberLoc from the link's address gives back the member.
    return reinterpret_cast<id>(reinterpret_cast<char*>(link) - list->memberLoc());
  }
  // Nothing is freed, because the link words belong to the member.
  static void release(List_any*, link_t*) {}

  // A member whose link word is set may be in the list already.
  static bool holds(List_any* list, id member) {
    // A null next word shows the member was never linked at this offset, which skips the search.
    // unlink leaves the words set, so a set word may be left over from an earlier removal or from
    // another list, and the list is searched member by member.
    if (!list->firstLink || !linkFor(list, member)->next) return false;
    id index = beginMlinksList(list, list->zone());
    const bool found = msg::findNext(index, member) != nil;
    // The search index is no walker, and it is dropped before the answer is given.
    msg::drop(index);
    return found;
  }

  // The new member takes the old one's place in the ring.
  static link_t* replace(List_any* list, link_t* old, id member) {
    link_t* link = linkFor(list, member);
    // When old is alone in the ring, the new link forms a ring of one.
    if (old->next == old) {
      link->next = link->prev = link;
    } else {
      link->next = old->next;
      link->prev = old->prev;
      old->prev->next = link;
      old->next->prev = link;
    }
    // firstLink follows the new link when the old one was first.
    if (list->firstLink == old) list->firstLink = link;
    // Walkers on the old member, or in the gap after it, go on from the new one.
    for (ListIndex_any* walker = list->walkers; walker; walker = walker->nextWalker)
      if (walker->link == old) walker->link = link;
    // The count stays the same, but edits still rises so that listEdits sees the change.
    list->edits++;
    return link;
  }
};

namespace {

// Ring edits shared by both variants.
void linkBefore(link_t* at, link_t* link) {
  // Splices link in just before at. In a ring, the place before firstLink is after the last
  // member.
  link->prev = at->prev;
  link->next = at;
  at->prev->next = link;
  at->prev = link;
}

void linkFirst(List_any* list, link_t* link) {
  // Inserting before the old first and then moving firstLink onto the new link makes the new
  // member first.
  if (list->firstLink) linkBefore(list->firstLink, link);
  else link->next = link->prev = link;
  list->firstLink = link;
  list->count++;
  list->edits++;
}

void linkLast(List_any* list, link_t* link) {
  // The same splice without moving firstLink leaves the new link last. For example, adding C to A
  // B gives A B C, with C's next being A.
  if (list->firstLink) linkBefore(list->firstLink, link);
  else list->firstLink = link->next = link->prev = link;
  list->count++;
  list->edits++;
}

// The index leaves the member on link, which is about to be taken out,
// for the gap it leaves.
void leaveForGap(ListIndex_any* index, List_any* list, link_t* link) {
  // With one member, or with the first one leaving, no member precedes the gap, so the index goes
  // to Start with position -1, the gap at offset 0. Otherwise it keeps the link before the gap and
  // its position turns negative: position 3 (offset 2) becomes -3.
  if (list->count < 2 || link == list->firstLink) {
    index->link = Start;
    index->position = -1;
  } else {
    index->link = link->prev;
    index->position = -index->position;
  }
}

// A walker on the member going out moves to its gap; one whose gap
// follows it moves back to the link before. Its position stays as it was,
// as after any other change of the list that the walker did not make.
void moveWalkers(List_any* list, link_t* link) {
  // Each walker whose link is the one going out is adjusted; all others stay untouched.
  for (ListIndex_any* walker = list->walkers; walker; walker = walker->nextWalker) {
    if (walker->link != link) continue;
    // A walker on the member leaves for the gap just as remove_ would place it. A walker already
    // in a gap held by this link moves back one link, or to Start if the link was first, and keeps
    // its negative position.
    if (walker->position > 0) {
      leaveForGap(walker, list, link);
    } else if (link == list->firstLink) {
      walker->link = Start;
      walker->position = -1;
    } else {
      walker->link = link->prev;
    }
  }
}

// The position of the member before, from the position of the one after.
// Positions go stale when members join before the index, so the count may
// run out before the first member: the index then carries no offset.
int32_t positionBefore(int32_t position) { return position > 1 && position != NoOffset ? position - 1 : NoOffset; }

void unlink(List_any* list, link_t* link) {
  // Walkers are moved before the ring changes, because the gap rules read link->prev and firstLink
  // as they stand now.
  if (list->walkers) moveWalkers(list, link);
  // A link that is its own next is the only member, so the list becomes empty.
  if (link->next == link) {
    list->firstLink = nullptr;
  } else {
    link->prev->next = link->next;
    link->next->prev = link->prev;
    // Taking out the first member makes the following one first.
    if (list->firstLink == link) list->firstLink = link->next;
  }
  list->count--;
  list->edits++;
}

// A new index stands at Start with position 0, before the first member.
void initIndex(ListIndex_any* index, id list) {
  index->collection = list;
  index->link = Start;
  index->position = 0;
}

// Pushes the index onto the front of the walker chain. walkerSlot points at whichever pointer
// holds the index, either the list's walkers field or the previous walker's nextWalker, so removal
// needs no search.
void addWalker(List_any* list, ListIndex_any* index) {
  index->nextWalker = list->walkers;
  // The former head is now held by this index's nextWalker, so its slot moves there.
  if (list->walkers) list->walkers->walkerSlot = &index->nextWalker;
  list->walkers = index;
  index->walkerSlot = &list->walkers;
}

void removeWalker(ListIndex_any* index) {
  // An index that is no walker, or that was already taken off when its list was dropped, has
  // nothing to undo, so a second call is harmless.
  if (!index->walkerSlot) return;
  *index->walkerSlot = index->nextWalker;
  // The follower takes over this index's slot, which keeps the chain's slots right.
  if (index->nextWalker) index->nextWalker->walkerSlot = index->walkerSlot;
  index->walkerSlot = nullptr;
}

}  // namespace

// Reports name the variant, as in "-[ListIndex(linked) _next]".
#define raiseVariant(symbol, kind, selector)                                                 \
  do {                                                                                       \
    char function[64];                                                                       \
    std::snprintf(function, sizeof function, "-[%s(%s) %s]", kind, Links::family, selector); \
    raiseDefaultAt(symbol, function);                                                        \
  } while (0)

// --- lists ---

template <class Links>
void ListGEN<Links>::addFirst(id member) {
  // For linked lists holds always answers false. For member-link lists, a member already present
  // is not added again and the call does nothing.
  if (!Links::holds(this, member)) linkFirst(this, Links::linkFor(this, member));
}

template <class Links>
void ListGEN<Links>::addLast(id member) {
  if (!Links::holds(this, member)) linkLast(this, Links::linkFor(this, member));
}

template <class Links>
id ListGEN<Links>::removeFirst() {
  // An empty list is reported as NoMembers with the variant named, as in -[List(mlinks)
  // _removeFirst].
  if (!firstLink) raiseVariant(NoMembers, "List", "_removeFirst");
  link_t* link = firstLink;
  // The member is read before release, because for a linked list release frees the block that
  // holds it.
  id member = Links::memberOf(this, link);
  unlink(this, link);
  Links::release(this, link);
  return member;
}

template <class Links>
id ListGEN<Links>::removeLast() {
  if (!firstLink) raiseVariant(NoMembers, "List", "_removeLast");
  // The last member is the one before firstLink in the ring.
  link_t* link = firstLink->prev;
  id member = Links::memberOf(this, link);
  unlink(this, link);
  Links::release(this, link);
  return member;
}

template <class Links>
id ListGEN<Links>::begin(id zone) {
  // Goes through this list's _createIndex:forIndexSubclass: with the variant's index class, so the
  // index becomes a walker.
  return _createIndex_forIndexSubclass(zone, Links::indexClass());
}

template <class Links>
id ListGEN<Links>::listBegin(id zone) {
  // Goes through the begin: message rather than calling the method here, so whatever begin: the
  // receiver answers to is the one used.
  return msg::begin(this, zone);
}

template <class Links>
id ListGEN<Links>::_createIndex_forIndexSubclass(id zone, Class indexClass) {
  // The index's instance variables come from the given zone, not from the list's zone.
  auto* index = static_cast<ListIndex_any*>(msg::allocIVars(zone, indexClass));
  initIndex(index, this);
  // Registration lets unlink move the index when another caller removes the member it stands on.
  addWalker(this, index);
  return index;
}

template <class Links>
id ListGEN<Links>::_createPermutedIndex_forIndexSubclass(id zone, Class) {
  // The index class is ignored, and beginPermuted: decides the index.
  return beginPermuted(zone);
}

template <class Links>
id ListGEN<Links>::createIndex_fromMember(id zone, id member) {
  if constexpr (!Links::inMembers) {
    // A linked list has no link inside the member to start from.
    raiseAt(SourceMessage, "-[List(linked) _createIndex:fromMember:]",
            "> createIndex:fromMember: requires IndexFromMemberLoc value\n");
    return nil;
  } else {
    auto* index = static_cast<ListIndex_any*>(msg::allocIVars(zone, Links::indexClass()));
    index->collection = this;
    // The index stands on the link words at memberLoc in the member. Its offset is unknown, so
    // position is NoOffset, which next keeps and getOffset reports as -1. The index is not
    // registered as a walker.
    index->link = Links::linkFor(this, member);
    index->position = NoOffset;
    return index;
  }
}

// The copy keeps links of its own: a member-link copy would have to write
// into the very link words that this list uses.
template <class Links>
id ListGEN<Links>::copy(id zone) {
  // A member-link list is copied into a linked list; a linked list is copied into its own class.
  auto* copy = static_cast<List_any*>(msg::allocIVars(zone, Links::inMembers ? LinkedLinks::listClass() : isa));
  copy->zbits |= BitInternalAlloc;
  link_t* link = firstLink;
  // Members are added in ring order through addLast:, so the copy builds its own links in its own
  // variant.
  for (uint32_t i = 0; i < count; i++, link = link->next) msg::addLast(copy, Links::memberOf(this, link));
  return copy;
}

template <class Links>
void ListGEN<Links>::describe(id stream) {
  Collection_any::describe(stream);
  // Member-link lists also report where the link words sit inside members.
  if (Links::inMembers) describeText(stream, "> internal links at offset: %d\n", memberLoc());
}

// Indexes that outlive their list no longer answer to it.
template <class Links>
void ListGEN<Links>::drop() {
  while (walkers) removeWalker(walkers);
  // Walkers were taken off first, each with walkerSlot cleared, so an index dropped after the list
  // writes nothing into it.
  Object_s::drop();
}

template <class Links>
void ListGEN<Links>::mapAllocations(mapalloc_t mapalloc) {
  // Member-link lists own no allocation for their links, so only linked blocks are reported, each
  // as a 24-byte byte array.
  if constexpr (!Links::inMembers) {
    link_t* link = firstLink;
    for (uint32_t i = 0; i < count; i++) {
      link_t* next = link->next;  // the callback may free this link
      mapalloc->alloc = link;
      mapalloc->descriptor = t_ByteArray;
      mapalloc->size = sizeof(LinkedLinks::Block);
      mapalloc->mappingFunction(mapalloc, NO);
      link = next;
    }
  }
}

// --- indexes ---

namespace {
List_any* listOf(const ListIndex_any* index) { return static_cast<List_any*>(index->collection); }
link_t* linkOf(const ListIndex_any* index) { return static_cast<link_t*>(index->link); }
}  // namespace

template <class Links>
void prefetchFollowingLinks(const ListIndex_any* index) {
  // Only an index standing on a member has a following link to fetch.
  if (index->position <= 0) return;
  const List_any* list = listOf(index);
  link_t* following = linkOf(index)->next;
  // A next link that wraps to firstLink means the index is on the last member, so nothing follows.
  if (following == list->firstLink) return;
  // __builtin_prefetch is only a hint to the cache and changes nothing in the walk.
  __builtin_prefetch(following->next);
  __builtin_prefetch(Links::memberOf(list, following));
}

template <class Links>
id memberAheadLinks(const ListIndex_any* index, unsigned ahead) {
  // An index at Start, at End or in a gap answers nil, since counting starts only from a member.
  if (index->position <= 0) return nil;
  const List_any* list = listOf(index);
  link_t* link = linkOf(index);
  // ahead 0 answers the current member, and a step that wraps to firstLink has run past the last
  // member. With A B C and the index on A, ahead 2 gives C and ahead 3 gives nil.
  for (unsigned i = 0; i < ahead; i++) {
    link = link->next;
    if (link == list->firstLink) return nil;
  }
  // The member after it and the link after that, for the next call: each
  // link arrives one call before it is read.
  if (link_t* further = link->next; further != list->firstLink) {
    __builtin_prefetch(Links::memberOf(list, further));
    __builtin_prefetch(further->next);
  }
  return Links::memberOf(list, link);
}

namespace {
// Calls peek with the links kind of a list index; answers nil on any other index.
template <class Peek>
id onListIndex(id index, Peek peek) {
  auto* listIndex = static_cast<ListIndex_any*>(index);
  // The class is compared exactly with the bound class objects, so a subclass of a list index is
  // treated like any other index.
  if (index->isa == static_cast<Class>(id_ListIndex_linked)) return peek(LinkedLinks{}, listIndex);
  if (index->isa == static_cast<Class>(id_ListIndex_mlinks)) return peek(MemberLinks{}, listIndex);
  return nil;
}
}  // namespace

id memberAhead(id index, unsigned ahead) {
  return onListIndex(index,
                     [ahead]<class Links>(Links, const ListIndex_any* i) { return memberAheadLinks<Links>(i, ahead); });
}

bool listEdits(id index, uint64_t* edits) {
  return onListIndex(index, [=]<class Links>(Links, const ListIndex_any* i) {
           *edits = listOf(i)->edits;
           // The index itself is answered only as a non-nil sign that it was a list index; the
           // count goes out through edits.
           return index;
         }) != nil;
}

void prefetchFollowing(id index) {
  onListIndex(index, []<class Links>(Links, const ListIndex_any* i) {
    prefetchFollowingLinks<Links>(i);
    // There is nothing to answer, and nil fits onListIndex's return type.
    return id{nil};
  });
}

template <class Links>
id ListIndexGEN<Links>::next() {
  List_any* list = listOf(this);
  // On a member, the index steps to the following link, or to End when that link wraps to
  // firstLink.
  if (position > 0) {
    link_t* following = linkOf(this)->next;
    if (following == list->firstLink) {
      position = 0;
      link = End;
      return nil;
    }
    // NoOffset is kept, so an index made from a member never learns its offset.
    if (position != NoOffset) position++;
    link = following;
    return Links::memberOf(list, following);
  }
  if (position == 0) {
    // There is nothing after End, so next from there is reported as AlreadyAtEnd instead of
    // answering nil again.
    if (link != Start) raiseVariant(AlreadyAtEnd, "ListIndex", "_next");
    // An empty list goes straight to End.
    if (!list->firstLink) {
      link = End;
      return nil;
    }
    position = 1;
    link = list->firstLink;
    return Links::memberOf(list, list->firstLink);
  }
  // From a gap at Start, the recursive next starts at Start with position 0 and answers whatever
  // member is first now.
  if (link == Start) {  // the first member was removed
    position = 0;
    return msg::next(this);
  }
  // In any other gap, the link is the one before the gap. The following link is the member that
  // took the removed one's offset, so position -3 becomes 3 on the member now at offset 2.
  position = -position;
  link_t* following = linkOf(this)->next;
  if (following == list->firstLink) {
    position = 0;
    link = End;
    return nil;
  }
  link = following;
  return Links::memberOf(list, following);
}

template <class Links>
id ListIndexGEN<Links>::prev() {
  List_any* list = listOf(this);
  if (position > 0) {
    // On the first member, prev goes to Start.
    if (linkOf(this) == list->firstLink) {
      position = 0;
      link = Start;
      return nil;
    }
    // positionBefore lowers the position by one, or gives NoOffset when the result would fall
    // below 1.
    position = positionBefore(position);
    link = linkOf(this)->prev;
    return Links::memberOf(list, linkOf(this));
  }
  if (position == 0) {
    if (link != End) raiseVariant(AlreadyAtStart, "ListIndex", "_prev");
    if (!list->firstLink) {
      link = Start;
      return nil;
    }
    // From End, prev reaches the last member, whose position is the count.
    position = static_cast<int32_t>(list->count);
    link = list->firstLink->prev;
    return Links::memberOf(list, linkOf(this));
  }
  // A gap at Start has no member before it, so the index rests at Start and answers nil.
  if (link == Start) {
    position = 0;
    return nil;
  }
  // A gap held at End goes to End first and steps back from there.
  if (link == End) {
    position = 0;
    return msg::prev(this);
  }
  // In other gaps, the member before is the link already held, and its offset is one below the
  // removed member's: position -3 becomes 2.
  position = positionBefore(-position);
  return Links::memberOf(list, linkOf(this));
}

template <class Links>
id ListIndexGEN<Links>::get() {
  // Answers nil instead of reporting an error at Start, at End or in a gap.
  return position > 0 ? Links::memberOf(listOf(this), linkOf(this)) : nil;
}

template <class Links>
id ListIndexGEN<Links>::put(id member) {
  // Only an index standing on a member can replace it.
  if (position <= 0) raiseVariant(InvalidIndexLoc, "ListIndex", "_put:");
  List_any* list = listOf(this);
  id former = Links::memberOf(list, linkOf(this));
  // For a member-link list, replace answers a different link (the new member's own words), and the
  // index follows it. For a linked list the link stays the same.
  link = Links::replace(list, linkOf(this), member);
  return former;
}

template <class Links>
id ListIndexGEN<Links>::remove_() {
  if (position <= 0) raiseVariant(InvalidIndexLoc, "ListIndex", "_remove");
  List_any* list = listOf(this);
  link_t* removed = linkOf(this);
  id member = Links::memberOf(list, removed);
  // The index moves to the gap before unlink. Its link then no longer equals removed, so
  // moveWalkers adjusts only the other walkers.
  leaveForGap(this, list, removed);
  unlink(list, removed);
  // The member was read before this, because release frees a linked block.
  Links::release(list, removed);
  return member;
}

template <class Links>
id ListIndexGEN<Links>::getLoc() {
  // Answers Member for an index on a member and Removed for one in a gap; otherwise it answers the
  // Start or End symbol it holds.
  if (position > 0) return Member;
  if (position < 0) return Removed;
  return static_cast<id>(link);
}

template <class Links>
void ListIndexGEN<Links>::setLoc(id location) {
  // Only Start and End can be set; an index cannot be placed on a member this way.
  if (location != Start && location != End) raiseVariant(InvalidLocSymbol, "ListIndex", "_setLoc:");
  link = location;
  position = 0;
}

template <class Links>
int ListIndexGEN<Links>::getOffset() {
  // Position 3 reports offset 2; a gap, Start, End or NoOffset reports -1.
  return position > 0 && position != NoOffset ? position - 1 : -1;
}

template <class Links>
id ListIndexGEN<Links>::setOffset(int offset) {
  // The cast turns a negative offset into a huge one, so it is out of range as well.
  if (static_cast<unsigned>(offset) >= listOf(this)->count) raiseVariant(OffsetOutOfRange, "ListIndex", "_setOffset:");
  setLoc(Start);
  // Walks offset + 1 steps from Start, so offset 0 takes one next to reach the first member, and
  // each step keeps the position exact.
  for (int i = 0; i <= offset; i++) next();
  return get();
}

template <class Links>
void ListIndexGEN<Links>::addAfter(id member) {
  List_any* list = listOf(this);
  // At Start, adding after means adding first.
  if (position == 0 && link == Start) {
    linkFirst(list, Links::linkFor(list, member));
    return;
  }
  // End and gaps cannot take an add after.
  if (position <= 0) raiseVariant(InvalidIndexLoc, "ListIndex", "_addAfter:");
  link_t* added = Links::linkFor(list, member);
  // Splicing before the following link puts the member right after this one. When the following
  // link is firstLink, the new member becomes last.
  linkBefore(linkOf(this)->next, added);
  // The index's own position is unchanged, because the member joins after it.
  list->count++;
  list->edits++;
}

template <class Links>
void ListIndexGEN<Links>::addBefore(id member) {
  List_any* list = listOf(this);
  // At End, adding before means adding last.
  if (position == 0 && link == End) {
    linkLast(list, Links::linkFor(list, member));
    return;
  }
  if (position <= 0) raiseVariant(InvalidIndexLoc, "ListIndex", "_addBefore:");
  link_t* added = Links::linkFor(list, member);
  linkBefore(linkOf(this), added);
  // Adding before the first member makes the new one first; without this step it would land last
  // in the ring.
  if (list->firstLink == linkOf(this)) list->firstLink = added;
  list->count++;
  list->edits++;
  // The index's member has moved up one offset: position 1 (offset 0) becomes 2.
  if (position != NoOffset) position++;
}

template <class Links>
void ListIndexGEN<Links>::drop() {
  // The index leaves the walker chain first, so unlink never touches it once it is freed.
  removeWalker(this);
  Object_s::drop();
}

// The generic forms walk a list with an index made for the purpose; a list
// reaches a member, or empties itself, straight along its ring.
template <class Links>
struct ListDirect : ListGEN<Links> {
  // These replace the generic atOffset: and removeAll: in both variants' tables.
  id atOffset(unsigned offset);
  void removeAll();
};

template <class Links>
id ListDirect<Links>::atOffset(unsigned offset) {
  // The walk starts from firstLink, so offset 2 follows next twice.
  if (offset >= this->count) raiseDefaultAt(OffsetOutOfRange, "indexAtOffset");
  link_t* link = this->firstLink;
  for (unsigned i = 0; i < offset; i++) link = link->next;
  return Links::memberOf(this, link);
}

template <class Links>
void ListDirect<Links>::removeAll() {
  // Each pass takes the current first link, and unlink moves firstLink on and clears it after the
  // last one, which ends the loop. Walkers end at Start in a gap with position -1.
  while (link_t* link = this->firstLink) {
    unlink(this, link);
    Links::release(this, link);
  }
}

// Explicit instantiations, so the class tables below find every member function compiled here.
template struct ListGEN<LinkedLinks>;
template struct ListGEN<MemberLinks>;
template struct ListIndexGEN<LinkedLinks>;
template struct ListIndexGEN<MemberLinks>;
template struct ListDirect<LinkedLinks>;
template struct ListDirect<MemberLinks>;

// --- plain functions ---

id beginLinkedList(id list) {
  // The index is allocated in the component zone of the list's zone and is not registered as a
  // walker, so unlink does not move it when another caller removes its member.
  auto* index = static_cast<ListIndex_any*>(
      plainZoneOf(static_cast<List_any*>(list)->zone())->allocIVarsComponent(LinkedLinks::indexClass()));
  initIndex(index, list);
  return index;
}

id beginMlinksList(id list, id zone) {
  // Like beginLinkedList, except that the component zone comes from the zone given, and again no
  // walker is registered.
  auto* index = static_cast<ListIndex_any*>(plainZoneOf(zone)->allocIVarsComponent(MemberLinks::indexClass()));
  initIndex(index, list);
  return index;
}

id getFirstMlinksList(id list) {
  auto* l = static_cast<List_any*>(list);
  return MemberLinks::memberOf(l, l->firstLink);
}

void removeMlinksMember(id list, id member) {
  auto* l = static_cast<List_any*>(list);
  // There is nothing to release for member links. The member's link words stay set, so a later
  // holds check searches the list.
  unlink(l, MemberLinks::linkFor(l, member));
}

// The class tables: one per variant, from the same member functions.
#define LIST_METHODS(List, Links)                                                                   \
  phase(Phase::UsingOnly), method<&List::addFirst>(msg::addFirst), method<&List::addLast>(msg::addLast), \
      method<&List::removeFirst>(msg::removeFirst), method<&List::removeLast>(msg::removeLast),      \
      method<&List::begin>(msg::begin), method<&List::listBegin>(msg::listBegin),                    \
      method<&List::_createIndex_forIndexSubclass>(msg::_createIndex_forIndexSubclass),              \
      method<&List::_createPermutedIndex_forIndexSubclass>(msg::_createPermutedIndex_forIndexSubclass), \
      method<&List::createIndex_fromMember>(msg::createIndex_fromMember),                            \
      method<&List::copy>(msg::copy), method<&List::describe>(msg::describe),                        \
      method<&List::mapAllocations>(msg::mapAllocations), method<&List::drop>(msg::drop),            \
      method<&ListDirect<Links>::atOffset>(msg::atOffset),                                           \
      method<&ListDirect<Links>::removeAll>(msg::removeAll)

// put: is registered under replace: as well, and both answer the member that was there.
#define LIST_INDEX_METHODS(Index)                                                                      \
  phase(Phase::UsingOnly), method<&Index::next>(msg::next), method<&Index::prev>(msg::prev),           \
      method<&Index::get>(msg::get), method<&Index::put>(msg::put), method<&Index::put>(msg::replace), \
      method<&Index::remove_>(msg::remove_), method<&Index::getLoc>(msg::getLoc),                      \
      method<&Index::setLoc>(msg::setLoc), method<&Index::getOffset>(msg::getOffset),                  \
      method<&Index::setOffset>(msg::setOffset), method<&Index::addAfter>(msg::addAfter),              \
      method<&Index::addBefore>(msg::addBefore), method<&Index::drop>(msg::drop)

// Each variant registers the same methods, each resolved to its own template instance.
REGISTER_CLASS(List_linked, List_any, LIST_METHODS(List_linked, LinkedLinks))
REGISTER_CLASS(List_mlinks, List_any, LIST_METHODS(List_mlinks, MemberLinks))
REGISTER_CLASS(ListIndex_linked, ListIndex_any, LIST_INDEX_METHODS(ListIndex_linked))
REGISTER_CLASS(ListIndex_mlinks, ListIndex_any, LIST_INDEX_METHODS(ListIndex_mlinks))
