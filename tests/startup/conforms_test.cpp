// What every class answers to conformsTo:, across every module: the types
// it is given (a type it implements, or a protocol it answers; in the
// modules whose classes are their types, a class named as a public type
// answers that type), the types its bases are given, and all that those
// types adopt in turn. No class is left out of the table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "defobj/Class_s.h"
#include "defobj/module.h"
#include "runtime/protocol.h"

namespace {

using Names = std::vector<const char*>;

// What a type adopts.
const std::map<std::string, Names> adopted = {
    {"Collection", {"Create", "SetInitialValue", "Copy", "Drop", "Offsets", "ForEach"}},
    {"Index", {"DefinedObject", "Drop"}},
    {"List", {"Collection", "Serialization"}},
    {"ListIndex", {"Index"}},
    {"OrderedSet", {"_Set", "List"}},
    {"Map", {"KeyedCollection", "CompareFunction", "Serialization"}},
    {"KeyedCollection", {"Collection", "ForEachKey"}},
    {"MapIndex", {"KeyedCollectionIndex"}},
    {"KeyedCollectionIndex", {"Index"}},
    {"Set", {"_Set", "KeyedCollection"}},
    {"Array", {"Collection", "DefaultMember", "MemberBlock", "Serialization"}},
    {"String", {"Create", "Drop", "Copy"}},
    {"ListShuffler", {"Create", "Drop"}},
    {"Permutation", {"Collection", "Create", "Array"}},
    {"PermutedIndex", {"Index"}},
    {"Discrete2d", {"BroodObject", "GridData"}},
    {"DblBuffer2d", {"Discrete2d"}},
    {"Ca2d", {"DblBuffer2d"}},
    {"Grid2d", {"Discrete2d"}},
};

// Every class of the program, with the types it is given itself.
const std::map<std::string, Names> given = {
    // object model
    {"Object_s", {"DefinedObject"}}, {"Customize_s", {}}, {"CreateDrop_s", {}}, {"CreateDrop", {}},
    {"CreateBy_c", {}}, {"Create_bycopy", {}}, {"Create_bysend", {}}, {"Create_byboth", {}},
    {"Zone_c", {"Zone"}}, {"ComponentZone_c", {}}, {"Symbol_c", {"Symbol"}}, {"EventType_c", {"EventType"}},
    {"Warning_c", {"Warning"}}, {"Error_c", {"Error"}}, {"Type_c", {}}, {"Arguments_c", {"Arguments"}},
    {"FArguments_c", {"FArguments"}}, {"FCall_c", {"FCall"}}, {"Archiver_c", {"Archiver"}},
    {"LispArchiver_c", {"LispArchiver"}}, {"HDF5Archiver_c", {"HDF5Archiver"}}, {"HDF5_c", {"HDF5"}},
    {"HDF5CompoundType_c", {"HDF5CompoundType"}}, {"Application", {}}, {"Directory", {}},
    {"DirectoryEntry", {}}, {"ObjectEntry", {}}, {"SelectorEntry", {}}, {"COMProxy", {}}, {"JavaProxy", {}},
    {"JavaClassProxy", {}}, {"JavaCollection", {}}, {"JavaCollectionIndex", {}},
    // collections and streams
    {"Collection_any", {}}, {"Index_any", {}}, {"Array_c", {"Array"}}, {"ArrayIndex_c", {}},
    {"List_any", {"List"}}, {"List_linked", {"List"}}, {"List_mlinks", {"List"}}, {"ListIndex_any", {}},
    {"ListIndex_linked", {"ListIndex"}}, {"ListIndex_mlinks", {"ListIndex"}}, {"OrderedSet_c", {"OrderedSet"}},
    {"OrderedSetIndex_c", {}}, {"Map_c", {"Map"}}, {"MapIndex_c", {"MapIndex"}}, {"Set_c", {"Set"}},
    {"SetIndex_c", {"KeyedCollectionIndex"}}, {"String_c", {"String"}}, {"InputStream_c", {"InputStream"}},
    {"OutputStream_c", {"OutputStream"}}, {"ArchiverKeyword_c", {"ArchiverKeyword"}},
    {"ArchiverArray_c", {"ArchiverArray"}}, {"ArchiverValue_c", {"ArchiverValue"}},
    {"ArchiverPair_c", {"ArchiverPair"}}, {"ArchiverList_c", {"ArchiverList"}},
    {"ArchiverQuoted_c", {"ArchiverQuoted"}}, {"Permutation_c", {"Permutation"}},
    {"PermutationItem_c", {"PermutationItem"}}, {"PermutedIndex_c", {"PermutedIndex"}},
    {"ListShuffler_c", {"ListShuffler"}},
    // actions, schedules, activities, broods
    {"CAction", {"Action"}}, {"PAction", {}}, {"PFAction", {}}, {"ActionCall_c", {"ActionCall"}},
    {"ActionTo_c", {"ActionTo"}}, {"ActionForEach_c", {"ActionForEach"}}, {"FAction_c", {"FAction"}},
    {"FActionForEachHeterogeneous_c", {"FActionForEachHeterogeneous"}},
    {"FActionForEachHomogeneous_c", {"FActionForEachHomogeneous"}},
    {"ActionForEachHomogeneous_c", {"ActionForEachHomogeneous"}}, {"ActionGroup_c", {"ActionGroup"}},
    {"ConcurrentGroup_c", {"ConcurrentGroup"}}, {"GroupIndex_c", {}}, {"GroupPermutedIndex_c", {}},
    {"ForEachIndex_c", {}}, {"Schedule_c", {"Schedule"}},
    {"ConcurrentSchedule_c", {"ConcurrentSchedule", "ActionGroup"}}, {"ActivationOrder_c", {"ActivationOrder"}},
    {"ActionConcurrent_c", {"ActionConcurrent"}}, {"ActionChanged_c", {"ActionChanged"}},
    {"ScheduleIndex_c", {}}, {"Activity_c", {"Activity"}}, {"ScheduleActivity_c", {"ScheduleActivity"}},
    {"ForEachActivity_c", {"ForEachActivity"}}, {"BroodActivity_c", {"BroodActivity"}}, {"ActionMerge_c", {}},
    {"CBroodProcess", {"BroodProcess"}}, {"Brood", {"Brood"}},
    // probes and model objects
    {"BroodObject", {"BroodObject"}}, {"Probe", {"Probe", "ProbeConfig"}}, {"VarProbe", {"VarProbe"}},
    {"MessageProbe", {"MessageProbe"}}, {"ProbeMap", {"ProbeMap"}}, {"DefaultProbeMap", {"DefaultProbeMap"}},
    {"CompleteProbeMap", {"CompleteProbeMap"}}, {"CompleteVarMap", {"CompleteVarMap"}},
    {"CustomProbeMap", {"CustomProbeMap"}}, {"ProbeLibrary", {"ProbeLibrary"}}, {"ActionHolder", {}},
    // generators and distributions
    {"MT19937gen", {"MT19937gen", "SimpleRandomGenerator"}}, {"TGFSRgen", {"TGFSRgen"}},
    {"TT403gen", {"TT403gen", "SimpleRandomGenerator"}}, {"TT775gen", {"TT775gen", "SimpleRandomGenerator"}},
    {"TT800gen", {"TT800gen", "SimpleRandomGenerator"}}, {"UniformIntegerDist", {"UniformIntegerDist"}},
    {"UniformUnsignedDist", {"UniformUnsignedDist"}}, {"UniformDoubleDist", {"UniformDoubleDist"}},
    // lattices and files
    {"Discrete2d", {"Discrete2d"}}, {"DblBuffer2d", {"DblBuffer2d"}}, {"Ca2d", {"Ca2d"}},
    {"Diffuse2d", {"Diffuse2d"}}, {"Grid2d", {"Grid2d"}}, {"OutFile", {"OutFile"}}, {"InFile", {"InFile"}},
    // widgets
    {"Widget", {"Widget"}}, {"ArchivedGeometryWidget", {"ArchivedGeometryWidget"}},
    {"WindowGeometryRecord", {"WindowGeometryRecord", "Serialization"}}, {"Frame", {"Frame"}},
    {"ButtonPanel", {"ButtonPanel"}}, {"Button", {"Button"}}, {"Label", {"Label"}},
    {"InputWidget", {"InputWidget"}}, {"Entry", {"Entry"}}, {"Canvas", {"Canvas"}},
    {"GraphElement", {"GraphElement"}}, {"Graph", {"Graph"}}, {"Colormap", {"Colormap"}},
    {"Raster", {"Raster"}}, {"ZoomRaster", {"ZoomRaster"}}, {"ClassDisplayLabel", {"ClassDisplayLabel"}},
    {"CompleteProbeDisplayLabel", {"CompleteProbeDisplayLabel"}}, {"VarProbeLabel", {"VarProbeLabel"}},
    {"SimpleProbeDisplayHideButton", {"SimpleProbeDisplayHideButton"}},
    {"ClassDisplayHideButton", {"ClassDisplayHideButton"}}, {"SuperButton", {"SuperButton"}},
    {"VarProbeEntry", {"VarProbeEntry"}}, {"MessageProbeEntry", {"MessageProbeEntry"}},
    {"ProbeCanvas", {"ProbeCanvas"}}, {"BLTVector", {}},
    // GUI tools, displays, analysis, start-up
    {"GUIComposite", {"GUIComposite"}}, {"ProbeDisplayManager", {"ProbeDisplayManager"}},
    {"ControlPanel", {"ControlPanel"}}, {"ActionCache", {"ActionCache"}}, {"GUIBrood", {"GUIBrood"}},
    {"ProbeDisplay", {"ProbeDisplay"}}, {"CommonProbeDisplay", {"CommonProbeDisplay", "WindowGeometryRecordName"}},
    {"SingleProbeDisplay", {"SingleProbeDisplay"}}, {"SimpleProbeDisplay", {"SimpleProbeDisplay"}},
    {"CompleteProbeDisplay", {"CompleteProbeDisplay"}}, {"MessageProbeWidget", {"MessageProbeWidget"}},
    {"VarProbeWidget", {}}, {"ClassDisplayWidget", {}}, {"Value2dDisplay", {"Value2dDisplay"}},
    {"Object2dDisplay", {"Object2dDisplay"}}, {"Averager", {"Averager"}}, {"ActiveGraph", {"ActiveGraph"}},
    {"ActiveOutFile", {"ActiveOutFile"}}, {"EZSequence", {"EZSequence"}},
    {"EZAverageSequence", {"EZAverageSequence"}}, {"EZGraph", {"EZGraph"}}, {"BroodEnvironment", {}},
};

// Types that a class is not given by its table entries, its bases or what
// they adopt, though a neighbour of it is.
const struct {
  // cls names a class; type names a protocol that the class must not be given by the tables and
  // must not answer to.
  const char* cls;
  const char* type;
} notGiven[] = {
    {"Discrete2d", "DblBuffer2d"}, {"DblBuffer2d", "Ca2d"}, {"Grid2d", "DblBuffer2d"},
    {"Value2dDisplay", "GridData"}, {"List_linked", "KeyedCollection"}, {"ListIndex_mlinks", "Collection"},
    {"Map_c", "List"}, {"Array_c", "List"}, {"String_c", "Collection"}, {"Set_c", "Index"},
    {"ActionGroup_c", "Schedule"}, {"Schedule_c", "ActionGroup"}, {"Schedule_c", "ConcurrentGroup"},
    {"ActionCall_c", "ActionGroup"}, {"ScheduleActivity_c", "BroodActivity"}, {"Symbol_c", "EventType"},
    {"Zone_c", "Archiver"}, {"MT19937gen", "ProbabilityDistribution"}, {"UniformDoubleDist", "IntegerDistribution"},
    {"VarProbe", "ProbeMap"}, {"InFile", "OutFile"}, {"Raster", "ZoomRaster"}, {"EZGraph", "EZSequence"},
    {"ForEachActivity_c", "ScheduleActivity"}, {"SetIndex_c", "MapIndex"},
};

// Adds a type and, recursively, everything it adopts. A type already in the set stops the walk, so
// shared types such as Drop are visited once and a cycle could not loop. Example: List adds
// Collection and Serialization, then Collection adds Create, SetInitialValue, Copy, Drop, Offsets
// and ForEach.
void addWithAdopted(std::set<std::string>& types, const std::string& type) {
  if (!types.insert(type).second) return;
  // A type that is not in adopted adopts nothing, and the walk stops there.
  if (auto a = adopted.find(type); a != adopted.end())
    for (const char* t : a->second) addWithAdopted(types, t);
}

// The types of the class, its bases and all they adopt.
std::set<std::string> typesOf(Class cls) {
  std::set<std::string> types;
  // Walks the superclass chain until it ends. A base missing from given adds nothing. Example:
  // Ca2d gives Ca2d, which adopts DblBuffer2d, then Discrete2d, then BroodObject and GridData.
  for (Class c = cls; c; c = c->superclass)
    if (auto g = given.find(c->name); g != given.end())
      for (const char* t : g->second) addWithAdopted(types, t);
  return types;
}

// The class as its name finds it and, for a type's implementation, its
// phase classes, which answer for the class they were made from.
std::vector<Class> askedFor(Class cls) {
  std::vector<Class> asked{cls};
  // Only classes with an initial phase have phase classes to check. A phase that is absent, or is
  // the class itself, is skipped so that no class is asked twice.
  if (_obj_getClassData(cls)->initialPhase)
    for (Class phase : {creatingPhaseOf(cls), usingPhaseOf(cls)})
      if (phase && phase != cls) asked.push_back(phase);
  return asked;
}

TEST(ConformsTo, EveryClassAnswersItsTypesAndAllTheyAdopt) {
  void* state = nullptr;
  // objc_next_class moves its cursor through every registered class and answers null after the
  // last.
  while (Class cls = objc_next_class(&state)) {
    // cls->isa is the metaclass, so this asks whether the class itself answers conformsTo:.
    // Metaclasses, and classes that do not answer, are neither checked nor required in the table.
    if (class_is_meta(cls) || !get_imp(cls->isa, msg::conformsTo.sel)) continue;
    SCOPED_TRACE(cls->name);
    // Every answering class must have an entry, even an empty one, so a class added without one
    // fails here.
    EXPECT_TRUE(given.count(cls->name)) << "not in the table";
    // Each expected type is checked against the class and each of its phase classes.
    for (const std::string& type : typesOf(cls))
      for (Class asked : askedFor(cls))
        EXPECT_TRUE(msg::conformsTo(asked, objc_get_protocol(type.c_str())))
            << asked->name << " conformsTo: " << type;
  }
  // Each excluded pair is checked twice: the tables must not give the type, so the table and the
  // case cannot contradict each other, and the runtime must answer no.
  for (const auto& c : notGiven) {
    SCOPED_TRACE(std::string(c.cls) + " conformsTo: " + c.type);
    EXPECT_FALSE(typesOf(objc_get_class(c.cls)).count(c.type)) << "the table gives it";
    EXPECT_FALSE(msg::conformsTo(objc_get_class(c.cls), objc_get_protocol(c.type)));
  }
}

}  // namespace
