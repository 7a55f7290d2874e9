// Messages of the warmling drivers.
#pragma once

#include "simtoolsgui/messages.h"  // go

namespace msg {
// Each message pairs a selector with its signature; this one takes no argument, so its selector
// has no colon.
inline const Message<id()> stopRunning{"stopRunning"};

// WarmlingObserverBrood.
inline const Message<id()> _update_{"_update_"};
inline const Message<id()> _redrawWorld_{"_redrawWorld_"};
// One argument, hence the trailing colon; it carries the warmling to graph.
inline const Message<id(id)> graphBug{"graphBug:"};
// Carries the widget, as _worldRasterDeath_(id widget) on the brood takes it.
inline const Message<id(id)> _worldRasterDeath_{"_worldRasterDeath_:"};
inline const Message<id(id)> _unhappyGraphDeath_{"_unhappyGraphDeath_:"};
}  // namespace msg
