#include "random/fixtures.h"

#include <gtest/gtest.h>

#include "defobj/phase.h"
#include "collections/stream_messages.h"
#include "defobj/test_stream.h"

// The three fields are written straight after creation, with no setters. The getters registered
// below return them unchanged.
id newArguments(BOOL vary, BOOL fixed, unsigned seed) {
  auto* arguments =
      static_cast<FakeArguments*>(msg::create(classNamed("FakeArguments"), _obj_globalZone));
  arguments->varySeed = vary;
  arguments->fixedSeedGiven = fixed;
  arguments->fixedSeed = seed;
  return arguments;
}

// FakeSplitGenerator's getUnsignedSample is bound to the message taking a virtual generator.
// FakeGenerator's is bound to getUnsignedSample_, the plain draw, which is how the distributions
// tell the two kinds apart.
REGISTER_CLASS(FakeArguments, CreateDrop,
  ivar(&FakeArguments::varySeed, "varySeed"),
  ivar(&FakeArguments::fixedSeedGiven, "fixedSeedGiven"),
  ivar(&FakeArguments::fixedSeed, "fixedSeed"),
  method<&FakeArguments::getVarySeedFlag>(msg::getVarySeedFlag),
  method<&FakeArguments::getFixedSeedFlag>(msg::getFixedSeedFlag),
  method<&FakeArguments::getFixedSeed>(msg::getFixedSeed))

REGISTER_CLASS(FakeSplitGenerator, CreateDrop,
  ivar(&FakeSplitGenerator::draws, "draws"),
  method<&FakeSplitGenerator::advanceAll>(msg::advanceAll),
  method<&FakeSplitGenerator::getNumGenerators>(msg::getNumGenerators),
  method<&FakeSplitGenerator::getUnsignedMax>(msg::getUnsignedMax),
  method<&FakeSplitGenerator::getUnsignedSample>(msg::getUnsignedSample),
  method<&FakeSplitGenerator::getDoubleSample>(msg::getDoubleSample))

REGISTER_CLASS(FakeGenerator, CreateDrop,
  ivar(&FakeGenerator::draws, "draws"),
  method<&FakeGenerator::getUnsignedMax>(msg::getUnsignedMax),
  method<&FakeGenerator::getUnsignedSample>(msg::getUnsignedSample_))

REGISTER_CLASS(LowUnsignedDist, UniformUnsignedDist,
  phase(Phase::Using),
  method<&LowUnsignedDist::getLow>(msg::getUnsignedWithMin_withMax))

void random_register_test_classes() {
  objc_register_FakeArguments();
  objc_register_FakeSplitGenerator();
  objc_register_FakeGenerator();
  // LowUnsignedDist derives from the library's UniformUnsignedDist and replaces only
  // getUnsignedWithMin:withMax:, from the Using phase on.
  objc_register_LowUnsignedDist();
}
