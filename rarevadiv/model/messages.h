// Messages and value types of the warmling model.
#pragma once

#include "objectbase/shared_messages.h"
#include "activity/messages.h"
#include "space/messages.h"

// The heat of one cell.
typedef int HeatValue;
// The bound for a single cell's heat, held in the plain int that HeatValue is.
inline constexpr HeatValue maxHeat = 0x7fff;

// What the neighbourhood search looks for.
enum HeatExtremeType : int { cold = 0, hot = 1 };

namespace msg {
// Warmling.
inline const Message<id(id, id)> setWorld_Heat{"setWorld:Heat:"};
inline const Message<id(int)> setIdealTemperature{"setIdealTemperature:"};
inline const Message<id(int)> setOutputHeat{"setOutputHeat:"};
// The probability travels as a float, although the brood keeps randomMoveProbability as a double,
// so a value sent with this message is narrowed to float precision.
inline const Message<id(float)> setRandomMoveProbability{"setRandomMoveProbability:"};
// The colour is a single unsigned char, so it can take at most 256 values.
inline const Message<id(unsigned char)> setBugColor{"setBugColor:"};
inline const Message<double()> getUnhappiness{"getUnhappiness"};
inline const Message<id(id)> drawSelfOn{"drawSelfOn:"};

// HeatCell.
inline const Message<id(int)> setX{"setX:"};
inline const Message<id(int)> setY{"setY:"};

// HeatSpace.
inline const Message<id(HeatValue, int, int)> addHeat_X_Y{"addHeat:X:Y:"};
// The x and y are passed by address, so the search can hand back a cell's position through them
// along with the heat value it returns.
inline const Message<HeatValue(HeatExtremeType, int*, int*)> findExtremeType_X_Y{
    "findExtremeType:X:Y:"};

// WarmlingModelBrood.
inline const Message<const char*()> getParameterRefusal{"getParameterRefusal"};
inline const Message<id()> getWarmlingList{"getWarmlingList"};
inline const Message<id()> getWorld{"getWorld"};
inline const Message<id()> getHeat{"getHeat"};
inline const Message<id(id)> addWarmling{"addWarmling:"};
inline const Message<BOOL()> toggleRandomizedOrder{"toggleRandomizedOrder"};
// Declared with a void result, so a sender gets nothing back.
inline const Message<void()> _syncUpdateOrder_{"_syncUpdateOrder_"};
}  // namespace msg
