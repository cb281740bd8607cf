/*
 * Checks the main window of a MIDI kit editor through QtTest: its widget tree, menus, table, log,
 * message boxes, kit round trips, Compare, Open Recent, drag and drop, the kit-name rules,
 * accessible names and minimum size. For each test, init builds a ModalAnswerer and then a
 * MainWindow, so the answerer records every box the window raises, starting with the
 * constructor's. Tests reach widgets through widget<T>() by object name. They feed file dialogs by
 * routing the window's file chooser to the answerer and queueing paths. Kit data is changed
 * through kitDocument().currentKit: showKitRecord puts it into the widgets, and buildKitRecord
 * reads the widgets back into it.
 */
#include "model/kitfile.h"
#include "model/kitrecord.h"
#include "model/kittext.h"
#include "support/celledit.h"
#include "support/modalanswerer.h"
#include "support/windowstate.h"
#include "window/mainwindow.h"
#include "window/messagebox.h"

#include <QAccessible>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QSettings>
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
    void logIsPlainText();
    void boxesArePlainText();
    void clearEmptiesTheLog();
    void exitClosesTheWindowQuietly();
    void buildOnTheUntouchedWindow();
    // QtTest pairs this with showAndBuildKitWidgets by its _data suffix and runs that test once
    // per row added here.
    void showAndBuildKitWidgets_data();
    void showAndBuildKitWidgets();
    void showingAKitSendsNoEffectType();
    void compareMarksWhatDiffers();
    void rememberedBetweenRuns();
    void droppedKitFileOpens();
    void captionsColonHasAFont();
    void kitNameTakesOnlyWhatAKitHolds();
    void groupEditorOffersTheNineGroups();
    void everyWidgetHasAName();
    void fitsAScaledScreen();

private:
    // findChild searches all descendants, not only direct children. qFatal stops the whole run
    // rather than failing one test, so a renamed or retyped widget halts everything at its first
    // lookup.
    template <class T> T *widget(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    // An empty log gives a list holding one empty string, not an empty list, so callers can use
    // last() without checking the size.
    QStringList logText() const { return widget<QTextEdit>("textEdit")->toPlainText().split('\n'); }
    QTableWidgetItem *cell(int row, int column) const
    {
        // Returns null where a cell has no item; the table test checks that every one of the 26 ×
        // 6 cells has one before any kit is shown.
        return widget<QTableWidget>("tableWidget")->item(row, column);
    }
    /// The texts of File > Open Recent, as the user opens it.
    QStringList recentEntries() const
    {
        auto *menu = widget<QMenu>("menuRecent");
        // Emitting aboutToShow runs whatever the window connects to it before the actions are
        // read. rememberedBetweenRuns relies on this: a deleted file drops out of the list only
        // once the menu is opened.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        return texts;
    }

    // The log text written while the window was being built, kept before init clears the box, so
    // every other test starts with an empty log.
    QString startLog;
    // A new answerer is made for each test. Although this object is its parent, cleanup deletes it
    // explicitly so that none carries over into the next test.
    ModalAnswerer *answerer = nullptr;
    // rememberedBetweenRuns replaces this several times, so cleanup deletes whichever window it
    // holds at the end.
    MainWindow *window = nullptr;
};

void TestMainWindow::init()
{
    // This must come before the window: the constructor raises the two "no device" warnings, and
    // only an answerer that already exists can answer and record them.
    answerer = new ModalAnswerer(this);
    window = new MainWindow;
    // Saved first and then cleared, so that logText() in later tests sees only what that test
    // caused.
    startLog = widget<QTextEdit>("textEdit")->toPlainText();
    widget<QTextEdit>("textEdit")->clear();
}

void TestMainWindow::cleanup()
{
    delete window;
    delete answerer;
}

void TestMainWindow::title()
{
    QCOMPARE(padcraftTitle(), QStringLiteral("Padcraft 1.0.2"));
}

void TestMainWindow::startsWithoutMidiSayingWhy()
{
    // QCOMPARE on lists checks count and order. Input must be warned about before output, and a
    // third box would fail.
    const QList<ModalAnswerer::Box> expected{ { "WARN", "No midi input device available!" },
        { "WARN", "No midi output device available!" } };
    QCOMPARE(answerer->boxes, expected);
    QCOMPARE(widget<QComboBox>("inComboBox")->count(), 0);
    QCOMPARE(widget<QComboBox>("outComboBox")->count(), 0);
    QCOMPARE(window->moduleSession()->identity().model, -1);
    QVERIFY(window->statusBar()->findChild<QLabel *>()->text().isEmpty());
    // The start-up log must be a single line, with the MIDI backend's reason in the parentheses.
    // The next check expects the JACK message because the run has no JACK server.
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
    // inherits() goes by meta-object class name, so a subclass also passes. The parent check is on
    // the direct parent widget, so moving a widget into another group fails even though
    // widget<T>() still finds it.
    for (const auto &[name, className, parentName] : widgets) {
        const QWidget *found = widget<QWidget>(name);
        QVERIFY2(found->inherits(className), name);
        QCOMPARE(found->parentWidget()->objectName(), QLatin1String(parentName));
    }
    // widget<T>() still finds actions that sit directly under the window, because findChild is
    // recursive. The comparison pins their parent to the window itself.
    for (const char *name :
            { "action_O", "action_S", "action_A", "actionExit", "action_refresh", "action_data",
                    "action_D", "actionReset", "actionBackUpKits", "actionRestoreKits" })
        QCOMPARE(widget<QAction>(name)->parent(), window);
    for (const char *name : { "menu", "menu_2", "menu_3", "menu_4" })
        QCOMPARE(widget<QMenu>(name)->parentWidget(), widget<QWidget>("menuBar"));

    // The layouts the form nests: the table and effect rows on the left; the Device group, the
    // Options group and the log on the right, top to bottom.
    auto contains = [this](const char *outer, const char *inner) {
        // findChild on a layout searches its child layouts recursively, so this holds for nesting
        // at any depth, not only for direct children.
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
    auto *right = widget<QGridLayout>("gridLayout_2");
    // Rows 0 to 3 of column 0: Device, Options, the kit picture, then the log, top to bottom.
    QCOMPARE(right->itemAtPosition(0, 0)->widget(), widget<QWidget>("groupBox"));
    QCOMPARE(right->itemAtPosition(1, 0)->widget(), widget<QWidget>("groupBox_2"));
    // The kit picture above the log.
    QCOMPARE(right->itemAtPosition(2, 0)->widget(), widget<QWidget>("kitPicture"));
    QCOMPARE(right->itemAtPosition(3, 0)->widget(), widget<QWidget>("textEdit"));
    auto *form = widget<QFormLayout>("formLayout");
    // Form row 0 holds the kit name field and row 1 the version field.
    QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget(), widget<QWidget>("kitNameEdit"));
    QCOMPARE(form->itemAt(1, QFormLayout::FieldRole)->widget(), widget<QWidget>("verLineEdit"));

    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(widget<QGroupBox>("groupBox")->title(), QStringLiteral("Device"));
    QCOMPARE(widget<QGroupBox>("groupBox_2")->title(), QStringLiteral("Options"));
    // These captions end in a full-width colon, not an ASCII one; captionsColonHasAFont checks
    // that a font can draw it.
    const QList<QPair<const char *, QString>> texts{ { "label_3", "MIDI Input：" },
        { "label_4", "MIDI Output：" }, { "label_6", "Current Kit：" },
        { "label_9", "Target kit：" }, { "label_7", "Kit Name：" }, { "label_8", "Version：" } };
    for (const auto &[name, text] : texts)
        QCOMPARE(widget<QLabel>(name)->text(), text);
    QCOMPARE(widget<QPushButton>("refdevPushButton")->text(), QStringLiteral("Refresh"));
    QCOMPARE(widget<QPushButton>("connectButton")->text(), QStringLiteral("Connect"));
    QCOMPARE(widget<QPushButton>("savePushButton")->text(), QStringLiteral("Save"));
    QCOMPARE(widget<QPushButton>("pushButton")->text(), QStringLiteral("Clear"));
    // Checked with contains rather than equality, so extra text around the caption still passes.
    QVERIFY(widget<QLabel>("label")->text().contains(QStringLiteral("FX Type：")));
    QVERIFY(widget<QLabel>("label_2")->text().contains(QStringLiteral("Fx Level：")));
    QVERIFY(widget<QLabel>("label_5")->text().contains(QStringLiteral("Fx Time：")));
    // These maxima are what showAndBuildKitWidgets expects out-of-range levels and times to clamp
    // to: 200 becomes 15, and 32 becomes 31.
    QCOMPARE(widget<QSpinBox>("levSpinBox")->maximum(), 15);
    QCOMPARE(widget<QSpinBox>("timeSpinBox")->maximum(), 31);
    // findChild returns the first QLabel found under the status bar, so this checks whichever
    // label comes first there.
    auto *label = window->statusBar()->findChild<QLabel *>();
    QVERIFY(label->font().bold());
    QCOMPARE(label->alignment(), Qt::AlignRight);
}

void TestMainWindow::table()
{
    auto *table = widget<QTableWidget>("tableWidget");
    // 26 pad rows: row 21 is PEDAL_Splash and the last, row 25, is EXT2-Rim.
    QCOMPARE(table->rowCount(), 26);
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("TOM1"));
    QCOMPARE(table->verticalHeaderItem(21)->text(), QStringLiteral("PEDAL_Splash"));
    QCOMPARE(table->verticalHeaderItem(25)->text(), QStringLiteral("EXT2-Rim"));
    const QStringList columns{ "GROUP", "VOICE", "PITCH", "VOLUME", "PAN", "FX SEND" };
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(table->horizontalHeaderItem(column)->text(), columns[column]);
        QVERIFY(table->horizontalHeaderItem(column)->font().bold());
        // Every column has its own item delegate, which gives that column its editor.
        QVERIFY(table->itemDelegateForColumn(column));
    }
    QCOMPARE(table->horizontalHeaderItem(3)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table->verticalHeaderItem(0)->textAlignment(), int(Qt::AlignLeft));
    // Before any kit is shown, every cell already exists, is empty and is centred; cell() and the
    // compare marks rely on the items being there.
    for (int row = 0; row < 26; ++row) {
        for (int column = 0; column < 6; ++column) {
            QTableWidgetItem *cell = table->item(row, column);
            QVERIFY(cell);
            QCOMPARE(cell->text(), QString());
            QCOMPARE(cell->textAlignment(), int(Qt::AlignCenter));
        }
    }
    QCOMPARE(table->columnWidth(1), 150);
    // Rows, several at a time, for the Edit menu's work on many pads.
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(table->horizontalHeader()->sectionsClickable());
}

void TestMainWindow::effectTypes()
{
    auto *types = widget<QComboBox>("typeComboBox");
    // 24 types at indices 0 to 23. Index 24 has no entry, which showAndBuildKitWidgets relies on.
    QCOMPARE(types->count(), 24);
    QCOMPARE(types->currentIndex(), 0);
    QCOMPARE(types->currentText(), QStringLiteral("None"));
    QCOMPARE(types->itemText(16), QStringLiteral("Flangr+Reverb1"));
    QCOMPARE(types->itemText(18), QStringLiteral("Delay(without feedback)"));
    QCOMPARE(types->itemText(19), QStringLiteral("Delay (with feedback)"));
    QCOMPARE(types->itemText(23), QStringLiteral("Chorus+Delay(with feedback)"));
    // The command line names them as the list does.
    QStringList items;
    for (int type = 0; type < types->count(); ++type)
        items << types->itemText(type);
    // The command-line names must equal the list entry for entry and in order, so adding a type to
    // only one of them fails.
    QCOMPARE(effectTypeNames(), items);
}

void TestMainWindow::menusAndShortcuts()
{
    auto entries = [this](const char *menuName) {
        QStringList texts;
        for (QAction *action : widget<QMenu>(menuName)->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    };
    QCOMPARE(widget<QMenu>("menu")->title(), QStringLiteral("File"));
    QCOMPARE(entries("menu"),
            QStringList({ "Open(&O)", "Open Recent", "Save(&S)", "Compare with Kit File...",
                    "Export Kit Sheet...", "Print...", "|", "Save All(&A)", "Exit(&E)" }));
    QCOMPARE(entries("menu_2"),
            QStringList({ "Refresh device(&F)", "|", "Disconnect(&D)", "Reset Device", "|" }));
    QCOMPARE(entries("menu_3"), QStringList({ "Refresh data", "|", "Follow Struck Pad" }));
    QCOMPARE(entries("menu_4"),
            QStringList({ "Back Up Kits to Folder...", "Restore Kits from Files...",
                    "Send Kit to Module", "|", "Library", "Slot History...",
                    "Import Folder into Library..." }));
    QCOMPARE(entries("menuEdit"),
            QStringList({ "Undo", "Redo", "Play Pad", "|", "Copy", "Paste", "Swap Pads",
                    "Set/Shift..." }));
    QStringList menuTitles;
    for (QAction *action : window->menuBar()->actions())
        menuTitles << action->text();
    // The top-level menus in menu-bar order.
    QCOMPARE(menuTitles, QStringList({ "File", "Device", "Options", "Kits", "Edit", "View" }));

    // An empty string gives an empty QKeySequence, so Reset Device must have no shortcut. Ctrl+A
    // belongs to Save All.
    const QList<QPair<const char *, QString>> shortcuts{ { "action_O", "Ctrl+O" },
        { "action_S", "Ctrl+S" }, { "action_A", "Ctrl+A" }, { "actionExit", "Ctrl+E" },
        { "action_refresh", "Alt+F" }, { "action_data", "Ctrl+F" }, { "action_D", "Ctrl+D" },
        { "actionReset", "" }, { "actionUndo", "Ctrl+Z" }, { "actionLibrary", "Ctrl+L" },
        { "actionPrint", "Ctrl+P" }, { "actionMidiMonitor", "Ctrl+Shift+M" },
        { "actionPlayPad", "Ctrl+Return" }, { "actionCopyPads", "Ctrl+C" },
        { "actionPastePads", "Ctrl+V" } };
    for (const auto &shortcut : shortcuts)
        QCOMPARE(widget<QAction>(shortcut.first)->shortcut(), QKeySequence(shortcut.second));
    // Redo has two shortcuts, compared in order, so Ctrl+Shift+Z must be the primary one.
    QCOMPARE(widget<QAction>("actionRedo")->shortcuts(),
            (QList<QKeySequence>{ QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y") }));
}

void TestMainWindow::logIsPlainText()
{
    // invokeMethod returns false when no invokable member has this name and signature, so renaming
    // the slot fails here.
    QVERIFY(QMetaObject::invokeMethod(window, "midierror_message_slot",
            Q_ARG(RtMidiError::Type, RtMidiError::INVALID_DEVICE),
            Q_ARG(QString, QStringLiteral("port <b>X</b> &amp; gone"))));
    // The line is the RtMidi error type as a number (INVALID_DEVICE is 4), a colon, then the
    // message. The tags and "&amp;" stay literal, so the log does not read the message as HTML.
    QCOMPARE(logText(), QStringList{ "4:port <b>X</b> &amp; gone" });
}

void TestMainWindow::boxesArePlainText()
{
    // Boxes quote file names and text from the module: markup in them must show as typed.
    QList<Qt::TextFormat> formats;
    // The box call blocks in its own event loop, so the check has to be queued beforehand.
    // singleShot(0) runs it once that loop spins, and it then reads the modal box's text format.
    // It is armed again before each box.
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
    QVERIFY(box::confirm(window, QStringLiteral("info"), text));
    // Both the error box and the confirm box must use plain text.
    QCOMPARE(formats, (QList<Qt::TextFormat>{ Qt::PlainText, Qt::PlainText }));
    // The answerer records the title and exact text, so the markup must arrive unchanged.
    QCOMPARE(answerer->boxes.last(), (ModalAnswerer::Box{ "info", text }));
}

void TestMainWindow::clearEmptiesTheLog()
{
    // WARNING is type 0, which is why the line after the clear reads "0:b".
    QVERIFY(QMetaObject::invokeMethod(window, "midierror_message_slot",
            Q_ARG(RtMidiError::Type, RtMidiError::WARNING), Q_ARG(QString, QStringLiteral("a"))));
    widget<QPushButton>("pushButton")->click();
    QCOMPARE(widget<QTextEdit>("textEdit")->toPlainText(), QString());
    QVERIFY(QMetaObject::invokeMethod(window, "midierror_message_slot",
            Q_ARG(RtMidiError::Type, RtMidiError::WARNING), Q_ARG(QString, QStringLiteral("b"))));
    // After Clear, the next line is the only one: no empty line is left over from before it.
    QCOMPARE(logText(), QStringList{ "0:b" });
}

void TestMainWindow::exitClosesTheWindowQuietly()
{
    // Shown and exposed first, so Exit has a visible window to close.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Drops the start-up warnings, so that only boxes raised by Exit would remain.
    answerer->clear();
    widget<QAction>("actionExit")->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(answerer->boxes.isEmpty());
}

void TestMainWindow::buildOnTheUntouchedWindow()
{
    window->buildKitRecord();
    // The bytes are laid out as a 12-byte header, then 26 pads of 8 bytes each from offset 12 up
    // to 12 + 26 × 8 = 220, then the rest.
    const QByteArray bytes = encodeKitRecord(window->kitDocument().currentKit);
    QCOMPARE(bytes.left(12), QByteArray::fromHex("4b495402ffffffff00000000"));
    for (int row = 0; row < 26; ++row)
        QCOMPARE(bytes.mid(12 + 8 * row, 8), QByteArray::fromHex("0000ff4000004000"));
    // mid(220) must equal exactly 16 zero bytes, so the whole record is 236 bytes long.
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
    // At the maxima every value goes through unchanged: type 23, level 15, time 31.
    QTest::newRow("in range") << 23 << 15 << 31 << 23 << 23 << 15 << 31;
    // 24 has no entry, so the combo shows -1, meaning no selection. Building then stores that -1
    // as a quint16, which is 65535.
    QTest::newRow("type 24 has no entry") << 24 << 0 << 0 << -1 << 65535 << 0 << 0;
    // Level 200 and time 32 show clamped to the spin boxes' maxima, and those clamped values, 15
    // and 31, are what gets built.
    QTest::newRow("level and time clamped") << 1 << 200 << 32 << 1 << 1 << 15 << 31;
}

void TestMainWindow::showAndBuildKitWidgets()
{
    QFETCH(int, fxType);
    QFETCH(int, fxLevel);
    QFETCH(int, fxTime);
    auto *target = widget<QComboBox>("targetComboBox");
    // Target index 3 (text "4") is what buildKitRecord turns into kitNumber 3, whatever number the
    // kit arrived with.
    target->addItems({ "1", "2", "3", "4" });
    target->setCurrentIndex(3);

    window->kitDocument().currentKit.magic =
            0; // a kit from the module is shown whatever its first bytes are
    window->kitDocument().currentKit.kitNumber = 1;
    window->kitDocument().currentKit.fxType = quint16(fxType);
    window->kitDocument().currentKit.fxLevel = quint8(fxLevel);
    window->kitDocument().currentKit.fxTime = quint8(fxTime);
    // A nonzero reserved byte that buildKitRecord must clear to 0.
    window->kitDocument().currentKit.pads[2].reserved = 0x55;
    // Sixteen characters, the most a kit name holds, so the round trip is tested at the limit.
    setKitName(window->kitDocument().currentKit, QStringLiteral("ABCDEFGHIJKLMNOP"));
    window->showKitRecord();
    QTEST(widget<QComboBox>("typeComboBox")->currentIndex(), "shownType");
    QCOMPARE(widget<QLineEdit>("kitNameEdit")->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));

    window->buildKitRecord();
    // Building always stamps KitRecord::Magic, whatever the shown kit carried.
    QCOMPARE(window->kitDocument().currentKit.magic, KitRecord::Magic);
    QCOMPARE(window->kitDocument().currentKit.kitNumber, 3u);
    QTEST(int(window->kitDocument().currentKit.fxType), "builtType");
    QTEST(int(window->kitDocument().currentKit.fxLevel), "builtLevel");
    QTEST(int(window->kitDocument().currentKit.fxTime), "builtTime");
    QCOMPARE(int(window->kitDocument().currentKit.pads[2].reserved), 0);
    QCOMPARE(kitName(window->kitDocument().currentKit), QStringLiteral("ABCDEFGHIJKLMNOP"));
}

void TestMainWindow::showingAKitSendsNoEffectType()
{
    // The effect-type slot logs a line for every change it sends; showing must not reach it.
    window->kitDocument().currentKit.fxType = 5;
    window->showKitRecord();
    // The combo moved to type 5 and the log stayed empty, so the change did not reach the logging
    // slot.
    QCOMPARE(widget<QComboBox>("typeComboBox")->currentIndex(), 5);
    QCOMPARE(widget<QTextEdit>("textEdit")->toPlainText(), QString());
}

namespace {

KitRecord plainKit()
{
    // A kit whose pads all hold the same values, so a comparison marks only what a test changes.
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    for (PadRecord &pad : kit.pads)
        pad = { 0, 1, 64, 0, 100, 64, 10 };
    setKitName(kit, QStringLiteral("Rock Hall"));
    return kit;
}

QString writeKit(const QTemporaryDir &dir, const QString &name, const KitRecord &kit)
{
    const QString path = dir.filePath(name);
    // Aborts the run if the file cannot be written, and returns the full path, ready for
    // queueFile.
    if (writeKitFile(path, kit) != FileWrite::Written)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

void TestMainWindow::compareMarksWhatDiffers()
{
    QTemporaryDir dir;
    // Routes Compare's file dialog to the answerer, which hands back the paths queued with
    // queueFile.
    window->setFileChooser(answerer->fileChooser());
    answerer->clear();
    window->kitDocument().currentKit = plainKit();
    window->showKitRecord();
    KitRecord other = plainKit();
    other.kitNumber = 5; // not a setting
    other.pads[6].volume = 81;
    other.pads[0].group = 2;
    other.fxLevel = 9;
    other.fxType = 3;
    setKitName(other, QStringLiteral("Jazz"));
    answerer->queueFile(writeKit(dir, "Jazz Club.kit", other));
    widget<QAction>("actionCompare")->trigger();

    QCOMPARE(logText().last(), QStringLiteral("6 differences with Jazz Club.kit"));
    // A marked item's tooltip reads "file name: other value", with the group shown by its name.
    QCOMPARE(cell(6, 3)->toolTip(), QStringLiteral("Jazz Club.kit: 81"));
    QCOMPARE(cell(0, 0)->toolTip(), QStringLiteral("Jazz Club.kit: TOM"));
    QCOMPARE(cell(0, 1)->toolTip(), QStringLiteral("Jazz Club.kit: #0")); // no voice names here
    QCOMPARE(widget<QSpinBox>("levSpinBox")->toolTip(), QStringLiteral("Jazz Club.kit: 9"));
    QCOMPARE(widget<QComboBox>("typeComboBox")->toolTip(),
            "Jazz Club.kit: " + widget<QComboBox>("typeComboBox")->itemText(3));
    QCOMPARE(
            widget<QLineEdit>("kitNameEdit")->toolTip(), QStringLiteral("Jazz Club.kit: \"Jazz\""));
    // A marked cell's background differs from that of an unmarked cell in the same row.
    QVERIFY(cell(6, 3)->background() != cell(6, 2)->background());
    QVERIFY(cell(6, 2)->toolTip().isEmpty());
    QVERIFY(widget<QSpinBox>("timeSpinBox")->toolTip().isEmpty());
    QVERIFY2(answerer->boxes.isEmpty(), "comparing asks nothing more than the file");

    // An edit of a marked cell takes its mark away; the others stay.
    editCell(*widget<QTableWidget>("tableWidget"), 6, 3,
            [](QWidget *editor) { qobject_cast<QSpinBox *>(editor)->setValue(70); });
    QVERIFY(cell(6, 3)->toolTip().isEmpty());
    QCOMPARE(cell(6, 3)->background(), cell(6, 2)->background());
    QVERIFY(!cell(0, 0)->toolTip().isEmpty());

    // The kit compared with itself: nothing marked; a file that is no kit: the box Open shows.
    window->buildKitRecord();
    answerer->queueFile(writeKit(dir, "Same.kit", window->kitDocument().currentKit));
    widget<QAction>("actionCompare")->trigger();
    QCOMPARE(logText().last(), QStringLiteral("No differences with Same.kit"));
    QVERIFY(cell(0, 0)->toolTip().isEmpty());
    QVERIFY(widget<QLineEdit>("kitNameEdit")->toolTip().isEmpty());
    QFile junk(dir.filePath("junk.kit"));
    // 300 bytes of 'x' are not a kit. The answerer was last cleared at the start of this test and
    // Compare has raised no box since, so this error box must be the only one.
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write(QByteArray(300, 'x')) == 300);
    junk.close();
    answerer->queueFile(junk.fileName());
    widget<QAction>("actionCompare")->trigger();
    QCOMPARE(answerer->boxes, (QList<ModalAnswerer::Box>{ { "error", "Error kit file!" } }));

    // The next kit load takes every mark away.
    answerer->queueFile(writeKit(dir, "Jazz Club.kit", other));
    widget<QAction>("actionCompare")->trigger();
    QVERIFY(!cell(6, 3)->toolTip().isEmpty());
    window->kitDocument().currentKit = plainKit();
    window->showKitRecord();
    QVERIFY(cell(6, 3)->toolTip().isEmpty());
    QVERIFY(widget<QSpinBox>("levSpinBox")->toolTip().isEmpty());
}

void TestMainWindow::rememberedBetweenRuns()
{
    QTemporaryDir dir;
    // An INI file in a temporary folder, so each window built here reads and writes only these
    // settings.
    QSettings settings(dir.filePath("padcraft.conf"), QSettings::IniFormat);
    delete window;
    // Stopped before it was shown (a signal during a start-up box): no size or place to keep.
    window = new MainWindow(&settings);
    // Closing down before the window was ever shown must store no geometry.
    window->closeDown();
    QVERIFY(!settings.contains("window/geometry"));
    delete window;
    window = new MainWindow(&settings);
    window->setFileChooser(answerer->fileChooser());
    // With no entries, the menu holds a single "(none)" placeholder.
    QCOMPARE(recentEntries(), QStringList{ "(none)" });

    QTemporaryDir kits;
    QStringList paths;
    for (int i = 1; i <= 9; ++i)
        paths << writeKit(kits, QStringLiteral("Kit %1.kit").arg(i), plainKit());
    // Opens Kit 1 through Kit 9 in turn, so the newest is first: 9, 8 … 1.
    for (const QString &path : paths) {
        answerer->queueFile(path);
        widget<QAction>("action_O")->trigger();
    }
    // The same file again goes to the top, once.
    answerer->queueFile(paths[4]);
    widget<QAction>("action_O")->trigger();
    window->show();
    // Closing must store this size and the folder of the last opened file.
    window->resize(1100, 700);
    window->close();
    QCOMPARE(settings.value("files/lastFolder").toString(), kits.path());

    delete window;
    window = new MainWindow(&settings);
    window->setFileChooser(answerer->fileChooser());
    window->showAsLastTime();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1100, 700));
    // Kit 9 is deleted after the restart. Opening the menu then drops it, leaving seven entries
    // numbered &1 to &7, and logs the cleaned path.
    QFile::remove(paths[8]);
    QCOMPARE(recentEntries(),
            QStringList({ "&1 Kit 5.kit", "&2 Kit 8.kit", "&3 Kit 7.kit", "&4 Kit 6.kit",
                    "&5 Kit 4.kit", "&6 Kit 3.kit", "&7 Kit 2.kit" }));
    QCOMPARE(logText().last(),
            "Kit file not found, removed from Open Recent: " + QDir::cleanPath(paths[8]));

    // An entry opens its file as Open does, and File > Open starts in the last folder.
    answerer->clear();
    // Entry 6 is "&7 Kit 2.kit"; it must load just as Open does, with the same info box.
    widget<QMenu>("menuRecent")->actions()[6]->trigger();
    QCOMPARE(answerer->boxes, (QList<ModalAnswerer::Box>{ { "info", "File load ok!" } }));
    QCOMPARE(kitName(window->kitDocument().currentKit), QStringLiteral("Rock Hall"));
    // No path is queued, so the dialog comes back cancelled. The answerer still records the folder
    // the dialog started in.
    widget<QAction>("action_O")->trigger(); // cancelled
    QCOMPARE(answerer->fileDialogFolders, QStringList{ kits.path() });
}

void TestMainWindow::droppedKitFileOpens()
{
    QTemporaryDir dir;
    window->setFileChooser(answerer->fileChooser());
    answerer->clear();
    KitRecord kit = plainKit();
    setKitName(kit, QStringLiteral("Dropped"));
    // The upper-case extension must still count as a kit file.
    const QString kitPath = writeKit(dir, "Dropped.KIT", kit);
    const QString textPath = dir.filePath("notes.txt");
    QFile(textPath).open(QIODevice::WriteOnly);

    QMimeData notAKit;
    notAKit.setUrls({ QUrl::fromLocalFile(textPath) });
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &notAKit, Qt::LeftButton, Qt::NoModifier);
    // QEvent objects start out accepted, so this is cleared first; only the window's handler can
    // then accept the event.
    refused.setAccepted(false);
    QApplication::sendEvent(window, &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData files;
    // A text file together with a kit file is accepted, and the drop opens the kit.
    files.setUrls({ QUrl::fromLocalFile(textPath), QUrl::fromLocalFile(kitPath) });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    // Polls while the event loop runs, so the load may finish after the drop handler has returned.
    QTRY_COMPARE(answerer->boxes.size(), 1);
    QCOMPARE(answerer->boxes.first(), (ModalAnswerer::Box{ "info", "File load ok!" }));
    QCOMPARE(widget<QLineEdit>("kitNameEdit")->text(), QStringLiteral("Dropped"));
}

void TestMainWindow::captionsColonHasAFont()
{
    // The captions end in a full-width colon, which DejaVu lacks: without another font that
    // has it, it is drawn as an empty box (scripts/install-deps.sh installs one).
    QVERIFY(widget<QLabel>("label")->text().contains(QChar(0xFF1A)));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 makes families() static; Qt 5 needs a QFontDatabase instance.
    const QStringList families = QFontDatabase::families();
#else
    const QStringList families = QFontDatabase().families();
#endif
    QStringList having;
    for (const QString &family : families) {
        // QRawFont reports whether the font really holds a glyph for the full-width colon.
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(QChar(0xFF1A)))
            having << family;
    }
    QVERIFY2(!having.isEmpty(), "no installed font has U+FF1A");
}

void TestMainWindow::kitNameTakesOnlyWhatAKitHolds()
{
    auto *name = widget<QLineEdit>("kitNameEdit");
    // Typed as a keyboard layout delivers characters that have no key code of their own.
    const auto type = [name](const QString &text) {
        // Splitting on an empty string with SkipEmptyParts gives one UTF-16 unit per press. Each
        // press carries key code 0 and only the text, so the edit has to act on the text alone.
        for (const QString &character : text.split(QString(), Qt::SkipEmptyParts)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QApplication::sendEvent(name, &press);
        }
    };
    type(QString::fromUtf8("Rock ★ Café"));
    // The star is turned away with a status message, leaving both spaces, while the Latin-1 é is
    // kept.
    QCOMPARE(name->text(), QString::fromUtf8("Rock  Café"));
    QCOMPARE(window->statusBar()->currentMessage(),
            QString::fromUtf8("A kit name cannot hold \"★\": the module stores only Latin-1 "
                              "characters."));
    type("123456789");
    // "Rock  Café" is 10 characters, so only 6 of the 9 digits fit before the 16-character limit.
    QCOMPARE(name->text(), QString::fromUtf8("Rock  Café123456"));
    QCOMPARE(window->statusBar()->currentMessage(),
            QStringLiteral("A kit name holds at most 16 characters."));
    // What the box shows is what the record holds.
    QCOMPARE(kitName(window->shownKit()), name->text());
}

void TestMainWindow::groupEditorOffersTheNineGroups()
{
    // Before any sound-name file is read, as after.
    QStringList offered;
    // Row 16's group editor must offer exactly the default group names, even before any sound-name
    // file is read.
    editCell(*widget<QTableWidget>("tableWidget"), 16, GroupColumn, [&offered](QWidget *editor) {
        auto *box = qobject_cast<QComboBox *>(editor);
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
    });
    QCOMPARE(offered, defaultGroupNames());
}

void TestMainWindow::everyWidgetHasAName()
{
    // What a screen reader speaks for each widget the keyboard can reach, the docks' included.
    for (QDockWidget *dock : window->findChildren<QDockWidget *>())
        dock->show();
    QStringList unnamed;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // A spin box's line edit is a part of the spin box, which speaks for it.
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(window)
                || qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        // A widget with no accessible interface, or whose name is only whitespace, is listed by
        // object name and class in the failure message.
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << widget->objectName() + " (" + widget->metaObject()->className() + ")";
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    // A table cell says its pad, its column and its value.
    auto *table = window->findChild<QTableWidget *>("tableWidget");
    // Row 6 is SNARE-Head and column 3 is VOLUME; the accessible text joins the row header, the
    // column header and the cell's value.
    table->item(6, 3)->setText("90");
    QCOMPARE(table->item(6, 3)->data(Qt::AccessibleTextRole).toString(),
            QStringLiteral("SNARE-Head, VOLUME, 90"));
}

void TestMainWindow::fitsAScaledScreen()
{
    // A 2560 x 1600 screen at a scale factor of 2 is 1280 x 800 to the window; the title bar and
    // a panel of the desktop take some 80 of those. The window must fit without cutting off,
    // with the Library and the MIDI Monitor open too.
    const QSize room(1280, 720);
    // Without the docks, the minimum size must fit within 1280 × 720; the failure message gives
    // the actual size.
    QVERIFY2(window->minimumSizeHint().width() <= room.width()
                    && window->minimumSizeHint().height() <= room.height(),
            qPrintable(QStringLiteral("%1 x %2")
                               .arg(window->minimumSizeHint().width())
                               .arg(window->minimumSizeHint().height())));
    // Showing every dock raises the minimum size, which is checked again against the room allowed
    // for this Qt version.
    for (QDockWidget *dock : window->findChildren<QDockWidget *>())
        dock->show();
    const QSize withDocks = window->minimumSizeHint();
    // Qt 5's style lays the docks out taller; there they fit the screen itself, the build of
    // Qt 6 (the default, the package's) under a title bar and a panel too.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QSize roomWithDocks = room;
#else
    const QSize roomWithDocks(1280, 800);
#endif
    QVERIFY2(withDocks.width() <= roomWithDocks.width()
                    && withDocks.height() <= roomWithDocks.height(),
            qPrintable(QStringLiteral("%1 x %2").arg(withDocks.width()).arg(withDocks.height())));
}

// Creates the application and runs each private slot in declaration order, with init before and
// cleanup after every test. Row-driven tests repeat once per data row. The moc include is needed
// because Q_OBJECT sits in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
