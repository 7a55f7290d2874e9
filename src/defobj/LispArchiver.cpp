#include "defobj/LispArchiver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "collections/InputStream.h"
#include "collections/collections.h"
#include "collections/keyed_messages.h"
#include "collections/predicates.h"
#include "collections/stream_messages.h"
#include "defobj/archive_file.h"
#include "defobj/archiving_messages.h"
#include "defobj/lispIn.h"
#include "defobj/phase.h"
#include "defobj/report_context.h"
#include "defobj/zstrdup.h"

namespace {

const char* const LoadFunction = "-[LispArchiver(c) _lispIn:]";
const char* const PairsFunction = "-[LispArchiver(c) _processPairs:]";
const char* const SyncFunction = "-[LispArchiver(c) _sync]";
const char* const CreateEndFunction = "-[LispArchiver(c) _createEnd]";

const char* classNameOf(id object) { return object ? object->isa->name : "nil"; }

template <class F>
void forEachEntry(id map, F&& function) {
  id index = msg::begin(map, _obj_scratchZone);
  id key;
  for (id member = msg::next_(index, &key); msg::getLoc(index) == Member; member = msg::next_(index, &key))
    function(key, member);
  msg::drop(index);
}

template <class F>
void forEachElement(id list, F&& function) {
  id index = msg::begin(list, _obj_scratchZone);
  for (id element = msg::next(index); msg::getLoc(index) == Member; element = msg::next(index)) function(element);
  msg::drop(index);
}

// The key that a pair's car names, as a new String of the zone: a word,
// or the two words of an application key such as '(rarevadiv default). A
// key without "/" is written as one word in parentheses and read back as
// that word.
id pairKey(id zone, id car) {
  if (quotedp(car)) car = msg::getQuotedObject(car);
  if (archiver_list_p(car)) {
    const unsigned count = msg::getCount(car);
    id first = count ? msg::getFirst(car) : nil;
    id last = count ? msg::getLast(car) : nil;
    if (!stringp(first))
      raiseAt(InvalidArgument, PairsFunction, "first pair item not a string (%s)\n", classNameOf(first));
    if (!stringp(last))
      raiseAt(InvalidArgument, PairsFunction, "second pair item not a string (%s)\n", classNameOf(last));
    const std::string key = count == 1 ? msg::getC(first) : std::string(msg::getC(first)) + "/" + msg::getC(last);
    return msg::create_setC(String, zone, key.c_str());
  }
  if (!stringp(car)) raiseAt(InvalidArgument, PairsFunction, "key not a string\n");
  return msg::create_setC(String, zone, msg::getC(car));
}

// The text of a key as a report gives it: a word, or the two words of an
// application key joined by "/"; "?" for anything else.
std::string keyText(id car) {
  if (quotedp(car)) car = msg::getQuotedObject(car);
  if (stringp(car)) return msg::getC(car);
  if (!archiver_list_p(car) || !msg::getCount(car)) return "?";
  std::string text;
  forEachElement(car, [&](id word) {
    text += (text.empty() ? "" : "/") + (stringp(word) ? std::string(msg::getC(word)) : "?");
  });
  return text;
}

// The key of the (cons key ...) list among the open lists at the depth
// (0: the outermost), or empty when there is none yet.
std::string openKeyAt(const ArchiverOpenList* innermost, size_t depth) {
  std::vector<id> lists;
  for (const ArchiverOpenList* open = innermost; open; open = open->outer) lists.insert(lists.begin(), open->list);
  if (depth >= lists.size() || msg::getCount(lists[depth]) < 2 || !cons_literal_p(msg::getFirst(lists[depth])))
    return "";
  return keyText(msg::atOffset(lists[depth], 1));
}

// (list (cons key value) ...): each key, made in the zone, with its value,
// in file order.
Archiver_c::Entries pairsOf(id expr, id zone) {
  if (!archiver_list_p(expr)) raiseAt(InvalidArgument, PairsFunction, "argument to processPairs not a list\n");
  id index = msg::begin(expr, _obj_scratchZone);
  if (!list_literal_p(msg::next(index)))
    raiseAt(InvalidArgument, PairsFunction, "first string in processPairs not \"list\"\n");
  Archiver_c::Entries entries;
  for (id pair = msg::next(index); msg::getLoc(index) == Member; pair = msg::next(index)) {
    if (!pairp(pair)) raiseAt(InvalidArgument, PairsFunction, "Expecting a pair object\n");
    entries.emplace_back(pairKey(zone, msg::getCar(pair)), msg::getCdr(pair));
  }
  msg::drop(index);
  return entries;
}

// The first of the entries under one key stays, each in a stream of its
// own; the stream map is empty before.
void insertStreams(id map, Archiver_c::Entries entries, id streamZone) {
  Archiver_c::sortByKey(entries);
  Archiver_c::Entries kept;
  for (const auto& [key, expr] : entries) {
    if (!kept.empty() && msg::compare(kept.back().first, key) == 0) {
      raiseAt(WarningMessage, PairsFunction, "Duplicate object key `%s'\n", msg::getC(key));
      msg::drop(key);
      continue;
    }
    kept.emplace_back(key, msg::create_setExpr(InputStream, streamZone, expr));
  }
  Archiver_c::insertSorted(map, kept);
}

// What keeps a save from being written, as the warning tells it: the
// entry and the cause. Empty while all is well.
using SaveFailure = std::string;

// Keys are written as bare words when they read back as the same word,
// else as string constants; archive text has no way to hold a double quote.
bool catWord(id stream, const char* word) {
  if (archive_symbol_text_p(word)) msg::catC(stream, word);
  else if (!std::strchr(word, '"')) msg::catString(stream, word);
  else return false;
  return true;
}

// (list (cons 'key expr) ...), each newline followed by the indent; the
// first entry that cannot be written ends the text.
void writePairs(id stream, id application, const std::string& indent, SaveFailure& failure) {
  msg::catC(stream, "(list");
  forEachEntry(msg::getStreamMap(application), [&](id key, id entry) {
    if (!failure.empty()) return;
    const std::string where = std::string("entry `") + msg::getC(key) + "' of `" + msg::getName(application) + "'";
    id expr = msg::getExpr(entry);
    if (!archiver_list_p(expr) && !nil_value_p(expr)) {
      failure = where + ": parsed ArchiverList instance expected or nil";
      return;
    }
    msg::catC(stream, ("\n" + indent + "  (cons '").c_str());
    if (!catWord(stream, msg::getC(key))) {
      failure = where + ": its key holds a double quote, which archive text cannot hold";
      return;
    }
    msg::catC(stream, ("\n" + indent + "     ").c_str());
    msg::lispOutDeep(expr, stream);
    msg::catC(stream, ")");
  });
  msg::catC(stream, ")");
}

unsigned lineAt(const std::string& text, size_t offset) {
  return 1 + std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n');
}

// What makes a text no archive: the event, the function whose words tell
// it, and where. An empty message while all is well.
struct TextFailure {
  id symbol;
  const char* function;
  std::string message;
  size_t at;
};

// The one expression of an archive's text; none in a text of blanks and
// comments.
TextFailure archiveExpression(const std::string& text, const char* path, std::vector<ArchiveSpan>& expression) {
  const ArchiveScan scan = archive_expressions(text, 0, text.size());
  if (!scan.ok && scan.runsPastEnd)
    return {InvalidArgument, CreateEndFunction, std::string("unexpected EOF in ") + path, scan.at};
  if (!scan.ok) return {LoadError, CreateEndFunction, "Unexpected character `)'", scan.at};
  // What follows the expression would be lost unseen.
  if (scan.spans.size() > 1)
    return {LoadError, CreateEndFunction, std::string("> archive ") + path + " holds more than one expression",
            scan.spans[1].begin};
  expression = scan.spans;
  return {};
}

// An entry of the per-user file: (cons '(application mode) (list ...)).
struct SystemEntry {
  ArchiveSpan whole, value;
  size_t gap;       // where the blanks and comments before it begin
  std::string key;  // "application/mode"
};

// The per-user file, (archiver (list entry ...)): its entries, and where
// the last member of the list ends (the word "list" in one without
// entries); npos in a file of blanks and comments.
struct SystemArchive {
  std::vector<SystemEntry> entries;
  size_t listEnd = std::string::npos;
};

// The entries of the per-user file found without reading their values.
TextFailure systemEntries(const std::string& text, const char* path, SystemArchive& found) {
  std::vector<SystemEntry>& entries = found.entries;
  std::vector<ArchiveSpan> archive;
  TextFailure failure = archiveExpression(text, path, archive);
  if (!failure.message.empty() || archive.empty()) return failure;
  auto fail = [](ArchiveSpan where, const char* function, const std::string& message) {
    return TextFailure{InvalidArgument, function, message, where.begin};
  };
  const ArchiveForm form = archive_form(text, archive[0]);
  if (form.kind != ArchiveForm::List) return fail(archive[0], LoadFunction, "argument to Archiver lispIn not a list");
  const ArchiveForm head = form.members.empty() ? ArchiveForm{} : archive_form(text, form.members[0]);
  if (head.kind != ArchiveForm::Word) return fail(archive[0], LoadFunction, "Archiver function not a string");
  if (head.word != "archiver")
    return fail(archive[0], LoadFunction, "Archiver function name incorrect: [" + head.word + "]");
  const ArchiveSpan listSpan = form.members.size() > 1 ? form.members[1] : archive[0];
  const ArchiveForm list = form.members.size() > 1 ? archive_form(text, listSpan) : ArchiveForm{};
  if (list.kind != ArchiveForm::List) return fail(listSpan, PairsFunction, "argument to processPairs not a list");
  const ArchiveForm word = list.members.empty() ? ArchiveForm{} : archive_form(text, list.members[0]);
  if (word.kind != ArchiveForm::Word || word.word != "list")
    return fail(listSpan, PairsFunction, "first string in processPairs not \"list\"");
  for (size_t i = 1; i < list.members.size(); i++) {
    const ArchiveSpan whole = list.members[i];
    const ArchiveForm pair = archive_form(text, whole);
    if (pair.kind != ArchiveForm::Pair) return fail(whole, PairsFunction, "Expecting a pair object");
    ArchiveForm key = archive_form(text, pair.members[0]);
    if (key.kind == ArchiveForm::Quoted) key = archive_form(text, key.members[0]);
    std::string keyText;
    if (key.kind == ArchiveForm::List) {
      const ArchiveForm first = key.members.empty() ? ArchiveForm{} : archive_form(text, key.members.front());
      const ArchiveForm last = key.members.empty() ? ArchiveForm{} : archive_form(text, key.members.back());
      const auto notString = [&](const char* which, const ArchiveForm& item) {
        return fail(whole, PairsFunction,
                    std::string(which) + " pair item not a string (" + (item.className ? item.className : "nil") + ")");
      };
      if (first.kind != ArchiveForm::Word) return notString("first", first);
      if (last.kind != ArchiveForm::Word) return notString("second", last);
      keyText = key.members.size() == 1 ? first.word : first.word + "/" + last.word;
    } else if (key.kind == ArchiveForm::Word) {
      keyText = key.word;
    } else {
      return fail(whole, PairsFunction, "key not a string");
    }
    entries.push_back({whole, pair.members[1], list.members[i - 1].end, keyText});
  }
  found.listEnd = list.members.back().end;
  return {};
}

}  // namespace

// --- creating ---

void LispArchiver_c::setDefaultPath() { setHomePath(".broodArchiver"); }
void LispArchiver_c::setDefaultAppPath() { setAppPath(".scm"); }

// A missing file is an empty archive. A per-user one that cannot be read
// whole is not used; the application's own is needed whole.
id LispArchiver_c::createEnd() {
  Archiver_c::createEnd();
  ensureApp(msg::copy(currentApplicationKey, getZone()));
  if (inhibitLoadFlag) return this;
  inStreamZone = msg::create(Zone, getZone());
  if (!path || saveRefusal) return this;
  const ArchiveRead file = archive_read(path);
  if (file.status == ArchiveRead::Failed) {
    if (!systemArchiverFlag) raiseAt(LoadError, CreateEndFunction, "> %s\n", file.failure.c_str());
    goOnWithout(file.failure, CreateEndFunction);
  } else if (file.status == ArchiveRead::Read) {
    load(file.text);
  }
  return this;
}

// The Application under the key, made when there is none; the key is the
// map's or dropped.
id LispArchiver_c::ensureApp(id key) {
  if (id application = msg::at(applicationMap, key)) {
    msg::drop(key);
    return application;
  }
  id application = msg::create(id_Application, getZone());
  msg::setName(application, msg::getC(key));
  msg::at_insert(applicationMap, key, application);
  return application;
}

std::string LispArchiver_c::readingNote(const std::string& key, const std::string& application, unsigned line) {
  std::string note = placeNote(key, application, line);
  if (systemArchiverFlag) note += std::string("> start with --no-init-file to run without reading ") + path + "\n";
  return note;
}

// Of the per-user file only this program's entries are read (one, or
// more that fill one Application). A report names what was being read:
// the entry and application around the read, and the line.
void LispArchiver_c::load(const std::string& text) {
  std::string application;
  size_t at = 0, from = 0;  // the place being read; the start of the expression being read into nodes
  const InputStream_c* reading = nullptr;
  const ReportContext context([&] {
    const std::string key = reading ? openKeyAt(reading->getOpenLists(), 1) : "";
    return readingNote(key, application, lineAt(text, reading ? from + std::ftell(reading->fileStream) : at));
  });
  auto raiseFailure = [&](const TextFailure& failure) {
    if (failure.message.empty()) return;
    at = failure.at;
    raiseAt(failure.symbol, failure.function, "%s\n", failure.message.c_str());
  };
  // The pairs (list (cons key value) ...) of the expression.
  auto pairs = [&](ArchiveSpan span) {
    at = from = span.begin;
    FILE* memory = fmemopen(const_cast<char*>(text.data()) + span.begin, span.end - span.begin, "r");
    id input = msg::create_setFileStream(InputStream, inStreamZone, memory);
    msg::setFirstLine(input, lineAt(text, span.begin));
    reading = static_cast<InputStream_c*>(input);
    id expr = msg::getExpr(input);
    reading = nullptr;
    msg::drop(input);
    std::fclose(memory);
    return pairsOf(expr, getZone());
  };
  id streams = msg::getStreamMap(currentEntry());
  if (!systemArchiverFlag) {
    std::vector<ArchiveSpan> expression;
    raiseFailure(archiveExpression(text, path, expression));
    if (!expression.empty()) insertStreams(streams, pairs(expression[0]), inStreamZone);
    return;
  }
  SystemArchive archive;
  raiseFailure(systemEntries(text, path, archive));
  application = msg::getC(currentApplicationKey);
  Entries own;
  for (const SystemEntry& entry : archive.entries)
    if (entry.key == application)
      for (auto& pair : pairs(entry.value)) own.push_back(pair);
  insertStreams(streams, std::move(own), inStreamZone);
}

// --- using ---

void LispArchiver_c::put(const char* key, id object, BOOL deep) {
  const ReportContext context([&] { return entryNote(key); });
  id streams = msg::getStreamMap(currentEntry());
  id zone = msg::getZone(streams);
  id stream = msg::createBegin(OutputStream, zone);
  msg::setExprFlag(stream, YES);
  stream = msg::createEnd(stream);
  // The entry changes only when the form is whole: a refused one (objects
  // that refer to each other) goes with its stream, also when a probe
  // display takes the error back.
  struct Unfinished {
    id stream;
    ~Unfinished() { msg::drop(stream); }
  } unfinished{stream};
  if (!object) msg::catNil(stream);
  else if (deep) msg::lispOutDeep(object, stream);
  else msg::lispOutShallow(object, stream);
  unfinished.stream = nil;
  id keyString = msg::create_setC(String, zone, key);
  if (msg::containsKey(streams, keyString)) {
    msg::drop(msg::at_replace(streams, keyString, stream));
    msg::drop(keyString);
  } else {
    msg::at_insert(streams, keyString, stream);
  }
}

void LispArchiver_c::putDeep_object(const char* key, id object) { put(key, object, YES); }
void LispArchiver_c::putShallow_object(const char* key, id object) { put(key, object, NO); }

id LispArchiver_c::getWithZone_key(id zone, const char* key) {
  id keyString = msg::create_setC(String, _obj_scratchZone, key);
  id stream = msg::at(msg::getStreamMap(currentEntry()), keyString);
  msg::drop(keyString);
  if (!stream) return nil;
  const ReportContext context(
      [&] { return readingNote(key, systemArchiverFlag ? msg::getC(currentApplicationKey) : "", 0); });
  return ::lispIn(zone, msg::getExpr(stream));
}

// The clients update what they stored and this program's text is built
// before the file is touched. A save that cannot be written is a warning:
// the run goes on, and the archive on disk stays as it was.
void LispArchiver_c::sync() {
  if (!path) {
    raiseAt(SaveWarning, SyncFunction, "> lisp archive has no path (neither HOME nor BROODHOME is set)\n");
    return;
  }
  if (saveRefusal) return warnNotSaved("lisp", SyncFunction, saveRefusal);
  msg::updateArchiver_(this);
  SaveFailure failure;
  const std::string own = ownText(failure);
  if (failure.empty())
    failure = archive_replace(path, [&](const ArchiveRead& now, std::string& composing) {
      return systemArchiverFlag ? systemText(now, own, composing) : own;
    });
  if (!failure.empty()) warnNotSaved("lisp", SyncFunction, failure);
}

// The per-user file's entry: (cons '(application mode) (list ...)); the
// application's own file: the pair list alone.
std::string LispArchiver_c::ownText(std::string& failure) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* memory = open_memstream(&buffer, &size);
  id stream = msg::create_setFileStream(OutputStream, _obj_scratchZone, memory);
  if (systemArchiverFlag) {
    const std::string words = msg::getC(currentApplicationKey);
    const size_t slash = words.find('/');
    msg::catC(stream, "(cons '(");
    bool written = catWord(stream, words.substr(0, slash).c_str());
    msg::catC(stream, " ");
    written = catWord(stream, words.substr(slash + 1).c_str()) && written;
    if (!written) failure = "application `" + words + "': its key holds a double quote, which archive text cannot hold";
    msg::catC(stream, ")\n      ");
    writePairs(stream, currentEntry(), "      ", failure);
    msg::catC(stream, ")");
  } else {
    writePairs(stream, currentEntry(), "", failure);
  }
  msg::drop(stream);
  std::fclose(memory);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// The file as it is now with this program's entry in place of its first
// former one (later ones were read into it and go), else before the first
// entry whose key sorts after it, else last. Every other byte stays as it
// is: other programs' entries, comments, the layout. A file without an
// archive expression gets one after what it holds.
std::string LispArchiver_c::systemText(const ArchiveRead& now, const std::string& own, std::string& failure) {
  if (now.status == ArchiveRead::Failed) {
    failure = "it cannot be read whole now (" + now.failure + ")";
    return {};
  }
  const std::string& text = now.text;
  SystemArchive archive;
  const TextFailure broken = systemEntries(text, path, archive);
  if (!broken.message.empty()) {
    failure = "it no longer reads as an archive (" + broken.message + ", line " +
              std::to_string(lineAt(text, broken.at)) + ")";
    return {};
  }
  const std::string indent = "\n    ";
  if (archive.listEnd == std::string::npos)
    return text + (text.empty() || text.back() == '\n' ? "" : "\n") + "(archiver\n  (list" + indent + own + "))\n";
  std::string result;
  size_t copied = 0;
  auto splice = [&](size_t begin, size_t end, const std::string& with) {
    result.append(text, copied, begin - copied).append(with);
    copied = end;
  };
  const std::string key = msg::getC(currentApplicationKey);
  const auto& entries = archive.entries;
  const bool replacing = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
  bool written = false;
  for (const SystemEntry& entry : entries) {
    if (entry.key == key && !written) {
      splice(entry.whole.begin, entry.whole.end, own);
      written = true;
    } else if (entry.key == key) {
      // The blanks before it go too; a comment there stays on its line.
      const size_t gapEnd = entry.whole.begin;
      const size_t comment = text.rfind(';', gapEnd);
      splice(comment != std::string::npos && comment >= entry.gap ? text.rfind('\n', gapEnd) + 1 : entry.gap,
             entry.whole.end, "");
    } else if (!replacing && !written && entry.key > key) {
      splice(entry.whole.begin, entry.whole.begin, own + indent);
      written = true;
    }
  }
  if (!written) splice(archive.listEnd, archive.listEnd, indent + own);
  return result.append(text, copied);
}

// What the load read goes with its zone.
void LispArchiver_c::drop() {
  if (inStreamZone) msg::drop(inStreamZone);
  Archiver_c::drop();
}

// --- Application ---

id Application::createBegin(Class cls, id zone) {
  auto* application = static_cast<Application*>(CreateDrop_s::createBegin(cls, zone));
  application->name = zstrdup(zone, "EMPTY");
  application->streamMap = msg::create(Map, zone);
  return application;
}

void Application::setName(const char* text) {
  msg::free(getZone(), name);
  name = zstrdup(getZone(), text);
}

const char* Application::getName() { return name; }
id Application::getStreamMap() { return streamMap; }

// The streams belong to the archiver's zones.
void Application::drop() {
  msg::free(getZone(), name);
  forEachEntry(streamMap, [](id key, id) { msg::drop(key); });
  msg::drop(streamMap);
  Object_s::drop();
}

REGISTER_CLASS(LispArchiver_c, Archiver_c,
  ivar(&LispArchiver_c::inStreamZone, "inStreamZone"),
  phase(Phase::Creating),
  method<&LispArchiver_c::setDefaultPath>(msg::setDefaultPath),
  method<&LispArchiver_c::setDefaultAppPath>(msg::setDefaultAppPath),
  method<&LispArchiver_c::createEnd>(msg::createEnd),
  phase(Phase::Setting),
  method<&LispArchiver_c::drop>(msg::drop),
  phase(Phase::Using),
  method<&LispArchiver_c::putDeep_object>(msg::putDeep_object),
  method<&LispArchiver_c::putShallow_object>(msg::putShallow_object),
  method<&LispArchiver_c::getWithZone_key>(msg::getWithZone_key),
  method<&LispArchiver_c::sync>(msg::sync))

REGISTER_CLASS(Application, CreateDrop,
  ivar(&Application::name, "name"),
  ivar(&Application::streamMap, "streamMap"),
  classMethod<&Application::createBegin>(msg::createBegin),
  phase(Phase::Setting),
  method<&Application::setName>(msg::setName),
  method<&Application::drop>(msg::drop),
  phase(Phase::Using),
  method<&Application::getName>(msg::getName),
  method<&Application::getStreamMap>(msg::getStreamMap))
