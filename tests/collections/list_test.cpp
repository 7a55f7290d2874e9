/*
 * Exercises the List collection through its messages, running each parameterized behaviour on both
 * the plain linked variant and the variant that keeps its links inside members at a fixed offset.
 * The fixture records every list, member and index it makes, and TearDown drops them after each
 * test. Lists are read back by walking a fresh index from Start with next until its location
 * leaves Member. Further tests cover what only one variant does, death reports for misuse on lists
 * and indexes, and a customized List maker.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collections/List.h"
#include "collections/collections.h"
#include "defobj/Zone.h"
#include "defobj/test_stream.h"
#include "defobj/test_thing.h"

namespace {

// Every list behaviour holds for both variants.
class ListTest : public testing::TestWithParam<bool> {
 protected:
  bool memberLinks() const { return GetParam(); }
  const char* family() const { return memberLinks() ? "mlinks" : "linked"; }

  // With the parameter set, createEnd takes thingLinkOffset as the member link offset, so each
  // Thing added holds the list's links itself; otherwise the list is the linked variant.
  id makeList() {
    id list = msg::createBegin(List, _obj_scratchZone);
    if (memberLinks()) msg::setIndexFromMemberLoc(list, thingLinkOffset());
    return lists.emplace_back(msg::createEnd(list));
  }

  // Each Thing is recorded so TearDown drops it only after the lists that hold it.
  Thing* thing() { return static_cast<Thing*>(things.emplace_back(makeThing(_obj_scratchZone))); }

  id filled(int n) {
    id list = makeList();
    for (int i = 0; i < n; i++) msg::addLast(list, thing());
    return list;
  }

  id index(id list) { return indexes.emplace_back(msg::begin(list, _obj_scratchZone)); }

  // The loop stops on the location rather than on a nil answer, so a nil member would not end the
  // reading early.
  std::vector<id> members(id list) {
    std::vector<id> seen;
    id i = msg::begin(list, _obj_scratchZone);
    for (id m = msg::next(i); msg::getLoc(i) == Member; m = msg::next(i)) seen.push_back(m);
    msg::drop(i);
    return seen;
  }

  // Indexes go first, then lists, then members, so nothing is dropped while an index or list still
  // refers to it.
  void TearDown() override {
    for (id i : indexes) msg::drop(i);
    for (id l : lists) msg::drop(l);
    for (id t : things) msg::drop(t);
  }

  std::vector<id> lists, indexes, things;
};

// createEnd answers an object of the variant's class rather than of List itself.
TEST_P(ListTest, CreateEndChoosesTheVariant) {
  id list = makeList();
  EXPECT_STREQ(list->isa->name, memberLinks() ? "List_mlinks" : "List_linked");
}

TEST_P(ListTest, AddAndRemoveAtBothEnds) {
  id list = makeList();
  Thing *a = thing(), *b = thing(), *c = thing();
  msg::addLast(list, b);
  msg::addFirst(list, a);
  msg::addLast(list, c);
  EXPECT_EQ(members(list), (std::vector<id>{a, b, c}));
  EXPECT_EQ(msg::getCount(list), 3u);
  EXPECT_EQ(msg::removeFirst(list), a);
  EXPECT_EQ(msg::removeLast(list), c);
  EXPECT_EQ(members(list), (std::vector<id>{b}));
  EXPECT_EQ(msg::removeLast(list), b);
  EXPECT_EQ(msg::getCount(list), 0u);
}

// On an empty list, next runs straight from Start to End and prev straight back to Start, both
// answering nil; off a member the offset reads -1.
TEST_P(ListTest, EmptyListIndex) {
  id i = index(makeList());
  EXPECT_EQ(msg::next(i), nil);
  EXPECT_EQ(msg::getLoc(i), End);
  EXPECT_EQ(msg::prev(i), nil);
  EXPECT_EQ(msg::getLoc(i), Start);
  EXPECT_EQ(msg::getOffset(i), -1);
}

// Three ways of removing the member an index stands on, each followed by putting the member back
// so the next case again starts from three members.
TEST_P(ListTest, RemovingThroughTheIndex) {
  id list = filled(3);
  auto m = members(list);
  id i = index(list);
  // The last member: next leaves the members.
  msg::setLoc(i, End);
  // From End, prev stands on the last member, m[2].
  msg::prev(i);
  EXPECT_EQ(msg::remove_(i), m[2]);
  EXPECT_EQ(msg::getLoc(i), Removed);
  // From the gap left by the last member, next finds nothing after it and reaches End.
  EXPECT_EQ(msg::next(i), nil);
  EXPECT_EQ(msg::getLoc(i), End);
  msg::addLast(list, m[2]);
  // The first member: next answers the new first at offset 0.
  msg::setLoc(i, Start);
  msg::next(i);
  // The first member's gap lies in front of the list, so next answers the new first member and the
  // offset restarts at 0.
  EXPECT_EQ(msg::remove_(i), m[0]);
  EXPECT_EQ(msg::next(i), m[1]);
  EXPECT_EQ(msg::getOffset(i), 0);
  msg::addFirst(list, m[0]);
  // A middle member: prev answers the one before, next the one after.
  EXPECT_EQ(msg::setOffset(i, 1), m[1]);
  EXPECT_EQ(msg::remove_(i), m[1]);
  // From a middle gap, prev lands on the member before it, m[0], at offset 0.
  EXPECT_EQ(msg::prev(i), m[0]);
  EXPECT_EQ(msg::getOffset(i), 0);
  // The index stands on m[0], so addAfter puts m[1] back between m[0] and m[2].
  msg::addAfter(i, m[1]);
  EXPECT_EQ(msg::setOffset(i, 1), m[1]);
  msg::remove_(i);
  // next from m[1]'s gap lands on m[2], which is now at offset 1 of the two members left.
  EXPECT_EQ(msg::next(i), m[2]);
  EXPECT_EQ(msg::getOffset(i), 1);
  EXPECT_EQ(members(list), (std::vector<id>{m[0], m[2]}));
}

TEST_P(ListTest, AddBeforeAndAfter) {
  id list = makeList();
  id i = index(list);
  Thing *a = thing(), *b = thing(), *c = thing();
  msg::addAfter(i, b);  // at Start of an empty list: a one-member ring
  EXPECT_EQ(msg::next(i), b);
  EXPECT_EQ(msg::next(i), nil);
  // From End, prev lands on b, the only member, at offset 0.
  EXPECT_EQ(msg::prev(i), b);
  msg::addBefore(i, a);  // on the first member
  // addBefore pushes the index's own member one place on, so its offset grows from 0 to 1 while
  // get still answers b.
  EXPECT_EQ(msg::getOffset(i), 1);
  EXPECT_EQ(msg::get(i), b);
  msg::addAfter(i, c);
  EXPECT_EQ(members(list), (std::vector<id>{a, b, c}));
  EXPECT_EQ(msg::getFirst(list), a);
  EXPECT_EQ(msg::getLast(list), c);
}

TEST_P(ListTest, PutReplacesInPlace) {
  id list = filled(3);
  auto m = members(list);
  Thing* replacement = thing();
  id i = index(list);
  msg::setOffset(i, 1);
  // put answers the member it replaced.
  EXPECT_EQ(msg::put(i, replacement), m[1]);
  EXPECT_EQ(msg::get(i), replacement);
  EXPECT_EQ(members(list), (std::vector<id>{m[0], replacement, m[2]}));
  msg::setOffset(i, 0);
  // replace answers the old member as put does; here m[1] overwrites m[0] and so becomes first.
  EXPECT_EQ(msg::replace(i, m[1]), m[0]);
  EXPECT_EQ(members(list), (std::vector<id>{m[1], replacement, m[2]}));
  EXPECT_EQ(msg::removeFirst(list), m[1]);
}

TEST_P(ListTest, CopyHasItsOwnLinks) {
  id list = filled(3);
  auto m = members(list);
  id copy = lists.emplace_back(msg::copy(list, _obj_scratchZone));
  EXPECT_EQ(members(copy), m);
  msg::removeFirst(copy);
  EXPECT_EQ(members(list), m) << "the original is untouched";
  // The copy is List_linked whichever variant it came from, so both lists can hold the same
  // members at once.
  EXPECT_STREQ(copy->isa->name, "List_linked");
}

TEST_P(ListTest, InitialValue) {
  id source = filled(2);
  id list = msg::createBegin(List, _obj_scratchZone);
  // This list is made without the link offset in either variant, because createEnd refuses an
  // initial value together with IndexFromMemberLoc (see CreationMisuse).
  msg::setInitialValue(list, source);
  list = lists.emplace_back(msg::createEnd(list));
  EXPECT_EQ(members(list), members(source));
}

// The description reports the member count in both variants, and the link offset only in the
// member-link variant.
TEST_P(ListTest, DescribeNamesTheLinkOffset) {
  id list = filled(2);
  std::string text = describedText(list, _obj_scratchZone);
  EXPECT_NE(text.find("> number of members: 2\n"), std::string::npos);
  EXPECT_EQ(text.find("> internal links at offset: " + std::to_string(thingLinkOffset()) + "\n") != std::string::npos,
            memberLinks());
}

// Each misuse dies with a report naming the error symbol and the method, whose class carries the
// variant in parentheses, e.g. -[ListIndex(linked) _put:].
TEST_P(ListTest, ErrorsNameTheVariant) {
  id list = makeList();
  id i = index(list);
  auto report = [&](const char* symbol, const char* function) {
    return literal(std::string("*** event raised for error: ") + symbol + "\n*** function: " + function + "(), file: ");
  };
  auto name = [&](const char* kind, const char* selector) {
    return std::string("-[") + kind + "(" + family() + ") " + selector + "]";
  };
  EXPECT_DEATH(msg::removeFirst(list), report("NoMembers", name("List", "_removeFirst").c_str()));
  EXPECT_DEATH(msg::removeLast(list), report("NoMembers", name("List", "_removeLast").c_str()));
  EXPECT_DEATH(msg::put(i, nil), report("InvalidIndexLoc", name("ListIndex", "_put:").c_str()));
  EXPECT_DEATH(msg::remove_(i), report("InvalidIndexLoc", name("ListIndex", "_remove").c_str()));
  EXPECT_DEATH(msg::addBefore(i, thing()), report("InvalidIndexLoc", name("ListIndex", "_addBefore:").c_str()));
  // Member is refused as a location to set.
  EXPECT_DEATH(msg::setLoc(i, Member), report("InvalidLocSymbol", name("ListIndex", "_setLoc:").c_str()));
  // Offset 0 is out of range on an empty list.
  EXPECT_DEATH(msg::setOffset(i, 0), report("OffsetOutOfRange", name("ListIndex", "_setOffset:").c_str()));
  EXPECT_DEATH(msg::prev(i), report("AlreadyAtStart", name("ListIndex", "_prev").c_str()));
  // On the empty list one next takes the index from Start straight to End, where next and addAfter
  // are refused.
  msg::next(i);
  EXPECT_DEATH(msg::next(i), report("AlreadyAtEnd", name("ListIndex", "_next").c_str()));
  EXPECT_DEATH(msg::addAfter(i, thing()), report("InvalidIndexLoc", name("ListIndex", "_addAfter:").c_str()));
}

// A walk goes on through members taken out or added by anyone while it
// stands on a member: taken-out members not yet reached are not met, the
// rest are met once, and new ones where the list puts them.
TEST_P(ListTest, WalkGoesOnThroughChangesMadeByOthers) {
  // Each case names the offset of the member the walk stands on when change runs, and the offsets
  // into m of the members the walk must meet, in order.
  struct Case {
    const char* name;
    int at;  // the member the walk stands on when the list changes
    std::function<void(id list, std::vector<id>& m)> change;
    std::vector<int> met;  // offsets among the six members, 6 and up for added ones
  };
  // Builds a change that removes the listed members by value through the list, in the order given.
  auto removed = [](std::initializer_list<int> taken) {
    return [offsets = std::vector<int>(taken)](id list, std::vector<id>& m) {
      for (int k : offsets) msg::remove(list, m[k]);
    };
  };
  const Case cases[] = {
      {"itself", 2, removed({2}), {0, 1, 2, 3, 4, 5}},
      {"the first, itself", 0, removed({0}), {0, 1, 2, 3, 4, 5}},
      {"the last, itself", 5, removed({5}), {0, 1, 2, 3, 4, 5}},
      {"the next", 2, removed({3}), {0, 1, 2, 4, 5}},
      {"itself, then the next two", 2, removed({2, 3, 4}), {0, 1, 2, 5}},
      {"itself and the one before", 2, removed({2, 1}), {0, 1, 2, 3, 4, 5}},
      {"the one before and itself", 2, removed({1, 2}), {0, 1, 2, 3, 4, 5}},
      {"itself and every one before", 3, removed({3, 2, 1, 0}), {0, 1, 2, 3, 4, 5}},
      {"all", 2, [](id list, std::vector<id>&) { msg::removeAll(list); }, {0, 1, 2}},
      {"the first and the last from the ends", 0,
       [](id list, std::vector<id>&) {
         // At offset 0 the walk stands on m[0], so removeFirst takes its own member and removeLast
         // takes m[5], which is then never met.
         msg::removeFirst(list);
         msg::removeLast(list);
       },
       {0, 1, 2, 3, 4}},
      {"itself, through another index", 2,
       [this](id list, std::vector<id>& m) {
         // The other index is recorded by index() and dropped in TearDown; it steps from Start
         // until it stands on m[2], then removes it.
         id other = index(list);
         while (msg::next(other) != m[2]) {}
         msg::remove_(other);
       },
       {0, 1, 2, 3, 4, 5}},
      {"itself, then joins another list", 2,
       [this](id list, std::vector<id>& m) {
         msg::remove(list, m[2]);
         // The removed member joins a second list of the same variant behind another member, so in
         // the member-link variant its link field now belongs to that list; the walk must still go
         // on to m[3].
         id other = makeList();
         msg::addLast(other, thing());
         msg::addLast(other, m[2]);
       },
       {0, 1, 2, 3, 4, 5}},
      {"itself, then is dropped", 2,
       [this](id list, std::vector<id>& m) {
         msg::remove(list, m[2]);
         // Erased from things so TearDown does not drop it a second time; the walk then goes on
         // past a member that no longer exists.
         std::erase(things, m[2]);
         msg::drop(m[2]);
       },
       {0, 1, 2, 3, 4, 5}},
      {"itself, and one is added", 2,
       [this](id list, std::vector<id>& m) {
         msg::remove(list, m[2]);
         // The new member is appended to m as offset 6 and to the end of the list, so the walk
         // meets it last.
         msg::addLast(list, m.emplace_back(thing()));
       },
       {0, 1, 2, 3, 4, 5, 6}},
      // Two newborns in front of the walk's member, which then dies, and so
      // does the newborn just before its gap: the walk's count of its place
      // went stale with the births.
      {"two added at the front, then itself and the one before it", 0,
       [this](id list, std::vector<id>& m) {
         // After these two adds the list runs m[7], m[6], m[0], m[1] and on; taking out m[0] and
         // then m[6] leaves m[7] just before the gap, and the walk must still resume at m[1].
         msg::addFirst(list, m.emplace_back(thing()));
         msg::addFirst(list, m.emplace_back(thing()));
         msg::remove(list, m[0]);
         msg::remove(list, m[6]);
       },
       {0, 1, 2, 3, 4, 5}},
      {"one added at each end", 2,
       [this](id list, std::vector<id>& m) {
         // m[6] goes in front of the walk and is not met; m[7] at the end is.
         msg::addFirst(list, m.emplace_back(thing()));
         msg::addLast(list, m.emplace_back(thing()));
       },
       {0, 1, 2, 3, 4, 5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    id list = filled(6);
    std::vector<id> m = members(list);
    std::vector<id> met;
    id walk = index(list);
    // The walk stops at the first nil answer, and change runs when the walk reaches the case's
    // member.
    for (id member = msg::next(walk); member; member = msg::next(walk)) {
      met.push_back(member);
      if (member == m[c.at]) c.change(list, m);
    }
    EXPECT_EQ(msg::getLoc(walk), End);
    std::vector<id> expected;
    // Expected members are read from m after the walk, so offsets 6 and up name members the change
    // appended.
    for (int k : c.met) expected.push_back(m[k]);
    EXPECT_EQ(met, expected);
  }
}

// Suite names follow the parameter: mlinks for member links, linked otherwise.
INSTANTIATE_TEST_SUITE_P(Variants, ListTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "mlinks" : "linked"; });

TEST(MemberLinkListTest, AddingAMemberTwiceKeepsOne) {
  id list = msg::createBegin(List, _obj_scratchZone);
  msg::setIndexFromMemberLoc(list, thingLinkOffset());
  list = msg::createEnd(list);
  Thing *a = makeThing(_obj_scratchZone), *b = makeThing(_obj_scratchZone);
  msg::addLast(list, a);
  msg::addLast(list, b);
  // Adding a member already held is ignored here: b stays behind a and a is not added again, so
  // the count stays 2 and a stays first.
  msg::addFirst(list, b);
  msg::addLast(list, a);
  EXPECT_EQ(msg::getCount(list), 2u);
  EXPECT_EQ(getFirstMlinksList(list), a);
  // An index made from a member stands on a without knowing its offset, so getOffset reads -1 both
  // there and after one next.
  id fromMember = msg::createIndex_fromMember(list, _obj_scratchZone, a);
  EXPECT_EQ(msg::getOffset(fromMember), -1);
  EXPECT_EQ(msg::next(fromMember), b);
  EXPECT_EQ(msg::getOffset(fromMember), -1);
  msg::drop(fromMember);
  // Started directly with the scratch zone's component zone, the index's first next answers the
  // first member, a.
  id direct = beginMlinksList(list, msg::getComponentZone(_obj_scratchZone));
  EXPECT_EQ(msg::next(direct), a);
  msg::drop(direct);
  msg::drop(list);
  msg::drop(a);
  msg::drop(b);
}

TEST(LinkedListTest, LinksAreBlocksOfTheListZone) {
  auto* zone = static_cast<Zone_c*>(msg::create(Zone, _obj_globalZone));
  id list = msg::create(List, zone);
  Thing* a = makeThing(_obj_scratchZone);
  // Counted after a is made, so the difference below counts only blocks taken by the list.
  const unsigned long blocks = zone->blockCount;
  msg::addLast(list, a);
  msg::addLast(list, a);  // a linked list may hold a member twice
  // Each addLast takes one block from the list's zone, even for the same member twice.
  EXPECT_EQ(zone->blockCount, blocks + 2);
  id i = beginLinkedList(list);
  EXPECT_EQ(msg::next(i), a);
  msg::drop(i);
  msg::drop(list);
  EXPECT_EQ(zone->blockCount, blocks) << "dropping the list releases its links";
  msg::drop(zone);
  msg::drop(a);
}

TEST(ListDeath, CreationMisuse) {
  const std::string error = literal("*** event raised for error: ");
  id list = msg::createBegin(List, _obj_scratchZone);
  // setCountPerBlock is refused as soon as it is sent, before createEnd.
  EXPECT_DEATH(msg::setCountPerBlock(list, 4),
               error + "NotImplemented\n" + literal("*** function: -[List(any) _setCountPerBlock:]()"));
  // The initial value and IndexFromMemberLoc are each accepted alone; createEnd refuses the pair.
  msg::setInitialValue(list, msg::create(List, _obj_scratchZone));
  msg::setIndexFromMemberLoc(list, 16);
  EXPECT_DEATH(msg::createEnd(list), error + "InvalidCombination\n.*" +
                                         literal("> cannot specify an initial value with IndexFromMemberLoc option\n"));
  // A list made without IndexFromMemberLoc refuses to make an index from a member.
  id linked = msg::create(List, _obj_scratchZone);
  EXPECT_DEATH(msg::createIndex_fromMember(linked, _obj_scratchZone, nil),
               error + "SourceMessage\n.*" + literal("> createIndex:fromMember: requires IndexFromMemberLoc value\n"));
}

}  // namespace

namespace {

// customizeBegin and customizeEnd turn a prepared List into a maker whose create answers
// member-link lists with the prepared offset, without setting it again.
TEST(ListCustomization, LaterListsCopyThePreparedOne) {
  id prepared = msg::customizeBegin(List, _obj_globalZone);
  msg::setIndexFromMemberLoc(prepared, thingLinkOffset());
  id maker = msg::customizeEnd(prepared);
  id list = msg::create(maker, _obj_scratchZone);
  EXPECT_STREQ(list->isa->name, "List_mlinks");
  EXPECT_EQ(msg::getIndexFromMemberLoc(list), thingLinkOffset());
  Thing* a = makeThing(_obj_scratchZone);
  msg::addLast(list, a);
  EXPECT_EQ(getFirstMlinksList(list), a);
  msg::drop(list);
  msg::drop(a);
}

}  // namespace
