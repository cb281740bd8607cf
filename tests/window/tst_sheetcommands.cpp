/*
 * Runs File > Export Kit Sheet... and File > Print... against a module played in-process by the
 * InProcessRig base. The rig is started once, reset before each test and stopped after it. Each
 * test starts the module and opens the window. A kit exists only after connecting, so the refusal
 * test exports once before connecting. The answerer supplies file names and records every box by
 * kind and text.
 */
#include "support/inprocessrig.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QtTest>

using Box = ModalAnswerer::Box;

// File > Export Kit Sheet... and File > Print... in the window: the kit as shown, by the file's
// ending, and every way it cannot be written or printed said in a box.
class TestSheetCommands : public QObject, public InProcessRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportsTheShownKit();
    void refusalsSayWhy();

private:
    void trigger(const char *action) { window->findChild<QAction *>(action)->trigger(); }
};

void TestSheetCommands::initTestCase()
{
    QString error;
    QVERIFY2(startRig(&error), qPrintable(error));
}

void TestSheetCommands::init()
{
    resetRig(this);
}

void TestSheetCommands::cleanup()
{
    stopRig();
}

void TestSheetCommands::exportsTheShownKit()
{
    startModule();
    QVERIFY(openWindow());
    connectToModule();
    // The ending chooses the format whatever its case: .HTML is written as HTML.
    for (const char *name : { "kit.csv", "kit.pdf", "kit.HTML" }) {
        answerer->queueFile(filePath(name));
        trigger("actionExportKitSheet");
        QCOMPARE(log().last(), QStringLiteral("Kit sheet written to %1.").arg(filePath(name)));
    }
    QCOMPARE(answerer->boxes.size(), 0);
    const QList<QByteArray> lines = readFile(filePath("kit.csv")).split('\n');
    // lines[1] is the first pad's line, numbered from 1 after the header.
    QCOMPARE(lines.size(), 28);
    QVERIFY2(lines[1].startsWith("1,"), lines[1]);
    QVERIFY(readFile(filePath("kit.pdf")).startsWith("%PDF-"));
    QVERIFY(readFile(filePath("kit.HTML")).contains("<table"));
}

void TestSheetCommands::refusalsSayWhy()
{
    startModule();
    QVERIFY(openWindow());
    // Before connecting no kit is loaded, so export gives an info box.
    trigger("actionExportKitSheet");
    QCOMPARE(answerer->boxes.last(),
            (Box{ "info",
                    "No kit is loaded: read one from the module or open a kit file first." }));
    answerer->clear(); // connecting waits for kit 1 or a box
    connectToModule();

    // An ending with no sheet format gets a warning, and nothing is written.
    answerer->queueFile(filePath("kit.txt"));
    trigger("actionExportKitSheet");
    QCOMPARE(answerer->boxes.last().title, QStringLiteral("warn"));
    QVERIFY(!QFileInfo::exists(filePath("kit.txt")));

    // The missing folder is not created; the write fails with an error box.
    answerer->queueFile(filePath("gone/kit.pdf"));
    trigger("actionExportKitSheet");
    QCOMPARE(answerer->boxes.last().title, QStringLiteral("error"));
    QVERIFY(answerer->boxes.last().text.startsWith("Cannot write "));
    QVERIFY(!QFileInfo::exists(filePath("gone")));

    // Only a machine without a printer can reach the printer box.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this machine has a printer; the rest is about a machine without one");
    trigger("actionPrint");
    QCOMPARE(answerer->boxes.last(),
            (Box{ "warn",
                    "No printer is set up on this computer. File > Export Kit Sheet... "
                    "writes the sheet as a PDF to print elsewhere." }));
}

QTEST_MAIN(TestSheetCommands)
#include "tst_sheetcommands.moc"
