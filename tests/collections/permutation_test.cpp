/*
 * Tests list shuffling and random-order walks: ListShuffler reorders a list in place, Permutation
 * holds one item per member of a source collection, and PermutedIndex walks a collection in
 * shuffled order. Members are integers cast to ids. The Shuffling fixture swaps the global
 * uniformUnsRand for a TestDraws object that counts its draws, so a test can check how many draws
 * an operation takes and which distribution it used, then restores the global. Walks are read with
 * next up to a limit, so a walk that never ends fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "collections/Map.h"
#include "collections/MapIndex.h"
#include "collections/Permutation.h"
#include "collections/PermutedIndex.h"
#include "defobj/test_thing.h"
#include "keyed_support.h"
#include "random/random.h"

namespace {

// Turns an integer into an id, so members are plain values told apart by the value alone.
id word(intptr_t value) { return reinterpret_cast<id>(value); }

std::vector<id> words(int n) {
  std::vector<id> members;
  // The values 16, 32, up to 16n ascend, so words(n) is already in the order sorted() gives.
  for (int i = 1; i <= n; i++) members.push_back(word(i * 16));
  return members;
}

id listOf(const std::vector<id>& members) {
  id list = msg::create(List, _obj_scratchZone);
  for (id m : members) msg::addLast(list, m);
  return list;
}

std::vector<id> contents(id collection) {
  std::vector<id> seen;
  // Reads by offset, which also serves a Permutation, whose members are its items.
  for (unsigned i = 0; i < msg::getCount(collection); i++) seen.push_back(msg::atOffset(collection, i));
  return seen;
}

std::vector<id> sorted(std::vector<id> members) {
  // std::less gives a total order over pointers, so members compare by their whole value.
  std::sort(members.begin(), members.end(), std::less<id>());
  return members;
}

// Steps with next until nil; a walk that never ends stops at the limit.
std::vector<id> walk(id index, size_t limit = 1000) {
  std::vector<id> seen;
  while (seen.size() < limit)
    if (id member = msg::next(index)) seen.push_back(member);
    else break;
  return seen;
}

// A PermutedIndex given its own distribution, so its draws do not reach the shared one.
id permutedIndex(id collection, id draws) {
  id index = msg::createBegin(id_PermutedIndex_c, _obj_scratchZone);
  msg::setCollection(index, collection);
  msg::setUniformRandom(index, draws);
  return msg::createEnd(index);
}

// The shared distribution is a recorded one during each test.
class Shuffling : public testing::Test {
 protected:
  // The global is saved before being replaced, so every draw taken from the shared distribution
  // during a test is counted on shared.
  void SetUp() override {
    saved = uniformUnsRand;
    shared = makeDraws(_obj_scratchZone, 11);
    uniformUnsRand = shared;
  }
  // The global is restored before the recorded distribution is dropped, so it never refers to a
  // dropped object.
  void TearDown() override {
    uniformUnsRand = saved;
    msg::drop(shared);
  }
  id saved;
  TestDraws* shared;
};

TEST_F(Shuffling, WholeListDrawsFromTheLastOffsetDown) {
  TestDraws* draws = makeDraws(_obj_scratchZone, 3);
  id shuffler = msg::create_setUniformRandom(ListShuffler, _obj_scratchZone, draws);
  id one = listOf(words(1));
  EXPECT_EQ(msg::shuffleWholeList(shuffler, one), one);
  // A one-member list needs no draw.
  EXPECT_EQ(draws->draws, 0u);
  id five = listOf(words(5));
  msg::shuffleWholeList(shuffler, five);
  // Five members take four draws, one for each offset from 4 down to 1; the last draw chooses
  // between offsets 0 and 1, so its maximum is 1.
  EXPECT_EQ(draws->draws, 4u);
  EXPECT_EQ(draws->lastMax, 1u);
  EXPECT_EQ(sorted(contents(five)), words(5));
  for (id object : {shuffler, one, five, id(draws)}) msg::drop(object);
}

TEST_F(Shuffling, PartialShuffleLeavesTheRest) {
  id shuffler = msg::create(ListShuffler, _obj_scratchZone);
  const std::vector<id> members = words(10);
  id list = listOf(members);
  // Only the first three offsets are shuffled, taking two draws, and offsets 3 to 9 keep their
  // members.
  EXPECT_EQ(msg::shufflePartialList_Num(shuffler, list, 3), list);
  const std::vector<id> after = contents(list);
  EXPECT_EQ(std::vector<id>(after.begin() + 3, after.end()), std::vector<id>(members.begin() + 3, members.end()));
  EXPECT_EQ(sorted({after.begin(), after.begin() + 3}), std::vector<id>(members.begin(), members.begin() + 3));
  EXPECT_EQ(shared->draws, 2u) << "the shared distribution by default";
  // 20 exceeds the 10 members, so the whole list is shuffled: nine more draws, 2 + 9 = 11.
  msg::shufflePartialList_Num(shuffler, list, 20);
  EXPECT_EQ(shared->draws, 11u) << "a larger number shuffles the whole list";
  msg::drop(shuffler);
  msg::drop(list);
}

TEST_F(Shuffling, PermutationHoldsOneItemPerMember) {
  id list = listOf(words(4));
  id permutation = msg::createBegin(Permutation, _obj_scratchZone);
  msg::setCollection(permutation, list);
  permutation = msg::createEnd(permutation);
  EXPECT_EQ(msg::getCollection(permutation), list);
  EXPECT_EQ(msg::getCount(permutation), 4u);
  // A freshly made permutation reads as untouched.
  EXPECT_TRUE(msg::getUntouchedFlag(permutation));
  EXPECT_FALSE(msg::getTouchedFlag(permutation));
  std::vector<id> items;
  for (id item : contents(permutation)) {
    items.push_back(msg::getItem(item));
    // Each item records the offset its member has in the source list.
    EXPECT_EQ(msg::atOffset(list, msg::getPosition(item)), msg::getItem(item));
  }
  EXPECT_EQ(sorted(items), words(4));
  // Building it shuffled four items with the shared distribution: three draws.
  EXPECT_EQ(shared->draws, 3u);
  msg::drop(permutation);
  msg::drop(list);
}

TEST_F(Shuffling, PermutedWalkVisitsEveryMemberOnce) {
  const std::vector<id> members = words(10);
  id list = listOf(members);
  // The same ten members go into a list, an array, a set and a map keyed by id, so beginPermuted
  // is tried on each kind of collection.
  id array = msg::create_setCount(Array, _obj_scratchZone, 10);
  id set = msg::create(Set, _obj_scratchZone);
  id map = msg::createBegin(Map, _obj_scratchZone);
  msg::setCompareIDs(map);
  map = msg::createEnd(map);
  for (unsigned i = 0; i < members.size(); i++) {
    msg::atOffset_put(array, i, members[i]);
    msg::add(set, members[i]);
    msg::at_insert(map, members[i], members[i]);
  }
  for (id collection : {list, array, set, map}) {
    id index = msg::beginPermuted(collection, _obj_scratchZone);
    EXPECT_EQ(sorted(walk(index)), members) << collection->isa->name;
    EXPECT_EQ(msg::getLoc(index), End) << collection->isa->name;
    EXPECT_EQ(msg::next(index), nil) << "the walk stays ended";
    msg::drop(index);
  }
  for (id collection : {list, array, set, map}) msg::drop(collection);
}

TEST_F(Shuffling, WalksAreReproducibleDrawForDraw) {
  id list = listOf(words(5));
  std::vector<id> orders[2];
  // Two walks over the same list, each with its own distribution made with the same argument, must
  // meet the members in the same order.
  for (auto& order : orders) {
    TestDraws* draws = makeDraws(_obj_scratchZone, 42);
    id index = permutedIndex(list, draws);
    EXPECT_EQ(draws->draws, 4u) << "creation shuffles once";
    msg::next(index);
    // Creation took 4 draws for 5 members and the first step 8 more, 12 in all.
    EXPECT_EQ(draws->draws, 12u) << "each step builds and reshuffles a permutation";
    order = walk(index);
    msg::drop(index);
    msg::drop(draws);
  }
  EXPECT_EQ(orders[0], orders[1]);
  // Both indexes drew only from their own distributions, never from the shared one.
  EXPECT_EQ(shared->draws, 0u);
  msg::drop(list);
}

TEST_F(Shuffling, EmptyCollection) {
  id list = listOf({});
  id index = msg::beginPermuted(list, _obj_scratchZone);
  EXPECT_EQ(msg::next(index), nil);
  EXPECT_EQ(msg::getLoc(index), End);
  msg::drop(index);
  msg::drop(list);
}

TEST_F(Shuffling, CollectionChangesDuringTheWalk) {
  id list = listOf(words(6));
  id index = msg::beginPermuted(list, _obj_scratchZone);
  std::vector<id> seen{msg::next(index), msg::next(index)};
  std::vector<id> rest = words(6);
  for (id m : seen) rest.erase(std::find(rest.begin(), rest.end(), m));
  // removed is a member not yet met, and added is a value outside words(6).
  const id removed = rest.front(), added = word(999 * 16);
  msg::remove(list, removed);
  msg::addLast(list, added);
  for (id m : walk(index)) seen.push_back(m);
  // The walk skips the member taken out before it was reached, meets the new one once, and in all
  // meets exactly the list's current members.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), removed), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), added), 1);
  EXPECT_EQ(sorted(seen), sorted(contents(list)));
  msg::drop(index);
  msg::drop(list);
}

// The member the walk stands on leaves the collection by another way than
// the walk: at whichever step it leaves, the walk goes on to the others.
TEST_F(Shuffling, TheMemberTheWalkStandsOnMayLeave) {
  for (size_t step = 0; step < 6; step++) {
    SCOPED_TRACE(step);
    id list = listOf(words(6));
    id index = msg::beginPermuted(list, _obj_scratchZone);
    std::vector<id> seen;
    // Twelve steps, twice the member count, stop a walk that would repeat members.
    for (id m = msg::next(index); m && seen.size() < 12; m = msg::next(index)) {
      seen.push_back(m);
      // The member just answered is removed through the list, not through the index.
      if (seen.size() == step + 1) msg::remove(list, m);
    }
    // All six are still met: the removed one was met before it left, and no other is lost or met
    // twice.
    EXPECT_EQ(sorted(seen), words(6));
    msg::drop(index);
    msg::drop(list);
  }
}

TEST_F(Shuffling, RemoveAndPutReachTheSource) {
  id list = listOf(words(4));
  id index = msg::beginPermuted(list, _obj_scratchZone);
  id first = msg::next(index);
  EXPECT_EQ(msg::get(index), first);
  // remove_ answers the member and takes it out of the source list.
  EXPECT_EQ(msg::remove_(index), first);
  EXPECT_EQ(msg::getCount(list), 3u);
  EXPECT_FALSE(msg::contains(list, first));
  id second = msg::next(index);
  // put answers the replaced member and writes the new value into the list; 5 is no multiple of
  // 16, so word(5) is distinct from words(4).
  EXPECT_EQ(msg::put(index, word(5)), second);
  EXPECT_TRUE(msg::contains(list, word(5)));
  // Two of the four members were met before the remove and the put, so two remain.
  EXPECT_EQ(walk(index).size(), 2u) << "a walk visits each member once";
  msg::drop(index);
  msg::drop(list);
}

// Members far apart in memory are told apart by the whole address.
TEST_F(Shuffling, DistantMembersAreDistinct) {
  // The four values share their low 32 bits and differ only above them.
  const intptr_t far = intptr_t(1) << 32;
  const std::vector<id> members{word(16), word(far + 16), word(2 * far + 16), word(3 * far + 16)};
  id list = listOf(members);
  id index = msg::beginPermuted(list, _obj_scratchZone);
  EXPECT_EQ(sorted(walk(index)), members);
  msg::drop(index);
  msg::drop(list);
}

TEST_F(Shuffling, PermutedMapIndexAnswersKeys) {
  id map = msg::createBegin(Map, _obj_scratchZone);
  msg::setCompareIntegers(map);
  map = msg::createEnd(map);
  for (int k = 1; k <= 5; k++) msg::at_insert(map, word(k), word(k * 10));
  // Made with MapIndex as the index class, so next_ can answer each member together with its key.
  id index = msg::_createPermutedIndex_forIndexSubclass(map, _obj_scratchZone, reinterpret_cast<Class>(id_MapIndex_c));
  std::vector<id> keys;
  id key = nil;
  // Each member was inserted as ten times its key, so the key filled in beside it must match.
  while (id member = msg::next_(index, &key)) {
    EXPECT_EQ(member, word(reinterpret_cast<intptr_t>(key) * 10));
    keys.push_back(key);
  }
  EXPECT_EQ(sorted(keys), (std::vector<id>{word(1), word(2), word(3), word(4), word(5)}));
  msg::drop(index);
  msg::drop(map);
}

TEST_F(Shuffling, SetLocStartsANewWalk) {
  id list = listOf(words(3));
  id index = msg::beginPermuted(list, _obj_scratchZone);
  EXPECT_EQ(walk(index).size(), 3u);
  // After a walk has ended, setLoc to Start begins a new walk over every member.
  msg::setLoc(index, Start);
  EXPECT_EQ(sorted(walk(index)), words(3));
  msg::drop(index);
  msg::drop(list);
}

TEST(ShufflingDeath, Refusals) {
  id list = listOf(words(2));
  TestDraws* draws = makeDraws(_obj_scratchZone, 1);
  Thing* thing = makeThing(_obj_scratchZone);
  const char* setter = "-[ListShuffler(c) _setUniformRandom:]";
  // Each case sends one misuse inside a death test; most patterns name the error symbol, the
  // refusing method and its message.
  struct {
    std::function<void()> send;
    std::string pattern;
  } cases[] = {
      {[&] {
         id shuffler = msg::createBegin(ListShuffler, _obj_scratchZone);
         msg::setUniformRandom(shuffler, draws);
         // The second setUniformRandom on the same shuffler is refused.
         msg::setUniformRandom(shuffler, draws);
       },
       raised("InvalidArgument", setter, "ListShuffler: You can only set the UniformUnsigned object once\n")},
      {[&] { msg::create_setUniformRandom(ListShuffler, _obj_scratchZone, nil); },
       raised("InvalidArgument", setter, "ListShuffler: need a UniformUnsigned distribution object!\n")},
      {[&] { msg::create_setUniformRandom(ListShuffler, _obj_scratchZone, thing); },
       raised("InvalidArgument", setter, "ListShuffler: need a UniformUnsigned distribution object!\n")},
      {[&] { msg::createEnd(msg::createBegin(Permutation, _obj_scratchZone)); },
       raised("InvalidArgument", "-[Permutation(c) _createEnd]", "Source collection required for Permutation")},
      {[&] { msg::put(permutedIndex(list, draws), nil); }, literal(" -[PermutedIndex(c) _put:]\n")},
      {[&] { msg::remove_(permutedIndex(list, draws)); }, literal(" -[PermutedIndex(c) _remove]\n")},
  };
  // Each send runs in the death test's child process, so list and draws reach every case unchanged
  // by the cases before it.
  for (const auto& c : cases) EXPECT_DEATH(c.send(), c.pattern);
  msg::drop(list);
  msg::drop(draws);
  msg::drop(thing);
}

}  // namespace
