#pragma once

#include <QString>

// The add-on's one title: its name in lists and status texts, its description and the heading
// of its window.
namespace AddonTitle {
inline QString text()
{
    return QStringLiteral("汽修管家系统参数设置");
}
} // namespace AddonTitle
