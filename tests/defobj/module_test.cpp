/*
 * Tests how modules start up and register. It checks that module names map to their modules, and
 * that the phase symbols, error symbols, streams and zones exist after startup with their kinds
 * and default messages. It also checks that each creatable type records the class that creates it.
 * Small hand-built modules take the failure paths: two classes claiming one creating phase, a
 * module listing a class of the defobj module, and symbol tables with malformed names, each of
 * which must end the process with its report. Registering again must change nothing, local classes
 * are looked up after types, and object names resolve back to live objects, nil and classes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "collections/Array.h"
#include "collections/collections.h"
#include "defobj/Class_s.h"
#include "defobj/Symbol.h"
#include "defobj/Zone.h"
#include "defobj/module.h"
#include "defobj/test_thing.h"

// Two classes that both claim the creating phase of one type.
struct Twin1_c : CreateDrop_s {};
struct Twin2_c : CreateDrop_s {};
// Both register under CreateDrop_s, but their register functions are called only by FaultyModules,
// just before the twins module is initialized.
REGISTER_CLASS(Twin1_c, CreateDrop_s)
REGISTER_CLASS(Twin2_c, CreateDrop_s)

#define TWIN_TYPES(X) X(Twin, ("CREATABLE"))
TWIN_TYPES(TYPE_VARIABLE)
TYPE_TABLE(twinTypes, TWIN_TYPES)

// Types without classes.
#define WAITING_TYPES(X) X(Pending, ("CREATABLE")) X(Plain, ())
WAITING_TYPES(TYPE_VARIABLE)
TYPE_TABLE(waitingTypes, WAITING_TYPES)

namespace {

// FaultyModules fills these from the registered classes; the module's class list points at the
// variables, so it sees whatever they hold when the module is initialized.
id id_Twin1_c, id_Twin2_c;
id* twinClasses[] = {&id_Twin1_c, &id_Twin2_c, nullptr};
// The lambda marks both classes as implementing Twin, which initializing the module refuses as two
// implementations of one creating phase.
ProgramModule_c twins{{}, "twins", nil, nil, twinTypes, nullptr, nullptr, twinClasses,
                      [] {
                        msg::setTypeImplemented(id_Twin1_c, Twin);
                        msg::setTypeImplemented(id_Twin2_c, Twin);
                      },
                      nullptr};

// A module with only a type table: Pending is creatable but has no class, and Plain is neither.
ProgramModule_c waiting{{}, "waiting", nil, nil, waitingTypes, nullptr, nullptr, nullptr, nullptr, nullptr};

// A module that lists a class of the defobj module.
id* zoneClasses[] = {&id_Zone_c, nullptr};
ProgramModule_c thief{{}, "thief", nil, nil, nullptr, nullptr, nullptr, zoneClasses, nullptr, nullptr};

// Modules with broken symbol tables.
id looseSymbol;
// One symbol variable serves both broken modules.
id* looseSymbols[] = {&looseSymbol, nullptr};
// The names given to the loose symbol: a single plain name here, and below a list led by a name
// that starts with a digit.
const char* const unmarkedNames[] = {"Loose", nullptr};
const char* const badMarkerNames[] = {"0Quiet", "Loose", nullptr};
// Both modules die at the same place in _obj_initModule, as FaultyModules checks.
ProgramModule_c unmarked{{}, "unmarked", nil, nil, nullptr, looseSymbols, unmarkedNames,
                         nullptr, nullptr, nullptr};
ProgramModule_c badMarker{{}, "badMarker", nil, nil, nullptr, looseSymbols, badMarkerNames,
                          nullptr, nullptr, nullptr};

// getName hands back a scratch-zone copy, which is freed once it has been copied into the returned
// string.
std::string nameOf(id object) {
  const char* name = msg::getName(object);
  std::string copy = name;
  msg::free(_obj_scratchZone, const_cast<char*>(name));
  return copy;
}

// Views a type object as its record, so that fields such as owner and isa can be read.
Type_c* typeRecord(id type) { return static_cast<Type_c*>(type); }

TEST(ModuleMap, NamesToModules) {
  struct {
    const char* name;
    const char* module;
  } cases[] = {{"List", "collections"},       {"_Set", "collections"}, {"Zone", "defobj"},
               {"CREATABLE", "defobj"},        {"BroodProcess", "activity"},
               {"BroodObject", "objectbase"},  {"MT19937gen", "random"},
               {"UName", "simtools"},          {"ZoomRaster", "gui"},
               {"WindowGeometryRecordName", "simtoolsgui"},
               {"Int2dFiler", "space"},        {"FunctionGraph", "analysis"},
               {"Phase", ""},                  {"Selector", ""},
               {"BroodEnvironment", ""}};
  // Each listed name must be found; the last three map to an empty module name.
  for (const auto& c : cases) {
    const char* module = brood_lookup_module(c.name);
    ASSERT_NE(module, nullptr) << c.name;
    EXPECT_STREQ(module, c.module) << c.name;
  }
  // Lookup is exact: a lowercase name, a prefix, an extension, the empty name and a class name are
  // all absent.
  for (const char* absent : {"list", "Lis", "Listing", "", "Zone_c"})
    EXPECT_EQ(brood_lookup_module(absent), nullptr) << absent;
  EXPECT_EQ(brood_lookup_module(nullptr), nullptr);
}

TEST(Bootstrap, PhaseSymbolsStreamsAndZones) {
  EXPECT_EQ(nameOf(Creating), "Creating");
  EXPECT_EQ(nameOf(Setting), "Setting");
  EXPECT_EQ(nameOf(CreatingOnly), "CreatingOnly");
  EXPECT_EQ(nameOf(UsingOnly), "Using");
  // UsingOnly is named "Using", yet it is a symbol distinct from Using.
  EXPECT_NE(UsingOnly, Using);
  EXPECT_EQ(Creating->isa, static_cast<Class>(id_Symbol_c));
  EXPECT_EQ(_obj_xerror, stderr);
  EXPECT_EQ(_obj_xdebug, stderr);

  for (id zone : {_obj_globalZone, _obj_sessionZone, _obj_scratchZone, _obj_GCFixedRootZone})
    EXPECT_EQ(zone->isa, static_cast<Class>(id_Zone_c));
  // The fixed-root zone has the GC root flag set, and the global zone has it clear.
  EXPECT_TRUE(static_cast<Zone_c*>(_obj_GCFixedRootZone)->GCFixedRootFlag);
  EXPECT_FALSE(static_cast<Zone_c*>(_obj_globalZone)->GCFixedRootFlag);

  std::string modules;
  // Module records carry names such as Module__defobj_; a trailing space follows each, so each
  // find matches a whole name.
  for (unsigned i = 0; i < _obj_nmodules; i++) modules += std::string(_obj_modules[i]->name) + " ";
  EXPECT_NE(modules.find("Module__defobj_ "), std::string::npos);
  EXPECT_NE(modules.find("Module__collections_ "), std::string::npos);
}

TEST(Bootstrap, SymbolsOfTheModulesByKind) {
  struct {
    id symbol;
    const char* name;
    id kind;
  } cases[] = {{WarningMessage, "WarningMessage", id_Warning_c}, {SaveWarning, "SaveWarning", id_Warning_c},
               {SourceMessage, "SourceMessage", id_Error_c},     {SaveError, "SaveError", id_Error_c},
               {t_ByteArray, "t_ByteArray", id_Symbol_c},        {LanguageObjc, "LanguageObjc", id_Symbol_c},
               {Start, "Start", id_Symbol_c},                    {Member, "Member", id_Symbol_c},
               {OffsetOutOfRange, "OffsetOutOfRange", id_Error_c},
               {InvalidLocSymbol, "InvalidLocSymbol", id_Error_c},
               {ArchiverLiteral, "ArchiverLiteral", id_Symbol_c}, {ArchiverDot, "ArchiverDot", id_Symbol_c}};
  for (const auto& c : cases) {
    ASSERT_NE(c.symbol, nil) << c.name;
    EXPECT_EQ(nameOf(c.symbol), c.name);
    EXPECT_EQ(c.symbol->isa, static_cast<Class>(c.kind)) << c.name;
  }
  // InvalidArgument lives in the init zone, while ArchiverEOL lives in the global zone.
  EXPECT_EQ(msg::getZone(InvalidArgument), _obj_initZone);
  EXPECT_EQ(msg::getZone(ArchiverEOL), _obj_globalZone);
}

TEST(Bootstrap, DefaultMessages) {
  struct {
    id error;
    const char* message;
  } cases[] = {
      {InvalidCombination,
       "> Customization messages sent to a type are incompatible with each other\n"
       "> or with other requirements of the type.\n"},
      {InvalidArgument, "> Invalid argument value passed in call.\n"},
      {OutOfMemory, "> No more memory available from the system.  Value of sbrk: %0#8x\n"},
      {InvalidAllocSize,
       "> Requested allocation size must be at least one byte.\n> (Requested allocation size was zero.)\n"},
      {ProtocolViolation, "> This object does not comply with an expected protocol\n"},
      {SourceMessage, nullptr},
      {SaveWarning, nullptr},
  };
  for (const auto& c : cases) {
    const char* message = msg::getMessageString(c.error);
    // A null expected message means the symbol has no default text.
    if (c.message)
      EXPECT_STREQ(message, c.message);
    else
      EXPECT_EQ(message, nullptr);
  }
  // The two blocking errors explain themselves in six and seven lines.
  for (auto [error, lines] : {std::pair{BlockedObjectAlloc, 6}, std::pair{BlockedObjectUsage, 7}}) {
    std::string text = msg::getMessageString(error);
    int count = 0;
    // Each step moves to the character after a newline, counting a line and checking that it
    // starts with "> ". For "> a\n> b\n", at goes 0, 4, 8 and stops at the size after two lines.
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1, count++)
      EXPECT_EQ(text.compare(at, 2, "> "), 0) << text;
    EXPECT_EQ(count, lines);
    EXPECT_EQ(text.back(), '\n');
  }
}

TEST(Registry, TypesAndTheirImplementations) {
  // A creatable type with a class holds the class's creating class.
  EXPECT_EQ(Zone, creatingPhaseOf(static_cast<Class>(id_Zone_c)));
  EXPECT_EQ(List, creatingPhaseOf(static_cast<Class>(id_List_any)));
  auto* zoneType = typeRecord(msg::getTypeImplemented(static_cast<Class>(id_Zone_c)));
  ASSERT_NE(zoneType, nullptr);
  EXPECT_EQ(zoneType->isa, static_cast<Class>(id_Type_c));
  EXPECT_EQ(nameOf(zoneType), "Zone");
  EXPECT_TRUE(msg::getCreatable(zoneType));
  EXPECT_EQ(msg::getImplementation(zoneType), Zone);
  // The owner is the module record that declared the type.
  EXPECT_EQ(zoneType->owner, &_defobj_);
  EXPECT_EQ(msg::getOwner(static_cast<Class>(id_List_any)), &_collections_);

  // A creatable type still awaiting its class holds its record, a plain
  // type its record without implementation; so does a type implemented
  // only by using-only classes.
  _obj_initModule(&waiting);
  struct {
    id type;
    const char* name;
    id implementation;
  } records[] = {{Pending, "Pending", Creating}, {Plain, "Plain", nil}, {Collection, "Collection", nil},
                 {DefinedObject, "DefinedObject", nil}, {ListIndex, "ListIndex", nil}};
  for (const auto& c : records) {
    EXPECT_EQ(c.type->isa, static_cast<Class>(id_Type_c)) << c.name;
    EXPECT_EQ(nameOf(c.type), c.name);
    EXPECT_EQ(msg::getImplementation(c.type), c.implementation) << c.name;
    // Creatable exactly when an implementation is set: Pending is creatable through Creating, and
    // the others are not.
    EXPECT_EQ(msg::getCreatable(c.type), c.implementation != nil) << c.name;
  }
  // ListIndex_linked still reports ListIndex as its type, although ListIndex has no
  // implementation.
  EXPECT_EQ(msg::getTypeImplemented(static_cast<Class>(id_ListIndex_linked)), ListIndex);

  // The list variants are told from subclasses by the run-time flag.
  EXPECT_FALSE(static_cast<Class>(id_List_linked)->info & CLS_RUNTIME_MADE);
  EXPECT_FALSE(static_cast<Class>(id_List_mlinks)->info & CLS_RUNTIME_MADE);
  EXPECT_TRUE(static_cast<Class>(id_OrderedSet_c)->info & CLS_RUNTIME_MADE);
}

TEST(Registry, ModuleRecords) {
  EXPECT_EQ(_defobj_.isa, static_cast<Class>(id_ProgramModule_c));
  EXPECT_EQ(nameOf(&_collections_), "collections");
  EXPECT_EQ(msg::getOwner(&_defobj_), _obj_programModule);
  EXPECT_EQ(msg::getModules(&_defobj_), nil);
  // The first symbol of defobj is the address of WarningMessage's variable.
  EXPECT_EQ(msg::getSymbols(&_defobj_)[0], &WarningMessage);
  EXPECT_EQ(msg::getClasses(&_collections_)[0], &id_Array_c);
  EXPECT_EQ(nameOf(msg::getTypes(&_collections_)[0]), "Offsets");
}

TEST(Registry, RegisteringAgainChangesNothing) {
  const id before[] = {InvalidArgument, Start, _obj_globalZone, Zone, List};
  // Initializing defobj, collections and then all modules again must keep every symbol, zone and
  // type object checked here.
  _obj_initModule(&_defobj_);
  _obj_initModule(&_collections_);
  initModules();
  const id after[] = {InvalidArgument, Start, _obj_globalZone, Zone, List};
  for (size_t i = 0; i < std::size(before); i++) EXPECT_EQ(before[i], after[i]) << i;
}

TEST(Registry, LookupOfTypesAndLocalClasses) {
  EXPECT_EQ(defobj_lookup_type("Zone"), Zone);
  EXPECT_EQ(defobj_lookup_type("OrderedSet"), OrderedSet);
  EXPECT_EQ(defobj_lookup_type("Collection"), Collection);
  EXPECT_EQ(defobj_lookup_type("Zone_c"), nil);
  EXPECT_EQ(defobj_lookup_type("Nothing"), nil);

  const Class thing = thingClass();
  // Makes a class at run time: a subclass of the thing class that shares the thing's metaclass.
  auto makeLocal = [thing](const char* name) {
    id created = msg::createBegin(id_CreatedClass_s, _obj_globalZone);
    msg::setName(created, name);
    msg::setClass(created, thing->isa);
    msg::setSuperclass(created, thing);
    msg::setDefiningClass(created, thing);
    return static_cast<Class>(msg::createEnd(created));
  };
  // Local classes stay for the process, and so do their names: a repeated
  // run registers one of another name.
  static std::deque<std::string> names;  // a deque keeps its strings in place
  // The index is the count before this insertion, so the first run registers LocalThing0, a
  // repeated run LocalThing1, and so on.
  const std::string& localName = names.emplace_back("LocalThing" + std::to_string(names.size()));
  // One local class takes the name of a type, List, and the other a fresh name.
  const Class shadow = makeLocal("List"), local = makeLocal(localName.c_str());
  registerLocalClass(shadow);
  registerLocalClass(local);
  // Types come before local classes: "List" still finds the List type, not the shadow.
  EXPECT_EQ(findTypeOrLocalClass("List"), static_cast<Class>(List));
  EXPECT_EQ(findTypeOrLocalClass(localName.c_str()), local);
  EXPECT_EQ(findTypeOrLocalClass("Nothing"), nil);

  // After initDefobj, the runtime's class lookup also finds the local class and resolves a type
  // name to its type object.
  initDefobj(nil);
  EXPECT_EQ(objc_lookup_class(localName.c_str()), local);
  EXPECT_EQ(objc_lookup_class("Map"), static_cast<Class>(Map));
  EXPECT_EQ(objc_lookup_class("Zone_c"), objc_get_class("Zone_c"));
}

TEST(Registry, FaultyModules) {
  // The classes are registered here, so only this test adds them.
  objc_register_Twin1_c();
  objc_register_Twin2_c();
  id_Twin1_c = objc_get_class("Twin1_c");
  id_Twin2_c = objc_get_class("Twin2_c");
  // The report names the phase, the type and both classes.
  EXPECT_DEATH(_obj_initModule(&twins),
               "\\*\\*\\* event raised for error: SourceMessage\n.*\n"
               "initModule\\(\\): more than one class specified as implementation\n"
               "for Creating phase of type Twin\n"
               "\\(classes include Twin1_c and Twin2_c\\)\n");
  // A module listing defobj's Zone_c is an InternalError raised at a fixed place.
  EXPECT_DEATH(_obj_initModule(&thief),
               "\\*\\*\\* event raised for error: InternalError\n"
               "\\*\\*\\* function: _obj_initModule\\(\\), file: Program, line: 312\n");
  // Both broken symbol tables die at the same place.
  EXPECT_DEATH(_obj_initModule(&unmarked), "Program:260 _obj_initModule\n");
  EXPECT_DEATH(_obj_initModule(&badMarker), "Program:260 _obj_initModule\n");
}

TEST(NameToObject, LiveObjectsNilAndClasses) {
  Thing* thing = makeThing(_obj_scratchZone);
  // The object's printed name, which nameToObject must parse back to the object.
  const std::string name = msg::getObjectName(thing);
  const struct {
    std::string text;
    id object;
  } named[] = {{name, thing}, {"nil", nil}, {"Nil", nil}, {"0x0", nil}, {"Zone_c", objc_get_class("Zone_c")}};
  for (const auto& c : named) {
    EXPECT_EQ(nameToObject(c.text.c_str()), c.object) << c.text;
    BOOL found = NO;
    EXPECT_EQ(nameToObjectOrNil(c.text.c_str(), &found), c.object) << c.text;
    EXPECT_TRUE(found) << c.text;
  }

  msg::drop(thing);
  // After the drop, the object's own name no longer resolves; the other texts name no live object
  // and no class.
  const std::string bad[] = {name, "Thing@0x10", "Thing@12", "Thing@", name + "0", "NoSuchClass"};
  for (const std::string& text : bad) {
    BOOL found = YES;
    EXPECT_EQ(nameToObjectOrNil(text.c_str(), &found), nil) << text;
    EXPECT_FALSE(found) << text;
    // nameToObject dies where the OrNil form returns nil and sets found to NO.
    EXPECT_DEATH(nameToObject(text.c_str()), "defobj:421 nameToObject\n") << text;
  }
  BOOL found = YES;
  // A null text is not found either, and the form that dies on failure dies on it too.
  EXPECT_EQ(nameToObjectOrNil(nullptr, &found), nil);
  EXPECT_FALSE(found);
  EXPECT_DEATH(nameToObject(nullptr), "defobj:421 nameToObject\n");
}

}  // namespace
