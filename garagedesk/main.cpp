#include "MainWindowStartup.h"
#include "QtTranslations.h"
#include "bMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("garagedesk"));
    // The boxes before the configuration is read speak the program's language too; the start-up
    // switches to the configured language once it knows it.
    QtTranslations::install(QtTranslations::languageFor(QString()));
    installMainWindow();
    if (!Main(QApplication::arguments()))
        return 1;
    const int code = QApplication::exec();
    // The main window shuts the run down when it unloads; this covers a run that ends otherwise.
    ShutDown();
    return code;
}
