// Loading archive text nested deep beside text of the same size whose
// lists stand side by side: where the per-user archive holds an entry's
// key, and as the value of an entry of the application's archive, at 30
// levels, at the reader's limit, one level more and 100,000 levels. Each
// level is read once, so the ratio stays near one (below it where the
// reader stops at the limit). A key that is no word and text deeper than
// the limit end in an error report, so every load runs in a process of
// its own, its reports put aside.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "beside.h"
#include "collections/archive_depth.h"
#include "defobj/archiving_messages.h"
#include "defobj/defobj.h"

namespace {

std::string nested(unsigned levels) {
  std::string text;
  for (unsigned i = 0; i < levels; i++) text += "(list ";
  return text + std::string(levels, ')');
}

// As many lists, one level deep.
std::string sideBySide(unsigned lists) {
  std::string text = "(list";
  for (unsigned i = 1; i < lists; i++) text += " (list)";
  return text + ")";
}

std::string keyArchive(const std::string& key) { return "(archiver (list (cons '" + key + " (list))))"; }
std::string valueArchive(const std::string& value) { return "(list (cons 'a " + value + "))"; }

// Loads the file as the per-user archive or as the application's, in a
// child process.
void load(const std::string& path, BOOL system) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (!std::freopen("/dev/null", "w", stderr)) _exit(1);
    id archiver = msg::createBegin(LispArchiver, _obj_globalZone);
    msg::setPath(archiver, path.c_str());
    msg::setSystemArchiverFlag(archiver, system);
    msg::createEnd(archiver);
    _exit(0);
  }
  int status;
  waitpid(child, &status, 0);
}

// The two texts, framed, in files of their own; each load beside the other.
void loadBeside(benchmark::State& state, std::string (*frame)(const std::string&), unsigned frameLevels,
                BOOL system) {
  const unsigned levels = static_cast<unsigned>(state.range(0)) - frameLevels;
  const std::string stem = "/tmp/brood-nested-bench-" + std::to_string(getpid());
  const std::string deep = stem + "-deep", flat = stem + "-flat";
  std::ofstream(deep) << frame(nested(levels));
  std::ofstream(flat) << frame(sideBySide(levels));
  timeBeside(state, [&] { load(deep, system); }, [&] { load(flat, system); });
  std::remove(deep.c_str());
  std::remove(flat.c_str());
}

// The key's own list is not counted among the archive's three around it.
void NestedKey(benchmark::State& state) { loadBeside(state, keyArchive, 0, YES); }
// The levels of the whole text: the entry's two lists among them.
void NestedValue(benchmark::State& state) { loadBeside(state, valueArchive, 2, NO); }

void depths(benchmark::internal::Benchmark* benchmark) {
  besideBaseline(benchmark);
  for (unsigned levels : {30u, ArchiveMaxDepth, ArchiveMaxDepth + 1, 100000u}) benchmark->Arg(levels);
}

}  // namespace

BENCHMARK(NestedKey)->Apply(depths);
BENCHMARK(NestedValue)->Apply(depths);
