#pragma once

#include "ChannelProvider.h"

namespace textgateway {

// The first provider: its settings row's key, its configuration keys and its names.
const ChannelProvider& gatewayProvider();

} // namespace textgateway
