#pragma once

#include <QMimeData>
#include <QPointer>
#include <QWidget>

// What a control dragged inside the main window carries: the control itself, so that the drop
// target can read its Tag and Caption, as a handler of a dropped source control does.
class ControlMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit ControlMimeData(QWidget* source);

    static QString format() { return QStringLiteral("application/x-garagedesk-control"); }
    QWidget* source() const { return m_source; }
    // The dragged control, or nullptr when the data came from elsewhere.
    static QWidget* sourceOf(const QMimeData* data);

private:
    QPointer<QWidget> m_source;
};
