#include "app/mainwindow.h"
#include "app/messagebox.h"
#include "kit/kitrecord.h"
#include "protocol/protocolstate.h"
#include "support/modalanswerer.h"

#include <QComboBox>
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
    template <class T> T *widget(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QStringList logText() const { return widget<QTextEdit>("textEdit")->toPlainText().split('\n'); }

    QString startLog;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
};

void TestMainWindow::init()
{
    groupNames.clear();
    currentKit = KitRecord{};
    deviceModel = -1;
    answerer = new ModalAnswerer(this);
    window = new MainWindow;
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
    const QList<ModalAnswerer::Box> expected{ { "WARN", "No midi input device available!" },
        { "WARN", "No midi output device available!" } };
    QCOMPARE(answerer->boxes, expected);
    QCOMPARE(widget<QComboBox>("inComboBox")->count(), 0);
    QCOMPARE(widget<QComboBox>("outComboBox")->count(), 0);
    QCOMPARE(deviceModel, -1);
    QVERIFY(window->statusBar()->findChild<QLabel *>()->text().isEmpty());
    QVERIFY2(startLog.startsWith("No MIDI system could be started (") && !startLog.contains('\n'),
            qPrintable(startLog));
    QVERIFY(startLog.contains("JACK server not running?"));
    QVERIFY(widget<QTextEdit>("textEdit")->isReadOnly());
}

void TestMainWindow::widgetTree()
{
    const char *const names[] = { "action_O", "action_S", "action_A", "actionExit",
        "action_refresh", "action_data", "action_D", "actionReset", "centralWidget", "gridLayout_5",
        "gridLayout_4", "verticalLayout_2", "tableWidget", "horizontalLayout_3", "label",
        "typeComboBox", "horizontalLayout_4", "label_2", "levSpinBox", "label_5", "timeSpinBox",
        "gridLayout_2", "groupBox", "gridLayout", "horizontalLayout_5", "label_3", "inComboBox",
        "horizontalLayout_6", "label_4", "outComboBox", "refdevPushButton", "connectButton",
        "groupBox_2", "gridLayout_3", "verticalLayout", "horizontalLayout_2", "label_6",
        "kitComboBox", "label_9", "targetComboBox", "horizontalLayout", "formLayout", "label_7",
        "kitNameEdit", "label_8", "verLineEdit", "horizontalLayout_8", "savePushButton",
        "pushButton", "textEdit", "menuBar", "menu", "menu_2", "menu_3", "mainToolBar",
        "statusBar" };
    for (const char *name : names)
        QVERIFY2(window->findChild<QObject *>(QLatin1String(name)), name);

    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(widget<QGroupBox>("groupBox")->title(), QStringLiteral("Device"));
    QCOMPARE(widget<QGroupBox>("groupBox_2")->title(), QStringLiteral("Options"));
    QCOMPARE(widget<QLabel>("label_3")->text(), QStringLiteral("MIDI Input："));
    QCOMPARE(widget<QLabel>("label_9")->text(), QStringLiteral("Target kit："));
    QCOMPARE(widget<QPushButton>("refdevPushButton")->text(), QStringLiteral("Refresh"));
    QCOMPARE(widget<QPushButton>("pushButton")->text(), QStringLiteral("Clear"));
    QVERIFY(widget<QLabel>("label")->text().contains(QStringLiteral("FX Type：")));
    QCOMPARE(widget<QSpinBox>("levSpinBox")->maximum(), 15);
    QCOMPARE(widget<QSpinBox>("timeSpinBox")->maximum(), 31);
    QCOMPARE(widget<QComboBox>("inComboBox")->minimumWidth(), 290);
    QCOMPARE(widget<QTextEdit>("textEdit")->minimumWidth(), 400);
    // The layout the form puts the Device group, Options group and log in, top to bottom.
    auto *right = widget<QGridLayout>("gridLayout_2");
    QCOMPARE(right->itemAtPosition(0, 0)->widget(), widget<QWidget>("groupBox"));
    QCOMPARE(right->itemAtPosition(1, 0)->widget(), widget<QWidget>("groupBox_2"));
    QCOMPARE(right->itemAtPosition(2, 0)->widget(), widget<QWidget>("textEdit"));
    auto *label = window->statusBar()->findChild<QLabel *>();
    QVERIFY(label->font().bold());
    QCOMPARE(label->alignment(), Qt::AlignRight);
}

void TestMainWindow::table()
{
    auto *table = widget<QTableWidget>("tableWidget");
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
    auto entries = [this](const char *menuName) {
        QStringList texts;
        for (QAction *action : widget<QMenu>(menuName)->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    };
    QCOMPARE(widget<QMenu>("menu")->title(), QStringLiteral("File"));
    QCOMPARE(entries("menu"),
            QStringList({ "Open(&O)", "Save(&S)", "|", "Save All(&A)", "Exit(&E)" }));
    QCOMPARE(entries("menu_2"),
            QStringList({ "Refresh device(&F)", "|", "Disconnect(&D)", "Reset Device", "|" }));
    QCOMPARE(entries("menu_3"), QStringList({ "Refresh data", "|" }));
    QStringList menuTitles;
    for (QAction *action : window->menuBar()->actions())
        menuTitles << action->text();
    QCOMPARE(menuTitles, QStringList({ "File", "Device", "Options", "Kits" }));

    const QList<QPair<const char *, QString>> shortcuts{ { "action_O", "Ctrl+O" },
        { "action_S", "Ctrl+S" }, { "action_A", "Ctrl+A" }, { "actionExit", "Ctrl+E" },
        { "action_refresh", "Alt+F" }, { "action_data", "Ctrl+F" }, { "action_D", "Ctrl+D" },
        { "actionReset", "" } };
    for (const auto &shortcut : shortcuts)
        QCOMPARE(widget<QAction>(shortcut.first)->shortcut(), QKeySequence(shortcut.second));
}

void TestMainWindow::logLines_data()
{
    QTest::addColumn<QList<QByteArray>>("controlChanges");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one sequence") << QList<QByteArray>{ QByteArray::fromHex("b96316"),
        QByteArray::fromHex("b96230"), QByteArray::fromHex("b90605") }
                                  << QStringList{ "b9 63 16 b9 62 30 b9 6 5 " };
    QTest::newRow("two sequences") << QList<QByteArray>{
        QByteArray::fromHex("b96318"), QByteArray::fromHex("b96230"), QByteArray::fromHex("b90628"),
        QByteArray::fromHex("b9631a"), QByteArray::fromHex("b96224"), QByteArray::fromHex("b90664")
    } << QStringList{ "b9 63 18 b9 62 30 b9 6 28 ", "b9 63 1a b9 62 24 b9 6 64 " };
    QTest::newRow("unfinished sequence logs nothing")
            << QList<QByteArray>{ QByteArray::fromHex("b96316"), QByteArray::fromHex("b96230") }
            << QStringList{ "" };
}

void TestMainWindow::logLines()
{
    QFETCH(QList<QByteArray>, controlChanges);
    for (const QByteArray &bytes : controlChanges) {
        const std::vector<unsigned char> msg(bytes.begin(), bytes.end());
        QVERIFY(QMetaObject::invokeMethod(
                window, "midiControlMessageSend", Q_ARG(std::vector<unsigned char>, msg)));
    }
    QTEST(logText(), "lines");
}

void TestMainWindow::logIsPlainText()
{
    QVERIFY(QMetaObject::invokeMethod(window, "midierror_message_slot",
            Q_ARG(RtMidiError::Type, RtMidiError::INVALID_DEVICE),
            Q_ARG(QString, QStringLiteral("port <b>X</b> &amp; gone"))));
    QCOMPARE(logText(), QStringList{ "4:port <b>X</b> &amp; gone" });
}

void TestMainWindow::boxesArePlainText()
{
    // Boxes quote file names and text from the module: markup in them must show as typed.
    QList<Qt::TextFormat> formats;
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
    QCOMPARE(formats, (QList<Qt::TextFormat>{ Qt::PlainText, Qt::PlainText }));
    QCOMPARE(answerer->boxes.last(), (ModalAnswerer::Box{ "info", text }));
}

void TestMainWindow::clearEmptiesTheLog()
{
    QVERIFY(QMetaObject::invokeMethod(window, "midierror_message_slot",
            Q_ARG(RtMidiError::Type, RtMidiError::WARNING), Q_ARG(QString, QStringLiteral("a"))));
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
    answerer->clear();
    widget<QAction>("actionExit")->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(answerer->boxes.isEmpty());
}

void TestMainWindow::buildOnTheUntouchedWindow()
{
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
    target->addItems({ "1", "2", "3", "4" });
    target->setCurrentIndex(3);

    currentKit.magic = 0; // a kit from the module is shown whatever its first bytes are
    currentKit.kitNumber = 1;
    currentKit.fxType = quint16(fxType);
    currentKit.fxLevel = quint8(fxLevel);
    currentKit.fxTime = quint8(fxTime);
    currentKit.pads[2].reserved = 0x55;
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

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
