#pragma once

#include <QString>

#include "ProviderRequest.h"

namespace textrelay {

// The text with every character from U+0080 up written as the percent-encoded bytes of its UTF-8
// form, upper-case hexadecimal; a surrogate pair becomes the four bytes of its character.
// Characters below U+0080 pass unchanged.
QString toUTF8(const QString& szInput);

// Whether an answer of the single send says the message was sent: an XML answer whose first
// result element holds 1. Any other answer, whole or not, is a message not sent.
bool isSentAnswer(const QString& answer);

// The provider's single send: action sendOnce, the account as ac, the key as authkey, the channel
// as cgid, csid 101, the text as c and the numbers as m, in that order. The text goes without the
// signature. An answer that is not the sent answer is a failure with its reason.
ProviderAnswer SendOnce(const ProviderEndpoint& endpoint, const QString& ac, const QString& authkey,
                        const QString& cgid, const QString& text, const QString& mobiles);

// The account's balance: action getBalance, the account and password in the request's body so
// that the password stays out of the address.
ProviderAnswer QueryBalance(const ProviderEndpoint& endpoint, const QString& ac, const QString& password);

} // namespace textrelay
