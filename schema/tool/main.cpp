#include <QCoreApplication>

#include <cstdio>

#include "NewAccountCommand.h"

namespace {

// Qt's own warnings (a driver that cannot free its statements on a connection already lost, and
// the like) are English lines that say nothing the tool's message and its detail do not; the
// administrator reads the tool's words alone. What would end the tool is still said.
void keepQtWarningsOut(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "详情：%s\n", message.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(keepQtWarningsOut);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("garagedesk-newaccount"));
    NewAccountCommand command;
    return command.run(QCoreApplication::arguments());
}
