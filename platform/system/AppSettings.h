#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace pugi {
class xml_document;
}

// The settings of the configuration file by dotted key. A key names a path of elements under
// /configuration/system: "settings.theme" is <settings><theme>, "application.appname" is
// <application><appname>, "help" is <help> (CONFIGURATION.md lists them). Element names and keys
// compare without regard to letter case. The file is read once; setItem changes a value for the
// rest of the run only (the writers of the file save it themselves).
class AppSettings : public QObject
{
    Q_OBJECT

public:
    explicit AppSettings(QObject* parent = nullptr);
    ~AppSettings() override;

    // Reads the file; false (and the reason in *error) when it is missing or no XML.
    bool load(const QString& configFile, QString* error = nullptr);

    // The element's text, or a null QVariant when the key is not configured.
    Q_INVOKABLE QVariant Item(const QString& key) const;
    Q_INVOKABLE void setItem(const QString& key, const QVariant& value);

    // Text of a path of elements under /configuration/system, null when missing (for nodes that
    // are not dotted keys, such as "language").
    QVariant node(const QStringList& path) const;

private:
    std::unique_ptr<pugi::xml_document> m_document;
    QHash<QString, QVariant> m_changed;  // keyed by the lower-cased key
};
