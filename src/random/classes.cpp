// Registration of every class of the random-number library, before start-up.
#include "random/random.h"
#include "runtime/protocol.h"
#include "runtime/registration.h"

#define RANDOM_CLASSES(X)                                                          \
  X(MT19937gen) X(TGFSRgen) X(TT403gen) X(TT775gen) X(TT800gen) X(UniformIntegerDist) \
  X(UniformUnsignedDist) X(UniformDoubleDist)

#define DECLARE(cls) DECLARE_CLASS_REGISTRATION(cls);
RANDOM_CLASSES(DECLARE)
#undef DECLARE

void random_register_classes() {
  objectbase_register_classes();
#define REGISTER(cls) objc_register_##cls();
  RANDOM_CLASSES(REGISTER)
#undef REGISTER
  // TT403gen, TT775gen and TT800gen answer their own names and, through
  // their base class, what TGFSRgen answers.
  objc_declare_types({{"MT19937gen", {"SimpleRandomGenerator"}},
                      {"TGFSRgen", {"SimpleRandomGenerator"}},
                      {"TT403gen", {}},
                      {"TT775gen", {}},
                      {"TT800gen", {}},
                      {"IntegerDistribution", {"ProbabilityDistribution"}},
                      {"UnsignedDistribution", {"ProbabilityDistribution"}},
                      {"DoubleDistribution", {"ProbabilityDistribution"}},
                      {"UniformIntegerDist", {"IntegerDistribution"}},
                      {"UniformUnsignedDist", {"UnsignedDistribution"}},
                      {"UniformDoubleDist", {"DoubleDistribution"}}});
}
