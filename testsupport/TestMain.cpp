#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HeldLocks.h"

int main(int argc, char** argv)
{
    // Tests never need a display; a developer can still set another platform explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("garagedesk-tests"));
    ::testing::InitGoogleMock(&argc, argv);
    // A box that comes up while the program holds a write transaction would keep every other
    // workstation waiting on its rows for as long as nobody reads it: the test that shows one fails.
    HeldLocks::setHandler([](const QString& text) {
        ADD_FAILURE() << "a box came up while a write transaction held its locks: " << text.toStdString();
    });
    return RUN_ALL_TESTS();
}
