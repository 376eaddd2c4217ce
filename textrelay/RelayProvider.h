#pragma once

#include "ChannelProvider.h"

#include <functional>

struct ProviderAnswer;
class QString;

namespace textrelay {

// The second provider: its settings row's key, its configuration keys and its names.
const ChannelProvider& relayProvider();

// How both of the provider's windows report a send: "已发送" in a box for the sent answer, or the
// hint "Error" and the reason (a refusing answer in one line included) in a warning box.
void reportSendAnswer(const ProviderAnswer& answer, const std::function<void(const QString&)>& setHint);

} // namespace textrelay
