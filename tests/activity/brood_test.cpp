// Broods: merged schedules at common times in activation order, nested
// broods, schedules activated while the brood runs, the brood as a zone.
#include <gtest/gtest.h>

#include "activity/Schedule.h"
#include "activity/fixtures.h"
#include "defobj/module.h"

namespace {

// Creates a Brood in one step in the given zone, for broods used as an action or as a context.
id newBroodIn(id zone) { return msg::create(objc_get_class("Brood"), zone); }

// Clears the log, runs, checks the answer, Completed unless another is given, and returns what was
// performed.
std::string runTop(id activity, id answer = Completed) {
  clearLog();
  EXPECT_EQ(msg::run(activity), answer);
  return performed();
}

// A schedule with logAct of a new agent at each time.
id scheduleOf(const char* label, std::initializer_list<timeval_t> times, id schedule = nil) {
  // A new schedule unless one is given, so several agents can share one schedule; times may come
  // in any order, and {3, 1} logs at 1 and then at 3.
  if (!schedule) schedule = newSchedule();
  Agent* agent = newAgent(label);
  for (timeval_t t : times) at(schedule, t, agent);
  return schedule;
}

}  // namespace

TEST(Broods, SchedulesRunInActivationOrderAtEachTime) {
  struct Case {
    const char* first;
    const char* log;
  };
  // Entries read label@time; at each common time the schedule activated first performs first, so
  // with A first time 1 gives "A@1 B@1", and B alone runs at 2.
  const Case cases[] = {{"A", "A@1 B@1 B@2 A@3 B@3"}, {"B", "B@1 A@1 B@2 B@3 A@3"}};
  for (const Case& c : cases) {
    id a = scheduleOf("A", {3, 1});
    id b = scheduleOf("B", {1, 2, 3});
    id brood = newBrood();
    id top = msg::activateIn(brood, nil);
    const bool aFirst = std::string(c.first) == "A";
    msg::activateIn(aFirst ? a : b, brood);
    msg::activateIn(aFirst ? b : a, brood);
    EXPECT_EQ(runTop(top), c.log);
  }
}

// The model brood inside the top-level brood: a repeated model step, an
// observer that logs every other time, a stop at 5, then on to the end.
TEST(Broods, TwoLevelBroodPerformsEveryActionInOrder) {
  id top = newBrood();
  id model = newBrood();
  // m and n share a schedule repeating every step, while the observer's repeats every two steps
  // and logs only at even times.
  id modelSchedule = scheduleOf("m", {0}, newRepeating(1));
  scheduleOf("n", {0}, modelSchedule);
  id observer = scheduleOf("o", {0}, newRepeating(2));
  id stopper = newSchedule();
  at(stopper, 5, newAgent("stop"), msg::stopRun.sel);
  at(stopper, 8, newAgent("end"), msg::terminateRun.sel);

  id topActivity = msg::activateIn(top, nil);
  id modelActivity = msg::activateIn(model, top);
  msg::activateIn(modelSchedule, model);
  msg::activateIn(observer, top);
  msg::activateIn(stopper, top);
  EXPECT_EQ(msg::getBroodActivity(model), modelActivity);
  EXPECT_EQ(msg::getBrood(modelActivity), model);

  // The model brood was activated before the observer and the stopper, so at each time m and n
  // come before o and stop; at 5 the run stops after "stop@5".
  EXPECT_EQ(runTop(topActivity, Stopped),
            "m@0 n@0 o@0 m@1 n@1 m@2 n@2 o@2 m@3 n@3 m@4 n@4 o@4 m@5 n@5 stop@5");
  // After the stop the top activity stands at time 5 and no activity is current.
  EXPECT_EQ(timeOf(topActivity), 5u);
  EXPECT_EQ(_activity_current, nil);
  // Running again resumes at 6 and ends at 8 with "end@8", after the due m, n and o of that time.
  EXPECT_EQ(runTop(topActivity), "m@6 n@6 o@6 m@7 n@7 m@8 n@8 o@8 end@8");
  EXPECT_EQ(msg::getStatus(topActivity), Completed);
  msg::drop(top);
  EXPECT_EQ(msg::getActivity(model), nil);  // dropped with the top-level activity
}

// A brood inside another wakes at the earliest time of its schedules,
// whichever of them was activated first.
TEST(Broods, NestedBroodWakesAtItsEarliestSchedule) {
  struct Case {
    bool lateFirst;
    const char* beforeStop;  // at time 3 the schedules run in activation order
  };
  // At time 3 stop comes first when late was activated first, so step@3 is not logged; with early
  // first step@3 comes before stop.
  for (const Case& c : {Case{true, "step@0 o@0 step@1 o@1 step@2 o@2 "},
                        Case{false, "step@0 o@0 step@1 o@1 step@2 o@2 step@3 "}}) {
    id top = newBrood();
    id model = newBrood();
    id topActivity = msg::activateIn(top, nil);
    msg::activateIn(model, top);
    id late = newSchedule();
    at(late, 3, newAgent("stop"), msg::stopRun.sel);
    id early = scheduleOf("step", {0}, newRepeating(1));
    msg::activateIn(c.lateFirst ? late : early, model);
    msg::activateIn(c.lateFirst ? early : late, model);
    msg::activateIn(scheduleOf("o", {0}, newRepeating(1)), top);
    const std::string log = runTop(topActivity, Stopped);
    EXPECT_EQ(log.substr(0, log.find("stop@3")), c.beforeStop) << (c.lateFirst ? "late first" : "early first");
  }
}

TEST(Broods, StepAndNextInABrood) {
  id brood = newBrood();
  id top = msg::activateIn(brood, nil);
  msg::activateIn(scheduleOf("a", {1, 2}), brood);
  msg::activateIn(scheduleOf("b", {1}), brood);
  clearLog();
  // The merge actions due at 1 are one group, so nextAction_ performs both a@1 and b@1 and stops.
  EXPECT_EQ(msg::nextAction_(top), Stopped);  // the merge actions due at 1, as one group
  EXPECT_EQ(performed(), "a@1 b@1");
  clearLog();
  // Only a@2 is left before 3, and afterwards stepUntil answers Completed.
  EXPECT_EQ(msg::stepUntil(top, 3), Completed);
  EXPECT_EQ(performed(), "a@2");
}

// Every time the activated schedule has left runs, starting in the pass
// that is under way.
TEST(Broods, SchedulesActivatedWhileTheBroodRuns) {
  id brood = newBrood();
  id top = msg::activateIn(brood, nil);
  id late = scheduleOf("late", {3, 5});
  id relative = scheduleOf("rel", {0, 2}, newSchedule([](id s) { msg::setRelativeTime(s, YES); }));
  id nested = newBroodIn(_obj_globalZone);
  Agent* activator = newAgent("go");
  activator->plan = late;
  activator->context = brood;
  Agent* second = newAgent("go2");
  second->plan = relative;
  second->context = brood;
  Agent* third = newAgent("go3");
  third->plan = nested;
  third->context = brood;
  id schedule = newSchedule();
  at(schedule, 3, activator, msg::activateLater.sel);
  at(schedule, 3, second, msg::activateLater.sel);
  at(schedule, 4, third, msg::activateLater.sel);
  at(schedule, 6, newAgent("tail"));
  msg::activateIn(schedule, brood);
  // The nested brood's schedule joins at its activation time.
  id inner = scheduleOf("in", {4, 6});
  Agent* fourth = newAgent("go4");
  fourth->plan = inner;
  fourth->context = nested;
  at(schedule, 4, fourth, msg::activateLater.sel);
  // late and the relative schedule join in the pass at 3, the relative one shifted by 3 so 0 and 2
  // become 3 and 5; go4 at 4 puts inner into the nested brood, which runs in@4 in that same pass;
  // at 6 tail comes before in because its schedule was activated first.
  EXPECT_EQ(runTop(top), "go@3 go2@3 late@3 rel@3 go3@4 go4@4 in@4 late@5 rel@5 tail@6 in@6");
}

TEST(Broods, RelativeScheduleStartsAtTheBroodTime) {
  id brood = newBrood();
  id top = msg::activateIn(brood, nil);
  id relative = scheduleOf("r", {0, 4}, newSchedule([](id s) { msg::setRelativeTime(s, YES); }));
  Agent* activator = newAgent("go");
  activator->plan = relative;
  activator->context = brood;
  id schedule = newSchedule();
  at(schedule, 10, activator, msg::activateLater.sel);
  msg::activateIn(schedule, brood);
  // A relative schedule activated at 10 turns its times 0 and 4 into 10 and 14.
  EXPECT_EQ(runTop(top), "go@10 r@10 r@14");
}

// An insertion earlier than a merged schedule's pending time moves its
// wake-up in the brood, also for a relative schedule started late.
TEST(Broods, InsertionMovesTheMergedScheduleEarlier) {
  struct Case {
    bool relative;
    timeval_t key;
    const char* log;
  };
  const Case cases[] = {
      {false, 5, "i@2 new@5 a@8"},
      {true, 5, "i@12 new@15 a@18"},
  };
  for (const Case& c : cases) {
    id brood = newBrood();
    id top = msg::activateIn(brood, nil);
    id target = newSchedule([&](id s) { msg::setRelativeTime(s, c.relative); });
    at(target, 8, newAgent("a"));
    Agent* insert = newAgent("i");
    insert->plan = target;
    insert->when = c.key;
    insert->other = newAgent("new");
    id other = newSchedule();
    at(other, c.relative ? 12 : 2, insert, msg::insertLater.sel);
    if (c.relative) {
      // The target starts at 10, from an action of the brood at that time.
      Agent* activator = newAgent("go");
      activator->plan = target;
      activator->context = brood;
      id starter = newSchedule();
      at(starter, 10, activator, msg::activateLater.sel);
      msg::activateIn(starter, brood);
    } else {
      msg::activateIn(target, brood);
    }
    msg::activateIn(other, brood);
    clearLog();
    EXPECT_EQ(msg::run(top), Completed);
    std::string log = performed();
    // The log is cut at "i@" so the activator's earlier entry is left out.
    if (c.relative) log = log.substr(log.find("i@"));
    EXPECT_EQ(log, c.log);
  }
}

// A kept, completed schedule comes back when an action is put into it.
TEST(Broods, KeptScheduleRevivesOnInsertion) {
  id brood = newBrood();
  id top = msg::activateIn(brood, nil);
  id target = scheduleOf("a", {1});
  Agent* insert = newAgent("i");
  insert->plan = target;
  insert->when = 5;
  insert->other = newAgent("again");
  id other = newSchedule();
  at(other, 3, insert, msg::insertLater.sel);
  id merged = msg::activateIn(target, brood);
  msg::activateIn(other, brood);
  // target has completed after a@1, but the insertion at 3 brings it back and again runs at 5.
  EXPECT_EQ(runTop(top), "a@1 i@3 again@5");
  EXPECT_EQ(msg::getStatus(merged), Completed);
}

TEST(Broods, EmptyScheduleCompletesAndIsDroppedUnlessKept) {
  struct Case {
    BOOL keep;
  };
  for (const Case c : {Case{YES}, Case{NO}}) {
    id brood = newBrood();
    id top = msg::activateIn(brood, nil);
    id once = newSchedule([&](id s) { msg::setKeepEmptyFlag(s, c.keep); });
    at(once, 1, newAgent("a"));
    id merged = msg::activateIn(once, brood);
    msg::activateIn(scheduleOf("b", {2}), brood);
    EXPECT_EQ(runTop(top), "a@1 b@2");
    const unsigned left = msg::getCount(static_cast<Schedule_c*>(once)->activityRefs);
    // After the run the schedule has one activity reference left when kept and none otherwise.
    EXPECT_EQ(left, c.keep ? 1u : 0u);
    if (c.keep) {
      // The merged activity is only queried when the flag kept it.
      EXPECT_EQ(msg::getStatus(merged), Completed);
    }
    msg::drop(brood);
    msg::drop(once);
  }
}

// Stopped after the group of merge actions due at 1 ran out, the brood
// meets a schedule activated at that time from outside: the group keeps
// it and runs again.
TEST(Broods, MergeActionJoiningAFinishedGroupStillRuns) {
  id brood = newBrood();
  id top = msg::activateIn(brood, nil);
  id first = msg::activateIn(scheduleOf("b", {1}), brood);
  id last = newSchedule();
  at(last, 1, newAgent("a"), msg::stopRun.sel);
  at(last, 3, newAgent("a"));
  msg::activateIn(last, brood);
  // The stop at 1 comes from the last schedule, after b@1 had run.
  EXPECT_EQ(runTop(top, Stopped), "b@1 a@1");
  // Between performances a merged activity belongs to its brood.
  EXPECT_EQ(msg::getTopLevelActivity(first), top);
  EXPECT_EQ(msg::getBroodActivity(first), top);
  msg::activateIn(scheduleOf("c", {1, 2}), brood);
  // c is activated at time 1 after the stop; the resumed run still performs c@1 in the group for
  // 1, then c@2 and a@3.
  EXPECT_EQ(runTop(top), "c@1 c@2 a@3");
}

TEST(Broods, TerminateEndsEveryMergedSchedule) {
  id brood = newBrood();
  id top = msg::activateIn(brood, nil);
  id waiting = msg::activateIn(scheduleOf("w", {9}), brood);
  id schedule = newSchedule();
  at(schedule, 2, newAgent("t"), msg::terminateRun.sel);
  at(schedule, 3, newAgent("never"));
  msg::activateIn(schedule, brood);
  // terminateRun at 2 ends the run, so never@3 is not performed.
  EXPECT_EQ(runTop(top), "t@2");
  // The schedule still waiting for 9 is ended too, with Terminated.
  EXPECT_EQ(msg::getStatus(waiting), Terminated);
}

TEST(Broods, GroupsAndBroodsAsActions) {
  id brood = newBrood();
  id top = msg::activateIn(brood, nil);
  id group = newGroup();
  msg::createActionTo_message(group, newAgent("g"), msg::logAct.sel);
  id inner = newBroodIn(_obj_globalZone);
  id outer = newSchedule();
  msg::at_createAction(outer, 2, inner);
  msg::activateIn(group, brood);
  msg::activateIn(outer, brood);
  // The group runs once, at time 0, and the empty inner brood at 2 adds nothing to the log.
  EXPECT_EQ(runTop(top), "g@0");
  EXPECT_EQ(msg::getActivity(inner), nil);  // it ran empty below the schedule, and went
}

TEST(Broods, BroodIsAZone) {
  id brood = newBrood();
  Agent* agent = newAgent("a", brood);
  // An agent created in the brood lives in the brood's internal zone, and both share one component
  // zone.
  EXPECT_EQ(msg::getZone(agent), msg::getInternalZone(brood));
  EXPECT_EQ(msg::getComponentZone(brood), msg::getComponentZone(msg::getInternalZone(brood)));
  EXPECT_EQ(msg::getSynchronizationType(brood), _activity_broodSyncType);
  EXPECT_EQ(msg::getInternalTimeMultiplier(brood), 1);
  // A brood made with no internal zone type, used in the first refusal.
  id zoneless = msg::createBegin(objc_get_class("Brood"), _obj_globalZone);
  msg::setInternalZoneType(zoneless, nil);
  zoneless = msg::createEnd(zoneless);
  id activated = newBrood();
  msg::activateIn(activated, nil);
  const Misuse cases[] = {
      {"zone message without internal zone", [&] { newAgent("a", zoneless); }, "-[CBroodProcess allocIVars:]",
       "> zone message invalid because brood was created with no internal zone\n"},
      {"second activation", [&] { msg::activateIn(activated, nil); }, "-[CBroodProcess activateIn:]",
       "> Brood has already been activated.  A brood cannot be activated more than\n> once.\n"},
      {"time multiplier", [&] { msg::setInternalTimeMultiplier(brood, 2); },
       "-[CBroodProcess setInternalTimeMultiplier:]", ""},
      {"activation at a time", [&] { msg::at_activate(brood, 1, newSchedule()); }, "-[CBroodProcess at:activate:]",
       ""},
      {"context not activated", [&] { msg::activateIn(newSchedule(), brood); }, "activateIn:",
       "> requested brood context has not yet been activated\n"},
      {"page size, which the zone refuses",
       [] {
         // The page size is set during creation and refused by the zone with the text below.
         id b = msg::createBegin(objc_get_class("Brood"), _obj_globalZone);
         msg::setPageSize(b, 512);
       },
       "-[Zone(c) _setPageSize:]",
       "> PageSize option not yet implemented.\n"
       "> Page size must be a power of two, at least 256, and no greater than\n"
       "> the page size of the zone owner.  Page size requested was: 512.\n"},
      {"context that is no brood", [&] { msg::activateIn(newSchedule(), newAgent("a")); }, "activateIn:",
       "> argument is neither nil nor a valid brood context\n"},
  };
  expectReports(cases);
}

TEST(Broods, MergeActionDescribesItsSchedule) {
  id brood = newBrood();
  id top = msg::activateIn(brood, nil);
  id model = newBroodIn(_obj_globalZone);
  msg::activateIn(model, brood);
  msg::activateIn(scheduleOf("a", {1}), brood);
  // The top activity's synchronization schedule describes a merge action for the plain schedule
  // and a BroodActivity_c for the nested brood.
  const std::string text = forEachDescriptionOf(msg::getSynchronizationSchedule(top));
  EXPECT_NE(text.find(": ActionMerge_c in schedule: 0x"), std::string::npos);
  EXPECT_NE(text.find(" non-Brood ScheduleActivity\n]\n"), std::string::npos);
  EXPECT_NE(text.find(": BroodActivity_c in Brood 0x"), std::string::npos);
  EXPECT_NE(text.find(" (Brood)\n]\n"), std::string::npos);
}

TEST(Broods, ModuleIsRegistered) {
  EXPECT_EQ(defobj_lookup_type("Schedule"), Schedule);
  // The registered type's class is its creating-phase class.
  EXPECT_STREQ(static_cast<Class>(Schedule)->name, "Schedule_c.Creating");
  for (auto [symbol, name] : {std::pair{Randomized, "Randomized"}, {Holding, "Holding"}}) {
    const char* copy = msg::getName(symbol);
    EXPECT_STREQ(copy, name);
    // getName answers a copy, which the caller frees in the scratch zone.
    msg::free(_obj_scratchZone, const_cast<char*>(copy));
  }
  EXPECT_EQ(msg::getMessageString(InvalidBroodZone),
            std::string("> zone message invalid because brood was created with no internal zone\n"));
  EXPECT_STREQ(brood_lookup_module("BroodActivity"), "activity");
  id group = msg::createBegin(ActionGroup, _obj_globalZone);
  // A group in its creating phase does not answer activateIn, while the object createEnd returns
  // does.
  EXPECT_FALSE(msg::respondsTo(group, msg::activateIn.sel));  // not before createEnd
  EXPECT_TRUE(msg::respondsTo(msg::createEnd(group), msg::activateIn.sel));
}
