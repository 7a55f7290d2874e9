/*
 * Holds the state and creation protocol shared by uniform distributions, with Self as the concrete
 * class and T as its sample type. createBegin clears the generator and sets up the state. Then
 * exactly one setter attaches either a plain generator or one stream of a split generator.
 * createEnd refuses a distribution that has no generator, and the convenience creators chain these
 * steps and then set the range on Self. Draws go through drawUnsigned or drawDouble, and
 * countStoredSample blocks draws made before parameters are set. putStateInto and setStateFrom
 * save and restore a fixed-size record through Self's range hooks.
 */
#include "random/Distribution.h"

#include <cstdio>
#include <cstring>

#include "defobj/address.h"
#include "defobj/defobj.h"
#include "defobj/zstrdup.h"
#include "random/UniformDoubleDist.h"
#include "random/UniformIntegralDist.h"
#include "random/record.h"
#include "random/reports.h"

namespace {
// Marks that no virtual generator has been chosen; the split setter accepts a generator only while
// this value holds.
constexpr uint32_t VirtualGeneratorNotSet = 0x40000000;
}

template <class Self, class T>
id Distribution_<Self, T>::createBegin(Class cls, id zone) {
  auto* d = static_cast<Distribution_*>(BroodObject::createBegin(cls, zone));
  // Cleared before initState so that createEnd can detect a missing generator.
  d->randomGenerator = nil;
  msg::initState(d);
  return d;
}

template <class Self, class T>
template <class... A>
id Distribution_<Self, T>::createWith(id zone, const Message<void(id, A...)>& setGenerator,
                                      id generator, A... args) {
  // The object is made of the class named by Self::className through messages; the cls argument of
  // the creators is not used.
  id d = msg::createBegin(objc_get_class(Self::className), zone);
  // The setter the caller picked runs with its extra arguments, between createBegin and createEnd.
  setGenerator(d, generator, args...);
  return msg::createEnd(d);
}

template <class Self, class T>
id Distribution_<Self, T>::create_setGenerator(Class, id zone, id generator) {
  return createWith(zone, msg::setGenerator, generator);
}

template <class Self, class T>
id Distribution_<Self, T>::create_setGenerator_setVirtualGenerator(Class, id zone, id generator,
                                                                   unsigned vGen) {
  return createWith(zone, msg::setGenerator_setVirtualGenerator, generator, vGen);
}

template <class Self, class T>
id Distribution_<Self, T>::create_setGenerator_setMin_setMax(Class cls, id zone, id generator,
                                                             T min, T max) {
  id d = create_setGenerator(cls, zone, generator);
  // The range is set on the finished object, after createEnd.
  static_cast<Self*>(d)->setMin_setMax(min, max);
  return d;
}

template <class Self, class T>
id Distribution_<Self, T>::create_setGenerator_setVirtualGenerator_setMin_setMax(
    Class cls, id zone, id generator, unsigned vGen, T min, T max) {
  id d = create_setGenerator_setVirtualGenerator(cls, zone, generator, vGen);
  static_cast<Self*>(d)->setMin_setMax(min, max);
  return d;
}

template <class Self, class T>
id Distribution_<Self, T>::createWithDefaults(Class cls, id zone) {
  // A generator of Self's default class is made in the same zone.
  id generator = msg::createWithDefaults(objc_get_class(Self::defaultGenerator), zone);
  return create_setGenerator(cls, zone, generator);
}

template <class Self, class T>
id Distribution_<Self, T>::createEnd() {
  // A setter that refused its generator leaves randomGenerator nil, so creation raises here and
  // yields nil.
  if (!randomGenerator) {
    raiseAt(InvalidCombination, methodName(Self::className, "createEnd"),
            "%s initialized without a generator!\n", distName);
    return nil;
  }
  return BroodObject::createEnd();
}

template <class Self, class T>
void Distribution_<Self, T>::initState() {
  // The fixed record size, which setStateFrom checks against incoming records.
  stateSize = DistRecordSize;
  distMagic = Self::magic;
  std::strncpy(distName, Self::className, sizeof distName - 1);
  optionsInitialized = NO;
  useSplitGenerator = NO;
  virtualGenerator = VirtualGeneratorNotSet;
  // Self resets its own range fields.
  self().clearRange();
}

// The generator is recognised before it is asked for its range, so that an
// object that is no generator is reported as such.
template <class Self, class T>
void Distribution_<Self, T>::setGenerator(id generator) {
  const char* where = methodName(Self::className, "setGenerator:");
  // A generator can be attached only once.
  if (randomGenerator) {
    raiseAt(InvalidCombination, where, "%s: setting the generator more than once not allowed\n",
            distName);
    return;
  }
  // A split generator answers advanceAll and must come through the virtual-generator setter.
  if (msg::respondsTo(generator, msg::advanceAll.sel)) {
    raiseAt(InvalidCombination, where, "%s: wrong version of create: split generator %s detected\n",
            distName, msg::getName(generator));
    return;
  }
  if (!msg::respondsTo(generator, msg::getUnsignedSample_.sel)) {
    raiseAt(InvalidCombination, where, "%s setGenerator: not a generator !!!\n", distName);
    return;
  }
  randomGenerator = generator;
  generatorMax = msg::getUnsignedMax(generator);
  useSplitGenerator = NO;
  // Replacing the marker makes a later call of the split setter report "already set".
  virtualGenerator = 0;
  // Sent as a message, so the object's own class answers it.
  msg::resetState(this);
}

template <class Self, class T>
void Distribution_<Self, T>::setGenerator_setVirtualGenerator(id generator, unsigned vGen) {
  const char* where = methodName(Self::className, "setGenerator:setVirtualGenerator:");
  if (!msg::respondsTo(generator, msg::advanceAll.sel)) {
    raiseAt(InvalidCombination, where,
            "%s: wrong version of create: non-split generator %s detected\n", distName,
            msg::getName(generator));
    return;
  }
  if (virtualGenerator != VirtualGeneratorNotSet) {
    raiseAt(InvalidCombination, where, "%s setVirtualGenerator: already set\n", distName);
    return;
  }
  const unsigned generators = msg::getNumGenerators(generator);
  // The stream index must be below the count: with 4 generators 0 to 3 are allowed, and 4 is
  // refused with a report showing 3.
  if (vGen >= generators) {
    raiseAt(InvalidCombination, where, "%s setVirtualGenerator: vGen=%d > generator allows (%d)\n",
            distName, static_cast<int>(vGen), static_cast<int>(generators - 1));
    return;
  }
  randomGenerator = generator;
  generatorMax = msg::getUnsignedMax(generator);
  useSplitGenerator = YES;
  virtualGenerator = vGen;
  msg::resetState(this);
}

template <class Self, class T>
id Distribution_<Self, T>::getGenerator() { return randomGenerator; }

template <class Self, class T>
unsigned Distribution_<Self, T>::getVirtualGenerator() { return virtualGenerator; }

template <class Self, class T>
BOOL Distribution_<Self, T>::getOptionsInitialized() { return optionsInitialized; }

template <class Self, class T>
void Distribution_<Self, T>::reset() { msg::resetState(this); }

// Only the draw count is reset here.
template <class Self, class T>
void Distribution_<Self, T>::resetState() { currentCount = 0; }

template <class Self, class T>
unsigned long long Distribution_<Self, T>::getCurrentCount() { return currentCount; }

template <class Self, class T>
unsigned Distribution_<Self, T>::getStateSize() { return stateSize; }

template <class Self, class T>
unsigned Distribution_<Self, T>::getMagic() { return distMagic; }

// The caller receives a scratch-zone copy to free.
template <class Self, class T>
const char* Distribution_<Self, T>::getName() { return zstrdup(_obj_scratchZone, distName); }

// Every draw of a distribution sends one of these to its generator; the
// message remembers the generator's method from the draw before.
template <class Self, class T>
unsigned Distribution_<Self, T>::drawUnsigned() {
  // Split draws name the stream; plain draws ask the generator directly.
  return useSplitGenerator ? msg::getUnsignedSample(randomGenerator, virtualGenerator)
                           : msg::getUnsignedSample_(randomGenerator);
}

template <class Self, class T>
double Distribution_<Self, T>::drawDouble() {
  return useSplitGenerator ? msg::getDoubleSample(randomGenerator, virtualGenerator)
                           : msg::getDoubleSample_(randomGenerator);
}

template <class Self, class T>
bool Distribution_<Self, T>::countStoredSample(const char* selector) {
  // A draw before the parameters are set raises and is not counted.
  if (!optionsInitialized) {
    raiseAt(InvalidCombination, methodName(Self::className, selector),
            "%s: %s: parameters have not been set\n", distName, selector);
    return false;
  }
  currentCount++;
  return true;
}

template <class Self, class T>
void Distribution_<Self, T>::raiseBadRecord(uint32_t magic, uint32_t size) {
  raiseAt(InvalidCombination, methodName(Self::className, "setStateFrom:"),
          "%u %s: you are passing bad data to setState!\n %u %u\n", distMagic, distName, magic,
          size);
}

template <class Self, class T>
void Distribution_<Self, T>::putStateInto(void* buffer) {
  // The fields sit at fixed byte offsets, so the buffer must hold stateSize bytes.
  auto* record = static_cast<unsigned char*>(buffer);
  recordPut(record + DistRecMagic, distMagic);
  recordPut(record + DistRecSize, stateSize);
  // The generator's magic is saved so that a restore can notice a different generator.
  recordPut(record + DistRecGenMagic, msg::getMagic(randomGenerator));
  record[DistRecSplit] = useSplitGenerator;
  recordPut(record + DistRecVirtual, virtualGenerator);
  record[DistRecOptions] = optionsInitialized;
  self().putRange(record);
  recordPut(record + DistRecCount, currentCount);
}

// A record's range must be one that the range setter could have made; it
// is then fitted to the generator in use.
template <class Self, class T>
void Distribution_<Self, T>::setStateFrom(void* buffer) {
  const auto* record = static_cast<const unsigned char*>(buffer);
  const auto magic = recordTake<uint32_t>(record + DistRecMagic);
  const auto size = recordTake<uint32_t>(record + DistRecSize);
  const bool options = record[DistRecOptions] != 0;
  // A record is refused for a wrong magic, a wrong size, or a range that Self rejects; the range
  // check runs only when the parameters were set. A refused record changes nothing.
  if (magic != distMagic || size != stateSize || (options && !Self::rangeIsSound(record))) {
    raiseBadRecord(magic, size);
    return;
  }
  // Options, range and count are restored before the generator is compared, so a mismatched
  // generator only prints a warning.
  optionsInitialized = options;
  self().takeRange(record);
  currentCount = recordTake<unsigned long long>(record + DistRecCount);
  if (recordTake<uint32_t>(record + DistRecGenMagic) != msg::getMagic(randomGenerator) ||
      record[DistRecSplit] != useSplitGenerator ||
      recordTake<uint32_t>(record + DistRecVirtual) != virtualGenerator)
    std::printf(Self::otherGeneratorWarning, distName);
  // The range is fitted only when parameters are set.
  if (optionsInitialized) self().fitRangeToGenerator();
}

template <class Self, class T>
void Distribution_<Self, T>::describe(id stream) {
  describeText(stream, " %s describe: outStream: \n", distName);
  describeText(stream, "          distMagic = %24u\n", distMagic);
  describeText(stream, "           distName = %24s\n", distName);
  describeText(stream, "          stateSize = %24u\n", stateSize);
  char address[AddressTextSize];
  describeText(stream, "         *Generator = %24s\n", formatAddress(address, randomGenerator));
  const char* generatorName = msg::getName(randomGenerator);
  describeText(stream, "            genName = %24s\n", generatorName);
  // The name is freed into the scratch zone after printing.
  msg::free(_obj_scratchZone, const_cast<char*>(generatorName));
  describeText(stream, "       generatorMax = %24u\n", generatorMax);
  describeText(stream, "  useSplitGenerator = %24d\n", useSplitGenerator);
  describeText(stream, "   virtualGenerator = %24u\n", virtualGenerator);
  describeText(stream, " optionsInitialized = %24d\n", optionsInitialized);
  self().describeRange(stream);
  describeText(stream, "          bSingular = %24d\n", self().bSingular);
  describeText(stream, "       currentCount = %24llu\n", currentCount);
  msg::catC(stream, "\n");
}

// Explicit instantiations for the three concrete distributions.
template struct Distribution_<UniformIntegerDist, int>;
template struct Distribution_<UniformUnsignedDist, unsigned>;
template struct Distribution_<UniformDoubleDist, double>;
