/*
 * Drives the MIDI monitor panel against the in-process virtual module; the rig the class inherits
 * supplies the window, ports, answerer and module. The rig is started once, reset before each test
 * and stopped after it. openMonitor brings a test to a connected window with the monitor open and
 * its table emptied. meanings takes what the traffic tap recorded and reads the meaning column of
 * the table that results. The tests check the tap's listening state, the SysEx filter, Pause,
 * overflow counting and Save As.
 */
#include "midi/moduleports.h"
#include "model/sysex.h"
#include "support/fakeports.h"
#include "support/inprocessrig.h"
#include "window/mainwindow.h"
#include "window/monitormodel.h"
#include "window/monitorpanel.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using Box = ModalAnswerer::Box;

namespace {

// Builds F0, then length − 2 bytes of 0x10, then F7; for example 300 gives F0, 298 × 0x10, F7. It
// needs length of at least 2.
QByteArray sysexOfLength(int length)
{
    QByteArray message(length, '\x10');
    message[0] = char(0xF0);
    message[length - 1] = char(0xF7);
    return message;
}

} // namespace

// View > MIDI Monitor against the virtual module in-process: what it shows of a connect, the
// filter, Pause, a flood, and Save As into a good and a read-only folder.
class TestMonitorPanel : public QObject, public InProcessRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheConversationInWords();
    void filterAndPause();
    void floodIsCountedNotBlocking();
    void saveAsWritesTheShownLines();

private:
    // The order matters: the monitor is opened before connecting, so the tap listens. Afterwards
    // the connect traffic is taken and cleared, so tests begin with an empty table. The result
    // tells whether the tap is listening.
    bool openMonitor()
    {
        startModule();
        if (!openWindow())
            return false;
        window->findChild<QAction *>("actionMidiMonitor")->trigger();
        connectToModule();
        window->monitor()->takeRecorded();
        window->findChild<QToolButton *>("monitorClear")->click();
        return ports->tap().listening();
    }
    QAbstractItemModel *shown() const
    {
        return window->findChild<QTableView *>("monitorTable")->model();
    }
    // Takes the recorded traffic first, since rows only appear once it has been taken.
    QStringList meanings() const
    {
        window->monitor()->takeRecorded();
        QStringList words;
        for (int row = 0; row < shown()->rowCount(); ++row)
            words << shown()->index(row, MonitorModel::MeaningColumn).data().toString();
        return words;
    }
};

void TestMonitorPanel::initTestCase()
{
    QString error;
    QVERIFY2(startRig(&error), qPrintable(error));
}

void TestMonitorPanel::init()
{
    resetRig(this);
}

void TestMonitorPanel::cleanup()
{
    stopRig();
}

void TestMonitorPanel::showsTheConversationInWords()
{
    startModule();
    QVERIFY(openWindow());
    // Closed, the monitor costs nothing: the tap records nothing.
    QVERIFY(!ports->tap().listening());
    window->findChild<QAction *>("actionMidiMonitor")->trigger();
    QVERIFY(ports->tap().listening());
    connectToModule();
    // The connect itself fills the table, and the first row is the identify request that went out.
    const QStringList words = meanings();
    QVERIFY2(words.size() > 10, qPrintable(words.join('\n')));
    QCOMPARE(words.first(), QStringLiteral("Identify request"));
    QVERIFY2(words.contains(QStringLiteral("Identify reply: NV-2400, 16 kits")),
            qPrintable(words.join('\n')));
    QVERIFY(words.contains(QStringLiteral("Kit read request: kit 1")));
    QVERIFY2(words.contains(QStringLiteral("Chunk reply 8 of 8, 12 bytes, check ok")),
            qPrintable(words.join('\n')));
    QCOMPARE(shown()->index(0, MonitorModel::DirectionColumn).data().toString(),
            QStringLiteral("out"));
    QCOMPARE(shown()->index(0, MonitorModel::BytesColumn).data().toString(),
            QStringLiteral("F0 12 34 56 78 65 43 21 01 F7"));

    // A closed monitor stops listening.
    window->findChild<QAction *>("actionMidiMonitor")->trigger();
    QVERIFY(!ports->tap().listening());
}

void TestMonitorPanel::filterAndPause()
{
    QVERIFY(openMonitor());
    ports->send(QByteArray::fromHex("f07e7f0601f7"));
    ports->send(QByteArray::fromHex("b96316"));
    ports->send(QByteArray::fromHex("99267f"));
    QCOMPARE(meanings().size(), 3);
    // Unchecking SysEx hides the identity request, so only the pad parameter and the note remain.
    window->findChild<QCheckBox *>(QStringLiteral("monitorShow%1").arg(int(MessageKind::SysEx)))
            ->setChecked(false);
    QCOMPARE(meanings(),
            (QStringList{ "Pad parameter 22 chosen", "SNARE-Head struck, velocity 127" }));

    auto *pause = window->findChild<QToolButton *>("monitorPause");
    pause->setChecked(true);
    // Sent while paused, the note is not added as a row; the status line counts it instead.
    ports->send(QByteArray::fromHex("99267f"));
    QCOMPARE(meanings().size(), 2);
    QVERIFY2(window->findChild<QLabel *>("monitorStatus")->text().contains("paused, 1 not kept"),
            qPrintable(window->findChild<QLabel *>("monitorStatus")->text()));
    pause->setChecked(false);
    window->findChild<QToolButton *>("monitorClear")->click();
    QCOMPARE(meanings().size(), 0);
}

void TestMonitorPanel::floodIsCountedNotBlocking()
{
    QVERIFY(openMonitor());
    // More than the tap holds between two takes: the rest is counted, the sender never waits.
    const int flood = int(TrafficTap::capacity) + 2500;
    for (int i = 0; i < flood; ++i)
        QVERIFY(ports->send(QByteArray::fromHex("b90740")));
    window->monitor()->takeRecorded();
    // The table stops at its limit, and its last row reports how many messages were lost.
    QCOMPARE(shown()->rowCount(), MonitorModel::kept);
    QCOMPARE(shown()->index(MonitorModel::kept - 1, MonitorModel::MeaningColumn).data().toString(),
            QStringLiteral(
                    "2500 messages not shown: they came faster than the monitor takes them"));
    // The oldest lines give way to new ones; the window keeps no more than its limit.
    ports->send(sysexOfLength(300));
    // The 300-byte SysEx pushes out the oldest row, so the row count stays at the limit.
    QCOMPARE(meanings().size(), MonitorModel::kept);
    QCOMPARE(meanings().last(), QStringLiteral("SysEx, 300 bytes, not the module's"));
    QVERIFY(window->findChild<QLabel *>("monitorStatus")->text().contains("2500 not shown"));
}

void TestMonitorPanel::saveAsWritesTheShownLines()
{
    QVERIFY(openMonitor());
    ports->send(sysex::identifyRequest());
    window->monitor()->takeRecorded();
    const QString saved = filePath("monitor.txt");
    // The queued name answers the Save As dialog in place of a user.
    answerer->queueFile(saved);
    window->findChild<QToolButton *>("monitorSave")->click();
    const QByteArray text = readFile(saved);
    QVERIFY2(text.endsWith("out  F0 12 34 56 78 65 43 21 01 F7  Identify request\n"), text);
    QVERIFY(log().last().startsWith("Monitor saved to "));

    // A folder that is not there (the tests run as root, for whom no folder is read-only): a
    // box, and nothing made.
    answerer->queueFile(filePath("gone/monitor.txt"));
    window->findChild<QToolButton *>("monitorSave")->click();
    // Only one box is seen, which shows that the first save raised none.
    QCOMPARE(answerer->boxes.size(), 1);
    QCOMPARE(answerer->boxes.last().title, QStringLiteral("error"));
    QVERIFY(answerer->boxes.last().text.startsWith("Cannot write "));
    QVERIFY(!QFileInfo::exists(filePath("gone")));
}

QTEST_MAIN(TestMonitorPanel)
#include "tst_monitorpanel.moc"
