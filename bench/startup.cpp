// Times the editor's start, from launching the program to its window on screen with both ports
// open on the virtual module, and sets it against a bare Qt window holding a 26 x 6 table.
#include "app/mainwindow.h"
#include "support/jackserver.h"
#include "support/moduleprocess.h"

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
#include <cstdlib>

namespace {

// The child: one start, which says "shown" once its window is exposed and ends at once.
[[noreturn]] void showAndEnd(QWidget &window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

[[noreturn]] void child(int argc, char **argv, const QByteArray &what)
{
    QApplication app(argc, argv);
    if (what == "bare") {
        QMainWindow window;
        auto *table = new QTableWidget(26, 6, &window);
        table->horizontalHeader()->setFixedHeight(25);
        window.setCentralWidget(table);
        window.showMaximized();
        showAndEnd(window);
    }
    // As main() starts the editor, with settings of a first run.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("padcraft.conf")), QSettings::IniFormat);
    MainWindow window(&settings);
    window.setWindowTitle(padcraftTitle());
    window.showAsLastTime();
    showAndEnd(window);
}

double startMs(const QString &self, const QString &what)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(self, { QStringLiteral("--child"), what });
    while (process.waitForReadyRead(30000)) {
        if (process.readAll().contains("shown"))
            break;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(30000);
    return ms;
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
        child(argc, argv, argv[2]);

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
    startMs(self, QStringLiteral("editor"));
    startMs(self, QStringLiteral("bare"));
    std::vector<double> editor;
    std::vector<double> bare;
    for (int run = 0; run < runs; ++run) {
        editor.push_back(startMs(self, QStringLiteral("editor")));
        bare.push_back(startMs(self, QStringLiteral("bare")));
    }
    const auto line = [&out](const char *what, const std::vector<double> &ms) {
        out << what << ": min " << QString::number(*std::min_element(ms.begin(), ms.end()), 'f', 0)
            << " ms, median " << QString::number(median(ms), 'f', 0) << " ms, max "
            << QString::number(*std::max_element(ms.begin(), ms.end()), 'f', 0) << " ms"
            << Qt::endl;
    };
    line("editor", editor);
    line("bare Qt window", bare);
    out << "editor / bare (medians): " << QString::number(median(editor) / median(bare), 'f', 2)
        << Qt::endl;
    module.stop();
    return 0;
}
