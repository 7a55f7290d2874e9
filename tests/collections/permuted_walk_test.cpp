// The permuted index against the plain rule of its walk: at every step a
// new permutation over the collection as it stands, continuing the last
// one's visited marks by member, shuffled once when made and once more.
// Both draw from equally seeded distributions; every answer, and every
// draw, must be the same while the collection changes under the walks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "collections/Permutation.h"
#include "collections/PermutedIndex.h"
#include "keyed_support.h"

namespace {

id word(intptr_t value) { return reinterpret_cast<id>(value * 16); }

class PlainPermutedWalk {
 public:
  PlainPermutedWalk(id source, id draws) : draws(draws) {
    permutation = made(source, nil);
    index = msg::begin(permutation, _obj_scratchZone);
  }
  ~PlainPermutedWalk() {
    msg::drop(index);
    msg::drop(permutation);
  }

  id next() {
    rebuild();
    nextFlag = false;
    while (location() != End) {
      if (msg::getLoc(index) == End) {
        msg::setLoc(index, Start);
        continue;
      }
      PermutationItem_c* item = itemOf(msg::next(index));
      if (item && item->position >= 0 && item->lastDirection != 1) {
        item->lastDirection = 1;
        nextFlag = true;
        return item->item;
      }
    }
    return nil;
  }

  id prev() {
    rebuild();
    while (getLoc() != Start && permutation->count) {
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

  id getLoc() {
    rebuild();
    return location();
  }

  void restart() {
    rebuild();
    for (unsigned i = 0; i < permutation->count; i++) permutation->itemAt(i)->lastDirection = 0;
    msg::setLoc(index, Start);
  }

  // Removes the member under the walk from the collection.
  id remove() {
    PermutationItem_c* item = itemOf(msg::get(index));
    id at = msg::begin(permutation->collection, _obj_scratchZone);
    msg::setOffset(at, item->position);
    id removed = msg::remove_(at);
    msg::drop(at);
    item->item = nil;
    item->position = -1;
    return removed;
  }

  // Puts a member in place of the one under the walk.
  id put(id member) {
    PermutationItem_c* item = itemOf(msg::get(index));
    item->item = member;
    return msg::atOffset_put(permutation->collection, static_cast<unsigned>(item->position), member);
  }

  bool onMember() {
    PermutationItem_c* item = itemOf(msg::get(index));
    return item && item->position >= 0;
  }

 private:
  static PermutationItem_c* itemOf(id item) { return reinterpret_cast<PermutationItem_c*>(item); }

  Permutation_c* made(id source, id last) {
    id p = msg::createBegin(Permutation, _obj_scratchZone);
    msg::setCollection(p, source);
    msg::setLastPermutation(p, last);
    msg::setUniformRandom(p, draws);
    return static_cast<Permutation_c*>(msg::createEnd(p));
  }

  id location() {
    if (!permutation->count) return End;
    if (!permutation->touchedFlag) return Start;
    return permutation->untouchedFlag || nextFlag ? Member : End;
  }

  void rebuild() {
    Permutation_c* old = permutation;
    permutation = made(old->collection, old);
    const id where = location();
    PermutationItem_c* current = where == Member ? itemOf(msg::get(index)) : nullptr;
    const id currentMember = current ? current->item : nil;
    msg::shuffleWholeList(permutation->shuffler, permutation);
    msg::drop(index);
    index = msg::begin(permutation, _obj_scratchZone);
    if (where == Member) {
      for (;;) {
        PermutationItem_c* item = itemOf(msg::next(index));
        if (msg::getLoc(index) == End || (item && item->item == currentMember)) break;
      }
    } else {
      msg::setLoc(index, where);
    }
    msg::drop(old);
  }

  id draws;
  Permutation_c* permutation;
  id index;
  bool nextFlag = false;
};

std::string name(id member) { return member ? std::to_string(reinterpret_cast<intptr_t>(member) / 16) : "nil"; }

// A run of steps of both walks, each over its own list of the same members,
// with changes chosen by the seed: mostly next, and now and then a member
// taken out, added, both, or replaced in the list, a location asked, a step
// back, a removal or a put through the walk (from a walk that has stepped
// since the list last changed: they go by the member's offset at that step)
// or a new walk. Answers the first difference, or "".
std::string compareRun(unsigned members, unsigned seed) {
  std::mt19937 choose(seed);
  id lists[2] = {msg::create(List, _obj_scratchZone), msg::create(List, _obj_scratchZone)};
  intptr_t made = 0;
  // Now and then a member that the list already holds.
  auto member = [&] {
    id m = word(++made);
    if (made > 3 && choose() % 16 == 0) m = word(1 + static_cast<intptr_t>(choose() % static_cast<unsigned>(made - 1)));
    return m;
  };
  auto add = [&](bool atEnd) {
    const id m = member();
    for (id l : lists) atEnd ? msg::addLast(l, m) : msg::addFirst(l, m);
  };
  for (unsigned i = 0; i < members; i++) add(true);
  TestDraws* draws[2] = {makeDraws(_obj_scratchZone, seed), makeDraws(_obj_scratchZone, seed)};
  PlainPermutedWalk plain(lists[0], draws[0]);
  id index = msg::createBegin(id_PermutedIndex_c, _obj_scratchZone);
  msg::setCollection(index, lists[1]);
  msg::setUniformRandom(index, draws[1]);
  index = msg::createEnd(index);

  std::string difference;
  bool changed = false;  // the list changed since the walks' last step; positions are stale
  const unsigned steps = 3 * members + 20;
  for (unsigned step = 0; step < steps && difference.empty(); step++) {
    const unsigned kind = choose() % 100;
    const bool stale = changed;
    changed = false;
    std::string what;
    id expected, got;
    if (kind < 68) {
      what = "next";
      expected = plain.next();
      got = msg::next(index);
    } else if (kind < 74) {
      what = "getLoc";
      expected = plain.getLoc();
      got = msg::getLoc(index);
    } else if (kind < 78) {
      what = "prev";
      expected = plain.prev();
      got = msg::prev(index);
    } else if (kind < 83 && msg::getCount(lists[0])) {
      what = "a member taken out";
      const id m = msg::atOffset(lists[0], static_cast<unsigned>(choose() % msg::getCount(lists[0])));
      expected = msg::remove(lists[0], m);
      got = msg::remove(lists[1], m);
      changed = true;
      // Half the time with another added: the count stays.
      if (choose() % 2) add(choose() % 2);
    } else if (kind < 90) {
      what = "a member added";
      add(choose() % 2);
      expected = got = nil;
      changed = true;
    } else if (kind < 93 && msg::getCount(lists[0])) {
      what = "a member replaced";
      const unsigned offset = static_cast<unsigned>(choose() % msg::getCount(lists[0]));
      const id m = member();
      expected = msg::atOffset_put(lists[0], offset, m);
      got = msg::atOffset_put(lists[1], offset, m);
      changed = true;
    } else if (kind < 95 && !stale && plain.onMember() && msg::get(index)) {
      what = "remove";
      expected = plain.remove();
      got = msg::remove_(index);
      changed = true;
    } else if (kind < 97 && !stale && plain.onMember() && msg::get(index)) {
      what = "put";
      const id m = member();
      expected = plain.put(m);
      got = msg::put(index, m);
      changed = true;
    } else {
      what = "a new walk";
      plain.restart();
      msg::setLoc(index, Start);
      expected = got = nil;
    }
    if (expected != got)
      difference = "step " + std::to_string(step) + ", " + what + ": " + name(got) + " instead of " + name(expected);
    else if (draws[0]->draws != draws[1]->draws)
      difference = "step " + std::to_string(step) + ", " + what + ": " + std::to_string(draws[1]->draws) +
                   " draws instead of " + std::to_string(draws[0]->draws);
  }
  msg::drop(index);
  for (id l : lists) msg::drop(l);
  for (TestDraws* d : draws) msg::drop(d);
  return difference;
}

}  // namespace

TEST(PermutedWalk, AnswersAndDrawsAsThePlainRule) {
  for (unsigned members : {0u, 1u, 2u, 3u, 5u, 10u, 33u, 100u})
    for (unsigned seed = 1; seed <= 40; seed++) {
      SCOPED_TRACE("members " + std::to_string(members) + ", seed " + std::to_string(seed));
      EXPECT_EQ(compareRun(members, seed), "");
    }
}
