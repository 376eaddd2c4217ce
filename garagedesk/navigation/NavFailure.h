#pragma once

#include <QString>

// A step of a navigation build that cannot go on. The builders catch it at their entry and
// report the description the way each one reports failures (message box or log).
struct NavFailure
{
    QString description;
};

[[noreturn]] inline void navFail(const QString& description)
{
    throw NavFailure{description};
}
