/*
 * Uses the application's name for the log file, or garagedesk when it has none.
 */
#include "LogSettings.h"

#include <QCoreApplication>

LogSettings::LogSettings(QObject* parent)
    : QObject(parent), m_fileBaseName(QCoreApplication::applicationName())
{
    if (m_fileBaseName.isEmpty())
        m_fileBaseName = QStringLiteral("garagedesk");
}

#include "moc_LogSettings.cpp"
