// The arguments object: options from the command line, identity strings,
// argp's own output and the discovery of the toolkit's directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "defobj/Arguments.h"
#include "defobj/Zone.h"
#include "defobj/test_stream.h"

namespace fs = std::filesystem;

// An application's arguments class with options of its own: "--extra"
// keeps its argument and refuses an empty one, "--count" counts.
struct ExtraArguments : Arguments_c {
  // Holds the very pointer argp passes for `--extra`, so it points into the argv given to the
  // parse and is not a copy.
  const char* extra;
  int count;

  // Answers 0 when a key is handled and an errno value to refuse it; the parse turns EINVAL into
  // the exit 64 with "Invalid argument" checked at the end of the subclass test.
  int parseKey_arg(int key, const char* arg) {
    switch (key) {
      // The options table declares `--extra` with an argument name, so argp always passes text
      // here; "--extra=" passes an empty string and is refused.
      case 'x': extra = arg; return *arg ? 0 : EINVAL;
      // Counts each occurrence, so "-cc" adds two and "--count" one more, giving 3.
      case 'c': count++; return 0;
      // Every other key, such as 'b' for `--batch`, goes to the base class so the built-in options
      // keep working.
      default: return Arguments_c::parseKey_arg(key, arg);
    }
  }
};

// Registering the override under msg::parseKey_arg makes the parse call this version;
// objc_register_ExtraArguments must run before the class is looked up by name.
REGISTER_CLASS(ExtraArguments, Arguments_c,
  ivar(&ExtraArguments::extra, "extra"),
  ivar(&ExtraArguments::count, "count"),
  method<&ExtraArguments::parseKey_arg>(msg::parseKey_arg))

namespace {

Class argumentsClass() { return objc_get_class("Arguments_c"); }

// Defaults for parse: with a null cls the plain Arguments_c is made, and inhibitSearch YES keeps
// the executable path null.
struct Creation {
  const char* appName = "rarevadiv";
  const char* version = "2.1.1";
  // A null address makes the object derive "bug-<appName>@[none set]" for argp.
  const char* bugAddress = nullptr;
  const argp_option* options = nullptr;
  option_func_t hook = nullptr;
  BOOL inhibitSearch = YES;
  Class cls = nullptr;
};

// argc is the vector's size with no terminating null entry, so an empty vector passes argc 0.
Arguments_c* parse(const std::vector<const char*>& argv, const Creation& s = {}) {
  return static_cast<Arguments_c*>(
      msg::createArgc_Argv_appName_version_bugAddress_options_optionFunc_inhibitExecutableSearchFlag(
          s.cls ? s.cls : argumentsClass(), static_cast<int>(argv.size()), argv.data(), s.appName, s.version,
          s.bugAddress, s.options, s.hook, s.inhibitSearch));
}

// argp writes help and version text on standard output; a death test
// sees only standard error, so the child sends one to the other.
void parseShowingStdout(const std::vector<const char*>& argv, const Creation& s = {}) {
  // EXPECT_EXIT runs this in a child, so sending stdout into stderr there leaves the test
  // process's own output alone.
  dup2(STDERR_FILENO, STDOUT_FILENO);
  parse(argv, s);
}

struct Expected {
  BOOL batch, vary, fixed;
  unsigned seed;
  const char* mode;
  BOOL showTime, noInit, verbose;
  int lastArgIndex;
  const char* firstArg;  // argv[lastArgIndex] after argp's reordering
};

TEST(Arguments, CommandLinesSetFlagsSeedModeAndLastArgument) {
  // lastArgIndex 1 means only the program name was consumed, and no operand is expected at that
  // index.
  const Expected none{NO, NO, NO, 0, "default", NO, NO, NO, 1, nullptr};
  // Copies the baseline and applies one change, so each row states only what differs from no
  // options.
  auto with = [&](auto change) {
    Expected e = none;
    change(e);
    return e;
  };
  struct Row {
    std::vector<const char*> argv;
    Expected expected;
  };
  // The rows fix these rules. The later of -s and -S wins, but a seed once given stays readable
  // ("--seed=42 --varyseed" keeps 42). The mode keeps only the name before the first full stop of
  // the last path part ("/tmp/exp.1" gives "exp"). argp moves operands behind the options ("input
  // --batch more" gives index 2 with "input" there). After "--", "--batch" is an operand.
  const Row rows[] = {
      {{"prog"}, none},
      {{"prog", "--batch"}, with([](Expected& e) { e.batch = YES, e.lastArgIndex = 2; })},
      {{"prog", "-b"}, with([](Expected& e) { e.batch = YES, e.lastArgIndex = 2; })},
      {{"prog", "--varyseed"}, with([](Expected& e) { e.vary = YES, e.lastArgIndex = 2; })},
      {{"prog", "--seed", "42"}, with([](Expected& e) { e.fixed = YES, e.seed = 42, e.lastArgIndex = 3; })},
      {{"prog", "-S4294967295"}, with([](Expected& e) { e.fixed = YES, e.seed = 4294967295u, e.lastArgIndex = 2; })},
      {{"prog", "--seed=42", "--varyseed"}, with([](Expected& e) { e.vary = YES, e.seed = 42, e.lastArgIndex = 3; })},
      {{"prog", "-s", "-S", "7"}, with([](Expected& e) { e.fixed = YES, e.seed = 7, e.lastArgIndex = 4; })},
      {{"prog", "--mode", "/tmp/exp.1"}, with([](Expected& e) { e.mode = "exp", e.lastArgIndex = 3; })},
      {{"prog", "-mtrial"}, with([](Expected& e) { e.mode = "trial", e.lastArgIndex = 2; })},
      {{"prog", "--show-current-time"}, with([](Expected& e) { e.showTime = YES, e.lastArgIndex = 2; })},
      {{"prog", "--no-init-file"}, with([](Expected& e) { e.noInit = YES, e.lastArgIndex = 2; })},
      {{"prog", "--verbose"}, with([](Expected& e) { e.verbose = YES, e.lastArgIndex = 2; })},
      {{"prog", "-btv"}, with([](Expected& e) { e.batch = e.showTime = e.verbose = YES, e.lastArgIndex = 2; })},
      {{"prog", "input", "--batch", "more"},
       with([](Expected& e) { e.batch = YES, e.lastArgIndex = 2, e.firstArg = "input"; })},
      {{"prog", "--", "--batch"}, with([](Expected& e) { e.lastArgIndex = 2, e.firstArg = "--batch"; })},
  };
  for (const Row& row : rows) {
    // The last argv entry labels the row in any failure message.
    SCOPED_TRACE(row.argv.back());
    const Expected& e = row.expected;
    Arguments_c* a = parse(row.argv);
    EXPECT_EQ(msg::getBatchModeFlag(a), e.batch);
    EXPECT_EQ(msg::getVarySeedFlag(a), e.vary);
    EXPECT_EQ(msg::getFixedSeedFlag(a), e.fixed);
    EXPECT_EQ(msg::getFixedSeed(a), e.seed);
    EXPECT_STREQ(msg::getAppModeString(a), e.mode);
    EXPECT_EQ(msg::getShowCurrentTimeFlag(a), e.showTime);
    EXPECT_EQ(msg::getInhibitArchiverLoadFlag(a), e.noInit);
    EXPECT_EQ(msg::getVerboseFlag(a), e.verbose);
    EXPECT_EQ(msg::getLastArgIndex(a), e.lastArgIndex);
    // argc is unchanged by argp's reordering of argv.
    EXPECT_EQ(msg::getArgc(a), static_cast<int>(row.argv.size()));
    EXPECT_STREQ(msg::getArgv(a)[msg::getLastArgIndex(a)], e.firstArg);
  }
}

TEST(Arguments, SeedThatIsNotAWholeNumberInRangeIsRefused) {
  // Only plain decimal digits from 1 to 4294967295 are taken. A sign, a leading space, trailing
  // text or a value one past the unsigned range all end the program with code 64.
  for (const char* text : {"abc", "", "12x", "-1", "+5", " 5", "4294967296", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_EXIT(parse({"prog", "--seed", text}), testing::ExitedWithCode(64),
                "^" + literal(std::string("rarevadiv: invalid seed `") + text +
                              "': expected a whole number from 1 to 4294967295\n") +
                    "$");
  }
}

// argp's own refusals name argv[0] ("prog"), while the seed refusal names the application
// ("rarevadiv"). Both end the program with code 64.
TEST(Arguments, ParserRefusesUnknownOptionsAndMisusedArguments) {
  const char* const hint = "Try `prog --help' or `prog --usage' for more information.\n";
  struct Row {
    const char* option;
    std::string message;
  } rows[] = {
      {"--bogus", "prog: unrecognized option '--bogus'\n"},
      {"-x", "prog: invalid option -- 'x'\n"},
      {"--seed", "prog: option '--seed' requires an argument\n"},
      {"--batch=yes", "prog: option '--batch' doesn't allow an argument\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    EXPECT_EXIT(parse({"prog", row.option}), testing::ExitedWithCode(64), "^" + literal(row.message + hint) + "$");
  }
}

TEST(Arguments, VersionHelpAndUsageAreArgpsOwn) {
  // The version line is the app name, the app version and the toolkit version in parentheses. A
  // null version prints "[no application version]" in its place.
  EXPECT_EXIT(parseShowingStdout({"prog", "--version"}), testing::ExitedWithCode(0),
              "^rarevadiv 2\\.1\\.1 \\(Brood 2\\.4\\.1\\)\n$");
  EXPECT_EXIT(parseShowingStdout({"prog", "-V"}, {.version = nullptr}), testing::ExitedWithCode(0),
              "^rarevadiv \\[no application version\\] \\(Brood 2\\.4\\.1\\)\n$");
  // Each pattern is matched in a separate child run of --help. " +" allows argp's column padding,
  // and only the first and last patterns are anchored.
  const char* const help[] = {
      "^Usage: prog \\[OPTION\\.\\.\\.\\]\n",
      "\n  -s, --varyseed +Select random number seed from current time\n",
      "\n  -S, --seed=INTEGER +Specify seed for random numbers\n",
      "\n  -b, --batch +Run in batch mode\n",
      "\n  -m, --mode=MODE +Specify mode of use \\(for archiving\\)\n",
      "\n  -t, --show-current-time +Show current time in control panel\n",
      "\n      --no-init-file +Inhibit loading of ~/\\.broodArchiver and of the\n +application's \\.scm archive\n",
      "\n  -v, --verbose +Activate verbose messages\n",
      "\n  -\\?, --help +Give this help list\n",
      "\n      --usage +Give a short usage message\n",
      "\n  -V, --version +Print program version\n",
      "\nReport bugs to bug-rarevadiv@\\[none set\\]\\.\n$",
  };
  // One regex per death test, so --help is run once for each expected fragment.
  for (const char* line : help) EXPECT_EXIT(parseShowingStdout({"prog", "--help"}), testing::ExitedWithCode(0), line);
  EXPECT_EXIT(parseShowingStdout({"prog", "--usage"}), testing::ExitedWithCode(0),
              "^Usage: prog \\[-sbtv\\?V\\] \\[-S INTEGER\\] \\[-m MODE\\] \\[--varyseed\\] \\[--seed=INTEGER\\]\n"
              " +\\[--batch\\] \\[--mode=MODE\\] \\[--show-current-time\\] \\[--no-init-file\\]\n"
              " +\\[--verbose\\] \\[--help\\] \\[--usage\\] \\[--version\\]\n$");
}

TEST(Arguments, AddedOptionWithoutDocumentationShowsNone) {
  auto addAndHelp = [] {
    // Options must be added between createBegin and createEnd, since createEnd is where the
    // command line is parsed.
    id a = msg::createBegin(argumentsClass(), _obj_globalZone);
    const char* argv[] = {"prog", "--help"};
    msg::setArgc_Argv(a, 2, argv);
    msg::setAppName(a, "rarevadiv");
    // A null doc string shows as "[none]" in the help; 7 is the argp group.
    msg::addOption_key_arg_flags_doc_group(a, "quiet", 'q', nullptr, 0, nullptr, 7);
    // Redirected before createEnd, because parsing --help prints and exits inside it.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    msg::createEnd(a);
  };
  EXPECT_EXIT(addAndHelp(), testing::ExitedWithCode(0), "\n  -q, --quiet +\\[none\\]\n");
}

TEST(Arguments, SubclassAddsOptionsByOverridingParseKey) {
  objc_register_ExtraArguments();
  const argp_option extraOptions[] = {
      {"extra", 'x', "NAME", 0, "Extra setting", 7},
      {"count", 'c', nullptr, 0, "Count", 7},
      {},
  };
  Creation s;
  s.options = extraOptions;
  s.cls = objc_get_class("ExtraArguments");
  // Six argv entries, all consumed by options, so the last argument index equals argc.
  auto* a = static_cast<ExtraArguments*>(parse({"prog", "--extra", "value", "-cc", "--batch", "--count"}, s));
  // The object is made from the class passed in cls, not from Arguments_c.
  EXPECT_STREQ(a->isa->name, "ExtraArguments");
  EXPECT_STREQ(a->extra, "value");
  EXPECT_EQ(a->count, 3);
  EXPECT_TRUE(msg::getBatchModeFlag(a));
  EXPECT_EQ(msg::getLastArgIndex(a), 6);
  EXPECT_EXIT(parse({"prog", "--extra="}, s), testing::ExitedWithCode(64),
              "^rarevadiv: cannot parse the command line: Invalid argument\n$");
}

// A global counter, since option_func_t is a plain function pointer with no context to carry a
// count.
int hookSeen;
int unknownToHook(int key, const char*) {
  if (key == 'b') hookSeen++;
  // ARGP_ERR_UNKNOWN hands the key on to the built-in options.
  return ARGP_ERR_UNKNOWN;
}
int hookTakesAll(int key, const char*) {
  if (key == 'b') hookSeen++;
  // Answering 0 claims every key, so the built-in options never see --batch or -v.
  return 0;
}

TEST(Arguments, OptionHookComesBeforeBuiltInOptions) {
  struct Row {
    option_func_t hook;
    BOOL batch;
  } rows[] = {{unknownToHook, YES}, {hookTakesAll, NO}};
  for (const Row& row : rows) {
    hookSeen = 0;
    Creation s;
    s.hook = row.hook;
    Arguments_c* a = parse({"prog", "--batch", "-v"}, s);
    EXPECT_EQ(hookSeen, 1);
    EXPECT_EQ(msg::getBatchModeFlag(a), row.batch);
    EXPECT_EQ(msg::getVerboseFlag(a), row.batch);
  }
}

TEST(Arguments, IdentityStringsAndParserGlobals) {
  Arguments_c* a = parse({"dir/prog.exe"});
  EXPECT_STREQ(msg::getAppName(a), "rarevadiv");
  // Creation fills argp's globals: the version line, and the bug address derived from the app
  // name.
  EXPECT_STREQ(argp_program_version, "rarevadiv 2.1.1 (Brood 2.4.1)");
  EXPECT_STREQ(argp_program_bug_address, "bug-rarevadiv@[none set]");
  EXPECT_STREQ(program_invocation_short_name, "rarevadiv");
  // With an app name given, the short name is that name and the full name is argv[0] as typed.
  EXPECT_STREQ(program_invocation_name, "dir/prog.exe");
  EXPECT_EQ(msg::getExecutablePath(a), nullptr);

  Creation s;
  s.appName = nullptr;
  // A given bug address is used as is, in place of the derived one.
  s.bugAddress = "warmlings@example.org";
  struct Row {
    std::vector<const char*> argv;
    const char* appName;
    const char* programName;
    const char* argv0;
  } rows[] = {
      {{}, "unknown", "unknown", "unknown"},
      {{"\"prog.exe\""}, "prog", "prog.exe", "\"prog.exe\""},
      {{"\"dir/prog"}, "prog", "dir/prog", "\"dir/prog"},
      {{"\""}, "", "", "\""},
      {{"/usr/local/bin/app.x"}, "app", "/usr/local/bin/app.x", "/usr/local/bin/app.x"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.programName);
    Arguments_c* b = parse(row.argv, s);
    EXPECT_STREQ(msg::getAppName(b), row.appName);
    EXPECT_STREQ(program_invocation_name, row.programName);
    EXPECT_STREQ(program_invocation_short_name, row.appName);
    EXPECT_EQ(msg::getArgc(b), 1);
    EXPECT_STREQ(msg::getArgv(b)[0], row.argv0);
    EXPECT_STREQ(argp_program_bug_address, "warmlings@example.org");
  }
}

TEST(Arguments, SeedSettersClearEachOther) {
  Arguments_c* a = parse({"prog"});
  // Setting a fixed seed sets its flag, and turning vary off leaves it. Turning vary on clears the
  // fixed flag.
  msg::setFixedSeed(a, 9);
  EXPECT_TRUE(msg::getFixedSeedFlag(a));
  msg::setVarySeedFlag(a, NO);
  EXPECT_TRUE(msg::getFixedSeedFlag(a));
  msg::setVarySeedFlag(a, YES);
  EXPECT_FALSE(msg::getFixedSeedFlag(a));
  EXPECT_TRUE(msg::getVarySeedFlag(a));
}

// A mode given more than once, or a default path set again, releases the
// copy it replaces; the literal defaults are never released.
TEST(Arguments, ReplacedModeAndPathsAreReleased) {
  // A zone of its own, so allocCount reflects only this object's copies.
  auto* zone = static_cast<Zone_c*>(msg::create(Zone, _obj_globalZone));
  auto* a = static_cast<Arguments_c*>(msg::createBegin(argumentsClass(), zone));
  // Counted after createBegin, so only the setters' allocations are compared.
  const unsigned long fresh = zone->allocCount;
  msg::setAppModeString(a, "first");
  msg::setDefaultAppConfigPath(a, "conf");
  msg::setDefaultAppDataPath(a, "data");
  const unsigned long held = zone->allocCount;
  // Each setter keeps one copy of its text in the zone: three in all.
  EXPECT_EQ(held, fresh + 3);
  msg::setAppModeString(a, "second");
  // Passing the object's own stored text checks that the value survives being replaced by itself.
  msg::setAppModeString(a, a->appModeString);  // its own text
  msg::setDefaultAppConfigPath(a, "conf2");
  msg::setDefaultAppDataPath(a, a->defaultAppDataPath);
  // An unchanged count shows each replacement gave back the copy it replaced.
  EXPECT_EQ(zone->allocCount, held);
  EXPECT_STREQ(a->appModeString, "second");
  // Default paths gain a trailing "/" ("conf2" gives "conf2/"), and one that already ends in "/"
  // is not doubled.
  EXPECT_STREQ(a->defaultAppConfigPath, "conf2/");
  EXPECT_STREQ(a->defaultAppDataPath, "data/");
}

TEST(Arguments, TypeIsImplementedByPhaseClassesOnCreateDrop) {
  // The Arguments type, seen as a class, is its creating-phase class, named with the ".Creating"
  // suffix.
  const Class creating = static_cast<Class>(Arguments);
  EXPECT_STREQ(creating->name, "Arguments_c.Creating");
  // CreateDrop itself keeps its one class.
  EXPECT_EQ(creating->superclass, objc_get_class("CreateDrop"));
}

TEST(Arguments, ApplicationValueIsTheNameBeforeItsFirstFullStop) {
  // The value is the last path part up to its first full stop. "a/b.c.d" gives "b", ".hidden" and
  // "dir/" give "", and a backslash is not a separator.
  const char* const rows[][2] = {
      {"dir/app.exe", "app"}, {"app", "app"},   {".hidden", ""}, {"a/b.c.d", "b"},
      {"dir/", ""},           {"a\\b.x", "a\\b"}, {"", ""},
  };
  for (const auto& row : rows) {
    char* value = getApplicationValue(row[0]);
    EXPECT_STREQ(value, row[1]) << row[0];
    // The answer is a new string of the scratch zone and goes back there.
    msg::free(_obj_scratchZone, value);
  }
}

// A path answered as a new string of the object's zone, as text; the
// string goes back to the zone.
std::string taken(Arguments_c* a, const char* path) {
  // A null answer becomes "(null)" so that results compare as strings; the text is copied before
  // the string is freed.
  const std::string text = path ? path : "(null)";
  // The path getters answer strings of the object's zone that the caller gives back; they come as
  // const char*, hence the cast.
  if (path) msg::free(msg::getZone(a), const_cast<char*>(path));
  return text;
}

// A toolkit tree in a fresh directory, with an executable in bin/.
class ArgumentsPaths : public testing::Test {
 protected:
  std::string root;  // ends in "/"

  void SetUp() override {
    // mkdtemp fills in the X's in place, so the name must be a writable array.
    char name[] = "/tmp/arguments-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root = std::string(name) + "/";
    touch("bin/prog");
    // The file must be executable for the search from argv[0] to find it.
    chmod((root + "bin/prog").c_str(), 0755);
    // setenv persists across tests in the process, so variables set by one test or by the caller's
    // environment are cleared before each one.
    for (const char* name : {"BROODHOME", "datarootdir", "prefix"}) unsetenv(name);
  }
  void TearDown() override { fs::remove_all(root); }

  void touch(const std::string& file) {
    fs::create_directories(fs::path(root + file).parent_path());
    // Parent directories are made first, then a one-line file; discovery tests only where files
    // are.
    std::ofstream(root + file).put('\n');
  }
  void makeDir(const std::string& dir) { fs::create_directories(root + dir); }

  // The arguments of a program at the path under the root.
  Arguments_c* program(const std::string& path = "bin/prog") {
    touch(path);
    chmod((root + path).c_str(), 0755);
    const std::string exe = root + path;
    Creation s;
    // Search enabled, with the absolute path as argv[0], so the executable path and the home can
    // be found.
    s.inhibitSearch = NO;
    return parse({exe.c_str()}, s);
  }
};

TEST_F(ArgumentsPaths, HomeIsSearchedUpwardsFromTheExecutable) {
  // A candidate inside bin/ is passed over, and the home found is brood-2.4.1 at the root; its
  // config and data paths are etc/brood/ and share/brood/ under it.
  touch("bin/brood/include/broodconfig.h");
  touch("brood-2.4.1/include/broodconfig.h");
  Arguments_c* a = program();
  EXPECT_EQ(std::string(msg::getExecutablePath(a)), root + "bin/prog");
  EXPECT_EQ(std::string(msg::getBroodHome(a)), root + "brood-2.4.1/");
  EXPECT_EQ(taken(a, msg::getConfigPath(a)), root + "brood-2.4.1/etc/brood/");
  EXPECT_EQ(taken(a, msg::getDataPath(a)), root + "brood-2.4.1/share/brood/");
  // The home is not the executable's parent: not an installed program.
  EXPECT_EQ(taken(a, msg::getAppConfigPath(a)), "./");
  // Set defaults take the place of "./" for the app paths, each ending in "/".
  msg::setDefaultAppConfigPath(a, "conf");
  msg::setDefaultAppDataPath(a, "data/");
  EXPECT_EQ(taken(a, msg::getAppConfigPath(a)), "conf/");
  EXPECT_EQ(taken(a, msg::getAppDataPath(a)), "data/");
}

TEST_F(ArgumentsPaths, InstalledProgramUsesItsApplicationDirectories) {
  touch("include/broodconfig.h");
  touch("share/brood/.keep");
  // BROODHOME is given without a trailing slash; the home comes back with one.
  setenv("BROODHOME", root.substr(0, root.size() - 1).c_str(), 1);
  // The installation's data root is its own, whatever the environment says.
  touch("data/brood/.keep");
  setenv("datarootdir", (root + "data").c_str(), 1);
  Arguments_c* a = program();
  EXPECT_EQ(std::string(msg::getBroodHome(a)), root);
  // Here the home is the executable's installation, so the app paths are the app-named directories
  // under etc/brood/ and share/brood/.
  EXPECT_EQ(taken(a, msg::getAppConfigPath(a)), root + "etc/brood/rarevadiv/");
  EXPECT_EQ(taken(a, msg::getAppDataPath(a)), root + "share/brood/rarevadiv/");
  // A template that names a file gives no directory at all.
  touch("data/file");
  // The template names a file rather than a directory, so the answer is null.
  EXPECT_EQ(taken(a, msg::_getPath_subpath(a, "${prefix}/data/file", "share/brood/")), "(null)");
}

// Whose data a program reads: its own installation's, else the working
// directory's when that has the program's archive, else that of the one
// BROODHOME names if it holds the program's data, else the working
// directory's.
TEST_F(ArgumentsPaths, ProgramReadsTheDataOfItsInstallationOrOfBroodHomes) {
  // Two toolkits that both hold the program's archive under share/brood/rarevadiv/.
  for (const char* home : {"opt/sim/", "opt/other/"}) {
    touch(std::string(home) + "include/broodconfig.h");
    touch(std::string(home) + "share/brood/rarevadiv/rarevadiv.scm");
  }
  touch("opt/bare/include/broodconfig.h");  // a toolkit without the program's data
  // Working directories holding the program's archive in text and in HDF5 form.
  touch("work/rarevadiv.scm");
  touch("hdf5-work/rarevadiv.hdf");
  makeDir("empty");
  struct {
    const char* program;     // under the root
    const char* broodHome;   // under the root; null: unset
    const char* appDataPath; // under the root; "./" for the working directory
    const char* workingDirectory = nullptr;  // under the root; null: "./", whatever it holds
  } cases[] = {
      {"opt/sim/bin/rarevadiv", nullptr, "opt/sim/share/brood/rarevadiv/"},
      {"opt/sim/bin/rarevadiv", "opt/sim", "opt/sim/share/brood/rarevadiv/"},
      // Another installation's data is not the program's, though BROODHOME
      // names it and it is there.
      {"opt/sim/bin/rarevadiv", "opt/other", "opt/sim/share/brood/rarevadiv/"},
      // A program in no installation, a copy or one in a build tree, in a
      // folder without its archive.
      {"copy/rarevadiv", "opt/other", "opt/other/share/brood/rarevadiv/", "empty/"},
      {"build/bin/rarevadiv", "opt/other/", "opt/other/share/brood/rarevadiv/", "empty/"},
      {"copy/rarevadiv", nullptr, "./"},
      {"copy/rarevadiv", "nowhere", "./"},
      {"copy/rarevadiv", "opt/bare", "./"},
      // An archive of its own in the working directory comes first.
      {"build/bin/rarevadiv", "opt/other/", "work/", "work/"},
      {"copy/rarevadiv", "opt/other", "hdf5-work/", "hdf5-work/"},
      {"opt/sim/bin/rarevadiv", "opt/other", "opt/sim/share/brood/rarevadiv/", "work/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " with BROODHOME " + (c.broodHome ? c.broodHome : "unset"));
    // Set or cleared on each case, since the environment carries over from one case to the next.
    if (c.broodHome)
      setenv("BROODHOME", (root + c.broodHome).c_str(), 1);
    else
      unsetenv("BROODHOME");
    Arguments_c* a = program(c.program);
    // The chosen directory becomes the default app data path, which the lookup checks for the
    // program's own archive.
    if (c.workingDirectory) msg::setDefaultAppDataPath(a, (root + c.workingDirectory).c_str());
    // "./" is compared as is; every other expected path lies under the root.
    const std::string expected = c.appDataPath[0] == '.' ? c.appDataPath : root + c.appDataPath;
    EXPECT_EQ(taken(a, msg::getAppDataPath(a)), expected);
  }
  unsetenv("BROODHOME");
}

TEST_F(ArgumentsPaths, HomeVariableIsExpanded) {
  touch("tk/include/broodconfig.h");
  touch("brood/include/broodconfig.h");  // found from the executable otherwise
  // HOME without its trailing slash: "$HOME/tk" gives root + "tk/".
  setenv("HOME", root.substr(0, root.size() - 1).c_str(), 1);
  struct Row {
    const char* home;
    std::string expected;
  } rows[] = {
      {"$HOME/tk", root + "tk/"},
      {"${HOME}/tk/", root + "tk/"},
      // The prefix does not stand for itself: the name is looked up as is.
      {"${prefix}$HOME/tk", root + "tk/"},
      {"$HOME/absent", root + "brood/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.home);
    setenv("BROODHOME", row.home, 1);
    // "$HOME/absent" names no toolkit, so the home falls back to the one found upward from the
    // executable.
    EXPECT_EQ(std::string(msg::getBroodHome(program())), row.expected);
  }
  // Once prefix is set in the environment, "${prefix}" expands to its value.
  setenv("prefix", root.c_str(), 1);
  setenv("BROODHOME", "${prefix}tk", 1);
  EXPECT_EQ(std::string(msg::getBroodHome(program())), root + "tk/");
}

TEST_F(ArgumentsPaths, WithoutAHomeThePathsAreAbsent) {
  // No broodconfig.h exists anywhere. The found program has an executable path but no home, and
  // the unknown program has neither.
  Arguments_c* found = program();
  Arguments_c* notSearched = parse({"prog"});
  Arguments_c* notFound = [] {
    Creation s;
    s.inhibitSearch = NO;
    return parse({"no-such-program-anywhere"}, s);
  }();
  EXPECT_EQ(msg::getExecutablePath(notFound), nullptr);
  // Without a home, the config and data paths are null, and the app paths fall back to "./".
  for (Arguments_c* a : {found, notSearched, notFound}) {
    EXPECT_EQ(msg::getBroodHome(a), nullptr);
    EXPECT_EQ(taken(a, msg::getConfigPath(a)), "(null)");
    EXPECT_EQ(taken(a, msg::getDataPath(a)), "(null)");
    EXPECT_EQ(taken(a, msg::getAppConfigPath(a)), "./");
    EXPECT_EQ(taken(a, msg::getAppDataPath(a)), "./");
  }
}

}  // namespace
