#pragma once

#include <QString>

class Database;
class SystemObject;
struct ChannelAccount;
struct ChannelProvider;

// A channel's settings row in xt_billattribute: under a program number and the provider key, its
// settings text in data_source. The channels keep their rows under ProgramNumber::TextChannels.
namespace ChannelSettingsRow {

// The settings text; empty when there is no row or its text is empty. False with the reason in
// *error when the statement fails.
bool read(Database& db, int progId, const QString& providerKey, QString* text, QString* error);

// Reads the row into the account: values stay as they are when there is no text. False with the
// reason when the statement fails or the text holds no object.
bool readAccount(Database& db, int progId, const ChannelProvider& provider, ChannelAccount* account,
                 QString* error);

// Changes the row's settings text, or inserts the row (autoid the table's largest plus one, taken
// in the same statement; code "01") when there is none.
bool write(Database& db, int progId, const QString& providerKey, const QString& text, QString* error);

// The same on the system object's database; a system object without one is a failure.
bool readAccount(SystemObject* system, int progId, const ChannelProvider& provider, ChannelAccount* account,
                 QString* error);
bool write(SystemObject* system, int progId, const QString& providerKey, const QString& text, QString* error);

} // namespace ChannelSettingsRow
