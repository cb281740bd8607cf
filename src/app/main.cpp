#include "library/kitlibrary.h"
#include "midi/stopsignals.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTextStream>
#include <QTranslator>
#include <optional>

namespace {

// Answered before any window exists: neither needs a display.
bool answeredWithoutWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--version" || argument == "-v") {
            QTextStream(stdout) << "padcraft " << PADCRAFT_VERSION << '\n';
            return true;
        }
        if (argument == "--help" || argument == "-h" || argument == "-?") {
            QTextStream(stdout)
                    << "Usage: padcraft [options] [FILE.kit]\n"
                       "Editor for the drum kits of an electronic drum module: press Connect to "
                       "read\nthe module's kits, edit them live, save them into the module or "
                       "into files.\n\n"
                       "Options:\n"
                       "  -h, --help        Displays this help.\n"
                       "  -v, --version     Displays version information.\n"
                       "  --library <file>  The kit library to use instead of\n"
                       "                    ~/.local/share/padcraft/library.sqlite.\n\n"
                       "Arguments:\n"
                       "  FILE.kit          A kit file to open at start, as File > Open does.\n\n"
                       "Qt's own options (such as -platform offscreen) are taken too. "
                       "PADCRAFT_MIDI_API=jack\nor alsa picks the MIDI system.\n";
            return true;
        }
    }
    return false;
}

// What the command line names (Qt's own options are gone from `arguments`): the kit library,
// as "--library FILE" or "--library=FILE" (the first one counts; empty when none), and the kit
// files to open.
struct Named
{
    QString library;
    QStringList files;
};

Named namedOnCommandLine(const QStringList &arguments)
{
    Named named;
    bool libraryNamed = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        std::optional<QString> library;
        if (argument == QLatin1String("--library")) {
            if (++i < arguments.size())
                library = arguments[i];
        } else if (argument.startsWith(QLatin1String("--library="))) {
            library = argument.mid(int(qstrlen("--library=")));
        } else if (!argument.startsWith(QLatin1Char('-'))) {
            named.files << argument;
        }
        if (library && !libraryNamed) {
            named.library = *library;
            libraryNamed = true;
        }
    }
    return named;
}

} // namespace

int main(int argc, char **argv)
{
    if (answeredWithoutWindow(argc, argv))
        return 0;
    QApplication app(argc, argv);
    // The system's language, where a catalogue of it is built in; otherwise every text stays
    // as written. Qt's own (the buttons of its dialogs) where the system has Qt's catalogues.
    QTranslator ownTexts;
    if (ownTexts.load(QLocale(), QStringLiteral("padcraft"), QStringLiteral("_"),
                QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&ownTexts);
    QTranslator qtTexts;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString qtCatalogues = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString qtCatalogues = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    if (!ownTexts.isEmpty()
            && qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), qtCatalogues))
        QCoreApplication::installTranslator(&qtTexts);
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
    MainWindow window(&settings, MainWindow::MidiStart::OnceShown);
    window.setWindowTitle(padcraftTitle());
    if (stoppedWith >= 0) {
        window.closeDown();
        return stoppedWith;
    }
    running = &window;
    const Named named = namedOnCommandLine(app.arguments());
    window.openLibraryOnceShown(library::KitLibrary::chosenPath(named.library, &settings));
    window.openKitFilesOnceShown(named.files);
    window.showAsLastTime();
    return app.exec();
}
