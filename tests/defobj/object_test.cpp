/*
 * Exercises the defobj root object through gtest: the text form of addresses, ordering and naming
 * of objects, display names, the reference list that notifies holders when an object is dropped,
 * perform by selector, class queries, protocol conformance, the x* debug helpers and the checks on
 * declaring type implementations. Most tests make a Thing in the scratch zone, send messages
 * through the msg:: wrappers and drop it before returning. Death tests pin the exact error text
 * written before the process ends, joining fixed text wrapped by literal() with regex pieces such
 * as .*.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defobj/Object_s.h"
#include "defobj/Zone.h"
#include "defobj/address.h"
#include "defobj/module.h"
#include "defobj/runtime_classes.h"
#include "defobj/test_gadget.h"
#include "defobj/test_stream.h"
#include "defobj/test_thing.h"
#include "defobj/xprint.h"
#include "runtime/protocol.h"

namespace {

// Formats into a stack buffer of AddressTextSize and copies the result into a std::string, so the
// text outlives the buffer; tests build the names they expect from it.
std::string addressOf(const void* p) {
  char text[AddressTextSize];
  return formatAddress(text, p);
}

// Formatting gives lower-case hex after 0x with no padding. Reading back accepts either case in
// the prefix and the digits, and refuses a bare prefix, a missing prefix, a non-hex digit, a value
// wider than 64 bits and the empty string.
TEST(Address, TextFormAndReadingBack) {
  EXPECT_EQ(addressOf(reinterpret_cast<void*>(0xabc)), "0xabc");
  EXPECT_EQ(addressOf(nullptr), "0x0");
  // With every bit set the text is sixteen f digits, the widest a 64-bit pointer gives.
  EXPECT_EQ(addressOf(reinterpret_cast<void*>(~uintptr_t{0})), "0xffffffffffffffff");
  struct {
    const char* text;
    BOOL ok;
    uintptr_t value;
  } cases[] = {{"0x1f", YES, 0x1f},   {"0XAbC", YES, 0xabc}, {"0x0", YES, 0},
               {"0x", NO, 0},         {"1f", NO, 0},         {"0x1g", NO, 0},
               {"0x10000000000000000", NO, 0}, {"", NO, 0}};
  // For refused cases only the verdict is checked; whatever parseAddress leaves in p is not looked
  // at.
  for (const auto& c : cases) {
    void* p = nullptr;
    EXPECT_EQ(parseAddress(c.text, &p), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p), c.value) << c.text;
    }
  }
}

// Comparison follows raw pointer order, so the lower and higher addresses are picked first; an
// object compared with itself gives 0.
TEST(Object, CompareByAddress) {
  Thing* a = makeThing(_obj_scratchZone);
  Thing* b = makeThing(_obj_scratchZone);
  Thing* low = a < b ? a : b;
  Thing* high = a < b ? b : a;
  EXPECT_EQ(msg::compare(a, a), 0);
  EXPECT_EQ(msg::compare(low, high), -1);
  EXPECT_EQ(msg::compare(high, low), 1);
  msg::drop(a);
  msg::drop(b);
}

TEST(Object, ObjectNameSharesOneBuffer) {
  Thing* a = makeThing(_obj_scratchZone);
  Thing* b = makeThing(_obj_scratchZone);
  // nil is named by the plain function, not by a message, since nil has no class to answer one.
  EXPECT_STREQ(getObjectName(nil), "nil");
  const char* first = msg::getObjectName(a);
  EXPECT_EQ(std::string(first), "Thing@" + addressOf(a));
  // getObjectName writes into one shared buffer, so this call overwrites the text that first
  // points to.
  const char* second = msg::getObjectName(b);
  // Both calls answer the same pointer, which now reads b's name, as the next check shows.
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::string(first), "Thing@" + addressOf(b));
  msg::drop(a);
  msg::drop(b);
}

TEST(Object, DisplayNames) {
  Thing* thing = makeThing(_obj_scratchZone);
  EXPECT_STREQ(msg::getDisplayName(thing), "Thing");
  msg::setDisplayName(thing, "warmling 7");
  EXPECT_STREQ(msg::getDisplayName(thing), "warmling 7");
  // With the name cleared the fallback is the address followed by the class name, unlike a fresh
  // object, which shows only the class name.
  msg::setDisplayName(thing, nullptr);
  EXPECT_EQ(std::string(msg::getDisplayName(thing)), addressOf(thing) + ": Thing");
  msg::drop(thing);
  // storedDisplayName reads the table directly, so it can be asked about a dropped pointer without
  // sending that pointer a message.
  EXPECT_EQ(storedDisplayName(thing), nullptr) << "a dropped object leaves the display-name table";
}

TEST(Object, DescribeWritesIdentityAndDisplayName) {
  Thing* thing = makeThing(_obj_scratchZone);
  msg::setDisplayName(thing, "named");
  // The describe line is the address and class, then the display name, ending in a newline.
  EXPECT_EQ(describedText(thing, _obj_scratchZone), addressOf(thing) + ": Thing, display name: named\n");
  msg::drop(thing);
}

// Argument of each notification, in the order the notifications arrive; the test that reads it
// clears it first.
std::vector<long> calls;

// Drop callback: it first checks that the object is still live while being told, then records arg,
// which carries a small order number cast to a pointer.
void note(id object, id, void* arg) {
  EXPECT_TRUE(_obj_isLiveObject(object)) << "notified before the storage is released";
  calls.push_back(reinterpret_cast<long>(arg));
}

// References are notified newest first; 3 is withdrawn before the drop, so only 2 and then 1 are
// called.
TEST(Object, DropNotifiesNewestReferenceFirst) {
  calls.clear();
  Thing* thing = makeThing(_obj_scratchZone);
  msg::addRef_withArgument(thing, note, reinterpret_cast<void*>(1));
  msg::addRef_withArgument(thing, note, reinterpret_cast<void*>(2));
  // addRef_withArgument answers a handle, which removeRef takes to withdraw exactly that
  // reference.
  ref_t withdrawn = msg::addRef_withArgument(thing, note, reinterpret_cast<void*>(3));
  msg::removeRef(thing, withdrawn);
  EXPECT_EQ(msg::getZone(thing), _obj_scratchZone) << "the zone is found through the reference list";
  msg::drop(thing);
  EXPECT_EQ(calls, (std::vector<long>{2, 1}));
}

// A holder that forgets its reference when told of the drop, as probe
// displays do.
ref_t heldRef;
// Withdraws the reference whose notification is running; the test asks only that the drop
// completes and leaves the object dead.
void forget(id object, id, void*) { msg::removeRef(object, heldRef); }

TEST(Object, NotificationMayRemoveItsOwnReference) {
  Thing* thing = makeThing(_obj_scratchZone);
  heldRef = msg::addRef_withArgument(thing, forget, nullptr);
  msg::drop(thing);
  EXPECT_FALSE(_obj_isLiveObject(thing));
}

// A reference with a null function and a block argument makes the object own the block. Each block
// carries its byte size in its first word, and the order word only makes the blocks differ. The
// test expects the drop to free all three, leaving blockCount as it was.
TEST(Object, OwnedBlocksAreReleasedWithTheObject) {
  // A fresh zone rather than the shared scratch zone, so blockCount reflects only this test's
  // blocks.
  Zone_c* zone = static_cast<Zone_c*>(msg::create(Zone, _obj_globalZone));
  const unsigned long blocks = zone->blockCount;
  Thing* thing = makeThing(zone);
  for (size_t order : {5, 9, 1}) {
    auto* block = static_cast<size_t*>(msg::allocBlock(zone, 4 * sizeof(size_t)));
    block[0] = 4 * sizeof(size_t);
    block[1] = order;
    msg::addRef_withArgument(thing, nullptr, block);
  }
  // A notifying reference among the owned blocks, so the drop handles both kinds in one list.
  msg::addRef_withArgument(thing, note, nullptr);
  msg::drop(thing);
  EXPECT_EQ(zone->blockCount, blocks);
  msg::drop(zone);
}

TEST(Object, PerformSendsBySelector) {
  Thing* thing = makeThing(_obj_scratchZone);
  id a = _obj_globalZone, c = _obj_sessionZone;
  // testSelf answers the receiver, and testFirst and testThird answer their first and third
  // arguments. Each result therefore shows which argument reached the method; nil fills the unused
  // middle slot.
  EXPECT_EQ(msg::perform(thing, msg::testSelf.sel), thing);
  EXPECT_EQ(msg::perform_with(thing, msg::testFirst.sel, a), a);
  EXPECT_EQ(msg::perform_with_with_with(thing, msg::testThird.sel, a, nil, c), c);
  msg::drop(thing);
}

// Each EXPECT_DEATH runs its statement in a child process, so thing is still usable in this
// process after every case.
TEST(ObjectDeath, Misuse) {
  Thing* thing = makeThing(_obj_scratchZone);
  const std::string error = literal("*** event raised for error: ");
  // A selector sent by perform: names the receiver's class and the
  // selector, whether another class answers it or none does.
  const struct {
    id receiver;
    SEL selector;
    const char* line;
  } performs[] = {
      {thing, sel_register_name("noSuchMessage"), "Thing does not recognize noSuchMessage\n"},
      {_obj_scratchZone, msg::testSelf.sel, "Zone_c does not recognize testSelf\n"},
  };
  for (const auto& p : performs)
    EXPECT_DEATH(msg::perform(p.receiver, p.selector),
                 error + "InvalidArgument\n.*" + literal(std::string("> message selector not valid\n> ") + p.line));
  // getCount is a collection message that Thing lacks, so it fails like any selector Thing does
  // not recognize.
  EXPECT_DEATH(msg::getCount(thing), error + "InvalidArgument\n.*" + literal("Thing does not recognize getCount\n"));
  // Copying a Thing, or allocating one straight from its class, raises BlockedObjectAlloc.
  EXPECT_DEATH(msg::copy_(thing), error + "BlockedObjectAlloc\n");
  EXPECT_DEATH(msg::alloc_(thingClass()), error + "BlockedObjectAlloc\n");
  EXPECT_DEATH(msg::removeRef(thing, nullptr),
               literal("> object from which reference to be removed does not have any references"));
  // thing was made free-standing, so a request to drop it as a component allocation is refused.
  EXPECT_DEATH(msg::dropAllocations(thing, YES),
               literal("object was allocated as a free-standing object but dropAllocations: requested drop as a "
                       "component allocation\n"));
  msg::drop(thing);
}

// Objects and classes alike name themselves and the message left to
// their subclasses.
TEST(ObjectDeath, SubclassResponsibility) {
  Thing* thing = makeThing(_obj_scratchZone);
  const struct {
    std::function<void()> send;
    const char* function;
  } cases[] = {
      {[&] { msg::subclassResponsibility(thing, msg::testFirst.sel); }, "-[Object(s) _subclassResponsibility:]"},
      {[] { msg::subclassResponsibility(thingClass(), msg::testFirst.sel); }, "+[Object(s) _subclassResponsibility:]"},
  };
  // The function is named with - for an instance receiver and + for a class receiver; both name
  // the class Thing.
  for (const auto& c : cases)
    EXPECT_DEATH(c.send(), literal(std::string("*** event raised for error: SubclassMustImplement\n*** function: ") +
                                   c.function + "(), file: Object_s.cpp") +
                               ".*\n" + literal("> class Thing: testFirst: must be implemented by a subclass\n"))
        << c.function;
  msg::drop(thing);
}

TEST(Object, ClassMessages) {
  Class thing = thingClass();
  EXPECT_STREQ(msg::getName(thing), "Thing");
  // getSuperclass must agree with the class struct's own superclass field.
  EXPECT_EQ(msg::getSuperclass(thing), thing->superclass);
  EXPECT_TRUE(msg::isSubclass(thing, objc_get_class("Object_s")));
  // isSubclass holds for the class itself and only upward: Object_s is not a subclass of Thing.
  EXPECT_TRUE(msg::isSubclass(thing, thing));
  EXPECT_FALSE(msg::isSubclass(objc_get_class("Object_s"), thing));
  EXPECT_EQ(msg::getMethodFor(thing, msg::testSelf.sel), get_imp(thing, msg::testSelf.sel));
  EXPECT_EQ(msg::getDefiningClass(thing), nil);
}

// A class conforms to what it or an ancestor adopts, and to what that
// adopts in turn. A type's implementation adopts the type, which adopts
// its supertypes; classes made at run time (phase classes among them)
// answer as the class they were made from.
TEST(Object, ConformsTo) {
  // registerGadgets returns early once the class is registered, so tests may call it in any order.
  registerGadgets();
  Protocol* counted = objc_get_protocol("TestCounted");
  Protocol* listed = objc_get_protocol("TestListed");
  // TestCounted is added under TestListed, and TestListed under CreateDrop, so conformance must
  // follow both links; Thing is expected to conform to both, while CreateDrop_s is not.
  protocol_add_protocol(listed, counted);
  class_add_protocol(objc_get_class("CreateDrop"), listed);
  // A class made from a new type at run time and finished by createEnd; it is expected to conform
  // to TestCounted.
  const Class made = static_cast<Class>(msg::createEnd(type_create(_obj_scratchZone, "TestMade")));
  const Class thing = thingClass(), gadgetUsing = static_cast<Class>(id_Gadget_c);
  struct {
    id receiver;
    const char* protocol;
    BOOL conforms;
  } cases[] = {{thing, "TestListed", YES},   {thing, "TestCounted", YES},     {thing, "Gadget", NO},
               {made, "TestCounted", YES},   {Gadget, "Gadget", YES},         {gadgetUsing, "Gadget", YES},
               {Gadget, "CREATABLE", YES},   {Gadget, "TestListed", NO},      {Zone, "Zone", YES},
               {Zone, "Gadget", NO},         {objc_get_class("CreateDrop_s"), "TestListed", NO}};
  // On failure the receiver's class name and the protocol are printed to identify the case.
  for (const auto& c : cases)
    EXPECT_EQ(msg::conformsTo(c.receiver, objc_get_protocol(c.protocol)), c.conforms)
        << static_cast<Class>(c.receiver)->name << " " << c.protocol;
}

}  // namespace

namespace {

// Captures stderr around one print call; _obj_xdebug is flushed before the capture ends, so any
// output it buffered is included.
std::string printed(void (*print)()) {
  testing::internal::CaptureStderr();
  print();
  fflush(_obj_xdebug);
  return testing::internal::GetCapturedStderr();
}

// Global because the print cases are captureless lambdas converted to plain function pointers,
// which cannot reach a local.
Thing* shown;

TEST(Object, DebugPrinting) {
  shown = makeThing(_obj_scratchZone);
  msg::setDisplayName(shown, "shown");
  const std::string id = addressOf(shown) + ": Thing, display name: shown\n";
  struct {
    void (*print)();
    std::string expected;
  } cases[] = {
      {[] { xprint(shown); }, id},
      {[] { xprintid(shown); }, id},
      {[] { xfprint(shown); }, "xfprint: object does not respond to describeForEach:\n> object is: " + id},
      {[] { xfprintid(shown); }, "xfprintid: object does not respond to describeForEachID:\n> object is: " + id},
      {[] { xprint(nil); }, "xprint: object is nil\n"},
      {[] { xfprintid(nil); }, "xfprintid: object is nil\n"},
      {[] { xsetname(nil, "x"); }, "xsetname: object is nil\n"},
      {[] { xexec(nil, "testBump"); }, "object is nil\n"},
      {[] { xexec(shown, "noSuchMessageAnywhere"); }, "message \"noSuchMessageAnywhere\" is not defined\n"},
      {[] { xexec(shown, "getCount"); }, "Object " + addressOf(shown) + ": Thing does not respond to message getCount\n"},
      {[] { xfexec(shown, "testBump"); },
       "object " + addressOf(shown) +
           ": Thing does not respond to begin:\n(begin: is required by xfexec to enumerate the members of a "
           "collection)\n"},
      {[] { xfexec(msg::getPopulation(msg::create(Zone, _obj_scratchZone)), "testBump"); },
       "collection has no members\n"},
  };
  // Every case's output is compared whole, including the trailing newline.
  for (const auto& c : cases) EXPECT_EQ(printed(c.print), c.expected);
  // xexec sends testBump by name and xsetname sets the display name; their effects are checked on
  // the object rather than through output.
  xexec(shown, "testBump");
  xsetname(shown, "renamed");
  // One testBump moved value from 0 to 1.
  EXPECT_EQ(shown->value, 1);
  EXPECT_STREQ(msg::getDisplayName(shown), "renamed");
  msg::drop(shown);
}

}  // namespace

namespace {

// Each death case sets _obj_implModule inside the child only, so this process never keeps a module
// marked as being initialized. The first case leaves it unset, which gives the complaint about
// calls from outside a module's _implement function.
TEST(ObjectDeath, SetTypeImplementedChecks) {
  const std::string error = literal("*** event raised for error: ");
  Class zoneClass = objc_get_class("Zone_c");
  id zoneType = msg::getTypeImplemented(zoneClass);
  id symbolType = msg::getTypeImplemented(objc_get_class("Symbol_c"));
  ASSERT_NE(zoneType, nil);
  EXPECT_DEATH(msg::setTypeImplemented(zoneClass, zoneType),
               error + "SourceMessage\n.*" +
                   literal("> setTypeImplemented: implementating classes for types can only be declared\n"
                           "> from a module \"_implement\" function\n"));
  EXPECT_DEATH(
      {
        _obj_implModule = &_defobj_;
        msg::setTypeImplemented(zoneClass, nil);
      },
      error + "InvalidArgument\n.*" + literal("> Module currently being initialized is: defobj\n"));
  EXPECT_DEATH(
      {
        _obj_implModule = &_defobj_;
        msg::setTypeImplemented(zoneClass, _obj_globalZone);
      },
      literal("> setTypeImplemented: argument is not a type object\n"));
  EXPECT_DEATH(
      {
        _obj_implModule = &_defobj_;
        msg::setTypeImplemented(thingClass(), zoneType);
      },
      literal("> setTypeImplemented: class Thing in module (none) does not belong to module\n"
              "> currently being initialized (defobj)\n"));
  EXPECT_DEATH(
      {
        _obj_implModule = &_defobj_;
        msg::setTypeImplemented(zoneClass, symbolType);
      },
      literal("> setTypeImplemented: class Zone_c, requested to implement the type Symbol,\n"
              "> has already been specified as the implementation of type Zone\n"));
}

// A zone reports its type's name, while a Thing has no type and falls back to its class name.
TEST(Object, TypeQueries) {
  EXPECT_STREQ(msg::getTypeName(_obj_globalZone), "Zone");
  Thing* thing = makeThing(_obj_scratchZone);
  EXPECT_STREQ(msg::getTypeName(thing), "Thing") << "a class without a type names itself";
  EXPECT_EQ(msg::getType(thing), nil);
  // Zone_c is owned by the defobj module object.
  EXPECT_EQ(msg::getOwner(objc_get_class("Zone_c")), static_cast<id>(&_defobj_));
  msg::drop(thing);
}

}  // namespace
