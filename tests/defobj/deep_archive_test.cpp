// Deep forms through both archivers: lists come back in their order, a
// model saved in the middle of its run goes on as if it had not stopped,
// and objects that refer to each other are refused in words with the
// archive left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "collections/collections.h"
#include "collections/stream_support.h"
#include "defobj/CreateDrop.h"
#include "defobj/archiving_messages.h"
#include "defobj/module.h"
#include "defobj/rarevadiv_archives.h"
#include "runtime/registration.h"

namespace {

// Stands for an agent that keeps a partner.
struct Partner : CreateDrop {
  int label;
  id partner;
};

// A walker of a meadow, and the meadow: each tick the walkers, in the
// order of their list, step at random and eat what is left, so the order
// decides who eats, starves and breeds.
struct Walker : CreateDrop {
  int name;
  int x;
  int energy;
};

struct Meadow : CreateDrop {
  unsigned seed;
  int food;
  int born;
  id walkers;
};

}  // namespace

REGISTER_CLASS(Partner, CreateDrop, ivar(&Partner::label, "label"), ivar(&Partner::partner, "partner"))
REGISTER_CLASS(Walker, CreateDrop, ivar(&Walker::name, "name"), ivar(&Walker::x, "x"),
               ivar(&Walker::energy, "energy"))
REGISTER_CLASS(Meadow, CreateDrop, ivar(&Meadow::seed, "seed"), ivar(&Meadow::food, "food"),
               ivar(&Meadow::born, "born"), ivar(&Meadow::walkers, "walkers"))

namespace {

void registerClasses() {
  static bool registered = false;
  if (registered) return;
  objc_register_Partner();
  objc_register_Walker();
  objc_register_Meadow();
  registered = true;
}

Partner* makePartner(int label, id partner = nil) {
  registerClasses();
  auto* p = static_cast<Partner*>(msg::create(objc_get_class("Partner"), _obj_globalZone));
  p->label = label;
  p->partner = partner;
  return p;
}

std::vector<int> labelsOf(id list) {
  std::vector<int> labels;
  id index = msg::begin(list, _obj_globalZone);
  for (id member = msg::next(index); msg::getLoc(index) == Member; member = msg::next(index))
    labels.push_back(static_cast<Partner*>(member)->label);
  msg::drop(index);
  return labels;
}

// --- the meadow ---

Walker* makeWalker(int name, int x, int energy) {
  auto* w = static_cast<Walker*>(msg::create(objc_get_class("Walker"), _obj_globalZone));
  w->name = name;
  w->x = x;
  w->energy = energy;
  return w;
}

Meadow* makeMeadow() {
  registerClasses();
  auto* meadow = static_cast<Meadow*>(msg::create(objc_get_class("Meadow"), _obj_globalZone));
  meadow->seed = 2026;
  meadow->food = 10;
  meadow->walkers = msg::create(List, _obj_globalZone);
  for (int i = 0; i < 12; i++) msg::addLast(meadow->walkers, makeWalker(++meadow->born, i, 3));
  return meadow;
}

// One tick, and a line that tells the state after it.
std::string tick(Meadow* meadow) {
  std::vector<id> dead, born;
  id index = msg::begin(meadow->walkers, _obj_globalZone);
  for (id member = msg::next(index); msg::getLoc(index) == Member; member = msg::next(index)) {
    auto* w = static_cast<Walker*>(member);
    meadow->seed = meadow->seed * 1103515245u + 12345u;
    w->x += static_cast<int>((meadow->seed >> 16) % 3) - 1;
    const int eaten = std::min(meadow->food, 2);
    meadow->food -= eaten;
    w->energy += eaten - 1;
    if (w->energy <= 0) {
      dead.push_back(w);
    } else if (w->energy >= 5) {
      w->energy -= 2;
      born.push_back(makeWalker(++meadow->born, w->x, 2));
    }
  }
  msg::drop(index);
  for (id w : dead) msg::remove(meadow->walkers, w);
  for (id w : born) msg::addLast(meadow->walkers, w);
  meadow->food += 19;
  std::ostringstream line;
  line << meadow->food << " " << meadow->seed << " |";
  index = msg::begin(meadow->walkers, _obj_globalZone);
  for (id member = msg::next(index); msg::getLoc(index) == Member; member = msg::next(index)) {
    auto* w = static_cast<Walker*>(member);
    line << " " << w->name << ":" << w->x << ":" << w->energy;
  }
  msg::drop(index);
  return line.str();
}

std::vector<std::string> run(Meadow* meadow, int ticks) {
  std::vector<std::string> lines;
  for (int i = 0; i < ticks; i++) lines.push_back(tick(meadow));
  return lines;
}

// --- archivers ---

const struct Kind {
  const char* name;
  id* type;
  const char* file;
  const char* putFunction;
} kinds[] = {{"text", &LispArchiver, "rarevadiv.scm", "-[Object(s) _lispOutVars:deep:]"},
             {"HDF5", &HDF5Archiver, "rarevadiv.hdf", "-[Object(s) _hdf5OutDeep:]"}};

// What an error raised by the action says, taken back as a probe display
// takes it, so that the test can look at what it left; empty when the
// action raises none.
struct Raised {
  std::string message;
};

std::string errorRaisedBy(const std::function<void()>& action) {
  void (*const outer)(const char*, const char*) = _obj_errorHook;
  _obj_errorHook = [](const char*, const char* message) { throw Raised{message}; };
  std::string message;
  try {
    action();
  } catch (const Raised& raised) {
    message = raised.message;
  }
  _obj_errorHook = outer;
  return message;
}

// Per-application archives; type names in files resolve as the started
// program resolves them.
class DeepArchives : public RarevadivArchives {
 protected:
  void SetUp() override {
    RarevadivArchives::SetUp();
    _objc_lookup_class = findTypeOrLocalClass;
    registerClasses();
  }

  static id open(const Kind& kind) {
    id archiver = msg::createBegin(*kind.type, _obj_globalZone);
    msg::setDefaultAppPath(archiver);
    return msg::createEnd(archiver);
  }

  // The object put deep under the key, as a later archiver of the kind
  // reads it from the file.
  static id throughFile(const Kind& kind, const char* key, id object) {
    id archiver = open(kind);
    msg::putDeep_object(archiver, key, object);
    msg::sync(archiver);
    msg::drop(archiver);
    archiver = open(kind);
    id back = msg::getWithZone_key(archiver, _obj_globalZone, key);
    msg::drop(archiver);
    return back;
  }
};

TEST_F(DeepArchives, ListsComeBackInTheirOrder) {
  for (const Kind& kind : kinds)
    for (int size : {0, 1, 10, 11, 12, 101}) {
      SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(size) + " members");
      id list = msg::create(List, _obj_globalZone);
      std::vector<int> labels;
      for (int i = 0; i < size; i++) {
        labels.push_back(1000 - i);
        msg::addLast(list, makePartner(labels.back()));
      }
      id back = throughFile(kind, "list", list);
      ASSERT_NE(back, nil);
      EXPECT_EQ(labelsOf(back), labels);
    }
}

// Saved after some ticks and read back by a later archiver, the meadow
// runs the remaining ticks as the meadow that never stopped.
TEST_F(DeepArchives, AModelResumedFromItsCheckpointRunsOnAsBefore) {
  const int ticks = 30, checkpoint = 10;
  const std::vector<std::string> whole = run(makeMeadow(), ticks);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Meadow* meadow = makeMeadow();
    run(meadow, checkpoint);
    ASSERT_GT(msg::getCount(meadow->walkers), 10u) << "the order of the walkers must matter";
    auto* resumed = static_cast<Meadow*>(throughFile(kind, "meadow", meadow));
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(run(resumed, ticks - checkpoint), std::vector<std::string>(whole.begin() + checkpoint, whole.end()));
  }
}

// Each case makes a graph in which an object leads back to itself; the
// message names the class and the variable (or member) that closes it.
TEST_F(DeepArchives, ObjectsThatReferToEachOtherAreRefusedAndTheArchiveIsKept) {
  const struct {
    const char* what;
    std::function<id()> make;
    const char* closing;
  } cases[] = {
      {"two partners",
       [] {
         Partner* a = makePartner(1);
         a->partner = makePartner(2, a);
         return a;
       },
       "variable `partner' of class Partner leads back to an object of class Partner"},
      {"its own partner",
       [] {
         Partner* a = makePartner(1);
         a->partner = a;
         return a;
       },
       "variable `partner' of class Partner leads back to an object of class Partner"},
      {"a partner in a list",
       [] {
         id list = msg::create(List, _obj_globalZone);
         msg::addLast(list, makePartner(1));
         msg::addLast(list, makePartner(2, list));
         return list;
       },
       "variable `partner' of class Partner leads back to an object of class List"},
      {"a list in itself",
       [] {
         id list = msg::create(List, _obj_globalZone);
         msg::addLast(list, makePartner(1));
         msg::addLast(list, list);
         return list;
       },
       "member 1 of class List leads back to an object of class List"},
      {"a map in itself",
       [] {
         id map = msg::create(Map, _obj_globalZone);
         msg::at_insert(map, msg::create_setC(String, _obj_globalZone, "self"), map);
         return map;
       },
       "entry 0 of class Map leads back to an object of class Map"},
  };
  for (const Kind& kind : kinds) {
    id archiver = open(kind);
    msg::putDeep_object(archiver, "kept", makePartner(7, makePartner(8)));
    msg::sync(archiver);
    msg::drop(archiver);
    const std::string before = fileBytes(kind.file);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
      archiver = open(kind);
      const std::string message = errorRaisedBy([&] { msg::putDeep_object(archiver, "kept", c.make()); });
      EXPECT_EQ(message, std::string(c.closing) +
                             " that is being written: objects that refer to each other cannot be written deep\n"
                             "> in entry `kept' of the archive ./" + kind.file + "\n");
      msg::sync(archiver);
      EXPECT_EQ(fileBytes(kind.file), before);
      auto* kept = static_cast<Partner*>(msg::getWithZone_key(archiver, _obj_globalZone, "kept"));
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(kept->label, 7);
      EXPECT_EQ(static_cast<Partner*>(kept->partner)->label, 8);
      msg::drop(archiver);
    }
  }
}

// Without a probe display to take it back, the refusal ends the program
// with the report.
TEST_F(DeepArchives, ARefusedPutEndsTheProgramWithTheReport) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Partner* a = makePartner(1);
    a->partner = makePartner(2, a);
    EXPECT_DEATH(msg::putDeep_object(open(kind), "pair", a),
                 errorReport("SaveError", kind.putFunction, "deep_write.cpp",
                             "variable `partner' of class Partner leads back to an object of class Partner that is "
                             "being written: objects that refer to each other cannot be written deep\n"
                             "> in entry `pair' of the archive ./" +
                                 std::string(kind.file) + "\n"));
  }
}

// One object reached twice, but never from inside itself, is no cycle:
// each place holds a copy of its own.
TEST_F(DeepArchives, AnObjectReachedTwiceIsWrittenTwice) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Partner* shared = makePartner(5);
    id list = msg::create(List, _obj_globalZone);
    msg::addLast(list, makePartner(1, shared));
    msg::addLast(list, shared);
    id back = throughFile(kind, "shared", list);
    ASSERT_NE(back, nil);
    EXPECT_EQ(labelsOf(back), (std::vector<int>{1, 5}));
    auto* first = static_cast<Partner*>(msg::getFirst(back));
    EXPECT_EQ(static_cast<Partner*>(first->partner)->label, 5);
    EXPECT_NE(first->partner, msg::getLast(back));
  }
}

}  // namespace
