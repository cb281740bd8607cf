/*
 * Qt Test cases for the main window. Each test gets a fresh window from init, deleted in cleanup,
 * with a ModalAnswerer recording and answering every message box. Tests find widgets by object
 * name through widget(), and reach the kit and device state through the globals reset in init.
 * They cover startup without MIDI, the widget and layout tree, the kit table and effect list,
 * menus and shortcuts, log formatting, plain-text boxes, and the round trip between the kit record
 * and the widgets.
 */
#include "app/mainwindow.h"
#include "app/messagebox.h"
#include "kit/kitrecord.h"
#include "protocol/protocolstate.h"
#include "support/modalanswerer.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <array>

// The window as the rest of the program and the user rely on it. The tests run with no MIDI
// system reachable, so every start shows the two "no device" warnings.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void title();
    void startsWithoutMidiSayingWhy();
    void widgetTree();
    void table();
    void effectTypes();
    void menusAndShortcuts();
    void logLines_data();
    void logLines();
    void logIsPlainText();
    void boxesArePlainText();
    void clearEmptiesTheLog();
    void exitClosesTheWindowQuietly();
    void buildOnTheUntouchedWindow();
    void showAndBuildKitWidgets_data();
    void showAndBuildKitWidgets();
    void showingAKitSendsNoEffectType();

private:
    // qFatal rather than a test failure: a renamed or missing widget stops the whole run and names
    // it.
    template <class T> T *widget(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    // An empty log splits into one empty string, {""}, which is what the unfinished-sequence row
    // expects.
    QStringList logText() const { return widget<QTextEdit>("textEdit")->toPlainText().split('\n'); }

    // The log as construction left it, kept before init clears the log, so only
    // startsWithoutMidiSayingWhy checks it and every other test starts with an empty log.
    QString startLog;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
};

void TestMainWindow::init()
{
    // The globals are reset before the window is built, so no earlier test's kit or device model
    // carries over.
    groupNames.clear();
    currentKit = KitRecord{};
    deviceModel = -1;
    // The answerer exists before the window, so the startup warning boxes are caught and recorded.
    answerer = new ModalAnswerer(this);
    window = new MainWindow;
    startLog = widget<QTextEdit>("textEdit")->toPlainText();
    widget<QTextEdit>("textEdit")->clear();
}

void TestMainWindow::cleanup()
{
    // The window goes first, so the answerer is still there for anything shown while it is
    // destroyed.
    delete window;
    delete answerer;
}

void TestMainWindow::title()
{
    QCOMPARE(padcraftTitle(), QStringLiteral("Padcraft 1.0.2"));
}

void TestMainWindow::startsWithoutMidiSayingWhy()
{
    // Input before output, the order in which the window warns at startup.
    const QList<ModalAnswerer::Box> expected{ { "WARN", "No midi input device available!" },
        { "WARN", "No midi output device available!" } };
    QCOMPARE(answerer->boxes, expected);
    QCOMPARE(widget<QComboBox>("inComboBox")->count(), 0);
    QCOMPARE(widget<QComboBox>("outComboBox")->count(), 0);
    // No module ever answered, so the device model stays at -1 and the status label is empty.
    QCOMPARE(deviceModel, -1);
    QVERIFY(window->statusBar()->findChild<QLabel *>()->text().isEmpty());
    // The start failure must be logged as exactly one line, and its text must carry the MIDI
    // library's missing-server reason.
    QVERIFY2(startLog.startsWith("No MIDI system could be started (") && !startLog.contains('\n'),
            qPrintable(startLog));
    QVERIFY(startLog.contains("JACK server not running?"));
    QVERIFY(widget<QTextEdit>("textEdit")->isReadOnly());
}

void TestMainWindow::widgetTree()
{
    // Object name, class and the widget it sits in: what the code and the tests find it by.
    const QList<std::array<const char *, 3>> widgets{
        { "centralWidget", "QWidget", "MainWindow" },
        { "tableWidget", "QTableWidget", "centralWidget" },
        { "label", "QLabel", "centralWidget" },
        { "typeComboBox", "QComboBox", "centralWidget" },
        { "label_2", "QLabel", "centralWidget" },
        { "levSpinBox", "QSpinBox", "centralWidget" },
        { "label_5", "QLabel", "centralWidget" },
        { "timeSpinBox", "QSpinBox", "centralWidget" },
        { "groupBox", "QGroupBox", "centralWidget" },
        { "label_3", "QLabel", "groupBox" },
        { "inComboBox", "QComboBox", "groupBox" },
        { "label_4", "QLabel", "groupBox" },
        { "outComboBox", "QComboBox", "groupBox" },
        { "refdevPushButton", "QPushButton", "groupBox" },
        { "connectButton", "QPushButton", "groupBox" },
        { "groupBox_2", "QGroupBox", "centralWidget" },
        { "label_6", "QLabel", "groupBox_2" },
        { "kitComboBox", "QComboBox", "groupBox_2" },
        { "label_9", "QLabel", "groupBox_2" },
        { "targetComboBox", "QComboBox", "groupBox_2" },
        { "label_7", "QLabel", "groupBox_2" },
        { "kitNameEdit", "QLineEdit", "groupBox_2" },
        { "label_8", "QLabel", "groupBox_2" },
        { "verLineEdit", "QLineEdit", "groupBox_2" },
        { "savePushButton", "QPushButton", "groupBox_2" },
        { "pushButton", "QPushButton", "groupBox_2" },
        { "textEdit", "QTextEdit", "centralWidget" },
        { "menuBar", "QMenuBar", "MainWindow" },
        { "mainToolBar", "QToolBar", "MainWindow" },
        { "statusBar", "QStatusBar", "MainWindow" },
    };
    for (const auto &[name, className, parentName] : widgets) {
        const QWidget *found = widget<QWidget>(name);
        // inherits() matches by class name, so a subclass passes as well.
        QVERIFY2(found->inherits(className), name);
        QCOMPARE(found->parentWidget()->objectName(), QLatin1String(parentName));
    }
    // These actions must be children of the window itself, not of a menu.
    for (const char *name :
            { "action_O", "action_S", "action_A", "actionExit", "action_refresh", "action_data",
                    "action_D", "actionReset", "actionBackUpKits", "actionRestoreKits" })
        QCOMPARE(widget<QAction>(name)->parent(), window);
    for (const char *name : { "menu", "menu_2", "menu_3", "menu_4" })
        QCOMPARE(widget<QMenu>(name)->parentWidget(), widget<QWidget>("menuBar"));

    // The layouts the form nests: the table and effect rows on the left; the Device group, the
    // Options group and the log on the right, top to bottom.
    auto contains = [this](const char *outer, const char *inner) {
        return widget<QLayout>(outer)->findChild<QLayout *>(QLatin1String(inner)) != nullptr;
    };
    QVERIFY(contains("gridLayout_5", "gridLayout_4"));
    QVERIFY(contains("gridLayout_4", "verticalLayout_2"));
    QVERIFY(contains("verticalLayout_2", "horizontalLayout_3"));
    QVERIFY(contains("verticalLayout_2", "horizontalLayout_4"));
    QVERIFY(contains("gridLayout_4", "gridLayout_2"));
    QVERIFY(contains("gridLayout", "horizontalLayout_5"));
    QVERIFY(contains("gridLayout", "horizontalLayout_6"));
    QVERIFY(contains("gridLayout_3", "verticalLayout"));
    QVERIFY(contains("verticalLayout", "horizontalLayout_2"));
    QVERIFY(contains("horizontalLayout", "formLayout"));
    QVERIFY(contains("horizontalLayout", "horizontalLayout_8"));
    // Rows 0 to 2 of the right-hand grid: the Device group, the Options group, then the log.
    auto *right = widget<QGridLayout>("gridLayout_2");
    QCOMPARE(right->itemAtPosition(0, 0)->widget(), widget<QWidget>("groupBox"));
    QCOMPARE(right->itemAtPosition(1, 0)->widget(), widget<QWidget>("groupBox_2"));
    QCOMPARE(right->itemAtPosition(2, 0)->widget(), widget<QWidget>("textEdit"));
    auto *form = widget<QFormLayout>("formLayout");
    QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget(), widget<QWidget>("kitNameEdit"));
    QCOMPARE(form->itemAt(1, QFormLayout::FieldRole)->widget(), widget<QWidget>("verLineEdit"));

    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(widget<QGroupBox>("groupBox")->title(), QStringLiteral("Device"));
    QCOMPARE(widget<QGroupBox>("groupBox_2")->title(), QStringLiteral("Options"));
    // The label texts are compared character for character, colons included.
    const QList<QPair<const char *, QString>> texts{ { "label_3", "MIDI Input：" },
        { "label_4", "MIDI Output：" }, { "label_6", "Current Kit：" },
        { "label_9", "Target kit：" }, { "label_7", "Kit Name：" }, { "label_8", "Version：" } };
    for (const auto &[name, text] : texts)
        QCOMPARE(widget<QLabel>(name)->text(), text);
    QCOMPARE(widget<QPushButton>("refdevPushButton")->text(), QStringLiteral("Refresh"));
    QCOMPARE(widget<QPushButton>("connectButton")->text(), QStringLiteral("Connect"));
    QCOMPARE(widget<QPushButton>("savePushButton")->text(), QStringLiteral("Save"));
    QCOMPARE(widget<QPushButton>("pushButton")->text(), QStringLiteral("Clear"));
    // The effect labels are only checked to contain their text, so extra markup or text around it
    // passes.
    QVERIFY(widget<QLabel>("label")->text().contains(QStringLiteral("FX Type：")));
    QVERIFY(widget<QLabel>("label_2")->text().contains(QStringLiteral("Fx Level：")));
    QVERIFY(widget<QLabel>("label_5")->text().contains(QStringLiteral("Fx Time：")));
    // These maxima are the same 15 and 31 that the build clamps to in showAndBuildKitWidgets.
    QCOMPARE(widget<QSpinBox>("levSpinBox")->maximum(), 15);
    QCOMPARE(widget<QSpinBox>("timeSpinBox")->maximum(), 31);
    auto *label = window->statusBar()->findChild<QLabel *>();
    QVERIFY(label->font().bold());
    QCOMPARE(label->alignment(), Qt::AlignRight);
}

void TestMainWindow::table()
{
    auto *table = widget<QTableWidget>("tableWidget");
    // 26 pad rows by 6 columns; header rows 0, 21 and 25 are spot-checked by name.
    QCOMPARE(table->rowCount(), 26);
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("TOM1"));
    QCOMPARE(table->verticalHeaderItem(21)->text(), QStringLiteral("PEDAL_Splash"));
    QCOMPARE(table->verticalHeaderItem(25)->text(), QStringLiteral("EXT2-Rim"));
    const QStringList columns{ "GROUP", "VOICE", "PITCH", "VOLUME", "PAN", "FX SEND" };
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(table->horizontalHeaderItem(column)->text(), columns[column]);
        QVERIFY(table->horizontalHeaderItem(column)->font().bold());
        QVERIFY(table->itemDelegateForColumn(column));
    }
    QCOMPARE(table->horizontalHeaderItem(3)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table->verticalHeaderItem(0)->textAlignment(), int(Qt::AlignLeft));
    // Every cell must already exist, empty and centred, before any kit is shown.
    for (int row = 0; row < 26; ++row) {
        for (int column = 0; column < 6; ++column) {
            QTableWidgetItem *cell = table->item(row, column);
            QVERIFY(cell);
            QCOMPARE(cell->text(), QString());
            QCOMPARE(cell->textAlignment(), int(Qt::AlignCenter));
        }
    }
    QCOMPARE(table->columnWidth(1), 150);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(table->horizontalHeader()->sectionsClickable());
}

void TestMainWindow::effectTypes()
{
    auto *types = widget<QComboBox>("typeComboBox");
    // 24 entries, indices 0 to 23, so an effect type of 24 has no entry in showAndBuildKitWidgets.
    QCOMPARE(types->count(), 24);
    QCOMPARE(types->currentIndex(), 0);
    QCOMPARE(types->currentText(), QStringLiteral("None"));
    QCOMPARE(types->itemText(16), QStringLiteral("Flangr+Reverb1"));
    QCOMPARE(types->itemText(18), QStringLiteral("Delay(without feedback)"));
    QCOMPARE(types->itemText(19), QStringLiteral("Delay (with feedback)"));
    QCOMPARE(types->itemText(23), QStringLiteral("Chorus+Delay(with feedback)"));
}

void TestMainWindow::menusAndShortcuts()
{
    // Lists a menu's entries, with a separator written as "|".
    auto entries = [this](const char *menuName) {
        QStringList texts;
        for (QAction *action : widget<QMenu>(menuName)->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    };
    QCOMPARE(widget<QMenu>("menu")->title(), QStringLiteral("File"));
    QCOMPARE(entries("menu"),
            QStringList({ "Open(&O)", "Open Recent", "Save(&S)", "Compare with Kit File...", "|",
                    "Save All(&A)", "Exit(&E)" }));
    // The Device menu ends on a separator, and the Options menu likewise.
    QCOMPARE(entries("menu_2"),
            QStringList({ "Refresh device(&F)", "|", "Disconnect(&D)", "Reset Device", "|" }));
    QCOMPARE(entries("menu_3"), QStringList({ "Refresh data", "|" }));
    QCOMPARE(entries("menu_4"),
            QStringList({ "Back Up Kits to Folder...", "Restore Kits from Files..." }));
    QCOMPARE(entries("menuEdit"), QStringList({ "Undo", "Redo" }));
    QStringList menuTitles;
    for (QAction *action : window->menuBar()->actions())
        menuTitles << action->text();
    QCOMPARE(menuTitles, QStringList({ "File", "Device", "Options", "Kits", "Edit" }));

    // actionReset must have no shortcut: the empty text gives an empty QKeySequence.
    const QList<QPair<const char *, QString>> shortcuts{ { "action_O", "Ctrl+O" },
        { "action_S", "Ctrl+S" }, { "action_A", "Ctrl+A" }, { "actionExit", "Ctrl+E" },
        { "action_refresh", "Alt+F" }, { "action_data", "Ctrl+F" }, { "action_D", "Ctrl+D" },
        { "actionReset", "" }, { "actionUndo", "Ctrl+Z" } };
    for (const auto &shortcut : shortcuts)
        QCOMPARE(widget<QAction>(shortcut.first)->shortcut(), QKeySequence(shortcut.second));
    // Redo has two shortcuts, compared in this order.
    QCOMPARE(widget<QAction>("actionRedo")->shortcuts(),
            (QList<QKeySequence>{ QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y") }));
}

void TestMainWindow::logLines_data()
{
    QTest::addColumn<QList<QByteArray>>("controlChanges");
    QTest::addColumn<QStringList>("lines");
    // Three control changes make one logged line: each byte in lower-case hex with no leading zero
    // and a trailing space. For example, b9 06 05 gives "b9 6 5 ".
    QTest::newRow("one sequence") << QList<QByteArray>{ QByteArray::fromHex("b96316"),
        QByteArray::fromHex("b96230"), QByteArray::fromHex("b90605") }
                                  << QStringList{ "b9 63 16 b9 62 30 b9 6 5 " };
    QTest::newRow("two sequences") << QList<QByteArray>{
        QByteArray::fromHex("b96318"), QByteArray::fromHex("b96230"), QByteArray::fromHex("b90628"),
        QByteArray::fromHex("b9631a"), QByteArray::fromHex("b96224"), QByteArray::fromHex("b90664")
    } << QStringList{ "b9 63 18 b9 62 30 b9 6 28 ", "b9 63 1a b9 62 24 b9 6 64 " };
    // Two of the three messages log nothing, so the log stays empty and splits to {""}.
    QTest::newRow("unfinished sequence logs nothing")
            << QList<QByteArray>{ QByteArray::fromHex("b96316"), QByteArray::fromHex("b96230") }
            << QStringList{ "" };
}

void TestMainWindow::logLines()
{
    QFETCH(QList<QByteArray>, controlChanges);
    for (const QByteArray &bytes : controlChanges) {
        const std::vector<unsigned char> msg(bytes.begin(), bytes.end());
        // Called by name, so QVERIFY fails if the slot is not invokable or the argument type is
        // not registered with Qt.
        QVERIFY(QMetaObject::invokeMethod(
                window, "midiControlMessageSend", Q_ARG(std::vector<unsigned char>, msg)));
    }
    QTEST(logText(), "lines");
}

void TestMainWindow::logIsPlainText()
{
    // The line is the error type's number, a colon, then the text exactly as given, markup and
    // entities included; INVALID_DEVICE gives "4:".
    QVERIFY(QMetaObject::invokeMethod(window, "midierror_message_slot",
            Q_ARG(RtMidiError::Type, RtMidiError::INVALID_DEVICE),
            Q_ARG(QString, QStringLiteral("port <b>X</b> &amp; gone"))));
    QCOMPARE(logText(), QStringList{ "4:port <b>X</b> &amp; gone" });
}

void TestMainWindow::boxesArePlainText()
{
    // Boxes quote file names and text from the module: markup in them must show as typed.
    QList<Qt::TextFormat> formats;
    // Each call queues a zero-time single shot that runs inside the next box's modal loop and
    // records that box's text format. It fires once, so it is queued again before each box.
    const auto recordFormat = [this, &formats] {
        QTimer::singleShot(0, this, [&formats] {
            if (auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                formats << shown->textFormat();
        });
    };
    const QString text = QStringLiteral("Fail to write file <b>/tmp/a&amp;b</b>.bak!");
    recordFormat();
    box::critical(window, QStringLiteral("error"), text);
    recordFormat();
    // The answerer's reply must make confirm return true.
    QVERIFY(box::confirm(window, QStringLiteral("info"), text));
    QCOMPARE(formats, (QList<Qt::TextFormat>{ Qt::PlainText, Qt::PlainText }));
    // The last recorded box keeps its title and its text unchanged.
    QCOMPARE(answerer->boxes.last(), (ModalAnswerer::Box{ "info", text }));
}

void TestMainWindow::clearEmptiesTheLog()
{
    QVERIFY(QMetaObject::invokeMethod(window, "midierror_message_slot",
            Q_ARG(RtMidiError::Type, RtMidiError::WARNING), Q_ARG(QString, QStringLiteral("a"))));
    // After Clear, the next line is alone in the log: "0:b", with WARNING's number as the prefix.
    widget<QPushButton>("pushButton")->click();
    QCOMPARE(widget<QTextEdit>("textEdit")->toPlainText(), QString());
    QVERIFY(QMetaObject::invokeMethod(window, "midierror_message_slot",
            Q_ARG(RtMidiError::Type, RtMidiError::WARNING), Q_ARG(QString, QStringLiteral("b"))));
    QCOMPARE(logText(), QStringList{ "0:b" });
}

void TestMainWindow::exitClosesTheWindowQuietly()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Boxes from startup are dropped first, so the check below sees only what Exit showed.
    answerer->clear();
    widget<QAction>("actionExit")->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(answerer->boxes.isEmpty());
}

void TestMainWindow::buildOnTheUntouchedWindow()
{
    // An untouched window builds a 12-byte header, 26 pad records of 8 bytes each from offset 12
    // to 12 + 8 × 26 = 220, and then 16 zero bytes.
    window->buildKitRecord();
    const QByteArray bytes = encodeKitRecord(currentKit);
    QCOMPARE(bytes.left(12), QByteArray::fromHex("4b495402ffffffff00000000"));
    for (int row = 0; row < 26; ++row)
        QCOMPARE(bytes.mid(12 + 8 * row, 8), QByteArray::fromHex("0000ff4000004000"));
    QCOMPARE(bytes.mid(220), QByteArray(16, '\0'));
}

void TestMainWindow::showAndBuildKitWidgets_data()
{
    QTest::addColumn<int>("fxType");
    QTest::addColumn<int>("fxLevel");
    QTest::addColumn<int>("fxTime");
    QTest::addColumn<int>("shownType");
    QTest::addColumn<int>("builtType");
    QTest::addColumn<int>("builtLevel");
    QTest::addColumn<int>("builtTime");
    // Type 24 has no entry: it is shown as index -1 and built back as 65535, -1 stored in 16 bits.
    // Level 200 and time 32 are clamped to 15 and 31.
    QTest::newRow("in range") << 23 << 15 << 31 << 23 << 23 << 15 << 31;
    QTest::newRow("type 24 has no entry") << 24 << 0 << 0 << -1 << 65535 << 0 << 0;
    QTest::newRow("level and time clamped") << 1 << 200 << 32 << 1 << 1 << 15 << 31;
}

void TestMainWindow::showAndBuildKitWidgets()
{
    QFETCH(int, fxType);
    QFETCH(int, fxLevel);
    QFETCH(int, fxTime);
    auto *target = widget<QComboBox>("targetComboBox");
    // With the target at index 3 (showing "4"), the built kit number is 3, the index, not the
    // shown text.
    target->addItems({ "1", "2", "3", "4" });
    target->setCurrentIndex(3);

    // The magic value and the reserved pad byte are shown whatever they are, and the build puts
    // back Magic and 0.
    currentKit.magic = 0; // a kit from the module is shown whatever its first bytes are
    currentKit.kitNumber = 1;
    currentKit.fxType = quint16(fxType);
    currentKit.fxLevel = quint8(fxLevel);
    currentKit.fxTime = quint8(fxTime);
    currentKit.pads[2].reserved = 0x55;
    // A 16-character name must come back whole, with nothing cut off.
    setKitName(currentKit, QStringLiteral("ABCDEFGHIJKLMNOP"));
    window->showKitRecord();
    QTEST(widget<QComboBox>("typeComboBox")->currentIndex(), "shownType");
    QCOMPARE(widget<QLineEdit>("kitNameEdit")->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));

    window->buildKitRecord();
    QCOMPARE(currentKit.magic, KitRecord::Magic);
    QCOMPARE(currentKit.kitNumber, 3u);
    QTEST(int(currentKit.fxType), "builtType");
    QTEST(int(currentKit.fxLevel), "builtLevel");
    QTEST(int(currentKit.fxTime), "builtTime");
    QCOMPARE(int(currentKit.pads[2].reserved), 0);
    QCOMPARE(kitName(currentKit), QStringLiteral("ABCDEFGHIJKLMNOP"));
}

void TestMainWindow::showingAKitSendsNoEffectType()
{
    // The effect-type slot logs a line for every change it sends; showing must not reach it.
    currentKit.fxType = 5;
    window->showKitRecord();
    QCOMPARE(widget<QComboBox>("typeComboBox")->currentIndex(), 5);
    QCOMPARE(widget<QTextEdit>("textEdit")->toPlainText(), QString());
}

// QTEST_MAIN supplies main() with the application object; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
