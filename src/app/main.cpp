#include "app/mainwindow.h"
#include "midi/stopsignals.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Desktops match the window to its launcher and icon by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.padcraft.Padcraft"));
    // Before the window: its constructor may already wait in a box (no MIDI ports, say).
    StopSignals stops;
    MainWindow *running = nullptr;
    int stoppedWith = -1;
    QObject::connect(&stops, &StopSignals::stopRequested, [&running, &stoppedWith](int signal) {
        stoppedWith = StopSignals::exitStatus(signal);
        if (running)
            running->closeDown();
        // Out of any box that is open, too.
        QCoreApplication::exit(stoppedWith);
    });
    // ~/.config/padcraft/padcraft.conf
    QSettings settings(QStringLiteral("padcraft"), QStringLiteral("padcraft"));
    MainWindow window(&settings);
    window.setWindowTitle(padcraftTitle());
    if (stoppedWith >= 0) {
        window.closeDown();
        return stoppedWith;
    }
    running = &window;
    window.showAsLastTime();
    return app.exec();
}
