#pragma once

#include <QByteArray>
#include <QString>

// Stored form of a user's password: "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
// Passwords are never kept or compared in clear; a stored text in any other form matches nothing.
class PasswordHash
{
public:
    static constexpr int DefaultIterations = 120000;
    static constexpr int SaltBytes = 16;
    static constexpr int HashBytes = 32;

    // A new stored text with a fresh random salt.
    static QString make(const QString& password, int iterations = DefaultIterations);
    // True when the password gives the stored hash; the comparison takes the same time wherever
    // the first difference lies.
    static bool verify(const QString& password, const QString& stored);

    // PBKDF2 with HMAC-SHA256 (RFC 8018).
    static QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                                   int length);
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

    // Whether the processor's SHA-256 instructions are used where it has them (the default). Both
    // ways give the same hashes; tests turn them off to check the portable code on such machines.
    static void setProcessorHashing(bool enabled);
};
