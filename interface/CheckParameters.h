#pragma once

#include <QObject>

// The check parameters an auditor keeps (ICheckUI::cParameter); the editor writes the mode number
// of the auditor's registry row into it before Check.
class CheckParameters : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int ModeNumber READ ModeNumber WRITE setModeNumber)

public:
    explicit CheckParameters(QObject* parent = nullptr) : QObject(parent) {}

    int ModeNumber() const { return m_modeNumber; }
    void setModeNumber(int value) { m_modeNumber = value; }

private:
    int m_modeNumber = 0;
};
