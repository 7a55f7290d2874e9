// A list and several live indexes against a plain model: a std::list whose
// own iterators stand for the indexes, moved by the index rules. Random
// edits and steps from fixed seeds, checked after every step, for both
// kinds of list.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "collections/List.h"
#include "collections/collections.h"
#include "defobj/test_thing.h"

namespace {

using Members = std::list<id>;

// An index as the rules move it. On a member, `at` is that member; in a
// gap (Removed), `at` is the member before the gap, or end() when the gap
// is in front. The position counts as the index counts: it goes stale
// when the list changes before the index, and an index that can no longer
// tell its offset carries none.
struct ModelIndex {
  id index;
  id loc = Start;
  Members::iterator at;
  int32_t position = 0;
};

const char* locName(id loc) {
  return loc == Start ? "Start" : loc == End ? "End" : loc == Member ? "Member" : loc == Removed ? "Removed" : "no location";
}

int32_t stepBack(int32_t position) { return position == NoOffset || position <= 1 ? NoOffset : position - 1; }

class ListModel {
 public:
  ListModel(bool memberLinks, uint32_t seed) : memberLinks(memberLinks), draws(seed) {
    id list = msg::createBegin(List, _obj_scratchZone);
    if (memberLinks) msg::setIndexFromMemberLoc(list, thingLinkOffset());
    real = msg::createEnd(list);
    for (int i = 0; i < 16; i++) pool.push_back(makeThing(_obj_scratchZone, i));
    for (int i = 0; i < 3; i++) begin();
  }

  ~ListModel() {
    for (ModelIndex& i : indexes) msg::drop(i.index);
    msg::drop(real);
    for (id thing : pool) msg::drop(thing);
  }

  // One random operation; its trace names it.
  std::string step() {
    switch (draw(12)) {
      case 0: return addAtEnd(true);
      case 1: return addAtEnd(false);
      case 2: return removeMember();
      case 3: return removeThroughIndex();
      case 4:
      case 5: return next(pick());
      case 6:
      case 7: return prev(pick());
      case 8: return addBeside(pick());
      case 9: return put(pick());
      case 10: return setLoc(pick());
      default: return redo(pick());
    }
  }

  // The list and every index as the model has them.
  void check() {
    std::vector<id> walked;
    id walk = msg::begin(real, _obj_scratchZone);
    for (id m = msg::next(walk); msg::getLoc(walk) == Member; m = msg::next(walk)) walked.push_back(m);
    msg::drop(walk);
    ASSERT_EQ(walked, std::vector<id>(members.begin(), members.end()));
    ASSERT_EQ(msg::getCount(real), members.size());
    for (size_t k = 0; k < indexes.size(); k++) {
      const ModelIndex& i = indexes[k];
      SCOPED_TRACE("index " + std::to_string(k));
      ASSERT_STREQ(locName(msg::getLoc(i.index)), locName(i.loc));
      ASSERT_EQ(msg::get(i.index), i.loc == Member ? *i.at : nil);
      ASSERT_EQ(msg::getOffset(i.index), i.loc == Member && i.position != NoOffset ? i.position - 1 : -1);
    }
  }

 private:
  unsigned draw(unsigned n) { return draws() % n; }
  ModelIndex& pick() { return indexes[draw(indexes.size())]; }
  static std::string name(id m) { return m ? std::to_string(static_cast<Thing*>(m)->value) : "nil"; }
  bool holds(id m) const { return std::find(members.begin(), members.end(), m) != members.end(); }

  // A member to add: any one for a linked list, which may hold it twice;
  // one not in the list for a member-link list, which would ignore it.
  id newcomer() {
    id m = pool[draw(pool.size())];
    if (memberLinks)
      for (size_t tries = 0; holds(m) && tries < pool.size(); tries++) m = pool[draw(pool.size())];
    return memberLinks && holds(m) ? nil : m;
  }

  void begin() { indexes.push_back({msg::begin(real, _obj_scratchZone), Start, members.end(), 0}); }

  // Whoever takes a member out, an index on it goes to its gap, and an
  // index whose gap follows it goes to the gap's new front.
  void takeOut(Members::iterator gone) {
    for (ModelIndex& i : indexes) {
      if (i.at != gone || (i.loc != Member && i.loc != Removed)) continue;
      const bool first = gone == members.begin();
      if (i.loc == Member) i.position = first ? -1 : -i.position;
      else if (first) i.position = -1;
      i.loc = Removed;
      i.at = first ? members.end() : std::prev(gone);
    }
    members.erase(gone);
  }

  std::string addAtEnd(bool front) {
    id m = newcomer();
    if (!m) return "no add";
    if (front) {
      msg::addFirst(real, m);
      members.push_front(m);
    } else {
      msg::addLast(real, m);
      members.push_back(m);
    }
    return (front ? "addFirst: " : "addLast: ") + name(m);
  }

  std::string removeMember() {
    id m = pool[draw(pool.size())];
    const auto at = std::find(members.begin(), members.end(), m);
    EXPECT_EQ(msg::remove(real, m), at == members.end() ? nil : m);
    if (at != members.end()) takeOut(at);
    return "remove: " + name(m);
  }

  // Through the first index on a member, from a random one on.
  std::string removeThroughIndex() {
    const size_t from = draw(indexes.size());
    for (size_t k = 0; k < indexes.size(); k++)
      if (ModelIndex& i = indexes[(from + k) % indexes.size()]; i.loc == Member) {
        const id m = *i.at;
        EXPECT_EQ(msg::remove_(i.index), m);
        takeOut(i.at);
        return "remove " + name(m);
      }
    return "no remove";
  }

  std::string next(ModelIndex& i) {
    if (i.loc == End) return "no next";
    id expected = nil;
    Members::iterator following;
    if (i.loc == Member) {
      following = std::next(i.at);
      if (i.position != NoOffset) i.position++;
    } else if (i.loc == Removed && i.at != members.end()) {
      following = std::next(i.at);
      i.position = -i.position;
    } else {
      following = members.begin();
      i.position = 1;
    }
    if (following == members.end()) {
      i.loc = End;
      i.position = 0;
    } else {
      i.loc = Member;
      i.at = following;
      expected = *following;
    }
    EXPECT_EQ(msg::next(i.index), expected);
    return "next " + name(expected);
  }

  std::string prev(ModelIndex& i) {
    if (i.loc == Start) return "no prev";
    id expected = nil;
    if (i.loc == Removed && i.at == members.end()) {
      i.loc = Start;
      i.position = 0;
    } else if (i.loc == Removed) {
      i.loc = Member;
      i.position = stepBack(-i.position);
      expected = *i.at;
    } else if (i.loc == End && !members.empty()) {
      i.loc = Member;
      i.at = std::prev(members.end());
      i.position = static_cast<int32_t>(members.size());
      expected = *i.at;
    } else if (i.loc == End || i.at == members.begin()) {
      i.loc = Start;
      i.position = 0;
    } else {
      --i.at;
      i.position = stepBack(i.position);
      expected = *i.at;
    }
    EXPECT_EQ(msg::prev(i.index), expected);
    return "prev " + name(expected);
  }

  // addAfter: at Start or on a member, addBefore: at End or on a member.
  std::string addBeside(ModelIndex& i) {
    id m = newcomer();
    if (!m || i.loc == Removed) return "no add beside";
    const bool after = i.loc == Start || (i.loc == Member && draw(2));
    if (after) {
      msg::addAfter(i.index, m);
      members.insert(i.loc == Start ? members.begin() : std::next(i.at), m);
    } else {
      msg::addBefore(i.index, m);
      members.insert(i.loc == End ? members.end() : i.at, m);
      if (i.loc == Member && i.position != NoOffset) i.position++;
    }
    return (after ? "addAfter: " : "addBefore: ") + name(m);
  }

  std::string put(ModelIndex& i) {
    id m = newcomer();
    if (!m || i.loc != Member) return "no put";
    EXPECT_EQ(msg::put(i.index, m), *i.at);
    *i.at = m;
    return "put: " + name(m);
  }

  std::string setLoc(ModelIndex& i) {
    i.loc = draw(2) ? Start : End;
    i.position = 0;
    msg::setLoc(i.index, i.loc);
    return i.loc == Start ? "setLoc: Start" : "setLoc: End";
  }

  // An index dropped and another begun.
  std::string redo(ModelIndex& i) {
    msg::drop(i.index);
    std::swap(i, indexes.back());
    indexes.pop_back();
    begin();
    return "drop, begin:";
  }

  const bool memberLinks;
  std::mt19937 draws;
  id real;
  Members members;
  std::vector<id> pool;
  std::vector<ModelIndex> indexes;
};

TEST(ListModel, IndexesFollowTheRulesThroughRandomEdits) {
  for (bool memberLinks : {false, true})
    for (uint32_t seed = 1; seed <= 60; seed++) {
      SCOPED_TRACE(std::string(memberLinks ? "mlinks" : "linked") + ", seed " + std::to_string(seed));
      ListModel model(memberLinks, seed);
      std::deque<std::string> done;  // the last steps, for the report
      for (int n = 0; n < 400; n++) {
        done.push_back(model.step());
        if (done.size() > 12) done.pop_front();
        std::string trace = "step " + std::to_string(n) + ", the last ones:";
        for (const std::string& s : done) trace += " " + s + ";";
        SCOPED_TRACE(trace);
        model.check();
        if (HasFatalFailure() || HasNonfatalFailure()) return;
      }
    }
}

}  // namespace
