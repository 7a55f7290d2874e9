// Archivers: the system and application archive files byte for byte, what
// a load accepts and refuses, the paths from the environment, clients, and
// saves that never destroy the former archive.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "collections/keyed_messages.h"
#include "collections/stream_support.h"
#include "defobj/Archiver.h"
#include "defobj/Class_s.h"
#include "defobj/archive_file.h"
#include "defobj/CreateDrop.h"
#include "defobj/archiving_messages.h"
#include "defobj/arguments_messages.h"
#include "defobj/failing_calls.h"
#include "defobj/module.h"

namespace {

struct StoredPoint : CreateDrop {
  int x;
  const char* label;
};

// Stores itself under "client" whenever an archiver asks.
struct StoredClient : CreateDrop {
  int x;
  int updates;

  void updateArchiver(id archiver) {
    updates++;
    msg::putDeep_object(archiver, "client", this);
  }
};

}  // namespace

REGISTER_CLASS(StoredPoint, CreateDrop, ivar(&StoredPoint::x, "x"), ivar(&StoredPoint::label, "label"))
REGISTER_CLASS(StoredClient, CreateDrop, ivar(&StoredClient::x, "x"), ivar(&StoredClient::updates, "updates"),
               method<&StoredClient::updateArchiver>(msg::updateArchiver))

namespace {

Class storedClass(const char* name) {
  static bool registered = false;
  if (!registered) {
    objc_register_StoredPoint();
    objc_register_StoredClient();
    registered = true;
  }
  return objc_get_class(name);
}

StoredPoint* makePoint(int x, const char* label) {
  auto* p = static_cast<StoredPoint*>(msg::create(storedClass("StoredPoint"), _obj_globalZone));
  p->x = x;
  p->label = label;
  return p;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::vector<std::string> filesIn(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.' || entry->d_name[1] == 'b') names.push_back(entry->d_name);
  closedir(dir);
  return names;
}

// An environment variable set or unset for one test.
struct SavedVariable {
  const char* name;
  bool set;
  std::string value;
  explicit SavedVariable(const char* n) : name(n), set(std::getenv(n)), value(set ? std::getenv(n) : "") {}
  ~SavedVariable() {
    if (set) setenv(name, value.c_str(), 1);
    else unsetenv(name);
  }
};

// Each test has a fresh home directory, which is also the application's
// data directory, and the arguments of the application rarevadiv. A
// death test's child process works in its parent's directory, named in
// the environment it inherits.
class Archivers : public ::testing::Test {
 protected:
  SavedVariable savedHome{"HOME"}, savedBroodHome{"BROODHOME"}, savedInhibit{"BROOD_INHIBIT_ARCHIVER_LOAD"};
  id savedArguments = arguments;
  std::string home;

  void SetUp() override {
    if (const char* inherited = std::getenv("BROOD_TEST_HOME")) {
      home = inherited;
    } else {
      char pattern[] = "/tmp/brood-archiver-XXXXXX";
      home = mkdtemp(pattern);
      setenv("BROOD_TEST_HOME", home.c_str(), 1);
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("BROODHOME");
    unsetenv("BROOD_INHIBIT_ARCHIVER_LOAD");
    arguments = makeArguments({"rarevadiv"});
  }

  void TearDown() override {
    unsetenv("BROOD_TEST_HOME");
    arguments = savedArguments;
    for (const std::string& name : filesIn(home)) unlink((home + "/" + name).c_str());
    rmdir(home.c_str());
  }

  id makeArguments(std::vector<const char*> argv, const char* application = "rarevadiv") {
    id args = msg::createArgc_Argv_appName_version_bugAddress_options_optionFunc_inhibitExecutableSearchFlag(
        objc_get_class("Arguments_c"), static_cast<int>(argv.size()), argv.data(), application, nullptr, nullptr,
        nullptr, nullptr, YES);
    msg::setDefaultAppDataPath(args, home.c_str());
    return args;
  }

  std::string systemFile() const { return home + "/.broodArchiver"; }
  std::string appFile() const { return home + "/rarevadiv.scm"; }

  // The lines a report adds about a place in an archive file: where in it
  // ("entry `a' of ", "a/b in " or nothing) and the line (0: none); for the
  // per-user archive also how to start without reading it.
  std::string placeNote(bool system, const std::string& where, unsigned line = 0) const {
    const std::string file = system ? systemFile() : appFile();
    std::string note = "> in " + where + "the archive " + file + (line ? ", line " + std::to_string(line) : "") + "\n";
    if (system) note += "> start with --no-init-file to run without reading " + file + "\n";
    return note;
  }
};

id makeArchiver(id type, BOOL system, BOOL inhibit = NO) {
  id archiver = msg::createBegin(type, _obj_globalZone);
  if (system) {
    msg::setDefaultPath(archiver);
    msg::setSystemArchiverFlag(archiver, YES);
  } else {
    msg::setDefaultAppPath(archiver);
  }
  msg::setInhibitLoadFlag(archiver, inhibit);
  return msg::createEnd(archiver);
}

const char* pathOf(id archiver) { return static_cast<Archiver_c*>(archiver)->path; }

StoredPoint* stored(id archiver, const char* key) {
  return static_cast<StoredPoint*>(msg::getWithZone_key(archiver, _obj_globalZone, key));
}

// What the action reports is one warning of the symbol, raised in the
// function, with the message; the action then goes on.
void expectWarning(const std::function<void()>& action, const std::string& symbol, const std::string& function,
                   const std::string& message) {
  testing::internal::CaptureStderr();
  action();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(report.find("*** event raised for warning: " + symbol + "\n*** function: " + function + "(), file: "), 0u)
      << report;
  EXPECT_NE(report.find("\n" + message + "*** execution continuing...\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("*** event raised", 1), std::string::npos) << report;
}

// A save that cannot be written warns with the message and returns.
void expectSaveWarning(id archiver, const std::string& message, const char* function = "-[LispArchiver(c) _sync]") {
  expectWarning([&] { msg::sync(archiver); }, "SaveWarning", function, message);
}

TEST_F(Archivers, SystemFileHoldsEveryApplicationByteForByte) {
  id archiver = makeArchiver(LispArchiver, YES);
  EXPECT_EQ(pathOf(archiver), systemFile());
  msg::sync(archiver);
  EXPECT_EQ(fileText(systemFile()),
            "(archiver\n"
            "  (list\n"
            "    (cons '(rarevadiv default)\n"
            "      (list))))\n");

  msg::putDeep_object(archiver, "modelBrood", makePoint(1, "a b"));
  msg::putShallow_object(archiver, "aaa", nil);
  msg::sync(archiver);
  const std::string text =
      "(archiver\n"
      "  (list\n"
      "    (cons '(rarevadiv default)\n"
      "      (list\n"
      "        (cons 'aaa\n"
      "           nil)\n"
      "        (cons 'modelBrood\n"
      "           (make-instance 'StoredPoint #:x 1 #:label \"a b\"))))))\n";
  EXPECT_EQ(fileText(systemFile()), text);
  msg::drop(archiver);

  // Read back, and written again unchanged.
  archiver = makeArchiver(LispArchiver, YES);
  StoredPoint* p = stored(archiver, "modelBrood");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->isa, storedClass("StoredPoint"));
  EXPECT_EQ(p->x, 1);
  EXPECT_STREQ(p->label, "a b");
  EXPECT_EQ(stored(archiver, "aaa"), nullptr);
  EXPECT_EQ(stored(archiver, "missing"), nullptr);
  id own = msg::getObjectByKey(archiver, "modelBrood");
  EXPECT_EQ(msg::getZone(own), msg::getZone(archiver));
  msg::sync(archiver);
  EXPECT_EQ(fileText(systemFile()), text);
  msg::drop(archiver);
}

TEST_F(Archivers, ApplicationFileHoldsTheCurrentApplicationOnly) {
  id archiver = makeArchiver(LispArchiver, NO);
  EXPECT_EQ(pathOf(archiver), appFile());
  msg::sync(archiver);
  EXPECT_EQ(fileText(appFile()), "(list)");
  msg::putDeep_object(archiver, "modelBrood", makePoint(1, nullptr));
  msg::putDeep_object(archiver, "modelBrood", makePoint(2, "later"));
  msg::sync(archiver);
  EXPECT_EQ(fileText(appFile()),
            "(list\n"
            "  (cons 'modelBrood\n"
            "     (make-instance 'StoredPoint #:x 2 #:label \"later\")))");
  msg::drop(archiver);
  archiver = makeArchiver(LispArchiver, NO);
  EXPECT_EQ(stored(archiver, "modelBrood")->x, 2);
  msg::drop(archiver);
}

// This program's entry goes where its key sorts among the others; keys
// that are no bare words are written as strings. Each program reads its
// own entry.
TEST_F(Archivers, EachProgramReadsAndWritesItsOwnEntry) {
  const std::string other = "(cons '(other batch) (list (cons 'thing (make-instance 'StoredPoint #:x 5 #:label sym))))";
  writeFile(systemFile(), "(archiver\n  (list\n    " + other +
                              "\n    (cons 'solo (list))\n    (cons '(\"two words\" \"12\") (list))))\n");
  arguments = makeArguments({"rarevadiv", "--mode=/runs/batch.1"});
  id archiver = makeArchiver(LispArchiver, YES);
  EXPECT_EQ(stored(archiver, "thing"), nullptr);
  msg::putDeep_object(archiver, "modelBrood", makePoint(1, "multi\nline"));
  msg::sync(archiver);
  const std::string text =
      "(archiver\n"
      "  (list\n"
      "    " + other + "\n"
      "    (cons '(rarevadiv batch)\n"
      "      (list\n"
      "        (cons 'modelBrood\n"
      "           (make-instance 'StoredPoint #:x 1 #:label \"multi\nline\"))))\n"
      "    (cons 'solo (list))\n"
      "    (cons '(\"two words\" \"12\") (list))))\n";
  EXPECT_EQ(fileText(systemFile()), text);
  msg::drop(archiver);
  archiver = makeArchiver(LispArchiver, YES);
  EXPECT_STREQ(stored(archiver, "modelBrood")->label, "multi\nline");
  msg::sync(archiver);
  EXPECT_EQ(fileText(systemFile()), text);
  msg::drop(archiver);
  arguments = makeArguments({"other", "--mode=batch"}, "other");
  archiver = makeArchiver(LispArchiver, YES);
  EXPECT_STREQ(stored(archiver, "thing")->label, "sym");
  msg::drop(archiver);
}

// This program's own text in the per-user file, with one point stored
// under "p".
const std::string ownEntry =
    "(cons '(rarevadiv default)\n"
    "      (list\n"
    "        (cons 'p\n"
    "           (make-instance 'StoredPoint #:x 7 #:label nil))))";

// Other programs' entries are never read: each is copied as the bytes it
// is, whatever it holds (values this program could not write, keys it
// would split otherwise, comments), and so is the rest of the file, save
// after save; none holds up a save or is warned about.
TEST_F(Archivers, OtherProgramsEntriesAreCopiedByteForByte) {
  const std::string others[] = {
      "(cons '(other batch)\n"
      "      (list\n"
      "        (cons 'k\n"
      "           (make-instance 'StoredPoint #:type <List> #:class <String_c> #:none <nil> #:o <Frobnitz> "
      "#:i -3 #:u 9223372036854775807 #:f 0.500000F0 #:d -1.250000D0 #:l 2.500000L0 #:b #t #:c #\\A "
      "#:s \"a b\" #:y sym #:z nil #:a #2((1 2) (3 4)) #:e #1(<List> <nil>) #:n #1(<Frobnitz>) "
      "#:p '(3 . 4) #:q '(1 \"x\") #:m (make-instance 'StoredPoint #:x 1)))))",
      "(cons '(other plain) (list (cons 'x 5) (cons 'big 123456789012345678901234567890)))",
      "(cons '(\"a/b\" \"c/d\") ; a comment (with a parenthesis\n"
      "  (list (cons 'c #\\377) (cons 'p #\\() (cons 'q \"say \\\"hi\\\" now\") (cons 'd 0.0000001D0)))",
      "(cons 'zebra   (list))",
  };
  const std::string head = "; kept by several programs\n(archiver (list " + others[0] + "\n " + others[1] + " " +
                           others[2] + "\n\n";
  writeFile(systemFile(), head + others[3] + "))");
  const std::string text = head + ownEntry + "\n    " + others[3] + "))";
  _objc_lookup_class = findTypeOrLocalClass;  // as start-up installs it, for <List>
  for (int save = 1; save <= 2; save++) {
    testing::internal::CaptureStderr();
    id archiver = makeArchiver(LispArchiver, YES);
    msg::putDeep_object(archiver, "p", makePoint(7, nullptr));
    msg::sync(archiver);
    msg::drop(archiver);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "save " << save;
    EXPECT_EQ(fileText(systemFile()), text) << "save " << save;
  }
}

TEST_F(Archivers, TheFirstOfTwoEntriesUnderOneKeyStays) {
  writeFile(appFile(),
            "(list (cons 'a (make-instance 'StoredPoint #:x 1)) (cons 'a (make-instance 'StoredPoint #:x 2)))");
  storedClass("StoredPoint");
  testing::internal::CaptureStderr();
  id archiver = makeArchiver(LispArchiver, NO);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(report.find("*** event raised for warning: WarningMessage\n"
                        "*** function: -[LispArchiver(c) _processPairs:](), file: LispArchiver.cpp, line: "),
            0u);
  EXPECT_NE(report.find("\nDuplicate object key `a'\n" + placeNote(false, "", 1) + "*** execution continuing...\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(stored(archiver, "a")->x, 1);
  msg::drop(archiver);
}

TEST_F(Archivers, LoadingRefusesMalformedFiles) {
  const struct {
    bool system;
    const char* text;
    const char* function;
    const char* message;
    const char* where;  // the place the report names
    unsigned line;
  } cases[] = {
      {true, "foo", "-[LispArchiver(c) _lispIn:]", "argument to Archiver lispIn not a list", "", 1},
      {true, "(5 (list))", "-[LispArchiver(c) _lispIn:]", "Archiver function not a string", "", 1},
      {true, "(archive (list))", "-[LispArchiver(c) _lispIn:]", "Archiver function name incorrect: [archive]", "", 1},
      {true, "(archiver 5)", "-[LispArchiver(c) _processPairs:]", "argument to processPairs not a list", "", 1},
      {true, "(archiver)", "-[LispArchiver(c) _processPairs:]", "argument to processPairs not a list", "", 1},
      {true, "(archiver (lis))", "-[LispArchiver(c) _processPairs:]", "first string in processPairs not \"list\"", "",
       1},
      {true, "(archiver\n (list 5))", "-[LispArchiver(c) _processPairs:]", "Expecting a pair object", "", 2},
      {true, "(archiver (list (cons '(5 a) (list))))", "-[LispArchiver(c) _processPairs:]",
       "first pair item not a string (ArchiverValue_c)", "", 1},
      {true, "(archiver (list (cons '(a #:b) (list))))", "-[LispArchiver(c) _processPairs:]",
       "second pair item not a string (ArchiverKeyword_c)", "", 1},
      {true, "(archiver (list (cons 5 (list))))", "-[LispArchiver(c) _processPairs:]", "key not a string", "", 1},
      {true, "(archiver (list (cons '(a b) (list)) (cons '(rarevadiv default) 5)))",
       "-[LispArchiver(c) _processPairs:]", "argument to processPairs not a list", "rarevadiv/default in ", 1},
      {false, "(archiver (list))", "-[LispArchiver(c) _processPairs:]", "first string in processPairs not \"list\"",
       "", 1},
      {false, "(list (cons 'a))", "-[InputStream(c) _getExpr]", "cons accepts only two arguments", "entry `a' of ", 1},
      // A string with a double quote inside, which this text has no way to
      // hold: it ends the string early.
      {true,
       "(archiver\n (list\n  (cons '(rarevadiv default)\n   (list\n    (cons 'note \"say \\\"hi\\\" now\")))))",
       "-[InputStream(c) _getExpr]", "cons accepts only two arguments", "entry `note' of rarevadiv/default in ", 5},
  };
  for (const auto& c : cases) {
    writeFile(c.system ? systemFile() : appFile(), c.text);
    const char* file = c.function[2] == 'L' ? "LispArchiver.cpp" : "InputStream.cpp";
    EXPECT_DEATH(makeArchiver(LispArchiver, c.system),
                 errorReport("InvalidArgument", c.function, file,
                             c.message + std::string("\n") + placeNote(c.system, c.where, c.line)))
        << c.text;
  }
  // A file that ends too early is named.
  writeFile(systemFile(), "(archiver (list (cons '(rarevadiv default) (list");
  EXPECT_DEATH(makeArchiver(LispArchiver, YES),
               errorReport("InvalidArgument", "-[LispArchiver(c) _createEnd]", "LispArchiver.cpp",
                           "unexpected EOF in " + systemFile() + "\n" + placeNote(true, "", 1)));
}

// An entry that reads as text but makes no object names itself, its
// application and its file when it is asked for, and a number that its
// variable cannot hold the number's line in the file, wherever the entry
// stands; the per-user archive's also tells how to start without reading
// it.
TEST_F(Archivers, AnEntryThatMakesNoObjectIsNamed) {
  const struct {
    const char* entry;
    const char* others;   // other programs' entries before it in the per-user file
    const char* comment;  // before the application's list
    const char* function;
    const char* file;
    const char* message;
  } cases[] = {
      {"(cons 'p (make-instance 'StoredPoint 5))", "", "", "-[Object(s) _lispIn:]", "Object_s_archiving.cpp",
       "expecting keyword [ArchiverValue_c]\n"},
      {"(cons 'p\n (make-instance 'StoredPoint\n  #:x 2.5))", "\n  (cons '(other default) (list))\n", "; points\n\n",
       "object_setVariableFromExpr", "internal",
       "instance variable `x' takes a whole number, not the value 2.5 (line 5)\n"},
  };
  storedClass("StoredPoint");
  for (const auto& c : cases) {
    writeFile(systemFile(), std::string("(archiver (list") + c.others + " (cons '(rarevadiv default) (list " + c.entry +
                                "))))");
    writeFile(appFile(), c.comment + std::string("(list ") + c.entry + ")");
    for (const bool system : {true, false}) {
      id archiver = makeArchiver(LispArchiver, system);
      EXPECT_DEATH(stored(archiver, "p"),
                   errorReport("InvalidArgument", c.function, c.file,
                               c.message + placeNote(system, system ? "entry `p' of rarevadiv/default in " : "entry `p' of ")))
          << system << c.entry;
      msg::drop(archiver);
    }
  }
}

// Every key of an archiver with its stored expression, as the tree it
// prints.
std::vector<std::string> storedShapes(id archiver) {
  std::vector<std::string> shapes;
  auto* a = static_cast<Archiver_c*>(archiver);
  id streams = msg::getStreamMap(msg::at(a->applicationMap, a->currentApplicationKey));
  id index = msg::begin(streams, _obj_scratchZone);
  id key;
  for (id stream = msg::next_(index, &key); msg::getLoc(index) == Member; stream = msg::next_(index, &key))
    shapes.push_back(std::string(msg::getC(key)) + " = " + shape(msg::getExpr(stream)));
  msg::drop(index);
  return shapes;
}

// A saved archive loads as the archive that was saved, whatever its
// values: string constants stay strings, symbols stay symbols.
TEST_F(Archivers, ASavedArchiveReadsBackAsItWasLoaded) {
  writeFile(appFile(),
            "(list (cons 'a (make-instance 'StoredPoint #:label '\"two words\" #:x 1))\n"
            " (cons 'b (make-instance 'StoredPoint #:label '\"\" #:other \"\" #:sym 'word))\n"
            " (cons 'c (make-instance 'StoredPoint #:label \"a;b (c)\" #:q '\"nil\" #:n '\"12\"))\n"
            " (cons 'd (make-instance 'StoredPoint #:c #\\0 #:t #\\3 #:p '(3 . 4) #:l (list '\"x y\" z)))\n"
            " (cons 'e nil) (cons '\"two words\" nil) (cons '\"12\" nil) (cons \"nil\" nil) (cons '\"\" nil))");
  id first = makeArchiver(LispArchiver, NO);
  const std::vector<std::string> loaded = storedShapes(first);
  ASSERT_EQ(loaded.size(), 9u);
  msg::sync(first);
  id second = makeArchiver(LispArchiver, NO);
  EXPECT_EQ(storedShapes(second), loaded) << fileText(appFile());
  msg::drop(first);
  msg::drop(second);
}

// Nested text is read level by level, each once: where the per-user file
// holds an entry or a key it is refused as what it is not, at any depth,
// and an entry's value is read, saved and read again as deep as the reader
// takes, and refused deeper.
TEST_F(Archivers, NestedTextIsReadOnceAndNoDeeperThanTheLimit) {
  // Lists whose first member is the next list, or the word "list" before it.
  auto nested = [](unsigned levels, const std::string& opening = "(") {
    std::string text;
    for (unsigned i = 0; i < levels; i++) text += opening;
    return text + std::string(levels, ')');
  };
  const std::string pairs = "-[LispArchiver(c) _processPairs:]";
  for (unsigned levels : {30u, 1000u, 1001u, 100000u}) {
    writeFile(systemFile(), "(archiver (list (cons '" + nested(levels) + " (list))))");
    EXPECT_DEATH(makeArchiver(LispArchiver, YES),
                 errorReport("InvalidArgument", pairs, "LispArchiver.cpp",
                             "first pair item not a string (ArchiverList_c)\n" + placeNote(true, "", 1)))
        << levels;
    writeFile(systemFile(), "(archiver (list " + nested(levels) + "))");
    EXPECT_DEATH(makeArchiver(LispArchiver, YES),
                 errorReport("InvalidArgument", pairs, "LispArchiver.cpp",
                             "Expecting a pair object\n" + placeNote(true, "", 1)))
        << levels;
    // The entry's own two lists are levels of the text too.
    writeFile(appFile(), "(list (cons 'a " + nested(levels - 2, "(list ") + "))");
    if (levels <= 1000) {
      id loaded = makeArchiver(LispArchiver, NO);
      msg::sync(loaded);
      id saved = makeArchiver(LispArchiver, NO);
      EXPECT_EQ(storedShapes(saved), storedShapes(loaded)) << levels;
      msg::drop(loaded);
      msg::drop(saved);
    } else {
      EXPECT_DEATH(makeArchiver(LispArchiver, NO),
                   errorReport("LoadError", "-[InputStream(c) _getExpr]", "InputStream.cpp",
                               "Expression nested deeper than 1000 levels\n" + placeNote(false, "entry `a' of ", 1)))
          << levels;
    }
  }
}

// A save through a symbolic link rewrites the file it names; the link
// stays a link.
TEST_F(Archivers, SavingOverASymbolicLinkWritesItsTarget) {
  const std::string target = home + "/target.scm";
  // A death test's child runs the test again from its start.
  unlink(appFile().c_str());
  ASSERT_EQ(symlink(target.c_str(), appFile().c_str()), 0);
  id dangling = makeArchiver(LispArchiver, NO);
  expectSaveWarning(dangling,
                    "> lisp archive " + appFile() + " is not saved: it is a symbolic link to a missing file\n");
  msg::drop(dangling);

  writeFile(target, "(list)");
  id archiver = makeArchiver(LispArchiver, NO);
  msg::putDeep_object(archiver, "p", makePoint(5, nullptr));
  msg::sync(archiver);
  char link[256] = {};
  ASSERT_GT(readlink(appFile().c_str(), link, sizeof link - 1), 0);
  EXPECT_EQ(link, target);
  EXPECT_NE(fileText(target).find("#:x 5"), std::string::npos);
  msg::drop(archiver);
}

// Only regular files are archives: a directory, a FIFO or a device is
// reported (reading them would fail, block or never end), and so is a
// file that cannot be read; a missing file is an empty archive. The
// application's archive is needed whole; a per-user one is not used, and
// saves leave it alone.
TEST_F(Archivers, AnArchiveIsReadOnlyFromAReadableRegularFile) {
  const struct {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::string message;
  } cases[] = {
      {"directory", [](const std::string& p) { mkdir(p.c_str(), 0755); }, " is a directory"},
      {"FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, " is not a regular file"},
      {"device", [](const std::string& p) { symlink("/dev/zero", p.c_str()); }, " is not a regular file"},
  };
  const std::string hdf5 = home + "/broodArchiver.hdf";
  for (const auto& c : cases) {
    for (const std::string& path : {systemFile(), appFile(), hdf5}) {
      c.make(path);
      const std::string failure = "archive " + path + c.message;
      if (path == appFile()) {
        EXPECT_DEATH(makeArchiver(LispArchiver, NO),
                     errorReport("LoadError", "-[LispArchiver(c) _createEnd]", "LispArchiver.cpp",
                                 "> " + failure + "\n"))
            << c.what;
      } else {
        const bool isHdf5 = path == hdf5;
        const char* kind = isHdf5 ? "HDF5Archiver" : "LispArchiver";
        id archiver = nil;
        expectWarning([&] { archiver = makeArchiver(isHdf5 ? HDF5Archiver : LispArchiver, YES); }, "WarningMessage",
                      std::string("-[") + kind + "(c) _createEnd]",
                      "> " + failure + "\n> the run goes on without it; a Save will not write it\n");
        expectSaveWarning(archiver,
                          std::string("> ") + (isHdf5 ? "HDF5" : "lisp") + " archive " + path +
                              " is not saved: it could not be read at start (" + failure + ")\n",
                          isHdf5 ? "-[HDF5Archiver(c) _sync]" : "-[LispArchiver(c) _sync]");
        msg::drop(archiver);
      }
      rmdir(path.c_str());
      unlink(path.c_str());
    }
  }
  // A file that does not open is reported with the reason (a loop of
  // links here, as the superuser reads any file).
  symlink(appFile().c_str(), appFile().c_str());
  EXPECT_DEATH(makeArchiver(LispArchiver, NO),
               errorReport("LoadError", "-[LispArchiver(c) _createEnd]", "LispArchiver.cpp",
                           "> cannot read archive " + appFile() + ": Too many levels of symbolic links\n"));
  unlink(appFile().c_str());
}

TEST_F(Archivers, AnythingAfterTheArchiveExpressionIsReported) {
  for (const char* tail : {" (list)", "\n(cons 'b nil)", " x", ")"}) {
    writeFile(appFile(), std::string("(list (cons 'a nil))") + tail);
    const std::string place = placeNote(false, "", *tail == '\n' ? 2 : 1);
    const std::string report =
        *tail == ')' ? errorReport("LoadError", "-[LispArchiver(c) _createEnd]", "LispArchiver.cpp",
                                   "Unexpected character `)'\n" + place)
                     : errorReport("LoadError", "-[LispArchiver(c) _createEnd]", "LispArchiver.cpp",
                                   "> archive " + appFile() + " holds more than one expression\n" + place);
    EXPECT_DEATH(makeArchiver(LispArchiver, NO), report) << tail;
  }
  writeFile(appFile(), "(list (cons 'a nil))\n; a closing comment\n\n");
  msg::drop(makeArchiver(LispArchiver, NO));
}

TEST_F(Archivers, StartUpMakesFourArchiversThatHonourTheInhibitFlags) {
  writeFile(systemFile(),
            "(archiver (list (cons '(rarevadiv default) (list (cons 'p (make-instance 'StoredPoint #:x 3))))))");
  writeFile(appFile(), "(list (cons 'p (make-instance 'StoredPoint #:x 4)))");
  storedClass("StoredPoint");
  initDefobj(arguments);
  EXPECT_EQ(pathOf(lispArchiver), systemFile());
  EXPECT_EQ(pathOf(lispAppArchiver), appFile());
  EXPECT_EQ(pathOf(hdf5Archiver), home + "/broodArchiver.hdf");
  EXPECT_EQ(pathOf(hdf5AppArchiver), home + "/rarevadiv.hdf");
  EXPECT_TRUE(static_cast<Archiver_c*>(lispArchiver)->systemArchiverFlag);
  EXPECT_FALSE(static_cast<Archiver_c*>(lispAppArchiver)->systemArchiverFlag);
  EXPECT_TRUE(static_cast<Archiver_c*>(hdf5Archiver)->systemArchiverFlag);
  EXPECT_EQ(stored(lispArchiver, "p")->x, 3);
  EXPECT_EQ(stored(lispAppArchiver, "p")->x, 4);
  EXPECT_EQ(stored(hdf5Archiver, "p"), nullptr);
  msg::putDeep_object(hdf5Archiver, "p", makePoint(5, "five"));
  const auto storedX = [](id archiver) {
    StoredPoint* p = stored(archiver, "p");
    return p ? p->x : -1;
  };
  msg::putDeep_object(hdf5AppArchiver, "p", makePoint(6, "six"));

  // Any value, the empty one included, inhibits loading of the text
  // archives; so does the no-init-file option. The HDF5 archives read no
  // object before one is asked for, and open their files all the same.
  setenv("BROOD_INHIBIT_ARCHIVER_LOAD", "", 1);
  initDefobj(arguments);
  EXPECT_EQ(stored(lispArchiver, "p"), nullptr);
  EXPECT_EQ(stored(lispAppArchiver, "p"), nullptr);
  EXPECT_EQ(storedX(hdf5Archiver), 5);
  EXPECT_EQ(storedX(hdf5AppArchiver), 6);
  unsetenv("BROOD_INHIBIT_ARCHIVER_LOAD");
  initDefobj(makeArguments({"rarevadiv", "--no-init-file"}));
  EXPECT_TRUE(static_cast<Archiver_c*>(lispArchiver)->inhibitLoadFlag);
  EXPECT_EQ(stored(lispArchiver, "p"), nullptr);
  EXPECT_EQ(stored(lispAppArchiver, "p"), nullptr);
  EXPECT_EQ(storedX(hdf5Archiver), 5);
  EXPECT_EQ(storedX(hdf5AppArchiver), 6);
  initDefobj(savedArguments);
}

TEST_F(Archivers, HomeDirectoryFromTheEnvironment) {
  const struct {
    const char* home;
    const char* broodHome;
    const char* path;  // null: none
  } cases[] = {{"/h", "/b", "/h/.broodArchiver"},
               {"/h/", nullptr, "/h/.broodArchiver"},
               {"", nullptr, nullptr},
               {"", "/b", "/b/.broodArchiver"},
               {nullptr, "", nullptr},
               {nullptr, "/b", "/b/.broodArchiver"},
               {nullptr, nullptr, nullptr}};
  for (const auto& c : cases) {
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    c.broodHome ? setenv("BROODHOME", c.broodHome, 1) : unsetenv("BROODHOME");
    id archiver = makeArchiver(LispArchiver, YES);
    if (c.path) EXPECT_STREQ(pathOf(archiver), c.path);
    else EXPECT_EQ(pathOf(archiver), nullptr);
    msg::drop(archiver);
  }
}

TEST_F(Archivers, WithoutHomeNothingIsOpened) {
  unsetenv("HOME");
  id lisp = makeArchiver(LispArchiver, YES);
  id hdf5 = makeArchiver(HDF5Archiver, YES);
  EXPECT_EQ(pathOf(hdf5), nullptr);
  EXPECT_EQ(stored(lisp, "p"), nullptr);
  EXPECT_EQ(stored(hdf5, "p"), nullptr);
  expectSaveWarning(lisp, "> lisp archive has no path (neither HOME nor BROODHOME is set)\n");
}

TEST_F(Archivers, ClientsAreRegisteredOnceAndUpdatedBeforeASave) {
  id archiver = makeArchiver(LispArchiver, NO);
  auto* client = static_cast<StoredClient*>(msg::create(storedClass("StoredClient"), _obj_globalZone));
  client->x = 8;
  msg::registerClient(archiver, client);
  msg::registerClient(archiver, client);
  msg::registerClient(archiver, storedClass("StoredPoint"));
  EXPECT_EQ(msg::getCount(static_cast<Archiver_c*>(archiver)->instances), 1u);
  EXPECT_EQ(msg::getCount(static_cast<Archiver_c*>(archiver)->classes), 1u);
  msg::unregisterClient(archiver, storedClass("StoredPoint"));
  msg::sync(archiver);
  EXPECT_EQ(client->updates, 1);
  EXPECT_EQ(fileText(appFile()),
            "(list\n"
            "  (cons 'client\n"
            "     (make-instance 'StoredClient #:x 8 #:updates 1)))");
  msg::unregisterClient(archiver, client);
  EXPECT_EQ(msg::getCount(static_cast<Archiver_c*>(archiver)->instances), 0u);
  msg::sync(archiver);
  EXPECT_EQ(client->updates, 1);
  msg::drop(archiver);
}

// The text is built whole before the file is replaced, so a client or an
// object that fails leaves the former archive as it was. What keeps a save
// from being written is a warning that names the file, the entry and the
// cause: the run goes on, and a later save writes what it can.
TEST_F(Archivers, AFailedSaveKeepsTheFormerArchive) {
  // A file that no longer reads as an archive when it is saved over.
  id archiver = makeArchiver(LispArchiver, YES);
  writeFile(systemFile(), "(archiver\n (list 5))");
  expectSaveWarning(archiver, "> lisp archive " + systemFile() + " is not saved: it no longer reads as an archive "
                                                                  "(Expecting a pair object, line 2)\n");
  EXPECT_EQ(fileText(systemFile()), "(archiver\n (list 5))");
  msg::drop(archiver);
  unlink(systemFile().c_str());

  archiver = makeArchiver(LispArchiver, NO);
  msg::putDeep_object(archiver, "p", makePoint(1, "kept"));
  msg::sync(archiver);
  const std::string before = fileText(appFile());

  id plain = makePoint(2, nullptr);  // a client without updateArchiver:
  msg::registerClient(archiver, plain);
  EXPECT_DEATH(msg::sync(archiver), errorReport("SubclassMustImplement", "-[Object(s) _updateArchiver:]",
                                                "Object_s_archiving.cpp", "updateArchiver"));
  msg::unregisterClient(archiver, plain);
  // A string constant is no object form: the text stops at it.
  id constant = msg::create_setC(String, _obj_globalZone, "constant");
  msg::setLiteralFlag(constant, YES);
  msg::putDeep_object(archiver, "q", constant);
  expectSaveWarning(archiver, "> lisp archive " + appFile() +
                                  " is not saved: entry `q' of `rarevadiv/default': parsed ArchiverList instance "
                                  "expected or nil\n");
  msg::putDeep_object(archiver, "say \"hi\"", makePoint(1, nullptr));
  msg::putShallow_object(archiver, "q", nil);
  expectSaveWarning(archiver, "> lisp archive " + appFile() + " is not saved: entry `say \"hi\"' of "
                              "`rarevadiv/default': its key holds a double quote, which archive text cannot hold\n");
  EXPECT_EQ(fileText(appFile()), before);
  EXPECT_EQ(filesIn(home), std::vector<std::string>{"rarevadiv.scm"});
  msg::drop(archiver);
}

// A read that fails is no end of the file. The per-user archive is then
// not used: the run goes on without it, and a save leaves the file as it
// is, other programs' entries and all. The application's archive is
// needed whole: its read error ends the start.
TEST_F(Archivers, AReadErrorIsNoEndOfTheFile) {
  const std::string text = "(archiver\n  (list\n    (cons '(other batch)\n      (list (cons 'pad \"" +
                           std::string(10000, 'x') + "\")))))\n";
  const struct {
    const char* what;
    std::function<void(const std::string& path)> make;
  } cases[] = {
      {"a read that fails after the first 4096 bytes",
       [&](const std::string& path) {
         writeFile(path, text);
         failReadsOf(path.c_str(), 4096);
       }},
      // The kernel's own: memory at address 0 is never mapped.
      {"a file whose first read fails", [](const std::string& path) { symlink("/proc/self/mem", path.c_str()); }},
  };
  for (const auto& c : cases) {
    const std::string io = ": Input/output error";
    EXPECT_DEATH(
        {
          c.make(appFile());
          makeArchiver(LispArchiver, NO);
        },
        errorReport("LoadError", "-[LispArchiver(c) _createEnd]", "LispArchiver.cpp",
                    "> cannot read archive " + appFile() + io + "\n"))
        << c.what;
    unlink(appFile().c_str());

    c.make(systemFile());
    id archiver = nil;
    const std::string failure = "cannot read archive " + systemFile() + io;
    expectWarning([&] { archiver = makeArchiver(LispArchiver, YES); }, "WarningMessage",
                  "-[LispArchiver(c) _createEnd]",
                  "> " + failure + "\n> the run goes on without it; a Save will not write it\n");
    msg::putDeep_object(archiver, "p", makePoint(1, nullptr));
    expectSaveWarning(archiver, "> lisp archive " + systemFile() + " is not saved: it could not be read at start (" +
                                    failure + ")\n");
    failReadsOf(nullptr, 0);
    msg::drop(archiver);
    if (&c == &cases[0]) {
      EXPECT_EQ(fileText(systemFile()), text) << c.what;
    }
    EXPECT_EQ(filesIn(home), std::vector<std::string>{".broodArchiver"}) << c.what;
    unlink(systemFile().c_str());
  }
}

// Two programs (here two modes) that share the file each keep what the
// other saved, and an entry that a third one changed after both started
// stays as it was changed.
TEST_F(Archivers, TwoProgramsSavingIntoOneFileKeepEachOthersEntries) {
  const auto thirdParty = [](int v) {
    return "(archiver\n  (list\n    (cons '(third party) (list (cons 'v " + std::to_string(v) + ")))))\n";
  };
  writeFile(systemFile(), thirdParty(1));
  arguments = makeArguments({"rarevadiv", "--mode=a"});
  id a = makeArchiver(LispArchiver, YES);
  arguments = makeArguments({"rarevadiv", "--mode=b"});
  id b = makeArchiver(LispArchiver, YES);
  writeFile(systemFile(), thirdParty(2));
  msg::putDeep_object(a, "p", makePoint(1, nullptr));
  msg::sync(a);
  msg::putDeep_object(b, "p", makePoint(2, nullptr));
  msg::sync(b);
  EXPECT_EQ(fileText(systemFile()),
            "(archiver\n"
            "  (list\n"
            "    (cons '(rarevadiv a)\n"
            "      (list\n"
            "        (cons 'p\n"
            "           (make-instance 'StoredPoint #:x 1 #:label nil))))\n"
            "    (cons '(rarevadiv b)\n"
            "      (list\n"
            "        (cons 'p\n"
            "           (make-instance 'StoredPoint #:x 2 #:label nil))))\n"
            "    (cons '(third party) (list (cons 'v 2)))))\n");
  msg::drop(a);
  msg::drop(b);
  // A run that does not read the file (--no-init-file) replaces its own
  // entry with what it stored, and keeps the others.
  arguments = makeArguments({"rarevadiv", "--mode=a"});
  id unread = makeArchiver(LispArchiver, YES, YES);
  msg::sync(unread);
  msg::drop(unread);
  const std::string text = fileText(systemFile());
  EXPECT_NE(text.find("    (cons '(rarevadiv a)\n      (list))\n    (cons '(rarevadiv b)\n"), std::string::npos) << text;
}

// Programs that save into one file at the same time lose none of each
// other's entries: each save reads the file afresh under a lock.
TEST_F(Archivers, ProgramsSavingAtOnceLoseNoEntry) {
  constexpr int programs = 6, saves = 20;
  storedClass("StoredPoint");
  std::vector<pid_t> children;
  for (int i = 0; i < programs; i++) {
    const pid_t child = fork();
    if (child == 0) {
      arguments = makeArguments({"rarevadiv", ("--mode=m" + std::to_string(i)).c_str()});
      id archiver = makeArchiver(LispArchiver, YES);
      for (int save = 0; save < saves; save++) {
        msg::putDeep_object(archiver, "p", makePoint(i * 100 + save, nullptr));
        msg::sync(archiver);
      }
      std::_Exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  for (int i = 0; i < programs; i++) {
    arguments = makeArguments({"rarevadiv", ("--mode=m" + std::to_string(i)).c_str()});
    id archiver = makeArchiver(LispArchiver, YES);
    StoredPoint* p = stored(archiver, "p");
    EXPECT_EQ(p ? p->x : -1, i * 100 + saves - 1) << i;
    msg::drop(archiver);
  }
}

// A signal that ends the program while a save writes leaves the archive
// whole, the former or the new one, and no new file beside it.
TEST_F(Archivers, ASaveEndedByASignalLeavesNoFileBeside) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    writeFile(systemFile(), "(archiver (list))");
    EXPECT_EXIT(
        {
          id archiver = makeArchiver(LispArchiver, YES);
          msg::putDeep_object(archiver, "p", makePoint(signal, nullptr));
          signalAtNextFsync(signal);
          msg::sync(archiver);
          std::_Exit(0);
        },
        testing::KilledBySignal(signal), "")
        << signal;
    EXPECT_EQ(filesIn(home), std::vector<std::string>{".broodArchiver"}) << signal;
    const std::string text = fileText(systemFile());
    EXPECT_TRUE(text == "(archiver (list))" || text.find("#:x " + std::to_string(signal) + " ") != std::string::npos)
        << text;
  }
}

// A file whose mode allows no writing is not saved over, by the superuser
// neither.
TEST_F(Archivers, ASaveOverAReadOnlyArchiveIsRefused) {
  for (const bool system : {true, false}) {
    const std::string path = system ? systemFile() : appFile();
    const char* text = system ? "(archiver (list))" : "(list)";
    writeFile(path, text);
    chmod(path.c_str(), 0444);
    id archiver = makeArchiver(LispArchiver, system);
    msg::putDeep_object(archiver, "p", makePoint(1, nullptr));
    expectSaveWarning(archiver, "> lisp archive " + path + " is not saved: it is read-only\n");
    EXPECT_EQ(fileText(path), text);
    msg::drop(archiver);
  }
}

// A save rewrites this program's entry only: comments, blank lines and the
// layout of the rest stay byte for byte, save after save; a second entry
// of its own goes, a comment before it stays.
TEST_F(Archivers, ASaveKeepsEveryByteOutsideItsOwnEntry) {
  const std::string other = "(cons '(other batch) (list (cons 'x 5)))";
  const struct {
    const char* what;
    std::string before, after;
  } cases[] = {
      {"comments about the file, between entries and after it",
       "; shared by my programs\n\n(archiver\n  (list ; the runs\n    ; the other one\n    " + other +
           "\n    ;; mine:\n    (cons '(rarevadiv default) (list)) ; old\n    (cons 'zebra (list))))\n; end\n",
       "; shared by my programs\n\n(archiver\n  (list ; the runs\n    ; the other one\n    " + other +
           "\n    ;; mine:\n    " + ownEntry + " ; old\n    (cons 'zebra (list))))\n; end\n"},
      {"a new entry among others on one line", "(archiver (list " + other + " (cons 'zebra (list)))) ; kept",
       "(archiver (list " + other + " " + ownEntry + "\n    (cons 'zebra (list)))) ; kept"},
      {"a new entry after the last", "(archiver (list " + other + "))",
       "(archiver (list " + other + "\n    " + ownEntry + "))"},
      {"a list with a comment and no entry", "(archiver (list ; none yet\n))",
       "(archiver (list\n    " + ownEntry + " ; none yet\n))"},
      {"comments and no archive yet", "; my notes\n;; more", "; my notes\n;; more\n(archiver\n  (list\n    " +
                                                                 ownEntry + "))\n"},
      {"two entries of its own", "(archiver\n  (list\n    (cons '(rarevadiv default) (list))\n    " + other +
                                     "\n    (cons '(rarevadiv default) (list))))\n",
       "(archiver\n  (list\n    " + ownEntry + "\n    " + other + "))\n"},
      {"two entries of its own, a comment between",
       "(archiver (list (cons '(rarevadiv default) (list)) ; a copy:\n  (cons '(rarevadiv default) (list))))",
       "(archiver (list " + ownEntry + " ; a copy:\n))"},
  };
  for (const auto& c : cases) {
    writeFile(systemFile(), c.before);
    for (int save = 1; save <= 2; save++) {
      id archiver = makeArchiver(LispArchiver, YES);
      msg::putDeep_object(archiver, "p", makePoint(7, nullptr));
      msg::sync(archiver);
      msg::drop(archiver);
      EXPECT_EQ(fileText(systemFile()), c.after) << c.what << ", save " << save;
    }
  }
}

// Waits for the archive's lock, as the windows would answer meanwhile;
// the lock taken with it is let go at the wait given.
struct LockHolder {
  static inline int fd = -1;
  static inline unsigned waits = 0, releaseAt = 0;

  static void wait(unsigned) {
    if (++waits == releaseAt) {
      close(fd);
      fd = -1;
    }
  }
};

// A save waits a bounded time for another program that holds the file,
// answering events meanwhile, and is refused when that program does not
// let go; the file stays as it was.
TEST_F(Archivers, ASaveWaitsABoundedTimeForAnotherProgramsLock) {
  const struct {
    const char* what;
    unsigned releaseAt;  // 0: never
  } cases[] = {{"a lock let go while the save waits", 3}, {"a lock held past the wait", 0}};
  archive_waitHook = LockHolder::wait;
  for (const auto& c : cases) {
    writeFile(systemFile(), "(archiver (list))");
    LockHolder::fd = open(systemFile().c_str(), O_RDONLY);
    ASSERT_EQ(flock(LockHolder::fd, LOCK_EX), 0);
    LockHolder::waits = 0;
    LockHolder::releaseAt = c.releaseAt;
    id archiver = makeArchiver(LispArchiver, YES);
    msg::putDeep_object(archiver, "p", makePoint(7, nullptr));
    if (c.releaseAt) {
      msg::sync(archiver);
      EXPECT_EQ(fileText(systemFile()), "(archiver (list\n    " + ownEntry + "))") << c.what;
      EXPECT_EQ(LockHolder::waits, c.releaseAt) << c.what;
    } else {
      expectSaveWarning(archiver, "> lisp archive " + systemFile() +
                                      " is not saved: another program holds it (its lock was not released within " +
                                      std::to_string(archiveLockWait / 1000) + " seconds)\n");
      EXPECT_EQ(fileText(systemFile()), "(archiver (list))") << c.what;
      EXPECT_GT(LockHolder::waits, 1u) << c.what;
      close(LockHolder::fd);
    }
    msg::drop(archiver);
  }
  archive_waitHook = nullptr;
}

// What saves killed outright left beside the archive goes with the next
// save; files that this program did not name so, or that are not this
// user's own regular files, stay.
TEST_F(Archivers, ASaveRemovesWhatKilledSavesLeftBeside) {
  const struct {
    const char* name;
    bool leftover;
    std::function<void(const std::string& path)> make;
  } cases[] = {
      {".broodArchiver.save.a1B2c3", true, [](const std::string& path) { writeFile(path, "(archiver (li"); }},
      {".broodArchiver.save.Zz9999", true, [](const std::string& path) { writeFile(path, ""); }},
      {".broodArchiver.save.backup", true, [](const std::string& path) { writeFile(path, "x"); }},
      {".broodArchiver.save.backup1", false, [](const std::string& path) { writeFile(path, "x"); }},
      {".broodArchiver.save.ab-123", false, [](const std::string& path) { writeFile(path, "x"); }},
      {".broodArchiver.backup", false, [](const std::string& path) { writeFile(path, "x"); }},
      {".broodArchiver.save.linked", false, [](const std::string& path) { symlink("/dev/null", path.c_str()); }},
      {".broodArchiver.save.folder", false, [](const std::string& path) { mkdir(path.c_str(), 0700); }},
  };
  writeFile(systemFile(), "(archiver (list))");
  for (const auto& c : cases) c.make(home + "/" + c.name);
  id archiver = makeArchiver(LispArchiver, YES);
  msg::sync(archiver);
  msg::drop(archiver);
  const std::vector<std::string> files = filesIn(home);
  for (const auto& c : cases)
    EXPECT_EQ(std::count(files.begin(), files.end(), c.name), c.leftover ? 0 : 1) << c.name;
  rmdir((home + "/.broodArchiver.save.folder").c_str());
}

// A save keeps the owner, group and mode of the file it replaces. One that
// cannot keep them, or that this user may not write, is refused in words
// that say why, and the file stays. Run in a child as another user where
// the test is the superuser's.
TEST_F(Archivers, ASaveKeepsTheOwnerGroupAndModeOrIsRefused) {
  const char* text = "(archiver (list))";
  for (const mode_t mode : {0600, 0640, 0666, 06644}) {
    writeFile(systemFile(), text);
    if (geteuid() == 0) {
      ASSERT_EQ(chown(systemFile().c_str(), 65534, 65534), 0);
    }
    chmod(systemFile().c_str(), mode);
    struct stat before, after;
    stat(systemFile().c_str(), &before);
    id archiver = makeArchiver(LispArchiver, YES);
    msg::sync(archiver);
    msg::drop(archiver);
    stat(systemFile().c_str(), &after);
    EXPECT_NE(fileText(systemFile()), text) << std::oct << mode;
    EXPECT_EQ(after.st_mode, before.st_mode) << std::oct << mode;
    EXPECT_EQ(after.st_uid, before.st_uid) << std::oct << mode;
    EXPECT_EQ(after.st_gid, before.st_gid) << std::oct << mode;
    unlink(systemFile().c_str());
  }
  if (geteuid() != 0) GTEST_SKIP() << "the refusals need a file of another user";
  const struct {
    mode_t mode;
    std::string reason;
  } refused[] = {{0644, "cannot write it: Permission denied"},
                 {0666, "cannot keep its owner and group (user 0, group 0): Operation not permitted"}};
  chmod(home.c_str(), 0777);
  for (const auto& c : refused) {
    writeFile(systemFile(), text);
    chmod(systemFile().c_str(), c.mode);
    EXPECT_EXIT(
        {
          if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) std::_Exit(2);
          id archiver = makeArchiver(LispArchiver, YES);
          testing::internal::CaptureStderr();
          msg::sync(archiver);
          const std::string report = testing::internal::GetCapturedStderr();
          const std::string expected = "> lisp archive " + systemFile() + " is not saved: " + c.reason + "\n";
          if (report.find(expected) == std::string::npos) std::fputs(report.c_str(), stderr);
          std::_Exit(report.find(expected) == std::string::npos ? 1 : 0);
        },
        testing::ExitedWithCode(0), "^$")
        << c.reason;
    struct stat after;
    stat(systemFile().c_str(), &after);
    EXPECT_EQ(fileText(systemFile()), text) << c.reason;
    EXPECT_EQ(after.st_uid, 0u) << c.reason;
    EXPECT_EQ(filesIn(home), std::vector<std::string>{".broodArchiver"}) << c.reason;
  }
  chmod(home.c_str(), 0700);
}

// A home directory that cannot be searched leaves the per-user archives
// unused, with one warning; the run goes on, and a save says why it does
// not write them. Run in a child, by a user who cannot search it (the
// superuser searches any).
TEST_F(Archivers, AHomeThatCannotBeSearchedLeavesThePerUserArchivesAside) {
  EXPECT_EXIT(
      {
        char pattern[] = "/tmp/brood-app-XXXXXX";
        const std::string data = mkdtemp(pattern);
        chmod(data.c_str(), 0777);
        if (geteuid() == 0) {
          chmod(home.c_str(), 0700);
          if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) std::_Exit(2);
        } else {
          chmod(home.c_str(), 0);
        }
        id args = makeArguments({"rarevadiv"});
        msg::setDefaultAppDataPath(args, data.c_str());
        std::string wrong;
        const std::string problem = "the home directory " + home + " cannot be searched: Permission denied";
        testing::internal::CaptureStderr();
        initDefobj(args);
        std::string report = testing::internal::GetCapturedStderr();
        if (report.find("*** event raised for warning: WarningMessage\n*** function: _obj_initArchivers()") != 0 ||
            report.find("\n> " + problem + "\n> the run goes on without the per-user archives; a Save will not "
                        "write them\n*** execution continuing...\n") == std::string::npos ||
            report.find("*** event raised", 1) != std::string::npos)
          wrong += "start-up reported:\n" + report;
        testing::internal::CaptureStderr();
        msg::sync(lispArchiver);
        msg::putDeep_object(hdf5Archiver, "p", makePoint(1, nullptr));
        msg::sync(lispAppArchiver);
        report = testing::internal::GetCapturedStderr();
        for (const std::string& archive :
             {"lisp archive " + systemFile(), "HDF5 archive " + home + "/broodArchiver.hdf"})
          if (report.find("> " + archive + " is not saved: " + problem + "\n") == std::string::npos)
            wrong += "no refused save of the " + archive + " in:\n" + report;
        if (fileText(data + "/rarevadiv.scm") != "(list)") wrong += "the application's archive is not saved\n";
        std::fputs(wrong.c_str(), stderr);
        std::_Exit(wrong.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^$");
}

TEST_F(Archivers, AFileThatCannotBeWrittenIsAWarning) {
  id archiver = msg::create_setPath(LispArchiver, _obj_globalZone, "/nonexistent-brood-dir/app.scm");
  expectSaveWarning(archiver, "> lisp archive /nonexistent-brood-dir/app.scm is not saved: cannot lock it: No such "
                              "file or directory\n");
  msg::drop(archiver);
}

TEST_F(Archivers, TheBaseArchiverLeavesStorageToItsKinds) {
  const Class base = creatingPhaseOf(static_cast<Class>(id_Archiver_c));
  const struct {
    std::function<void(id)> send;
    const char* function;
    const char* selector;
  } cases[] = {{[](id a) { msg::setDefaultPath(a); }, "-[Archiver(c) _setDefaultPath]", "setDefaultPath"},
               {[](id a) { msg::setDefaultAppPath(a); }, "-[Archiver(c) _setDefaultAppPath]", "setDefaultAppPath"},
               {[](id a) { msg::putDeep_object(msg::createEnd(a), "k", nil); }, "-[Archiver(c) _putDeep:object:]",
                "putDeep:object:"},
               {[](id a) { msg::getObjectByKey(msg::createEnd(a), "k"); }, "-[Archiver(c) _getWithZone:key:]",
                "getWithZone:key:"},
               {[](id a) { msg::sync(msg::createEnd(a)); }, "-[Archiver(c) _sync]", "sync"}};
  for (const auto& c : cases) {
    id archiver = msg::createBegin(base, _obj_globalZone);
    EXPECT_DEATH(c.send(archiver), errorReport("SubclassMustImplement", c.function, "Archiver.cpp",
                                               std::string("> ") + c.selector +
                                                   " must be implemented by a subclass of Archiver\n"))
        << c.selector;
  }
}

}  // namespace
