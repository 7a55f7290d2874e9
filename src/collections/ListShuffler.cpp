/*
 * Shuffles a collection in place by the Fisher–Yates exchange, reading and writing members through
 * atOffset: and atOffset:put:. A shuffler takes its distribution once, either through
 * create_setUniformRandom or through setUniformRandom: between createBegin and createEnd, and
 * createEnd falls back to the shared uniformUnsRand when none was given. shuffleSlots does the
 * same kind of exchanges on a bare array of slots and leaves the order of the draws to
 * UnsignedRangeDraws::fallingFrom.
 */
#include "collections/ListShuffler.h"

#include <algorithm>

#include "collections/collections.h"
#include "collections/keyed_messages.h"
#include "defobj/phase.h"
#include "random/RangeDraws.h"
#include "random/random.h"

id ListShuffler_c::create_setUniformRandom(Class cls, id zone, id distribution) {
  id shuffler = msg::createBegin(cls, zone);
  msg::setUniformRandom(shuffler, distribution);
  return msg::createEnd(shuffler);
}

void ListShuffler_c::setUniformRandom(id distribution) {
  const char* function = "-[ListShuffler(c) _setUniformRandom:]";
  // A second setting is refused, so the distribution cannot be changed through this message once
  // it is fixed.
  if (uniformRandom)
    raiseAt(InvalidArgument, function, "ListShuffler: You can only set the UniformUnsigned object once\n");
  // Any object that answers getUnsignedWithMin:withMax: is accepted; its class is not checked.
  if (!msg::respondsTo(distribution, msg::getUnsignedWithMin_withMax.sel))
    raiseAt(InvalidArgument, function, "ListShuffler: need a UniformUnsigned distribution object!\n");
  uniformRandom = distribution;
}

id ListShuffler_c::createEnd() {
  // With no distribution given, the shared uniformUnsRand is used.
  if (!uniformRandom) uniformRandom = uniformUnsRand;
  return CreateDrop_s::createEnd();
}

// From the last offset down to 1, each exchanges with an offset drawn at
// or below it: one draw per step. The list's messages are sent between the
// draws, and whatever they draw comes after the draw before them.
void ListShuffler_c::shuffleFirst(id list, unsigned n) {
  UnsignedRangeDraws draw(uniformRandom);
  while (n > 1) {
    n--;
    // The draw lies in [0, n], so a member may stay where it is. With n = 4 on entry, offsets 3, 2
    // and 1 exchange with draws from [0,3], [0,2] and [0,1]: three draws in all.
    const unsigned drawn = draw(0, n);
    id member = msg::atOffset(list, n);
    // atOffset:put: answers the member it displaced, and that member goes to offset n. When drawn
    // equals n, both writes put back the same member.
    msg::atOffset_put(list, n, msg::atOffset_put(list, drawn, member));
  }
}

void shuffleSlots(id distribution, id* slots, unsigned n) {
  // Zero or one slot has nothing to exchange, so no draw is taken.
  if (n < 2) return;
  UnsignedRangeDraws(distribution).fallingFrom(n - 1, [slots](unsigned last, unsigned drawn) {
    std::swap(slots[last], slots[drawn]);
  });
}

id ListShuffler_c::shuffleWholeList(id list) {
  shuffleFirst(list, msg::getCount(list));
  return list;
}

id ListShuffler_c::shufflePartialList_Num(id list, unsigned num) {
  // Only the first num members are permuted among themselves; a num above the count shuffles the
  // whole list.
  shuffleFirst(list, std::min(num, msg::getCount(list)));
  return list;
}

REGISTER_CLASS(ListShuffler_c, CreateDrop_s,
  ivar(&ListShuffler_c::uniformRandom, "uniformRandom"),
  classMethod<&ListShuffler_c::create_setUniformRandom>(msg::create_setUniformRandom),
  phase(Phase::Creating),
  method<&ListShuffler_c::setUniformRandom>(msg::setUniformRandom),
  method<&ListShuffler_c::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&ListShuffler_c::shuffleWholeList>(msg::shuffleWholeList),
  method<&ListShuffler_c::shufflePartialList_Num>(msg::shufflePartialList_Num))
