#include "app/mainwindow.h"
#include "midi/stopsignals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    window.setWindowTitle(padcraftTitle());
    StopSignals stops;
    QObject::connect(&stops, &StopSignals::stopRequested, &window, [&window](int signalNumber) {
        window.closeDown();
        // Out of any box that is open, too.
        QCoreApplication::exit(StopSignals::exitStatus(signalNumber));
    });
    window.showMaximized();
    return app.exec();
}
