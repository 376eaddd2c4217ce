#pragma once

#include <QObject>
#include <QString>

class Database;

// The account set of the run, one row of sysdatabase in the system database (the database the
// configuration file names). Code takes the chosen key and Name gives back exactly that key;
// Load finds the row by that key, which may be the set's code or its name, among the sets of the
// configured attribute. DatabaseName is the set's own database; empty means the set lives in the
// system database itself.
class AccountSet : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Attribute READ Attribute WRITE setAttribute)
    Q_PROPERTY(QString Code READ Name WRITE setCode)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString DatabaseName READ DatabaseName)
    Q_PROPERTY(QString CompanyName READ CompanyName)
    Q_PROPERTY(QString Address READ Address)
    Q_PROPERTY(QString Phone READ Phone)

public:
    explicit AccountSet(QObject* parent = nullptr);

    void setDatabase(Database* db) { m_db = db; }

    QString Attribute() const { return m_attribute; }
    void setAttribute(const QString& value) { m_attribute = value; }
    void setCode(const QString& key) { m_key = key; }
    QString Name() const { return m_key; }

    // False (and nothing changed) when no set of the attribute has that code or name; a key that
    // is both one set's code and another's name finds the set with that code.
    Q_INVOKABLE bool Load(const QString& key, bool* ok = nullptr);
    bool isLoaded() const { return m_loaded; }
    QString lastError() const { return m_error; }

    QString SetCode() const { return m_code; }    // zt_code of the loaded set
    QString SetName() const { return m_name; }    // zt_name of the loaded set
    QString DatabaseName() const { return m_databaseName; }
    QString CompanyName() const { return m_companyName; }
    QString Address() const { return m_address; }
    QString Phone() const { return m_phone; }

    // The name under which this workstation keeps what it remembers of the set (the last user at
    // sign-in, the recent documents): taken from the identity the set's own database holds, so
    // that a move of the set's file with the program folder, or a new address or name of its
    // server, keeps it. Sets made apart never share one, the demonstration's and a shop's of one
    // code among them. A set whose identity cannot be read is named by PlaceKey. Hex digits, so
    // that it names a registry key or a folder as it is.
    QString LocalKey() const;
    // The name earlier builds used: one of the place the set's database is reached at, a file by
    // its own path, a server's database by host, port and name. Read only to carry what they kept.
    QString PlaceKey() const;

    // The identity the set in `db` holds (xt_accinformation, system/setidentity): random, written
    // once when the set is made, or by the upgrade that brings step 086 to a set made before.
    // Empty where the database holds none or cannot be read.
    static QString Identity(Database& db);
    // Gives the set in `db` a new identity where it holds none; one it holds stays. False on a
    // database error. `madeWithIt`: the set is being made, so no build before set identities ever
    // opened it; the identity row says so.
    static bool GiveIdentity(Database& db, bool madeWithIt = false);
    // True when the set got its identity as it was made (GiveIdentity's `madeWithIt`); false for a
    // set made before, which an upgrade gave one, and when the database cannot answer.
    bool MadeWithIdentity() const;

private:
    // Where the set's database is reached: its file, or its server and database.
    QString place() const;

    Database* m_db = nullptr;
    QString m_attribute;
    QString m_key;
    bool m_loaded = false;
    QString m_error;
    QString m_code;
    QString m_name;
    QString m_databaseName;
    QString m_companyName;
    QString m_address;
    QString m_phone;
    // The identity LocalKey read, and the place of the database it was read from.
    mutable QString m_identity;
    mutable QString m_identityPlace;
};
