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

    // The key of this computer's user: a random secret made on first use and kept in a file of
    // the user's private settings folder that no one else may read, beside the per-user hive.
    // Empty when it can neither be read nor made; nothing is then remembered.
    static QString userKey();
    static QString userKeyFile();

    // The key that earlier versions scrambled with: the configuration's login.rememberkey, else a
    // constant. Kept only to read a password remembered under it once, so that it can be stored
    // again under the user's key; nothing is scrambled with it any more.
    static QString legacyKey(const SystemObject* system);
};
