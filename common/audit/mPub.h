#pragma once

#include <QString>

// The display text of a repair order's sign: "已出厂" (128), "已结算" (16), "已审核" (2), "已收款"
// (32), tested in that order; "填单" for 0; empty for anything else (1, 4, 8, 64 alone).
QString StatusTextOfSign(qint64 sign);
