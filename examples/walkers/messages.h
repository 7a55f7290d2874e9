// Messages of the walkers model. The toolkit's own (step, buildObjects,
// go, ...) come from its modules' messages headers.
#pragma once

#include "activity/messages.h"
#include "analysis/messages.h"
#include "random/messages.h"
#include "simtoolsgui/messages.h"

namespace msg {
inline const Message<double()> getDistance{"getDistance"};
inline const Message<id()> stopRunning{"stopRunning"};
}  // namespace msg
