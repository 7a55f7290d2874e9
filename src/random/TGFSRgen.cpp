/*
 * Sets up the TGFSR generators' parameters and their zone-allocated vectors, twists the state
 * vector, describes the generator, and registers the abstract class with its three concrete
 * subclasses. Each subclass's initState passes its own parameter set to initWith, while the base
 * initState raises. drop frees the three vectors in the zone they came from before it calls the
 * superclass drop.
 */
#include "random/TGFSRgen.h"

#include "defobj/defobj.h"

namespace {
constexpr GeneratorParameters TT403 = {"TT403", 1310101, 31, 13, 2, 0x6b5eccf6,
                                       8, 0x102d1200, 14, 0x66e50000};
constexpr GeneratorParameters TT775 = {"TT775", 1310201, 31, 25, 8, 0x6c6cb38c,
                                       6, 0x1abd5900, 14, 0x776a0000};
constexpr GeneratorParameters TT800 = {"TT800", 1310301, 32, 25, 7, 0x8ebfd028,
                                       7, 0x2b5b2500, 15, 0xdb8b0000};

// A failed allocation is reported through raiseAt, naming the generator and which vector failed.
uint32_t* allocVector(id zone, uint32_t n, const char* generator, const char* vector) {
  auto* words = static_cast<uint32_t*>(msg::alloc(zone, n * sizeof(uint32_t)));
  if (!words)
    raiseAt(InvalidCombination, "-[TGFSRgen initState]", "%s: Error allocating %s vector!\n",
            generator, vector);
  return words;
}
}  // namespace

void TGFSRgen::initState() {
  raiseAt(InvalidCombination, "-[TGFSRgen initState]",
          "TGFSR initState: superclass method invoked - Yell at Odrik!\n");
}

void TGFSRgen::initWith(const GeneratorParameters& p) {
  w = p.w;
  N = p.N;
  M = p.M;
  s = p.s;
  t = p.t;
  b = p.b;
  c = p.c;
  // a[0] stays 0, so a word with a clear low bit adds nothing in the twist; a[1] takes the set's
  // matrix.
  a[0] = 0;
  a[1] = p.matrix;
  id zone = msg::getZone(this);
  state = allocVector(zone, N, p.name, "state");
  initialSeeds = allocVector(zone, N, p.name, "initialSeeds");
  maxSeedValues = allocVector(zone, N, p.name, "maxSeedValues");
  setParameters(p);
}

void TT403gen::initState() { initWith(TT403); }
void TT775gen::initState() { initWith(TT775); }
void TT800gen::initState() { initWith(TT800); }

void TGFSRgen::drop() {
  id zone = msg::getZone(this);
  msg::free(zone, state);
  msg::free(zone, initialSeeds);
  msg::free(zone, maxSeedValues);
  BroodObject::drop();
}

// The parameters in locals and the matrix chosen by a select rather than
// an index, so that the loops vectorize.
void TGFSRgen::regenerate() {
  uint32_t* __restrict words = state;
  const size_t n = N, m = M;
  const uint32_t even = a[0], odd = a[1];
  auto twist = [=](size_t k, size_t far) {
    // 0u - (low bit) is all ones for an odd word and zero for an even one, so the masked term
    // picks odd or even without a branch. For example, low bit 1 gives even ^ (even ^ odd) = odd.
    words[k] = words[far] ^ (words[k] >> 1) ^ (even ^ ((0u - (words[k] & 1)) & (even ^ odd)));
  };
  size_t k = 0;
  // The first n - m words take their far word from further ahead in the state. The last m wrap to
  // k + m - n, which is below m and so a word the first loop has already replaced, so the two
  // loops must run in this order.
  for (; k < n - m; k++) twist(k, k + m);
  for (; k < n; k++) twist(k, k + m - n);
}

void TGFSRgen::describeShifts(id stream) {
  describeText(stream, "            s = %24u\n", s);
  describeText(stream, "            t = %24u\n", t);
}

void TGFSRgen::describeVectors(id stream) {
  describeVector(stream, "     maxSeeds[%02u] = %24u\n", maxSeedValues);
  describeVector(stream, " initialSeeds[%02u] = %24u\n", initialSeeds);
  describeVector(stream, "        state[%02u] = %24u\n", state);
}

// The abstract class's creating messages answer the class itself through createNothing. Only the
// subclasses, each registered by TGFSR_SUBCLASS with its own creation and initState, make
// instances.
REGISTER_CLASS(TGFSRgen, BroodObject,
  GENERATOR_IVARS(TGFSRgen),
  ivar(&TGFSRgen::w, "w"),
  ivar(&TGFSRgen::N, "N"),
  ivar(&TGFSRgen::M, "M"),
  ivar(&TGFSRgen::s, "s"),
  ivar(&TGFSRgen::t, "t"),
  ivar(&TGFSRgen::b, "b"),
  ivar(&TGFSRgen::c, "c"),
  ivar(&TGFSRgen::a, "a"),
  ivar(&TGFSRgen::index, "index"),
  ivar(&TGFSRgen::state, "state"),
  ivar(&TGFSRgen::unsignedSampleImp, "getUnsignedSample"),
  phase(Phase::Creating),
  classMethod<&TGFSRgen::createNothing<id, unsigned>>(msg::create_setStateFromSeed),
  classMethod<&TGFSRgen::createNothing<id, unsigned*>>(msg::create_setStateFromSeeds),
  classMethod<&TGFSRgen::createNothing<id>>(msg::createWithDefaults),
  method<&TGFSRgen::initState>(msg::initState),
  GENERATOR_METHODS(TGFSRgen),
  method<&TGFSRgen::drop>(msg::drop))

#define TGFSR_SUBCLASS(Cls)                       \
  REGISTER_CLASS(Cls, TGFSRgen,                   \
    phase(Phase::Creating),                       \
    GENERATOR_CREATION(Cls),                      \
    method<&Cls::initState>(msg::initState))

TGFSR_SUBCLASS(TT403gen)
TGFSR_SUBCLASS(TT775gen)
TGFSR_SUBCLASS(TT800gen)
