#pragma once

#include <QList>
#include <QObject>
#include <QString>

class PickerParameter;

// The named parameters of one lookup. Forms set them as Item(name)->setValue(v), so Item makes the
// parameter when it is not there yet; a picker tests Exists before it reads one. Names are matched
// without regard to letter case, as keys of the original collections were.
class PickerParameters : public QObject
{
    Q_OBJECT

public:
    explicit PickerParameters(QObject* parent = nullptr);
    ~PickerParameters() override;

    Q_INVOKABLE PickerParameter* Item(const QString& name);
    Q_INVOKABLE bool Exists(const QString& name) const;
    Q_INVOKABLE void Clear();
    Q_INVOKABLE int Count() const;

private:
    PickerParameter* find(const QString& name) const;

    QList<PickerParameter*> m_items;
};
