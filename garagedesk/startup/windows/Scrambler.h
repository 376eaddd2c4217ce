#pragma once

#include <QString>

class SystemObject;

// Keeps a remembered sign-in password out of the clear in the per-user store. Each scrambled text
// carries its own random salt, so the same password never looks the same twice; Unscramble with the
// same key gives the text back, and anything it does not recognise gives empty text.
class Scrambler
{
public:
    QString Scramble(const QString& text, const QString& key) const;
    QString Unscramble(const QString& scrambled, const QString& key) const;

    // The key comes from the configuration (login.rememberkey) so that an installation can
    // choose its own; without one the long-standing key applies, and old remembered passwords
    // stay readable.
    static QString keySettingName() { return QStringLiteral("login.rememberkey"); }
    static QString defaultKey() { return QStringLiteral("qbot"); }
    static QString key(const SystemObject* system);
};
