#pragma once

#include <QString>

// Keeps a remembered sign-in password out of the clear in the per-user store. Each scrambled text
// carries its own random salt, so the same password never looks the same twice; Unscramble with the
// same key gives the text back, and anything it does not recognise gives empty text.
class Scrambler
{
public:
    QString Scramble(const QString& text, const QString& key) const;
    QString Unscramble(const QString& scrambled, const QString& key) const;

    // The key of this computer's user: a random secret made on first use and kept in a file of
    // the user's private settings folder that no one else may read, beside the per-user hive.
    // Empty when it can neither be read nor made; nothing is then remembered.
    static QString userKey();
    static QString userKeyFile();
};
