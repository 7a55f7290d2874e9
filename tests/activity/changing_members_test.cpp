// Members that die (leave the walked list) or are born (join it) while a
// for-each action walks the list, in list order and in randomized order.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "activity/fixtures.h"

namespace {

// The model around a walk: its agents, another list of the same zone,
// and the dead, which the model drops after the walk.
struct World {
  id agents = newList();
  id elsewhere = newList();
  std::vector<Agent*> start, dead;
  std::vector<std::string> appended;          // labels of the newborns at the end
  std::set<std::string> met, unreachedDeaths;  // labels met so far; taken out before met
  std::deque<std::string> labels;    // storage of the newborns' labels
  Agent* corpse = nullptr;           // died, to be dropped by the next one met

  Agent* named(const char* label) {
    for (Agent* a : start)
      if (std::string(a->label) == label) return a;
    return nullptr;
  }

  // Takes the agent out of the walked list; the model drops it after the
  // walk unless told otherwise.
  void dies(Agent* agent, bool dropAfterWalk = true) {
    if (!met.count(agent->label)) unreachedDeaths.insert(agent->label);
    msg::remove(agents, agent);
    if (dropAfterWalk) dead.push_back(agent);
  }

  Agent* born(bool atEnd) {
    Agent* child = newAgent(labels.emplace_back("n" + std::to_string(labels.size())).c_str());
    if (atEnd) {
      msg::addLast(agents, child);
      appended.push_back(child->label);
    } else {
      msg::addFirst(agents, child);
    }
    return child;
  }
};

struct Scenario {
  const char* name;
  std::function<void(World&, Agent* self)> step;  // after self has logged
};

// Each agent's own step, by label.
std::function<void(World&, Agent*)> when(std::map<std::string, std::function<void(World&, Agent*)>> steps) {
  return [steps](World& w, Agent* self) {
    if (auto s = steps.find(self->label); s != steps.end()) s->second(w, self);
  };
}

std::vector<std::string> logged() {
  std::vector<std::string> entries;
  const std::string log = performed();
  for (size_t at = 0; at < log.size();) {
    const size_t end = std::min(log.find(' ', at), log.size());
    entries.push_back(log.substr(at, end - at));
    at = end + 1;
  }
  return entries;
}

// Runs one walk of the scenario and checks what it met: every agent present
// at the start once, unless it died before the walk met it; newborns once
// where the order meets them (randomized: all; list order: those added at
// the end, after the others), unless they too died first.
void walkAndCheck(const Scenario& scenario, id order) {
  World w;
  for (const char* label : {"a", "b", "c", "d", "e", "f"}) {
    w.start.push_back(newAgent(label));
    msg::addLast(w.agents, w.start.back());
  }
  agentChange = [&](Agent* self) {
    w.met.insert(self->label);
    scenario.step(w, self);
  };
  id group = newGroup();
  msg::setDefaultOrder(msg::createActionForEach_message(group, w.agents, msg::logAndChange.sel), order);
  clearLog();
  EXPECT_EQ(msg::run(msg::activateIn(group, nil)), Completed);
  agentChange = nullptr;
  for (Agent* a : w.dead) msg::drop(a);
  if (w.corpse) msg::drop(w.corpse);

  std::vector<std::string> expected;
  for (const char* label : {"a", "b", "c", "d", "e", "f"})
    if (!w.unreachedDeaths.count(label)) expected.push_back(label);
  for (const std::string& label : order == Randomized ? std::vector<std::string>(w.labels.begin(), w.labels.end())
                                                      : w.appended)
    if (!w.unreachedDeaths.count(label)) expected.push_back(label);
  std::vector<std::string> met = logged();
  if (order == Randomized) {
    std::sort(met.begin(), met.end());
    std::sort(expected.begin(), expected.end());
  }
  EXPECT_EQ(met, expected) << performed();
}

}  // namespace

TEST(ChangingMembers, EveryWalkMeetsWhatIsThereWhenItGetsThere) {
  const Scenario scenarios[] = {
      {"one dies", when({{"c", [](World& w, Agent* self) { w.dies(self); }}})},
      {"the first dies", when({{"a", [](World& w, Agent* self) { w.dies(self); }}})},
      {"the last dies", when({{"f", [](World& w, Agent* self) { w.dies(self); }}})},
      {"every one dies", [](World& w, Agent* self) { w.dies(self); }},
      {"one dies and joins another list",
       when({{"c",
              [](World& w, Agent* self) {
                w.dies(self, false);
                msg::addLast(w.elsewhere, self);
              }}})},
      // Its storage is likely to hold the newborn.
      {"one dies, the next one met drops it, another gives birth",
       [](World& w, Agent* self) {
         if (Agent* corpse = w.corpse) {
           w.corpse = nullptr;
           msg::drop(corpse);
           w.born(true);
         }
         if (self == w.named("c")) w.dies(w.corpse = self, false);
       }},
      {"one kills another further on", when({{"b", [](World& w, Agent*) { w.dies(w.named("e")); }}})},
      {"one kills the one after it", when({{"c", [](World& w, Agent*) { w.dies(w.named("d")); }}})},
      {"one kills one it came after", when({{"d", [](World& w, Agent*) { w.dies(w.named("a")); }}})},
      {"one kills the one after it, then dies",
       when({{"c",
              [](World& w, Agent* self) {
                w.dies(w.named("d"));
                w.dies(self);
              }}})},
      {"one gives birth", when({{"c", [](World& w, Agent*) { w.born(true); }}})},
      {"one gives birth at the front", when({{"c", [](World& w, Agent*) { w.born(false); }}})},
      {"the first gives birth twice at the front, dies, and so does its elder newborn",
       when({{"a",
              [](World& w, Agent* self) {
                Agent* elder = w.born(false);
                w.born(false);
                w.dies(self);
                w.dies(elder);
              }}})},
      {"every one gives birth, then dies",
       [](World& w, Agent* self) {
         if (self->label[0] == 'n') return;
         w.born(true);
         w.dies(self);
       }},
  };
  for (const Scenario& s : scenarios)
    for (id order : {Sequential, Randomized}) {
      SCOPED_TRACE(std::string(s.name) + (order == Randomized ? ", randomized" : ", in list order"));
      for (int run = 0; run < (order == Randomized ? 8 : 1); run++) walkAndCheck(s, order);
    }
}

// A model whose agents die and are born during the step, as the guide to
// writing a model shows it: a critter gives birth when it turns two and
// dies when it turns three.
struct Critter : CreateDrop {
  id population;  // the list the model's for-each action walks
  id dead;        // the critters that died in this step
  int age;

  id step();
};

id Critter::step() {
  age++;
  if (age == 2) {
    // A newborn joins at the end, where the walk in progress meets it.
    auto* child = static_cast<Critter*>(msg::create(isa, zone()));
    child->population = population;
    child->dead = dead;
    msg::addLast(population, child);
  }
  if (age == 3) {
    // The dead leave at once and are dropped after the walk.
    msg::remove(population, this);
    msg::addLast(dead, this);
  }
  return this;
}

namespace {

// Every critter steps, then the dead are dropped.
id critterStep(id zone, id population, id dead, id order) {
  id group = msg::create(ActionGroup, zone);
  msg::setDefaultOrder(msg::createActionForEach_message(group, population, msg::step.sel), order);
  msg::createActionTo_message(group, dead, msg::deleteAll.sel);
  return group;
}

}  // namespace

TEST(ChangingMembers, CrittersDieAndAreBornInEitherOrder) {
  for (id order : {Sequential, Randomized}) {
    SCOPED_TRACE(order == Randomized ? "randomized" : "in list order");
    id population = newList(), dead = newList();
    for (int i = 0; i < 4; i++) {
      auto* critter = static_cast<Critter*>(msg::create(objc_get_class("Critter"), _obj_globalZone));
      critter->population = population;
      critter->dead = dead;
      msg::addLast(population, critter);
    }
    id step = critterStep(_obj_globalZone, population, dead, order);
    // Newborns step in the step of their birth, so each is one at its first
    // count and gives birth in the next step, when its parent dies.
    std::vector<unsigned> counts;
    for (int t = 0; t < 6; t++) {
      EXPECT_EQ(msg::run(msg::activateIn(step, nil)), Completed);
      counts.push_back(msg::getCount(population));
      EXPECT_EQ(msg::getCount(dead), 0u);
    }
    EXPECT_EQ(counts, (std::vector<unsigned>{4, 8, 8, 8, 8, 8}));
    msg::deleteAll(population);
  }
}

REGISTER_CLASS(Critter, CreateDrop,
  ivar(&Critter::population, "population"),
  ivar(&Critter::dead, "dead"),
  ivar(&Critter::age, "age"),
  method<&Critter::step>(msg::step))
