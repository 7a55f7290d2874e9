// What each public type answers to conformsTo:, across every module: the
// type itself, what it adopts and what that adopts in turn, and the types
// it does not adopt.
#include <gtest/gtest.h>

#include "defobj/module.h"
#include "runtime/protocol.h"

namespace {

TEST(ConformsTo, EveryModuleAnswersTheAdoptedTypes) {
  const struct {
    const char* type;  // a creatable type, or the class that implements a type
    const char* protocol;
    BOOL conforms;
  } cases[] = {
      // lattices
      {"Discrete2d", "Discrete2d", YES}, {"Discrete2d", "GridData", YES},
      {"Discrete2d", "BroodObject", YES}, {"Discrete2d", "DblBuffer2d", NO},
      {"DblBuffer2d", "Discrete2d", YES}, {"DblBuffer2d", "GridData", YES}, {"DblBuffer2d", "Ca2d", NO},
      {"Ca2d", "DblBuffer2d", YES}, {"Ca2d", "GridData", YES}, {"Diffuse2d", "Ca2d", YES},
      {"Diffuse2d", "GridData", YES}, {"Grid2d", "Discrete2d", YES}, {"Grid2d", "GridData", YES},
      {"Grid2d", "DblBuffer2d", NO}, {"Value2dDisplay", "GridData", NO},
      // collections
      {"List", "List", YES}, {"List", "Collection", YES}, {"List", "Serialization", YES},
      {"List", "ForEach", YES}, {"List", "KeyedCollection", NO}, {"ListIndex_linked", "Index", YES},
      {"ListIndex_mlinks", "Collection", NO}, {"OrderedSet", "List", YES}, {"OrderedSet", "Drop", YES},
      {"Map", "KeyedCollection", YES}, {"Map", "ForEachKey", YES}, {"Map", "List", NO},
      {"MapIndex_c", "KeyedCollectionIndex", YES}, {"MapIndex_c", "Index", YES},
      {"Set", "KeyedCollection", YES}, {"Set", "_Set", YES}, {"Array", "MemberBlock", YES},
      {"Array", "List", NO}, {"Permutation", "Array", YES}, {"Permutation", "Collection", YES},
      {"PermutedIndex_c", "Index", YES}, {"ArchiverList", "List", YES}, {"String", "Copy", YES},
      {"String", "Collection", NO},
      // actions and schedules
      {"ConcurrentSchedule", "ActionGroup", YES}, {"ConcurrentSchedule", "Schedule", YES},
      {"ConcurrentSchedule", "Map", YES}, {"ActivationOrder", "ActionGroup", YES},
      {"ConcurrentGroup", "ActionGroup", YES}, {"ActionGroup", "OrderedSet", YES},
      {"ActionGroup", "Collection", YES}, {"ActionGroup", "Schedule", NO}, {"Schedule", "Map", YES},
      {"Schedule", "ActionGroup", NO}, {"Schedule", "ConcurrentGroup", NO},
      {"ActionForEach", "ActionTo", YES}, {"ActionForEach", "Action", YES},
      {"FActionForEachHomogeneous", "Action", YES}, {"ActionCall", "ActionGroup", NO},
      {"BroodActivity_c", "Activity", YES}, {"ScheduleActivity_c", "BroodActivity", NO},
      {"Brood", "BroodProcess", YES},
      // object model
      {"Error", "EventType", YES}, {"Warning", "Symbol", YES}, {"Symbol", "EventType", NO},
      {"LispArchiver", "Archiver", YES}, {"HDF5Archiver", "Archiver", YES}, {"Zone", "Archiver", NO},
      // generators, probes, files, widgets, displays, analysis
      {"MT19937gen", "SimpleRandomGenerator", YES}, {"TT800gen", "SimpleRandomGenerator", YES},
      {"TT403gen", "TGFSRgen", YES}, {"MT19937gen", "ProbabilityDistribution", NO},
      {"UniformDoubleDist", "DoubleDistribution", YES}, {"UniformIntegerDist", "ProbabilityDistribution", YES},
      {"UniformDoubleDist", "IntegerDistribution", NO}, {"VarProbe", "Probe", YES},
      {"MessageProbe", "ProbeConfig", YES}, {"VarProbe", "ProbeMap", NO}, {"CompleteProbeMap", "ProbeMap", YES},
      {"OutFile", "OutFile", YES}, {"InFile", "OutFile", NO}, {"ZoomRaster", "Raster", YES},
      {"ZoomRaster", "Widget", YES}, {"WindowGeometryRecord", "Serialization", YES},
      {"Raster", "ZoomRaster", NO}, {"SimpleProbeDisplay", "WindowGeometryRecordName", YES},
      {"GUIBrood", "BroodProcess", YES}, {"EZAverageSequence", "EZSequence", YES},
      {"EZGraph", "EZSequence", NO},
  };
  for (const auto& c : cases) {
    const Class receiver = objc_lookup_class(c.type);
    ASSERT_NE(receiver, Nil) << c.type;
    EXPECT_EQ(msg::conformsTo(receiver, objc_get_protocol(c.protocol)), c.conforms)
        << c.type << " conformsTo: " << c.protocol;
  }
}

}  // namespace
