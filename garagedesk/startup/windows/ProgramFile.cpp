/*
 * Supplies the version text compiled into the program and a fixed description.
 */
#include "ProgramFile.h"

namespace ProgramFile {

QVersionNumber version()
{
    return QVersionNumber::fromString(QStringLiteral(GARAGEDESK_VERSION_TEXT));
}

QString description()
{
    return QStringLiteral("汽车维修管理系统主程序");
}

} // namespace ProgramFile
