/*
 * Drives the main window's kit table and effect controls as a user would, and checks the MIDI
 * bytes each change sends to a peer that plays the module on JACK. Each test starts from a fresh
 * window showing a 26-pad kit, with the global voice names restored from a sound-name file read
 * once. A pad edit goes out on channel 10 as control changes 0x63, 0x62 and 0x06 (parameter number
 * high, low, then data entry), the low byte being the pad's note, and adds one log line. sentSoFar
 * sends a marker note, waits for it to arrive and then clears the peer.
 */
#include "app/mainwindow.h"
#include "kit/kitrecord.h"
#include "kit/soundnames.h"
#include "midi/qmidiin.h"
#include "midi/qmidiout.h"
#include "protocol/sysex.h"
#include "support/celledit.h"
#include "support/jackserver.h"
#include "support/midipeer.h"
#include "support/modalanswerer.h"
#include "support/workdir.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <functional>

// Editing the table sends every committed change to the module, byte for byte; the test plays
// the module on JACK ports.
class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void groupOnAPadSendsItsFirstVoice();
    void reChoosingTheGroupSendsNothing();
    void voices_data();
    void voices();
    void voiceBeyondTheCodeTableSendsNothing();
    void groupWithoutNamesShowsAnEmptyVoice();
    void numbers_data();
    void numbers();
    void theSameVolumeTwiceIsSentTwice();
    void pitchFromAKitIsClamped();
    void onlyTheOutputOpen();
    void headerClicks_data();
    void headerClicks();
    void effects();
    void showingOrLoadingAKitSendsNothing();

private:
    using Change = std::function<void(QWidget *)>;
    void edit(int row, int column, const Change &change);
    // findText gives -1 for text the box lacks, and setCurrentIndex(-1) clears the choice rather
    // than failing.
    static Change pick(const QString &text)
    {
        return [text](QWidget *editor) {
            auto *box = qobject_cast<QComboBox *>(editor);
            box->setCurrentIndex(box->findText(text));
        };
    }
    static Change spin(int value)
    {
        return [value](QWidget *editor) { qobject_cast<QSpinBox *>(editor)->setValue(value); };
    }
    /// Every message the module got, up to a marker note sent last.
    QList<QByteArray> sentSoFar();
    QString cell(int row, int column) const { return table()->item(row, column)->text(); }
    QTableWidget *table() const { return window->findChild<QTableWidget *>("tableWidget"); }
    QStringList log() const
    {
        const QString text = window->findChild<QTextEdit *>("textEdit")->toPlainText();
        // Splitting an empty string gives one empty item, so an empty log is turned into an empty
        // list.
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    static QList<QByteArray> hex(const QStringList &messages)
    {
        QList<QByteArray> bytes;
        for (const QString &message : messages)
            bytes << QByteArray::fromHex(message.toLatin1());
        return bytes;
    }

    JackServer server;
    MidiPeer *peer = nullptr;
    // Index of the port the window's output reaches, as returned by addSink.
    int sink = -1;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
    // Read once; init copies them into the global voiceNames because some tests change that copy.
    VoiceLists names;
};

void TestEditing::initTestCase()
{
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QFile file(buildFile("NV2400_SoundName.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    names = *readSoundNames(file);
}

void TestEditing::init()
{
    // These globals outlive each window, so every test starts from cleared groups and the
    // unchanged voice names.
    groupNames.clear();
    voiceNames = names;
    soundNamesLoaded = true;
    peer = new MidiPeer;
    peer->addSource("module out");
    sink = peer->addSink("module in");
    answerer = new ModalAnswerer(this);
    window = new MainWindow;
    window->setFileChooser(answerer->fileChooser());
    // The window opens both global ports itself; onlyTheOutputOpen closes the input to see what
    // still goes out.
    QVERIFY(midiIn->isPortOpen() && midiOut->isPortOpen());

    KitRecord kit;
    kit.magic = KitRecord::Magic;
    // Row 16 alone gets 0 where the other rows get 1: the group value that makes row 16 KICK and
    // the others SNARE in the tests below.
    for (int row = 0; row < 26; ++row)
        kit.pads[row] = { 3, quint8(row == 16 ? 0 : 1), 64, 0, 100, 64, 10 };
    currentKit = kit;
    window->showKitRecord();
}

void TestEditing::cleanup()
{
    delete window;
    window = nullptr;
    delete peer;
    delete answerer;
}

void TestEditing::edit(int row, int column, const Change &change)
{
    editCell(*table(), row, column, change);
}

QList<QByteArray> TestEditing::sentSoFar()
{
    // Note on, channel 10, note 0x7F, velocity 1: the bytes the sendNoteOn call below produces.
    // The test relies on delivery in send order, so the marker's arrival means all earlier
    // messages are in.
    const QByteArray marker = QByteArray::fromHex("997f01");
    midiOut->sendNoteOn(10, 0x7F, 1);
    QElapsedTimer waited;
    waited.start();
    // At most 5 s; on timeout the list comes back without the marker and the caller's comparison
    // fails instead of hanging.
    while (!peer->received(sink).contains(marker) && waited.elapsed() < 5000)
        QTest::qWait(5);
    QList<QByteArray> sent = peer->received(sink);
    // The marker is dropped and the peer cleared so the next call sees only later messages.
    sent.removeAll(marker);
    peer->clear();
    return sent;
}

void TestEditing::groupOnAPadSendsItsFirstVoice()
{
    edit(16, 0, pick("SNARE")); // the KICK pad, note 36
    // SNARE is group 1, so the group message carries 1 and the voice message 0, its first voice;
    // both carry the KICK note 0x24 = 36 as low byte.
    QCOMPARE(sentSoFar(), hex({ "b96316", "b96224", "b90601", "b96317", "b96224", "b90600" }));
    QCOMPARE(int(currentKit.pads[16].group), 1);
    QCOMPARE(int(currentKit.pads[16].voice), 0);
    QCOMPARE(cell(16, 0), QStringLiteral("SNARE"));
    QCOMPARE(cell(16, 1), voiceNames[1][0]);
    QCOMPARE(log(), QStringList({ "b9 63 16 b9 62 24 b9 6 1 ", "b9 63 17 b9 62 24 b9 6 0 " }));
}

void TestEditing::reChoosingTheGroupSendsNothing()
{
    const QString voice = cell(16, 1);
    edit(16, 0, pick("KICK"));
    // Choosing the group the pad already has changes nothing: no message, no log line, same voice.
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(cell(16, 1), voice);
    QVERIFY(log().isEmpty());
}

void TestEditing::voices_data()
{
    QTest::addColumn<int>("voice");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("sixth snare") << 5
                                 << QStringList{ "b96316", "b96226", "b90601", "b96317", "b96226",
                                        "b90605" };
    // From index 127 on, voices go out as bank 0x0b with the index minus 127: 127 sends 0, 146
    // sends 0x13 = 19.
    QTest::newRow("128th snare: extension bank")
            << 127 << QStringList{ "b96316", "b96226", "b9060b", "b96317", "b96226", "b90600" };
    QTest::newRow("147th snare") << 146
                                 << QStringList{ "b96316", "b96226", "b9060b", "b96317", "b96226",
                                        "b90613" };
    // Picking the voice the pad already holds sends nothing.
    QTest::newRow("the voice it has") << 3 << QStringList();
}

void TestEditing::voices()
{
    QFETCH(int, voice);
    QFETCH(QStringList, sent);
    edit(6, 1, pick(voiceNames[1][voice])); // SNARE-Head, note 38
    QCOMPARE(sentSoFar(), hex(sent));
    QCOMPARE(int(currentKit.pads[6].voice), voice);
    QCOMPARE(cell(6, 1), voiceNames[1][voice]);
}

void TestEditing::voiceBeyondTheCodeTableSendsNothing()
{
    // Index 4 in group 7 has no module code: the kit and the table take it, but no message is
    // sent.
    voiceNames[7] << "Extra Groove"; // the module has codes for four loops only
    currentKit.pads[2].group = 7;
    edit(2, 1, pick("Extra Groove"));
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(int(currentKit.pads[2].voice), 4);
    QCOMPARE(cell(2, 1), QStringLiteral("Extra Groove"));
}

void TestEditing::groupWithoutNamesShowsAnEmptyVoice()
{
    voiceNames[8].clear();
    edit(0, 0, pick("---"));
    // The "---" group's only code is voice 1 of bank 8.
    QCOMPARE(sentSoFar(), hex({ "b96316", "b96230", "b90608", "b96317", "b96230", "b90601" }));
    // With no names left for group 8, the voice cell is empty.
    QCOMPARE(cell(0, 1), QString());
}

void TestEditing::numbers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("sent");
    // Pitch and pan are shown as offsets from 64: pitch -24 goes out as 0x28 = 40, pan 63 as 0x7f,
    // pan -64 as 0.
    QTest::newRow("lowest pitch on TOM1")
            << 0 << 2 << -24 << QStringList{ "b96318", "b96230", "b90628" };
    QTest::newRow("volume on KICK")
            << 16 << 3 << 100 << QStringList{ "b9631a", "b96224", "b90664" };
    QTest::newRow("pan right") << 0 << 4 << 63 << QStringList{ "b9631c", "b96230", "b9067f" };
    QTest::newRow("pan left") << 0 << 4 << -64 << QStringList{ "b9631c", "b96230", "b90600" };
    QTest::newRow("fx send on PEDAL_Splash")
            << 21 << 5 << 127 << QStringList{ "b9631d", "b96215", "b9067f" };
}

void TestEditing::numbers()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, value);
    QFETCH(QStringList, sent);
    edit(row, column, spin(value));
    QCOMPARE(sentSoFar(), hex(sent));
    QCOMPARE(cell(row, column), QString::number(value));
}

void TestEditing::theSameVolumeTwiceIsSentTwice()
{
    // Unlike re-choosing a group, an unchanged number is sent again, with a log line each time.
    edit(16, 3, spin(90));
    edit(16, 3, spin(90));
    QCOMPARE(sentSoFar(), hex({ "b9631a", "b96224", "b9065a", "b9631a", "b96224", "b9065a" }));
    QCOMPARE(log().size(), 2);
}

void TestEditing::pitchFromAKitIsClamped()
{
    // Text of 60 is beyond the editor's range; the spin box shows 24 and committing sends 64 + 24
    // = 0x58.
    table()->item(0, 2)->setText("60");
    int shown = 0;
    edit(0, 2, [&shown](QWidget *editor) { shown = qobject_cast<QSpinBox *>(editor)->value(); });
    QCOMPARE(shown, 24);
    QCOMPARE(cell(0, 2), QStringLiteral("24"));
    QCOMPARE(sentSoFar(), hex({ "b96318", "b96230", "b90658" }));
}

void TestEditing::onlyTheOutputOpen()
{
    // With the input closed, table edits are kept but send nothing, while a header click still
    // plays its note.
    midiIn->closePort();
    edit(16, 3, spin(1));
    edit(16, 0, pick("TOM"));
    window->findChild<QTableWidget *>("tableWidget")->verticalHeader()->sectionClicked(21);
    QCOMPARE(sentSoFar(), hex({ "99157f" }));
    QCOMPARE(cell(16, 3), QStringLiteral("1")); // the table still takes the edits
    QCOMPARE(int(currentKit.pads[16].group), 2);
}

void TestEditing::headerClicks_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QByteArray>("note");
    QTest::newRow("PEDAL_Splash") << 21 << QByteArray::fromHex("99157f");
    QTest::newRow("KICK") << 16 << QByteArray::fromHex("99247f");
    // Sections outside the table still play a note: -1 plays 0x30, the note of row 0 (TOM1 in
    // numbers_data), and 99 plays 0x27.
    QTest::newRow("before the first row") << -1 << QByteArray::fromHex("99307f");
    QTest::newRow("past the last row") << 99 << QByteArray::fromHex("99277f");
}

void TestEditing::headerClicks()
{
    QFETCH(int, section);
    QFETCH(QByteArray, note);
    // As the header reports a click, a section past its ends included.
    emit window->findChild<QTableWidget *>("tableWidget")
            ->verticalHeader()
            ->sectionClicked(section);
    QCOMPARE(sentSoFar(), QList<QByteArray>{ note });
}

void TestEditing::effects()
{
    // Level and time go out on Return; the bytes are compared below against the sysex helpers' own
    // output.
    auto *level = window->findChild<QSpinBox *>("levSpinBox");
    level->setValue(15);
    QTest::keyClick(level, Qt::Key_Return);
    auto *time = window->findChild<QSpinBox *>("timeSpinBox");
    time->setValue(31);
    QTest::keyClick(time, Qt::Key_Return);
    // Index 23, the last of the 24 types, sends its message on the index change alone.
    window->findChild<QComboBox *>("typeComboBox")->setCurrentIndex(23);
    // Outside the 24 types nothing goes out.
    QVERIFY(QMetaObject::invokeMethod(
            window, "on_typeComboBox_currentIndexChanged", Q_ARG(int, 24)));
    QVERIFY(QMetaObject::invokeMethod(
            window, "on_typeComboBox_currentIndexChanged", Q_ARG(int, -1)));

    // Exactly three messages: level, time and the type message for index 23, given here as literal
    // bytes.
    QCOMPARE(sentSoFar(),
            (QList<QByteArray>{ sysex::effectLevel(15), sysex::effectTime(31),
                    QByteArray::fromHex("f07f515a4a7f0317f7") }));
    QCOMPARE(log(),
            QStringList({ "fx level: 15", "fx time: 31", "fx type: Chorus+Delay(with feedback)" }));
}

void TestEditing::showingOrLoadingAKitSendsNothing()
{
    // Changed effect and group values are shown through showKitRecord, then the same kit is loaded
    // from a file through the open action; neither path may send MIDI.
    KitRecord kit = currentKit;
    kit.fxType = 7;
    kit.fxLevel = 3;
    kit.fxTime = 9;
    kit.pads[4].group = 5;
    currentKit = kit;
    window->showKitRecord();
    QTemporaryDir dir;
    QFile file(dir.filePath("a.kit"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeKitRecord(kit));
    file.close();
    // The answerer hands this path to the window's file chooser; its boxes list holds the message
    // boxes shown.
    answerer->queueFile(file.fileName());
    QVERIFY(QMetaObject::invokeMethod(window, "on_action_O_triggered"));
    QCOMPARE(answerer->boxes.last().text, QStringLiteral("File load ok!"));
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(log(), QStringList{ "Kit file read ok." });
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
