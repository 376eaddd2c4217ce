#pragma once

#include "ChannelProvider.h"

namespace textrelay {

// The second provider: its settings row's key, its configuration keys and its names.
const ChannelProvider& relayProvider();

} // namespace textrelay
