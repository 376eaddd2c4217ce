#pragma once

#include <QObject>

// The footing of the settings objects that a box or a grid column hands its form (TextBoxSetup,
// GridColumnSetup): the form sets the switches one by one, and the control redraws on each
// announced change. A write of the value already held announces nothing.
class ChangeNotifier : public QObject
{
    Q_OBJECT

public:
    explicit ChangeNotifier(QObject* parent = nullptr);

signals:
    void changed();

protected:
    template <typename T>
    void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }
};
