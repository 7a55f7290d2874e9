// Messages of the trails model. drawSelfOn: and _update_ are the model's
// own: the toolkit sends them by the names its displays are given.
#pragma once

#include "activity/messages.h"
#include "analysis/messages.h"
#include "objectbase/messages.h"
#include "random/messages.h"
#include "simtoolsgui/messages.h"
#include "space/gui/messages.h"
#include "space/messages.h"
#include "voduva/raster_messages.h"
#include "voduva/widget_messages.h"

namespace msg {
// Wanderer.
inline const Message<double()> getDistance{"getDistance"};
inline const Message<double()> getMoved{"getMoved"};
inline const Message<id(id)> drawSelfOn{"drawSelfOn:"};

// TrailBrood.
inline const Message<id()> getWanderers{"getWanderers"};
inline const Message<id()> getWorld{"getWorld"};
inline const Message<id()> getTrail{"getTrail"};
inline const Message<id()> stopRunning{"stopRunning"};

// TrailObserverBrood.
inline const Message<id()> _update_{"_update_"};
inline const Message<id(id)> _windowClosed_{"_windowClosed_:"};
}  // namespace msg
