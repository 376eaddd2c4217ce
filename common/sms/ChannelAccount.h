#pragma once

#include <QString>

struct ChannelProvider;

// A provider account as a channel keeps it in its settings row: name, password, service and sign,
// and for a provider with channels the channel number.
struct ChannelAccount
{
    QString name;
    QString password;
    QString service;
    QString sign;
    QString channel;

    // "{ name:'…', password:'…', service:'…', sign:'…'}" (", channel:'…'" before the brace when the
    // provider has channels). A backslash goes before each backslash and single quote of a value,
    // so that every value reads back as typed.
    QString settingsText(const ChannelProvider& provider) const;

    // Reads a settings text. An empty text reads nothing and is no failure; a text that holds no
    // object, or that the reader met any failure in, is one (false, the reason in one short line
    // in *error, the account as it was).
    bool readSettingsText(const QString& text, const ChannelProvider& provider, QString* error);
};
