#pragma once

#include <QString>

#include "ProviderRequest.h"

namespace textgateway {

// Whether an answer of the send request is the provider's receipt number, the one form in which
// it answers a message it sent: digits (blanks around them aside), not all zeros, at most 32 of
// them. A negative code, a word or a page is a message it did not send.
bool isReceipt(const QString& answer);

// The provider's send request: the account as sn, the MD5 of the account followed by the password
// as pwd, the numbers (joined by commas) as mobile, the text as content, and the empty ext, rrid
// and stime. The answer is the provider's receipt number; any other answer, or a request that
// failed, is a failure with its reason.
ProviderAnswer SendTextMessage(const ProviderEndpoint& endpoint, const QString& sn, const QString& password,
                               const QString& mobiles, const QString& content);

// The provider's balance request; it takes the password itself, not its digest.
ProviderAnswer QueryBalance(const ProviderEndpoint& endpoint, const QString& sn, const QString& password);

} // namespace textgateway
