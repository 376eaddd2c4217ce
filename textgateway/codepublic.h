#pragma once

#include <QString>

#include "ProviderRequest.h"

namespace textgateway {

// The provider's send request: the account as sn, the MD5 of the account followed by the password
// as pwd, the numbers (joined by commas) as mobile, the text as content, and the empty ext, rrid
// and stime. The answer is the provider's receipt, or the reason the request failed.
ProviderAnswer SendTextMessage(const ProviderEndpoint& endpoint, const QString& sn, const QString& password,
                               const QString& mobiles, const QString& content);

// The provider's balance request; it takes the password itself, not its digest.
ProviderAnswer QueryBalance(const ProviderEndpoint& endpoint, const QString& sn, const QString& password);

} // namespace textgateway
