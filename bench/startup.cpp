// Times the editor's start, from launching the program to its window on screen, and on to both
// ports open on the virtual module, and sets it against a bare Qt window holding a 26 x 6 table.
#include "midi/qmidiin.h"
#include "midi/qmidiout.h"
#include "support/jackserver.h"
#include "support/moduleprocess.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

// The child: one start, which says "shown" once its window is exposed, then closes as the
// editor closes (a JACK client that vanishes without closing holds the server up).
int showAndEnd(QWidget &window, const MainWindow *editor)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    // The editor then opens its ports, as soon as it is drawn.
    while (editor && !(editor->modulePorts()->inputOpen() && editor->modulePorts()->outputOpen()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    std::fputs("ports\n", stdout);
    std::fflush(stdout);
    window.close();
    return 0;
}

int child(int argc, char **argv, const QByteArray &what)
{
    QApplication app(argc, argv);
    if (what == "bare") {
        QMainWindow window;
        auto *table = new QTableWidget(26, 6, &window);
        table->horizontalHeader()->setFixedHeight(25);
        window.setCentralWidget(table);
        window.showMaximized();
        return showAndEnd(window, nullptr);
    }
    // As main() starts the editor, with settings of a first run.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("padcraft.conf")), QSettings::IniFormat);
    MainWindow window(&settings, MainWindow::MidiStart::OnceShown);
    window.setWindowTitle(padcraftTitle());
    window.showAsLastTime();
    return showAndEnd(window, &window);
}

struct Start
{
    double shownMs = 0; // to the window on screen
    double portsMs = 0; // to both ports open
};

Start startOnce(const QString &self, const QString &what)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(self, { QStringLiteral("--child"), what });
    Start start;
    QByteArray said;
    while (!said.contains("ports") && process.waitForReadyRead(30000)) {
        said += process.readAll();
        if (start.shownMs == 0 && said.contains("shown"))
            start.shownMs = double(clock.nsecsElapsed()) / 1e6;
    }
    start.portsMs = double(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(30000);
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, argv[2]);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 15;
    QTextStream out(stdout);
    JackServer server;
    QString error;
    if (!server.start(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    ModuleProcess module;
    if (!module.start({}, &error)) {
        out << error << Qt::endl;
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    // Alternating, so that a busy moment of the machine falls on both alike; one start each
    // first to warm the caches.
    startOnce(self, QStringLiteral("editor"));
    startOnce(self, QStringLiteral("bare"));
    module.trace();
    std::vector<double> editor;
    std::vector<double> ports;
    std::vector<double> bare;
    for (int run = 0; run < runs; ++run) {
        const Start started = startOnce(self, QStringLiteral("editor"));
        editor.push_back(started.shownMs);
        ports.push_back(started.portsMs);
        bare.push_back(startOnce(self, QStringLiteral("bare")).shownMs);
        module.trace(); // its output pipe must not fill up
    }
    const auto line = [&out](const char *what, const std::vector<double> &ms) {
        out << what << ": min " << QString::number(*std::min_element(ms.begin(), ms.end()), 'f', 0)
            << " ms, median " << QString::number(median(ms), 'f', 0) << " ms, max "
            << QString::number(*std::max_element(ms.begin(), ms.end()), 'f', 0) << " ms"
            << Qt::endl;
    };
    line("editor, window on screen", editor);
    line("editor, both ports open", ports);
    line("bare Qt window on screen", bare);
    out << "editor / bare (medians): " << QString::number(median(editor) / median(bare), 'f', 2)
        << Qt::endl;
    module.stop();
    return 0;
}
