/*
 * A two-dimensional lattice of intptr_t cells, each holding an integer or an object pointer. A
 * cell is addressed as lattice[offsets[y] + x], where offsets is a table of row starts. Creation
 * checks the sizes, then allocates the cells and the table in the object's zone. The fills, the
 * copy, the PGM reader and the occupant reader all write through the put messages, so a subclass's
 * own put applies. Archives are Lisp text: the shallow form writes the whole array row by row, and
 * the deep form writes an (x . y) pair with each occupant's deep archive. lispIn reads either form
 * back after checking the plain variables and the size. ownLattice keeps the array createEnd
 * allocated, and drop frees that array, not lattice.
 */
#include "space/Discrete2d.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "collections/collections.h"
#include "collections/predicates.h"
#include "defobj/Zone.h"
#include "defobj/archiving_messages.h"
#include "defobj/hdf5_messages.h"
#include "defobj/lispIn.h"
#include "defobj/lisp_array.h"
#include "defobj/phase.h"
#include "defobj/raise.h"
#include "defobj/var_access.h"
#include "space/pgm_text.h"

namespace {

// These are the method names given in the reports raised below.
const char* const ToFile = "-[Discrete2d setDiscrete2d:toFile:]";
const char* const LispIn = "-[Discrete2d lispIn:]";
const char* const LispInObjects = "lispInLatticeObjects";

// Whether the process can have a block of that many bytes now. The zone's
// allocator ends the process on failure without saying what was asked
// for; a trial mapping first, as the allocator maps large blocks, lets a
// lattice too large say its size.
bool canHave(size_t bytes) {
  if (bytes == 0) return true;  // the zone's own check refuses it
  // The trial is a private anonymous mapping, released at once, so it only says whether the block
  // was available at that moment.
  void* trial = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (trial == MAP_FAILED) return false;
  munmap(trial, bytes);
  return true;
}

// The largest maximum grey value the format allows.
constexpr long PGMMaxGrey = 65535;

// Reads a PGM file into a lattice. A fault anywhere refuses the whole
// file: it is reported naming the file and what is wrong, and the lattice
// keeps its cells.
class PGMReader {
 public:
  // The reader never closes the file; setDiscrete2d_toFile closes it after load.
  PGMReader(FILE* file, const char* fileName) : text(file), fileName(fileName) {}

  // Answers the maximum grey value plus 1, or 0 when the file is refused.
  int load(id target);

 private:
  PGMText text;
  const char* fileName;

  bool number(long* value, const char* what);
  int notANumber(const char* what);
  // Reports why the file is refused; answers 0.
  [[gnu::format(printf, 2, 3)]] int refuse(const char* format, ...);
};

int PGMReader::refuse(const char* format, ...) {
  // A reason longer than 199 characters is cut short.
  char why[200];
  va_list args;
  va_start(args, format);
  std::vsnprintf(why, sizeof why, format, args);
  va_end(args);
  raiseAt(WarningMessage, ToFile, "PGM file %s %s. Nothing read.\n", fileName, why);
  return 0;
}

int PGMReader::notANumber(const char* what) {
  // This names the word that was read in place of a number and its line, as the text reader holds
  // them.
  return refuse("has `%s' on line %u where %s should be", text.word, text.line, what);
}

// The next number of the header; what names it in the reports.
bool PGMReader::number(long* value, const char* what) {
  switch (text.number(value)) {
    case PGMNumber::read: return true;
    // refuse answers 0, which becomes false here, so callers simply return 0.
    case PGMNumber::end: return refuse("ends before %s", what);
    case PGMNumber::notANumber: break;
  }
  return notANumber(what);
}

int PGMReader::load(id target) {
  char magic[2];
  // Anything other than "P2" only draws a warning, and the rest is read as ascii PGM anyway.
  for (char& c : magic) c = static_cast<char>(text.next());
  if (magic[0] != 'P' || magic[1] != '2')
    raiseAt(WarningMessage, ToFile, "File %s is not in PGM ascii format. Faking it.\n", fileName);
  long width, height, maxGrey;
  // A false answer means the fault has already been reported.
  if (!number(&width, "its width") || !number(&height, "its height")) return 0;
  const unsigned sizeX = msg::getSizeX(target), sizeY = msg::getSizeY(target);
  // The file must match exactly, with no transposing: a 10 by 20 file is refused for a 20 by 10
  // lattice.
  if (width != sizeX || height != sizeY)
    return refuse("is %ld by %ld, the lattice %u by %u", width, height, sizeX, sizeY);
  if (!number(&maxGrey, "its maximum grey value")) return 0;
  // This keeps maxGrey + 1, the answer, at no more than 65536, which fits an int.
  if (maxGrey < 1 || maxGrey > PGMMaxGrey)
    return refuse("has the maximum grey value %ld, not between 1 and %ld", maxGrey, PGMMaxGrey);
  const size_t cells = size_t{sizeX} * sizeY;
  // Every value is read and checked before any cell is written, so a refusal partway through
  // leaves the lattice as it was.
  std::vector<long> values(cells);
  for (size_t i = 0; i < cells; i++) {
    switch (text.number(&values[i])) {
      case PGMNumber::read: break;
      case PGMNumber::end: return refuse("ends after %zu of its %zu values", i, cells);
      case PGMNumber::notANumber: return notANumber("a value");
    }
    // For example, with a maximum of 255 the value 256 is refused, while 0 and 255 pass.
    if (values[i] < 0 || values[i] > maxGrey)
      return refuse("has the value %ld on line %u, not between 0 and %ld", values[i], text.line, maxGrey);
  }
  long extra;
  // Only a clean end is accepted after the values; one more number or stray word refuses the whole
  // file.
  if (text.number(&extra) != PGMNumber::end)
    return refuse("has `%s' on line %u after its %zu values", text.word, text.line, cells);
  for (unsigned y = 0; y < sizeY; y++)
    for (unsigned x = 0; x < sizeX; x++) msg::putValue_atX_Y(target, values[y * size_t{sizeX} + x], x, y);
  // For example, a maximum grey value of 255 answers 256.
  return static_cast<int>(maxGrey + 1);
}

// A value node holding a long long counts as an integer.
BOOL integerValuep(id node) { return valuep(node) && msg::getValueType(node) == fcall_type_slonglong; }

// Visits the members of a list from the one at offset first.
template <class F>
void forEachMemberFrom(id list, unsigned first, F&& visit) {
  // The index is made in the scratch zone and dropped once the walk is done.
  id index = msg::begin(list, _obj_scratchZone);
  unsigned offset = 0;
  for (id member = msg::next(index); msg::getLoc(index) == Member; member = msg::next(index))
    if (offset++ >= first) visit(member, index);
  msg::drop(index);
}

}  // namespace

id Discrete2d::create_setSizeX_Y(Class cls, id zone, unsigned x, unsigned y) {
  auto* lattice = static_cast<Discrete2d*>(msg::createBegin(cls, zone));
  lattice->xsize = x;
  lattice->ysize = y;
  // The class creator always starts the lattice as holding integers.
  lattice->objectFlag = NO;
  return msg::createEnd(lattice);
}

id Discrete2d::setSizeX_Y(unsigned x, unsigned y) {
  // The check is on lattice, so it applies only once createEnd has allocated the cells.
  if (lattice)
    raiseAt(InvalidArgument, "-[Discrete2d setSizeX:Y:]",
            "You cannot reset the grid size after creation.\n");
  xsize = x;
  ysize = y;
  return this;
}

intptr_t* Discrete2d::allocLattice() {
  size_t bytes;
  // Two 32-bit sizes can ask for more words than memory can address; a
  // wrapped byte count would hand out a short array.
  if (__builtin_mul_overflow(cellCount(), sizeof(intptr_t), &bytes))
    raiseAt(InvalidAllocSize, "-[Discrete2d allocLattice]",
            "a lattice of %u by %u cells does not fit in memory\n", xsize, ysize);
  if (!canHave(bytes))
    raiseAt(OutOfMemory, "-[Discrete2d allocLattice]",
            "a lattice of %u by %u cells needs %zu bytes, more memory than this process can have\n", xsize, ysize,
            bytes);
  auto* cells = static_cast<intptr_t*>(msg::alloc(msg::getZone(this), bytes));
  std::memset(cells, 0, bytes);  // the zone fills new blocks with a marker
  return cells;
}

id Discrete2d::makeOffsets() {
  // Each entry is the index where a row starts, computed in intptr_t: with xsize 100, offsets[3]
  // is 300.
  offsets = static_cast<intptr_t*>(msg::alloc(msg::getZone(this), ysize * sizeof(intptr_t)));
  for (unsigned y = 0; y < ysize; y++) offsets[y] = static_cast<intptr_t>(y) * xsize;
  return this;
}

id Discrete2d::createEnd() {
  // A zero in either dimension is refused before anything is allocated.
  if (xsize == 0 || ysize == 0)
    raiseAt(InvalidArgument, "-[Discrete2d createEnd]", "invalid size in creation of Discrete2d\n");
  // ownLattice remembers this array, so drop frees it even after setLattice has installed another.
  lattice = ownLattice = msg::allocLattice(this);
  msg::makeOffsets(this);
  return this;
}

id Discrete2d::setLattice(intptr_t* cells) {
  // The given array is not taken over: drop frees only ownLattice and offsets, so whoever supplied
  // the cells keeps them.
  lattice = cells;
  return this;
}

id Discrete2d::setObjectFlag(BOOL flag) {
  objectFlag = flag;
  return this;
}

unsigned Discrete2d::getSizeX() { return xsize; }
unsigned Discrete2d::getSizeY() { return ysize; }
intptr_t* Discrete2d::getLattice() { return lattice; }
intptr_t* Discrete2d::getOffsets() { return offsets; }

id Discrete2d::fastFillWithValue(intptr_t value) {
  // This writes the current array directly, bypassing the put messages, so a subclass's own put is
  // not applied.
  std::fill_n(lattice, cellCount(), value);
  return this;
}

id Discrete2d::fastFillWithObject(id object) {
  return fastFillWithValue(reinterpret_cast<intptr_t>(object));
}

// The fills go through the put messages so a subclass's own put (a pending
// buffer, an overwrite warning) applies.
id Discrete2d::fillWithValue(intptr_t value) {
  for (unsigned y = 0; y < ysize; y++)
    for (unsigned x = 0; x < xsize; x++) msg::putValue_atX_Y(this, value, x, y);
  return this;
}

id Discrete2d::fillWithObject(id object) {
  for (unsigned y = 0; y < ysize; y++)
    for (unsigned x = 0; x < xsize; x++) msg::putObject_atX_Y(this, object, x, y);
  return this;
}

id Discrete2d::copyDiscrete2d_toDiscrete2d(id source, id target) {
  // Both dimensions must match; the receiver need not be either lattice, and it is what the method
  // answers.
  if (msg::getSizeX(source) != msg::getSizeX(target) ||
      msg::getSizeY(source) != msg::getSizeY(target))
    raiseAt(InvalidArgument, "-[Discrete2d copyDiscrete2d:toDiscrete2d:]",
            "Two Discrete2ds aren't the same size.");
  // Cells are read through the source's get and written through the target's put, column by
  // column.
  for (unsigned x = 0; x < msg::getSizeX(source); x++)
    for (unsigned y = 0; y < msg::getSizeY(target); y++)
      msg::putValue_atX_Y(target, msg::getValueAtX_Y(source, x, y), x, y);
  return this;
}

int Discrete2d::setDiscrete2d_toFile(id target, const char* fileName) {
  FILE* file = std::fopen(fileName, "r");
  if (!file) {
    raiseAt(WarningMessage, ToFile, "Cannot open PGM file %s. Nothing read.\n", fileName);
    return 0;
  }
  // The reader's answer is kept so the file can be closed before returning.
  const int result = PGMReader(file, fileName).load(target);
  std::fclose(file);
  return result;
}

template <class F>
void Discrete2d::lispOutCells(id stream, F&& writeCells) {
  // The instance form is the type name, the lattice's own variables, then a lattice keyword
  // followed by a parse form that holds the cells.
  msg::catStartMakeInstance(stream, msg::getTypeName(this));
  msg::lispOutVars_deep(this, stream, NO);
  lispSaveKeyword(stream, "lattice");
  msg::catStartParse(stream);
  writeCells();
  msg::catEndParse(stream);
  msg::catEndMakeInstance(stream);
}

// Rows first, so the text lists the rows in order.
void Discrete2d::lispOutShallow(id stream) {
  lispOutCells(stream, [&] {
    msg::catSeparator(stream);
    // The dimensions are given rows first, which is the order lispInCellArray checks when the
    // array is read back.
    const unsigned dims[2] = {ysize, xsize};
    lisp_process_array(2, dims, fcall_type_slong, lattice, stream, NO);
  });
}

void Discrete2d::lispOutDeep(id stream) {
  lispOutCells(stream, [&] {
    // Cells are visited column by column, and empty cells (0) are left out of the archive.
    for (unsigned x = 0; x < xsize; x++)
      for (unsigned y = 0; y < ysize; y++) {
        id occupant = msg::getObjectAtX_Y(this, x, y);
        if (!occupant) continue;
        // An integer lattice has no objects to write.
        if (!_obj_isLiveObject(occupant))
          raiseAt(InvalidArgument, "-[Discrete2d lispOutDeep:]", "cell (%u,%u) holds %ld, which is not an object\n",
                  x, y, static_cast<long>(reinterpret_cast<intptr_t>(occupant)));
        msg::catSeparator(stream);
        msg::catStartCons(stream);
        msg::catSeparator(stream);
        // The place is written as a pair of unsigned integers, which lispInOccupant reads back as
        // a pair.
        msg::catUnsignedPair_(stream, x, y);
        msg::catSeparator(stream);
        msg::lispOutDeep(occupant, stream);
        msg::catEndCons(stream);
      }
  });
}

// The generic reader, kept off the cell storage: the writer never archives
// a pointer variable, and an archive that names one would swap a cell
// array or the row table for a block of its own size.
void Discrete2d::readPlainVariables(id expr, const char* function) {
  forEachMemberFrom(expr, 0, [&](id member, id) {
    if (!keywordp(member)) return;
    const char* name = msg::getKeywordName(member);
    // The lattice keyword is left to lispIn; any other name whose variable is a pointer type, such
    // as offsets or ownLattice, raises before the generic reader sees it.
    objc_ivar* ivar = std::strcmp(name, "lattice") ? find_ivar(isa, name) : nullptr;
    if (ivar && ivar->ivar_type[0] == '^')
      raiseAt(InvalidArgument, function, "`%s' is not an archived variable of a lattice\n", name);
  });
  // Only after the check does the generic reader set the variables the expression names.
  Object_s::lispIn(expr);
}

id Discrete2d::lispInCreate(id expr) {
  // This reads only the variables; the cells do not exist until createEnd.
  readPlainVariables(expr, "-[Discrete2d lispInCreate:]");
  return this;
}

id Discrete2d::lispIn(id expr) {
  // The sizes are saved first, because the archive may set xsize and ysize.
  const unsigned width = xsize, height = ysize;
  readPlainVariables(expr, LispIn);
  // The cells exist: an archive of another size would overrun them.
  if (xsize != width || ysize != height)
    raiseAt(InvalidArgument, LispIn, "an archived lattice of %u by %u cells cannot be read into one of %u by %u\n",
            xsize, ysize, width, height);
  forEachMemberFrom(expr, 0, [&](id member, id index) {
    if (!keywordp(member) || std::strcmp(msg::getKeywordName(member), "lattice") != 0) return;
    // The member after the keyword is its value. Advancing the index here keeps the walk from
    // visiting that value as a member.
    id value = msg::next(index);
    if (msg::getLoc(index) != Member) raiseAt(InvalidArgument, LispIn, "missing value");
    lispInCells(value);
  });
  return this;
}

void Discrete2d::lispInCells(id value) {
  if (!archiver_list_p(value)) raiseAt(InvalidArgument, LispIn, "Argument not a list");
  // The list must open with the string "parse"; an empty list gives a nil head and raises.
  id head = msg::getCount(value) ? msg::getFirst(value) : nil;
  if (!stringp(head) || std::strcmp(msg::getC(head), "parse") != 0)
    raiseAt(InvalidArgument, LispIn, "Expecting `%s'", "parse");
  // If the second element is an array, the whole-array form is read. Otherwise each element from
  // offset 1 is taken as an occupant pair.
  if (msg::getCount(value) > 1 && arrayp(msg::atOffset(value, 1))) lispInCellArray(msg::atOffset(value, 1));
  else forEachMemberFrom(value, 1, [&](id element, id) { lispInOccupant(element); });
}

void Discrete2d::lispInCellArray(id array) {
  const unsigned* dims = msg::getDims(array);
  // The dimensions must be rows then columns: a lattice with xsize 3 and ysize 2 needs {2, 3}.
  if (msg::getRank(array) != 2 || dims[0] != ysize || dims[1] != xsize)
    raiseAt(InvalidArgument, LispIn, "the lattice array does not hold %u rows of %u cells\n", ysize, xsize);
  // The array is converted straight into the current cells, bypassing the put messages.
  msg::convertToType_dest(array, fcall_type_slong, lattice);
}

void Discrete2d::lispInOccupant(id element) {
  if (!pairp(element)) raiseAt(InvalidArgument, LispInObjects, "Expecting either cons pair or an array");
  id place = msg::getCar(element);
  // A quoted place is unwrapped before its two integers are checked.
  if (quotedp(place)) place = msg::getQuotedObject(place);
  if (!pairp(place) || !integerValuep(msg::getCar(place)) || !integerValuep(msg::getCdr(place)))
    raiseAt(InvalidArgument, LispInObjects, "Expecting a pair of integers");
  const long long x = msg::getLongLong(msg::getCar(place)), y = msg::getLongLong(msg::getCdr(place));
  // The range is checked in long long before narrowing to unsigned, so x = -1 or x = xsize is
  // refused rather than wrapped.
  if (x < 0 || y < 0 || x >= xsize || y >= ysize)
    raiseAt(InvalidArgument, LispInObjects, "cell (%lld,%lld) lies outside the lattice of %u by %u cells\n", x, y,
            xsize, ysize);
  // The occupant is built in the lattice's zone from the pair's cdr, then stored through the put
  // message.
  msg::putObject_atX_Y(this, ::lispIn(msg::getZone(this), msg::getCdr(element)), static_cast<unsigned>(x),
                       static_cast<unsigned>(y));
}

void Discrete2d::freeCells(intptr_t* cells) {
  // A null array is skipped.
  if (cells) msg::free(msg::getZone(this), cells);
}

void Discrete2d::drop() {
  // This frees ownLattice rather than lattice, so an array installed with setLattice stays with
  // whoever supplied it.
  freeCells(ownLattice);
  freeCells(offsets);
  BroodObject::drop();
}

REGISTER_CLASS(Discrete2d, BroodObject,
  ivar(&Discrete2d::objectFlag, "objectFlag"),
  ivar(&Discrete2d::xsize, "xsize"),
  ivar(&Discrete2d::ysize, "ysize"),
  ivar(&Discrete2d::lattice, "lattice"),
  ivar(&Discrete2d::offsets, "offsets"),
  ivar(&Discrete2d::ownLattice, "ownLattice"),
  phase(Phase::Creating),
  classMethod<&Discrete2d::create_setSizeX_Y>(msg::create_setSizeX_Y),
  method<&Discrete2d::setSizeX_Y>(msg::setSizeX_Y),
  method<&Discrete2d::allocLattice>(msg::allocLattice),
  method<&Discrete2d::makeOffsets>(msg::makeOffsets),
  method<&Discrete2d::createEnd>(msg::createEnd),
  method<&Discrete2d::lispInCreate>(msg::lispInCreate),
  method<&Discrete2d::hdf5InCreate>(msg::hdf5InCreate),
  phase(Phase::Setting),
  method<&Discrete2d::setLattice>(msg::setLattice),
  method<&Discrete2d::setObjectFlag>(msg::setObjectFlag),
  phase(Phase::Using),
  method<&Discrete2d::getSizeX>(msg::getSizeX),
  method<&Discrete2d::getSizeY>(msg::getSizeY),
  method<&Discrete2d::getLattice>(msg::getLattice),
  method<&Discrete2d::getOffsets>(msg::getOffsets),
  method<&Discrete2d::getObjectAtX_Y>(msg::getObjectAtX_Y),
  method<&Discrete2d::getValueAtX_Y>(msg::getValueAtX_Y),
  method<&Discrete2d::putObject_atX_Y>(msg::putObject_atX_Y),
  method<&Discrete2d::putValue_atX_Y>(msg::putValue_atX_Y),
  method<&Discrete2d::fastFillWithValue>(msg::fastFillWithValue),
  method<&Discrete2d::fastFillWithObject>(msg::fastFillWithObject),
  method<&Discrete2d::fillWithValue>(msg::fillWithValue),
  method<&Discrete2d::fillWithObject>(msg::fillWithObject),
  method<&Discrete2d::copyDiscrete2d_toDiscrete2d>(msg::copyDiscrete2d_toDiscrete2d),
  method<&Discrete2d::setDiscrete2d_toFile>(msg::setDiscrete2d_toFile),
  method<&Discrete2d::lispOutShallow>(msg::lispOutShallow),
  method<&Discrete2d::lispOutDeep>(msg::lispOutDeep),
  method<&Discrete2d::lispIn>(msg::lispIn),
  method<&Discrete2d::hdf5OutShallow>(msg::hdf5OutShallow),
  method<&Discrete2d::hdf5OutDeep>(msg::hdf5OutDeep),
  method<&Discrete2d::hdf5In>(msg::hdf5In),
  method<&Discrete2d::drop>(msg::drop))
