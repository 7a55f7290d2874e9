// The activity module: its globals, symbols, types and classes.
#include "activity/Action.h"
#include "activity/Activities.h"
#include "activity/activity.h"
#include "defobj/module.h"

// Each status name is expanded three times: as a module variable at 279, as an entry in the
// address table at 290 and as an entry in the name table at 291.
#define ACTIVITY_SYMBOLS(X) X(Initialized) X(Running) X(Stopped) X(Holding) X(Released) X(Terminated) X(Completed)
// InvalidBroodZone is given its message text in initialize.
#define ACTIVITY_ERRORS(X) X(InvalidBroodZone)

// (type variable, adopted types and protocols). A concurrent schedule is
// both a schedule and a concurrent group; a plain schedule is no group.
#define ACTIVITY_TYPES(X)                                                                            \
  X(Action, ()) X(ActionArgs, ()) X(ActionCall, ("CREATABLE", "Action"))                             \
  X(ActionChanged, ("CREATABLE", "Action")) X(ActionConcurrent, ("CREATABLE", "Action"))             \
  X(ActionCreating, ()) X(ActionCreatingCall, ()) X(ActionCreatingForEach, ())                       \
  X(ActionCreatingTo, ()) X(ActionForEach, ("CREATABLE", "ActionTo"))                                \
  X(ActionForEachHomogeneous, ("CREATABLE", "Action")) X(ActionGroup, ("CREATABLE", "OrderedSet"))   \
  X(ActionSelector, ()) X(ActionTarget, ()) X(ActionTo, ("CREATABLE", "Action"))                     \
  X(ActionType, ()) X(ActivationOrder, ("CREATABLE", "ConcurrentSchedule")) X(Activity, ())          \
  X(ActivityIndex, ()) X(AutoDrop, ()) X(CompoundAction, ())                                         \
  X(ConcurrentGroup, ("CREATABLE", "ActionGroup")) X(ConcurrentGroupType, ())                        \
  X(ConcurrentSchedule, ("CREATABLE", "Schedule", "ConcurrentGroup")) X(DefaultOrder, ())            \
  X(FAction, ("CREATABLE", "Action")) X(FActionCreating, ()) X(FActionCreatingForEachHeterogeneous, ()) \
  X(FActionCreatingForEachHomogeneous, ()) X(FActionForEach, ())                                     \
  X(FActionForEachHeterogeneous, ("CREATABLE", "FAction"))                                           \
  X(FActionForEachHomogeneous, ("CREATABLE", "FAction")) X(ForEachActivity, ("Activity"))            \
  X(GetSubactivityAction, ()) X(RelativeTime, ()) X(RepeatInterval, ())                              \
  X(Schedule, ("CREATABLE", "Map")) X(ScheduleActivity, ("Activity")) X(SingletonGroups, ())         \
  X(BroodActivity, ("ScheduleActivity")) X(BroodProcess, ("CREATABLE")) X(SynchronizationType, ())

// Expanded once each into class variables, the class address table and MODULE_CLASS, so a class
// added here appears in all three.
#define ACTIVITY_MODULE_CLASSES(X)                                                                   \
  X(CAction) X(PAction) X(PFAction) X(FAction_c) X(ActionCall_c) X(ActionTo_c) X(ActionForEach_c)    \
  X(ActionForEachHomogeneous_c) X(FActionForEachHeterogeneous_c) X(FActionForEachHomogeneous_c)      \
  X(ActionGroup_c) X(ConcurrentGroup_c) X(GroupIndex_c) X(GroupPermutedIndex_c) X(ForEachActivity_c) \
  X(ForEachIndex_c) X(Schedule_c) X(ActionConcurrent_c) X(ConcurrentSchedule_c) X(ActivationOrder_c) \
  X(ScheduleActivity_c) X(ScheduleIndex_c) X(ActionChanged_c) X(CBroodProcess) X(BroodActivity_c)    \
  X(ActionMerge_c) X(Activity_c)

// One variable for each symbol and error, one type variable for each entry of ACTIVITY_TYPES, and
// one variable for each class. Sequential, Randomized and Concurrent are filled in by initialize.
ACTIVITY_SYMBOLS(MODULE_VARIABLE)
ACTIVITY_ERRORS(MODULE_VARIABLE)
ACTIVITY_TYPES(TYPE_VARIABLE)
ACTIVITY_MODULE_CLASSES(MODULE_CLASS_VARIABLE)
id Sequential, Randomized, Concurrent;
// Customized collection types, set by initialize before any activity code can use them.
id _activity_activityRefsType, _activity_activitySetRefsType, _activity_broodSyncType;

// Builds activityTypes from the type list, with each type's adopted types and protocols. The table
// is handed to _activity_.
TYPE_TABLE(activityTypes, ACTIVITY_TYPES)

namespace {

// Null-terminated addresses of the symbol variables, followed by those of the error variables.
id* activitySymbols[] = {ACTIVITY_SYMBOLS(MODULE_SYMBOL_ADDRESS) ACTIVITY_ERRORS(MODULE_SYMBOL_ADDRESS) nullptr};
// The names carry a "0Symbol" marker before the symbol group and a "0Error" marker before the
// error group, which the address table does not have. The names are also null-terminated.
const char* const activitySymbolNames[] = {"0Symbol", ACTIVITY_SYMBOLS(MODULE_SYMBOL_NAME) "0Error",
                                           ACTIVITY_ERRORS(MODULE_SYMBOL_NAME) nullptr};
// Null-terminated addresses of the class variables, in the order of ACTIVITY_MODULE_CLASSES.
id* activityClasses[] = {ACTIVITY_MODULE_CLASSES(MODULE_CLASS_ADDRESS) nullptr};

// Pairs each implementing class with the type it implements. CAction and ForEachActivity_c are
// only marked as answering their types through _obj_answersType. The function is passed to
// _activity_ as a hook.
void implementTypes() {
  msg::setTypeImplemented(id_FAction_c, FAction);
  msg::setTypeImplemented(id_ActionCall_c, ActionCall);
  msg::setTypeImplemented(id_ActionTo_c, ActionTo);
  msg::setTypeImplemented(id_ActionForEach_c, ActionForEach);
  msg::setTypeImplemented(id_ActionForEachHomogeneous_c, ActionForEachHomogeneous);
  msg::setTypeImplemented(id_FActionForEachHeterogeneous_c, FActionForEachHeterogeneous);
  msg::setTypeImplemented(id_FActionForEachHomogeneous_c, FActionForEachHomogeneous);
  msg::setTypeImplemented(id_ActionChanged_c, ActionChanged);
  msg::setTypeImplemented(id_ActionConcurrent_c, ActionConcurrent);
  msg::setTypeImplemented(id_Activity_c, Activity);
  msg::setTypeImplemented(id_ScheduleActivity_c, ScheduleActivity);
  msg::setTypeImplemented(id_BroodActivity_c, BroodActivity);
  msg::setTypeImplemented(id_ActionGroup_c, ActionGroup);
  msg::setTypeImplemented(id_Schedule_c, Schedule);
  msg::setTypeImplemented(id_CBroodProcess, BroodProcess);
  msg::setTypeImplemented(id_ConcurrentGroup_c, ConcurrentGroup);
  msg::setTypeImplemented(id_ConcurrentSchedule_c, ConcurrentSchedule);
  msg::setTypeImplemented(id_ActivationOrder_c, ActivationOrder);
  _obj_answersType(id_CAction, Action);
  _obj_answersType(id_ForEachActivity_c, ForEachActivity);
}

// An ordered set whose member link lies in the given field of activities.
id activitySetType(int offset) {
  // Called with two different offsets, so each activity carries separate member links for its
  // activityRefs and activitySetRefs sets.
  id type = msg::customizeBegin(OrderedSet, _obj_globalZone);
  msg::setIndexFromMemberLoc(type, offset);
  return msg::customizeEnd(type);
}

// Runs as the module's initialize hook, so the customized types and symbols exist before use.
void initialize() {
  _activity_zone = _obj_globalZone;
  _activity_activityRefsType = activitySetType(memberOffset(&Activity_c::activityRefs));
  _activity_activitySetRefsType = activitySetType(memberOffset(&Activity_c::activitySetRefs));
  // The synchronization schedule type of broods: a Schedule whose concurrent groups are
  // ActivationOrder, a concurrent schedule in the type table, with auto-drop set.
  id sync = msg::customizeBegin(Schedule, _obj_globalZone);
  msg::setConcurrentGroupType(sync, ActivationOrder);
  msg::setAutoDrop(sync, YES);
  _activity_broodSyncType = msg::customizeEnd(sync);
  msg::setMessageString(InvalidBroodZone,
                        "> zone message invalid because brood was created with no internal zone\n");
  // Three Symbol objects in the global zone, each created with its name.
  Randomized = msg::create_setName(Symbol, _obj_globalZone, "Randomized");
  Sequential = msg::create_setName(Symbol, _obj_globalZone, "Sequential");
  Concurrent = msg::create_setName(Symbol, _obj_globalZone, "Concurrent");
}

}  // namespace

// Expands the module class list once more.
MODULE_CLASS(activity, ACTIVITY_MODULE_CLASSES)

ProgramModule_c _activity_{{}, "activity", nil, nil, activityTypes, activitySymbols, activitySymbolNames,
                           activityClasses, &implementTypes, &initialize};
