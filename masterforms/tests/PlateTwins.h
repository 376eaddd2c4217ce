#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Plates as another program or an older build stored them, and plates a clerk types: every typed one
// but the last is the twin of a stored one by the key of what would be stored of it (full-width
// letters, blanks, the invisible marks a paste brings, the other case of a-z, plates of 鲁 and 皖);
// the last, a full-width letter of the other case, is another plate. What both cards refuse alike.
namespace PlateTwins {

inline QStringList stored()
{
    return {QStringLiteral("浙ｃ10001"), QStringLiteral("浙B\t20002"), QStringLiteral("浙d\u00A030003"),
            QStringLiteral("浙B77777"),  QStringLiteral("鲁A12345"),   QStringLiteral("皖B6789X")};
}

struct Typed
{
    QString plate;
    bool refused;
};

inline QList<Typed> typed()
{
    QList<Typed> cases;
    for (const QString& twin :
         {QStringLiteral("浙ｃ10001"), QStringLiteral("浙B\t20002"), QStringLiteral("浙b20002"), QStringLiteral("浙d\u00A030003"),
          QStringLiteral("浙D 30003"), QStringLiteral("浙B") + QString(19, QLatin1Char(' ')) + QStringLiteral("77777"),
          QStringLiteral("\uFEFF浙B77777"), QStringLiteral("浙B\u200B77777"), QStringLiteral("浙B\u200C77777"),
          QStringLiteral("浙B\u200D77777"), QStringLiteral("浙B7777\u20607"), QStringLiteral("\u200E浙B77777"),
          QStringLiteral("浙B77777\u200F"), QStringLiteral("鲁A12345"), QStringLiteral("鲁a 12345"), QStringLiteral("皖B6789X"),
          QStringLiteral("皖b6789x")})
        cases.append({twin, true});
    cases.append({QStringLiteral("浙Ｃ10001"), false});
    return cases;
}

} // namespace PlateTwins
