#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class Database;

// Numbered texts of the signed-in user (su_messagetexts), such as the employees whose customers
// (2012) or suppliers (2016) the user may see, each a comma-separated list of ids.
class MessageTexts : public QObject
{
    Q_OBJECT

public:
    enum Number { VisibleSalespersons = 2012, VisibleBuyers = 2016 };

    explicit MessageTexts(QObject* parent = nullptr);

    // Reads the user's texts; an unknown user, or a failed read, leaves none.
    bool load(Database& db, int userId);
    void clear() { m_texts.clear(); }

    // The text of that number; empty when the user has none.
    Q_INVOKABLE QString Item(int number) const { return m_texts.value(number); }

private:
    QHash<int, QString> m_texts;
};
