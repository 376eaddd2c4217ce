#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class PanelParameter;

// The parameter list of a property panel (IPropUI::Parameters). The panel adds the items it knows;
// the host writes their values and calls IPropUI::Refresh. Items are owned by the list.
class PanelParameters : public QObject
{
    Q_OBJECT

public:
    explicit PanelParameters(QObject* parent = nullptr);
    ~PanelParameters() override;

    Q_INVOKABLE PanelParameter* Add(int progId, const QString& name, const QString& code,
                                    const QString& caption, const QVariant& value, int kind,
                                    int flag);
    Q_INVOKABLE int Count() const;
    // index counts from 1; null outside 1..Count().
    Q_INVOKABLE PanelParameter* Item(int index) const;
    // The first item of that name (letter case ignored, as keys of the original list); null when
    // there is none.
    Q_INVOKABLE PanelParameter* Item(const QString& name) const;

private:
    QList<PanelParameter*> m_items;
};
