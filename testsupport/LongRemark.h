#pragma once

#include <QString>

// A remark as long as the ones shops write into a line when a customer's complaint is taken down:
// Chinese sentences with a few words of Latin letters, cut to `length` characters.
inline QString longRemark(int length)
{
    const QString sentence = QStringLiteral("客户反映高速行驶时方向盘向右跑偏，轮胎内侧偏磨，需复查四轮定位、检查转向拉杆球头及下摆臂衬套，"
                                            "试车确认后交车；customer asks for the old parts back. ");
    QString text;
    while (text.size() < length)
        text += sentence;
    return text.left(length);
}
