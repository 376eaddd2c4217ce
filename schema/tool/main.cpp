#include <QCoreApplication>

#include "NewAccountCommand.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("garagedesk-newaccount"));
    NewAccountCommand command;
    return command.run(QCoreApplication::arguments());
}
