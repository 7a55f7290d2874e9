/*
 * Tests the defobj zone allocator: the population of objects and the header stored before each
 * object, component allocations kept outside the population, the per-zone chains that hand freed
 * storage back zeroed, byte and block allocations with their debug counters, and the errors raised
 * on misuse. Most tests make their own zone under the global zone, so its counters start from
 * zero, and drop it at the end, which also drops any members still in it. Under the address
 * sanitizer, two more tests check that storage kept on a chain is poisoned yet not reported as a
 * leak.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <regex>
#include <string>

#include "collections/collections.h"
#include "defobj/Zone.h"
#include "defobj/address.h"
#include "defobj/test_stream.h"
#include "defobj/test_thing.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

Zone_c* makeZone() { return static_cast<Zone_c*>(msg::create(Zone, _obj_globalZone)); }

// The six debug counters of a zone as one comparable value, so a test can take a snapshot and
// check that the frees restore it.
struct Counters {
  unsigned long objectCount, objectTotal, blockCount, blockTotal, allocCount, allocTotal;
  bool operator==(const Counters&) const = default;
};

Counters countersOf(const Zone_c* z) {
  return {z->objectCount, z->objectTotal, z->blockCount, z->blockTotal, z->allocCount, z->allocTotal};
}

// Object-ID form, the address and class as shown in describe output.
std::string idText(id object) {
  char text[ObjectIDTextSize];
  return formatObjectID(text, object);
}

TEST(Zone, FreshZoneHoldsNoObjects) {
  Zone_c* zone = makeZone();
  EXPECT_EQ(msg::getCount(msg::getPopulation(zone)), 0u);
  // A fresh zone reports page size 0, and its describe lists the population and internal totals,
  // all zero.
  EXPECT_EQ(msg::getPageSize(zone), 0);
  EXPECT_EQ(describedText(zone, _obj_scratchZone),
            idText(zone) + ", display name: " + zone->isa->name +
                "\n> number of objects in population: 0\n> total size of objects in population: 0\n"
                "> number of internal objects:   0  total size: 0\n"
                "> number of internal blocks:    0  total size: 0\n"
                "> number of alloc blocks:      0  total size: 0\n");
  msg::drop(zone);
}

TEST(Zone, ObjectsLiveInThePopulationBehindTheirHeader) {
  Zone_c* zone = makeZone();
  Thing* a = makeThing(zone);
  Thing* b = makeThing(zone);
  id population = msg::getPopulation(zone);
  EXPECT_EQ(msg::getCount(population), 2u);
  EXPECT_EQ(msg::getFirst(population), a);
  // Members are linked through a 16-byte header placed just before each object, so the
  // population's member offset is -16.
  EXPECT_EQ(msg::getIndexFromMemberLoc(population), -16);
  // populationTotal counts object bytes only, without headers: two Things give 2 * sizeof(Thing).
  EXPECT_EQ(zone->populationTotal, 2 * sizeof(Thing));
  EXPECT_EQ(msg::getZone(a), zone);
  EXPECT_TRUE(_obj_isLiveObject(a));
  // The header's first word links a to b's header.
  EXPECT_EQ(reinterpret_cast<char**>(a)[-2], reinterpret_cast<char*>(b) - 16);
  msg::drop(a);
  EXPECT_FALSE(_obj_isLiveObject(a));
  EXPECT_EQ(msg::getCount(population), 1u);
  EXPECT_EQ(zone->populationTotal, sizeof(Thing));
  msg::drop(zone);
  EXPECT_FALSE(_obj_isLiveObject(b)) << "dropping a zone drops its population";
}

TEST(Zone, CopyKeepsInternalAllocationFlagOnly) {
  Zone_c* zone = makeZone();
  Thing* source = makeThing(_obj_scratchZone, 42);
  source->zbits |= BitInternalAlloc;
  // The copy keeps BitInternalAlloc from the source but takes its zone from the destination; the
  // component copy also sets BitComponentAlloc.
  auto* copy = static_cast<Thing*>(msg::copyIVars(zone, source));
  EXPECT_EQ(copy->value, 42);
  EXPECT_EQ(copy->zbits, reinterpret_cast<zbits_t>(zone) | BitInternalAlloc);
  auto* component = static_cast<Thing*>(msg::copyIVarsComponent(zone, source));
  EXPECT_EQ(component->zbits, reinterpret_cast<zbits_t>(zone) | BitComponentAlloc | BitInternalAlloc);
  // The flag set by hand is cleared from all three before they are freed or dropped.
  copy->zbits &= ~BitInternalAlloc;
  component->zbits &= ~BitInternalAlloc;
  source->zbits &= ~BitInternalAlloc;
  msg::freeIVarsComponent(zone, component);
  msg::drop(source);
  msg::drop(zone);
}

TEST(Zone, ComponentAllocationsStayOutOfThePopulation) {
  Zone_c* zone = makeZone();
  const Counters before = countersOf(zone);
  id component = msg::getComponentZone(zone);
  // A component allocation counts in objectCount and objectTotal but does not join the population;
  // dropping it restores all six counters.
  Thing* part = static_cast<Thing*>(msg::allocIVars(component, thingClass()));
  EXPECT_EQ(part->zbits, reinterpret_cast<zbits_t>(zone) | BitComponentAlloc);
  EXPECT_EQ(msg::getCount(msg::getPopulation(zone)), 0u);
  EXPECT_EQ(zone->objectCount, before.objectCount + 1);
  EXPECT_EQ(zone->objectTotal, before.objectTotal + sizeof(Thing));
  EXPECT_TRUE(_obj_isLiveObject(part));
  msg::drop(part);
  EXPECT_EQ(countersOf(zone), before);
  msg::drop(zone);
}

// Freed small storage goes back to its zone's chains: the next allocation of
// the same size takes it, zeroed and live again; an object of another zone
// or another size class never does.
TEST(Zone, FreedStorageComesBackZeroedForTheSameSizeOnly) {
  Zone_c* zone = makeZone();
  Zone_c* other = makeZone();
  auto* part = static_cast<Thing*>(msg::allocIVarsComponent(zone, thingClass()));
  part->value = 7;
  msg::freeIVarsComponent(zone, part);
  EXPECT_FALSE(_obj_isLiveObject(part));
  // An allocation in another zone and a larger block are made while part sits on the chain;
  // neither may take it.
  id elsewhere = msg::allocIVarsComponent(other, thingClass());
  void* larger = msg::allocBlock(zone, sizeof(Thing) + 16);
  EXPECT_NE(elsewhere, part);
  EXPECT_NE(larger, static_cast<void*>(part));
  auto* again = static_cast<Thing*>(msg::allocIVarsComponent(zone, thingClass()));
  // ASSERT, because the rest reads again as part's storage.
  ASSERT_EQ(again, part);
  EXPECT_EQ(again->value, 0);
  EXPECT_EQ(again->zbits, reinterpret_cast<zbits_t>(zone) | BitComponentAlloc);
  EXPECT_TRUE(_obj_isLiveObject(again));
  // Population objects follow the same rule: the dropped Thing's storage comes back for the next
  // Thing, zeroed and again first in the population.
  Thing* object = makeThing(zone, 3);
  msg::drop(object);
  Thing* next = makeThing(zone);
  EXPECT_EQ(next, object);
  EXPECT_EQ(next->value, 0);
  EXPECT_EQ(msg::getFirst(msg::getPopulation(zone)), next);
  msg::freeIVarsComponent(zone, again);
  msg::freeIVarsComponent(other, elsewhere);
  msg::freeBlock_blockSize(zone, larger, sizeof(Thing) + 16);
  msg::drop(zone);
  msg::drop(other);
}

// A small allocation and one of several huge pages, as a large lattice's
// cells take.
TEST(Zone, SizedAllocationsAndBlocksRestoreTheCounters) {
  Zone_c* zone = makeZone();
  const Counters before = countersOf(zone);
  // 13 bytes, and (9 << 20) + 5 = 9437189 bytes.
  for (size_t size : {size_t{13}, (size_t{9} << 20) + 5}) {
    auto* bytes = static_cast<unsigned char*>(msg::alloc(zone, size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % 8, 0u);
    // The requested size is stored two words before the pointer that alloc answers.
    EXPECT_EQ(reinterpret_cast<size_t*>(bytes)[-2], size);
    // Both ends hold _obj_fillalloc, so the whole range is prefilled.
    EXPECT_EQ(bytes[0], _obj_fillalloc);
    EXPECT_EQ(bytes[size - 1], _obj_fillalloc);
    EXPECT_EQ(zone->allocCount, before.allocCount + 1);
    EXPECT_EQ(zone->allocTotal, before.allocTotal + size);
    msg::free(zone, bytes);
  }
  auto* bytes = static_cast<unsigned char*>(msg::alloc(zone, 13));
  auto* block = static_cast<unsigned char*>(msg::allocBlock(zone, 24));
  EXPECT_EQ(block[23], _obj_fillalloc);
  EXPECT_EQ(zone->blockTotal, before.blockTotal + 24);
  msg::free(zone, bytes);
  msg::freeBlock_blockSize(zone, block, 24);
  EXPECT_EQ(countersOf(zone), before);
  msg::drop(zone);
}

TEST(Zone, WithoutDebugNoCountersMoveAndDescribeIsShort) {
  Zone_c* zone = makeZone();
  // Debug is off only from the allocations to the frees, so the frees stay uncounted like the
  // allocations; it is back on before the checks run.
  _obj_debug = NO;
  void* bytes = msg::alloc(zone, 8);
  void* block = msg::allocBlock(zone, 8);
  const Counters counters = countersOf(zone);
  const std::string text = describedText(zone, _obj_scratchZone);
  msg::free(zone, bytes);
  msg::freeBlock_blockSize(zone, block, 8);
  _obj_debug = YES;
  EXPECT_EQ(counters, Counters{});
  EXPECT_EQ(text.find("internal"), std::string::npos);
  EXPECT_NE(text.find("> total size of objects in population: 0\n"), std::string::npos);
  msg::drop(zone);
}

TEST(Zone, FreeOfNilWarnsAndContinues) {
  testing::internal::CaptureStderr();
  msg::free(_obj_scratchZone, nullptr);
  const std::string text = testing::internal::GetCapturedStderr();
  // The line number in the warning may vary, so the pattern accepts any digits there.
  const std::regex expected(literal("*** event raised for warning: WarningMessage\n"
                                    "*** function: -[Zone(c) _free:](), file: Zone.cpp, line: ") +
                            "[0-9]+\n" + literal("Trying to free nil\n*** execution continuing...\n"));
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

// A member whose drop drops another member of the same zone.
TEST(Zone, DropSurvivesMembersThatDropEachOther) {
  Zone_c* zone = makeZone();
  Thing* first = makeThing(zone);
  Thing* second = makeThing(zone);
  Thing* third = makeThing(zone);
  // Dropping first is expected to drop third, which the zone's own walk would reach later; all
  // three must still end up dead.
  first->partner = third;
  msg::drop(zone);
  for (Thing* t : {first, second, third}) EXPECT_FALSE(_obj_isLiveObject(t));
}

TEST(Zone, DescribeForEachWalksThePopulation) {
  Zone_c* zone = makeZone();
  Thing* a = makeThing(zone);
  msg::setDisplayName(a, "a");
  TestStream* stream = makeTestStream(_obj_scratchZone);
  msg::describeForEachID(zone, stream);
  // describeForEachID writes one line per member: its ID and display name.
  EXPECT_EQ(std::string(stream->text), idText(a) + ", display name: a\n");
  msg::drop(stream);
  msg::drop(zone);
}

TEST(Zone, LiveObjectsAreOnlyThoseOfZones) {
  // A static array that never came from a zone.
  static long notAnObject[4];
  EXPECT_FALSE(_obj_isLiveObject(nullptr));
  EXPECT_FALSE(_obj_isLiveObject(notAnObject));
  EXPECT_TRUE(_obj_isLiveObject(_obj_globalZone));
}

TEST(ZoneDeath, Misuse) {
  Zone_c* zone = makeZone();
  Thing* thing = makeThing(zone);
  Thing* part = static_cast<Thing*>(msg::allocIVarsComponent(zone, thingClass()));
  const std::string header = literal("*** event raised for error: ");
  const std::string thingID = "0x[0-9a-f]+: Thing";  // a death test runs in a fresh process
  EXPECT_DEATH(msg::alloc(zone, 0), header + "InvalidAllocSize\n" + literal("*** function: -[Zone(c) _alloc:]()") +
                                        ".*" + literal("> (Requested allocation size was zero.)\n"));
  EXPECT_DEATH(msg::allocBlock(zone, 0), header + "InvalidAllocSize\n" + literal("*** function: -[Zone(c) _allocBlock:]()"));
  EXPECT_DEATH(msg::freeIVars(zone, part),
               header + "InvalidOperation\n.*" + literal("> object being freed by freeIVars: (") + thingID +
                   literal(")\n> was allocated for restricted internal use by\n"));
  EXPECT_DEATH(msg::freeIVarsComponent(zone, thing),
               literal("> object being freed by freeIVarsComponent: (") + thingID +
                   literal(")\n> was not allocated by allocIVarsComponent:\n> or copyIVarsComponent:\n"));
  EXPECT_DEATH(msg::freeIVars(_obj_scratchZone, thing), literal("> is not a live object of this zone\n"));
  // A component zone refuses to hand out a component zone of its own.
  EXPECT_DEATH(msg::getComponentZone(msg::getComponentZone(zone)), "Zone:[0-9]+ -\\[ComponentZone\\(c\\) _getComponentZone\\]");
  id creating = msg::createBegin(Zone, _obj_scratchZone);
  // Setting the page size while the zone is being created is not implemented.
  EXPECT_DEATH(msg::setPageSize(creating, 512),
               header + "NotImplemented\n.*" + literal("> the page size of the zone owner.  Page size requested was: 512.\n"));
  // A zone with the GC fixed-root flag refuses alloc and free; the anchored patterns match the
  // whole message.
  msg::setGCFixedRootFlag(creating, YES);
  id fixed = msg::createEnd(creating);
  EXPECT_DEATH(msg::alloc(fixed, 8), "^Zone:371 -\\[Zone\\(c\\) _alloc:\\]\n$");
  int local = 0;
  EXPECT_DEATH(msg::free(fixed, &local), "^Zone:412 -\\[Zone\\(c\\) _free:\\]\n$");
  msg::drop(fixed);
  msg::drop(part);
  msg::drop(zone);
}

}  // namespace

namespace {

// Storage kept on a zone's chains reads as freed to the address sanitizer,
// from its first word on, where the chain keeps its link.
TEST(ZoneDeath, ReadsOfKeptStorageAreReported) {
#ifndef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "only a build with the address sanitizer reports them";
#else
  Zone_c* zone = makeZone();
  struct Case {
    const char* name;
    std::function<const void*()> freed;  // frees and answers the first word
  };
  const Case cases[] = {
      {"a block",
       [&]() -> const void* {
         void* block = msg::allocBlock(zone, 32);
         msg::freeBlock_blockSize(zone, block, 32);
         return block;
       }},
      {"a component object",
       [&]() -> const void* {
         id part = msg::allocIVarsComponent(zone, thingClass());
         msg::freeIVarsComponent(zone, part);
         return part;
       }},
      {"an object, at its header",
       [&]() -> const void* {
         Thing* thing = makeThing(zone);
         msg::drop(thing);
         // A dropped object's chain link lives in its header, 16 bytes before the object.
         return reinterpret_cast<const char*>(thing) - 16;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The read goes through a volatile pointer, so it cannot be optimized away.
    const auto* word = static_cast<const volatile uintptr_t*>(c.freed());
    EXPECT_DEATH((void)*word, "AddressSanitizer: use-after-poison");
  }
  msg::drop(zone);
#endif
}

// With the test program's own leak-checker options (tests/support), storage
// kept on a chain is no leak.
TEST(Zone, KeptStorageIsNoLeak) {
#ifndef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "only a build with the address sanitizer checks for leaks";
#else
  Zone_c* zone = makeZone();
  void* blocks[8];
  // Eight 48-byte blocks go onto the zone's chain; a leak check that answers 0 reported nothing.
  for (void*& block : blocks) block = msg::allocBlock(zone, 48);
  for (void* block : blocks) msg::freeBlock_blockSize(zone, block, 48);
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
  msg::drop(zone);
#endif
}

TEST(Zone, CustomizedZonesAreCopiesFinishedByCreateEnd) {
  // customizeBegin and customizeEnd yield a maker that creates zones; the zone it makes must hold
  // and drop members like any other.
  id prepared = msg::customizeBegin(Zone, _obj_globalZone);
  id maker = msg::customizeEnd(prepared);
  auto* zone = static_cast<Zone_c*>(msg::create(maker, _obj_globalZone));
  Thing* thing = makeThing(zone);
  EXPECT_EQ(msg::getZone(thing), zone);
  EXPECT_EQ(msg::getCount(msg::getPopulation(zone)), 1u);
  msg::drop(zone);
  EXPECT_FALSE(_obj_isLiveObject(thing));
}

}  // namespace
