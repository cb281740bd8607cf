/*
 * Drives a main window wired to fake ports and checks the exact messages that each committed table
 * or effect edit sends, what the table and kit record show afterwards, and how undo, redo, kit
 * loads and Exit treat the edit history. initTestCase reads the sound names once. init builds a
 * fresh window on fake ports, gives it a catalog made from those names and a known 26-pad kit, and
 * cleanup deletes it, so each test starts with an empty history. Edits go through editCell with a
 * Change that sets the opened editor. sentSoFar drains the ports' record, so each check sees only
 * its own messages. ModalAnswerer stands in for file choosers and message boxes: its answers are
 * queued before the action that asks, and the boxes shown are read back afterwards.
 */
#include "model/kitrecord.h"
#include "model/soundnames.h"
#include "model/sysex.h"
#include "support/celledit.h"
#include "support/modalanswerer.h"
#include "support/windowstate.h"
#include "support/workdir.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <functional>

// Editing the table sends every committed change to the module, byte for byte; the test plays
// the module in-process.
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
    void playPadFromTheKeyboard();
    void effects();
    void showingOrLoadingAKitSendsNothing();
    void undoAndRedoSendAsTheEditDid_data();
    void undoAndRedoSendAsTheEditDid();
    void stepsGoBackInOrder();
    void aKitLoadStartsAFreshHistory();
    void unsavedEditsAskBeforeClosing_data();
    void unsavedEditsAskBeforeClosing();
    void loadsAskBeforeDiscardingEdits_data();
    void loadsAskBeforeDiscardingEdits();

private:
    using Change = std::function<void(QWidget *)>;
    using Action = std::function<void(TestEditing *)>;
    void undo() { window->findChild<QAction *>("actionUndo")->trigger(); }
    void redo() { window->findChild<QAction *>("actionRedo")->trigger(); }
    // Sets the named spin box and then presses Return on it, the way the effect tests commit a
    // level or a time.
    void commitSpin(const char *name, int value)
    {
        auto *spin = window->findChild<QSpinBox *>(name);
        spin->setValue(value);
        QTest::keyClick(spin, Qt::Key_Return);
    }
    /// Opens `kit` as a kit file through File > Open.
    void openKit(const KitRecord &kit);
    void edit(int row, int column, const Change &change);
    // Selects the entry by its shown text; if the text is not in the box, findText yields -1 and
    // the box is left with no current entry.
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
    /// Every message the module got since the last call.
    QList<QByteArray> sentSoFar();
    QString cell(int row, int column) const { return table()->item(row, column)->text(); }
    QTableWidget *table() const { return window->findChild<QTableWidget *>("tableWidget"); }
    // An empty log gives an empty list rather than a list holding one empty string, so tests can
    // compare against an empty list when nothing was logged.
    QStringList log() const
    {
        const QString text = window->findChild<QTextEdit *>("textEdit")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    // Turns the readable hex strings of the data rows into the byte arrays that the fake ports
    // record.
    static QList<QByteArray> hex(const QStringList &messages)
    {
        QList<QByteArray> bytes;
        for (const QString &message : messages)
            bytes << QByteArray::fromHex(message.toLatin1());
        return bytes;
    }

    // Holds the kit files that the load tests write, for as long as the test object lives, unlike
    // the temporary directory that openKit makes for itself.
    QTemporaryDir workDir;
    FakePorts *ports = nullptr;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
    VoiceLists names;
};

// Lets QTest keep Action values in data columns; the undo, exit and load tests pass their steps
// this way.
Q_DECLARE_METATYPE(std::function<void(TestEditing *)>)

void TestEditing::initTestCase()
{
    // The names are read once for all tests. init builds each window's catalog from this copy, so
    // a test that changes the window's catalog leaves the next test's catalog untouched.
    QFile file(buildFile("NV2400_SoundName.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    names = *readSoundNames(file);
}

void TestEditing::init()
{
    answerer = new ModalAnswerer(this);
    // windowOnFakePorts sets ports to the fake ports that the window is wired to; both directions
    // must come up open for the sends the tests expect.
    window = windowOnFakePorts(ports);
    window->setFileChooser(answerer->fileChooser());
    window->kitDocument().catalog = VoiceCatalog::fromVoices(names);
    QVERIFY(window->modulePorts()->inputOpen() && window->modulePorts()->outputOpen());

    KitRecord kit;
    kit.magic = KitRecord::Magic;
    // The second field is the group: 0 (KICK) on row 16 and 1 (SNARE) on every other row, which is
    // the layout the group and undo tests rely on.
    for (int row = 0; row < 26; ++row)
        kit.pads[row] = { 3, quint8(row == 16 ? 0 : 1), 64, 0, 100, 64, 10 };
    window->kitDocument().currentKit = kit;
    // Fills the table from the kit; showingOrLoadingAKitSendsNothing checks that this sends
    // nothing.
    window->showKitRecord();
}

void TestEditing::cleanup()
{
    // A new window for each test means that no undo history, unsaved mark or port state carries
    // over to the next test.
    delete window;
    window = nullptr;
    delete answerer;
}

void TestEditing::edit(int row, int column, const Change &change)
{
    editCell(*table(), row, column, change);
}

QList<QByteArray> TestEditing::sentSoFar()
{
    // The window sends on the GUI thread, at once.
    const QList<QByteArray> sent = ports->sent();
    // Clearing the record here means the next call returns only what was sent after this one.
    ports->clearSent();
    return sent;
}

void TestEditing::groupOnAPadSendsItsFirstVoice()
{
    edit(16, 0, pick("SNARE")); // the KICK pad, note 36
    // A group choice sends two three-message settings for the pad. The first ends in 01, the new
    // group, and the second in 00, its first voice. The log shows the same bytes as unpadded hex,
    // each followed by a space.
    QCOMPARE(sentSoFar(), hex({ "b96316", "b96224", "b90601", "b96317", "b96224", "b90600" }));
    QCOMPARE(int(window->kitDocument().currentKit.pads[16].group), 1);
    QCOMPARE(int(window->kitDocument().currentKit.pads[16].voice), 0);
    QCOMPARE(cell(16, 0), QStringLiteral("SNARE"));
    QCOMPARE(cell(16, 1), window->kitDocument().catalog.voiceNames[1][0]);
    QCOMPARE(log(), QStringList({ "b9 63 16 b9 62 24 b9 6 1 ", "b9 63 17 b9 62 24 b9 6 0 " }));
}

void TestEditing::reChoosingTheGroupSendsNothing()
{
    const QString voice = cell(16, 1);
    // KICK is already this pad's group, so the choice changes nothing: no message, no log line,
    // and the voice cell stays as it was.
    edit(16, 0, pick("KICK"));
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(cell(16, 1), voice);
    QVERIFY(log().isEmpty());
}

void TestEditing::voices_data()
{
    QTest::addColumn<int>("voice");
    QTest::addColumn<QStringList>("sent");
    // Voices from 127 up fall in an extension bank: the first setting's last byte turns from 01 to
    // 0b, and the voice is sent counted from 127. So voice 127 goes out as 00 and voice 146 as
    // 0x13 (19).
    QTest::newRow("sixth snare") << 5
                                 << QStringList{ "b96316", "b96226", "b90601", "b96317", "b96226",
                                        "b90605" };
    QTest::newRow("128th snare: extension bank")
            << 127 << QStringList{ "b96316", "b96226", "b9060b", "b96317", "b96226", "b90600" };
    QTest::newRow("147th snare") << 146
                                 << QStringList{ "b96316", "b96226", "b9060b", "b96317", "b96226",
                                        "b90613" };
    // The pad already has voice 3, so choosing that voice sends nothing.
    QTest::newRow("the voice it has") << 3 << QStringList();
}

void TestEditing::voices()
{
    QFETCH(int, voice);
    QFETCH(QStringList, sent);
    edit(6, 1, pick(window->kitDocument().catalog.voiceNames[1][voice])); // SNARE-Head, note 38
    QCOMPARE(sentSoFar(), hex(sent));
    QCOMPARE(int(window->kitDocument().currentKit.pads[6].voice), voice);
    QCOMPARE(cell(6, 1), window->kitDocument().catalog.voiceNames[1][voice]);
}

void TestEditing::voiceBeyondTheCodeTableSendsNothing()
{
    window->kitDocument().catalog.voiceNames[7]
            << "Extra Groove"; // the module has codes for four loops only
    window->kitDocument().currentKit.pads[2].group = 7;
    edit(2, 1, pick("Extra Groove"));
    QVERIFY(sentSoFar().isEmpty());
    // The voice index still moves to 4, the new name's place in group 7's list, and the cell shows
    // the name, even though no message goes out for it.
    QCOMPARE(int(window->kitDocument().currentKit.pads[2].voice), 4);
    QCOMPARE(cell(2, 1), QStringLiteral("Extra Groove"));
}

void TestEditing::groupWithoutNamesShowsAnEmptyVoice()
{
    // With group 8's names cleared, choosing the group still sends its code, but the voice cell is
    // left empty.
    window->kitDocument().catalog.voiceNames[8].clear();
    edit(0, 0, pick("---"));
    // The "---" group's only code is voice 1 of bank 8.
    QCOMPARE(sentSoFar(), hex({ "b96316", "b96230", "b90608", "b96317", "b96230", "b90601" }));
    QCOMPARE(cell(0, 1), QString());
}

void TestEditing::numbers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("sent");
    // Pitch -24 goes out as 0x28 (40), and the undo data sends 0x40 for pitch 0, so the byte sent
    // is the shown pitch plus 64. Pan follows the same offset: 63 gives 0x7f and -64 gives 0x00.
    // Volume 100 goes out as 0x64, unchanged.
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
    // Each commit sends, even when the value equals what the cell already holds, and the log gains
    // one line per send.
    edit(16, 3, spin(90));
    edit(16, 3, spin(90));
    QCOMPARE(sentSoFar(), hex({ "b9631a", "b96224", "b9065a", "b9631a", "b96224", "b9065a" }));
    QCOMPARE(log().size(), 2);
}

void TestEditing::pitchFromAKitIsClamped()
{
    // Writing 60 straight into the item stands for a kit value beyond the spin box's range. The
    // editor opens clamped to 24 and commits that value, so 24 + 64 = 88 = 0x58 goes out.
    table()->item(0, 2)->setText("60");
    int shown = 0;
    edit(0, 2, [&shown](QWidget *editor) { shown = qobject_cast<QSpinBox *>(editor)->value(); });
    QCOMPARE(shown, 24);
    QCOMPARE(cell(0, 2), QStringLiteral("24"));
    QCOMPARE(sentSoFar(), hex({ "b96318", "b96230", "b90658" }));
}

void TestEditing::onlyTheOutputOpen()
{
    // With the input closed, only the header click's note goes out. The volume and group edits
    // still change the table and the kit but send nothing.
    window->modulePorts()->closeInput();
    edit(16, 3, spin(1));
    edit(16, 0, pick("TOM"));
    window->findChild<QTableWidget *>("tableWidget")->verticalHeader()->sectionClicked(21);
    QCOMPARE(sentSoFar(), hex({ "99157f" }));
    QCOMPARE(cell(16, 3), QStringLiteral("1")); // the table still takes the edits
    QCOMPARE(int(window->kitDocument().currentKit.pads[16].group), 2);
}

void TestEditing::headerClicks_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QByteArray>("note");
    // Clicks past either end of the header still play a note: -1 and 99 each map to a note rather
    // than being dropped.
    QTest::newRow("PEDAL_Splash") << 21 << QByteArray::fromHex("99157f");
    QTest::newRow("KICK") << 16 << QByteArray::fromHex("99247f");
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

void TestEditing::playPadFromTheKeyboard()
{
    // Edit > Play Pad (Ctrl+Return) plays the current row's pad, as its header's click does.
    auto *table = window->findChild<QTableWidget *>("tableWidget");
    // The current cell's column does not matter: row 16 plays the same note as a click on header
    // section 16.
    table->setCurrentCell(16, 3);
    window->findChild<QAction *>("actionPlayPad")->trigger();
    QCOMPARE(sentSoFar(), QList<QByteArray>{ QByteArray::fromHex("99247f") });
}

void TestEditing::effects()
{
    auto *level = window->findChild<QSpinBox *>("levSpinBox");
    level->setValue(15);
    QTest::keyClick(level, Qt::Key_Return);
    auto *time = window->findChild<QSpinBox *>("timeSpinBox");
    time->setValue(31);
    QTest::keyClick(time, Qt::Key_Return);
    auto *type = window->findChild<QComboBox *>("typeComboBox");
    // Index 23 is the last of the 24 types; the two emits that follow go past the range in each
    // direction and must send nothing.
    type->setCurrentIndex(23);
    // Outside the 24 types nothing goes out.
    emit type->currentIndexChanged(24);
    emit type->currentIndexChanged(-1);

    QCOMPARE(sentSoFar(),
            (QList<QByteArray>{ sysex::effectLevel(15), sysex::effectTime(31),
                    QByteArray::fromHex("f07f515a4a7f0317f7") }));
    QCOMPARE(log(),
            QStringList({ "fx level: 15", "fx time: 31", "fx type: Chorus+Delay(with feedback)" }));
}

void TestEditing::showingOrLoadingAKitSendsNothing()
{
    // The kit differs in its effects and in a pad group, so showing it or opening it would have
    // something to send; only the file-read log line may appear.
    KitRecord kit = window->kitDocument().currentKit;
    kit.fxType = 7;
    kit.fxLevel = 3;
    kit.fxTime = 9;
    kit.pads[4].group = 5;
    window->kitDocument().currentKit = kit;
    window->showKitRecord();
    openKit(kit);
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(log(), QStringList{ "Kit file read ok." });
}

void TestEditing::openKit(const KitRecord &kit)
{
    // The directory and the file are removed when openKit returns, so the window must have read
    // the file during the trigger call.
    QTemporaryDir dir;
    QFile file(dir.filePath("a.kit"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeKitRecord(kit));
    file.close();
    answerer->queueFile(file.fileName());
    window->findChild<QAction *>("action_O")->trigger();
    // Reaching the "File load ok!" box shows that the load went through.
    QCOMPARE(answerer->boxes.last().text, QStringLiteral("File load ok!"));
}

void TestEditing::undoAndRedoSendAsTheEditDid_data()
{
    QTest::addColumn<Action>("change");
    QTest::addColumn<QStringList>("undone"); // what undo sends
    QTest::addColumn<QStringList>("redone"); // what redo sends
    QTest::addColumn<QStringList>("undoLog");
    // The undo data start from the kit set up in init; the "before" column holds the text the
    // control shows before the edit.
    QTest::addColumn<int>("row"); // of the cell that goes back, -1 for an effect
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("before");

    // The kit: every pad SNARE voice 3 (KICK pad: KICK voice 3), pitch 0, volume 100, pan 0,
    // send 10; effect type None, level 0, time 0.
    QTest::newRow("group goes back with its voice")
            << Action([](TestEditing *t) { t->edit(16, 0, pick("SNARE")); })
            << QStringList{ "b96316", "b96224", "b90600", "b96317", "b96224", "b90603" }
            << QStringList{ "b96316", "b96224", "b90601", "b96317", "b96224", "b90600" }
            << QStringList{ "b9 63 16 b9 62 24 b9 6 0 ", "b9 63 17 b9 62 24 b9 6 3 " } << 16 << 0
            << "KICK";
    // For a voice edit, undo resends the pad's unchanged group code together with the old voice.
    // In every row, the redone list also equals what the edit itself sent.
    QTest::newRow("voice")
            << Action([](TestEditing *t) { t->edit(6, 1, pick(t->names[1][5])); })
            << QStringList{ "b96316", "b96226", "b90601", "b96317", "b96226", "b90603" }
            << QStringList{ "b96316", "b96226", "b90601", "b96317", "b96226", "b90605" }
            << QStringList{ "b9 63 16 b9 62 26 b9 6 1 ", "b9 63 17 b9 62 26 b9 6 3 " } << 6 << 1
            << names[1][3];
    QTest::newRow("pitch") << Action([](TestEditing *t) { t->edit(0, 2, spin(-24)); })
                           << QStringList{ "b96318", "b96230", "b90640" }
                           << QStringList{ "b96318", "b96230", "b90628" }
                           << QStringList{ "b9 63 18 b9 62 30 b9 6 40 " } << 0 << 2 << "0";
    QTest::newRow("volume") << Action([](TestEditing *t) { t->edit(16, 3, spin(90)); })
                            << QStringList{ "b9631a", "b96224", "b90664" }
                            << QStringList{ "b9631a", "b96224", "b9065a" }
                            << QStringList{ "b9 63 1a b9 62 24 b9 6 64 " } << 16 << 3 << "100";
    QTest::newRow("pan") << Action([](TestEditing *t) { t->edit(0, 4, spin(-64)); })
                         << QStringList{ "b9631c", "b96230", "b90640" }
                         << QStringList{ "b9631c", "b96230", "b90600" }
                         << QStringList{ "b9 63 1c b9 62 30 b9 6 40 " } << 0 << 4 << "0";
    QTest::newRow("fx send") << Action([](TestEditing *t) { t->edit(21, 5, spin(127)); })
                             << QStringList{ "b9631d", "b96215", "b9060a" }
                             << QStringList{ "b9631d", "b96215", "b9067f" }
                             << QStringList{ "b9 63 1d b9 62 15 b9 6 a " } << 21 << 5 << "10";
    // Index 23 goes out as 0x17 in the last data byte, and undo sends 00 for None.
    QTest::newRow("fx type") << Action([](TestEditing *t) {
        t->window->findChild<QComboBox *>("typeComboBox")->setCurrentIndex(23);
    }) << QStringList{ "f07f515a4a7f0300f7" }
                             << QStringList{ "f07f515a4a7f0317f7" }
                             << QStringList{ "fx type: None" } << -1 << -1 << "None";
    // The effect level and time bytes come from the sysex helpers rather than from literals, so
    // these rows check the round trip rather than the encoding.
    QTest::newRow("fx level") << Action([](TestEditing *t) { t->commitSpin("levSpinBox", 15); })
                              << QStringList{ sysex::effectLevel(0).toHex() }
                              << QStringList{ sysex::effectLevel(15).toHex() }
                              << QStringList{ "fx level: 0" } << -1 << -1 << "0";
    QTest::newRow("fx time") << Action([](TestEditing *t) { t->commitSpin("timeSpinBox", 31); })
                             << QStringList{ sysex::effectTime(0).toHex() }
                             << QStringList{ sysex::effectTime(31).toHex() }
                             << QStringList{ "fx time: 0" } << -1 << -1 << "0";
}

void TestEditing::undoAndRedoSendAsTheEditDid()
{
    QFETCH(Action, change);
    QFETCH(QStringList, undone);
    QFETCH(QStringList, redone);
    QFETCH(QStringList, undoLog);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, before);
    // Reads what the edited control shows: the cell for table rows, otherwise the type box's text,
    // or the level or time spin box chosen by the data tag.
    const auto shown = [&] {
        if (row >= 0)
            return cell(row, column);
        if (QTest::currentDataTag() == QByteArray("fx type"))
            return window->findChild<QComboBox *>("typeComboBox")->currentText();
        return window
                ->findChild<QSpinBox *>(QTest::currentDataTag() == QByteArray("fx level")
                                ? "levSpinBox"
                                : "timeSpinBox")
                ->text();
    };
    change(this);
    const QString after = shown();
    QVERIFY(after != before);
    QCOMPARE(sentSoFar(), hex(redone)); // the edit itself
    // Clearing the log leaves only what undo writes to compare with undoLog.
    window->findChild<QTextEdit *>("textEdit")->clear();

    undo();
    QCOMPARE(sentSoFar(), hex(undone));
    QCOMPARE(log(), undoLog);
    QCOMPARE(shown(), before);
    // After a group undo, the voice cell shows the name of voice 3 in group 0, the pad's original
    // voice.
    if (row == 16 && column == 0)
        QCOMPARE(cell(16, 1), window->kitDocument().catalog.voiceNames[0][3]);
    // One edit makes one step, so once it is undone there is nothing left to undo.
    QVERIFY(!window->findChild<QAction *>("actionUndo")->isEnabled());

    redo();
    QCOMPARE(sentSoFar(), hex(redone));
    QCOMPARE(shown(), after);
    QVERIFY(window->findChild<QAction *>("actionUndo")->isEnabled());
    QVERIFY(!window->findChild<QAction *>("actionRedo")->isEnabled());
}

void TestEditing::stepsGoBackInOrder()
{
    edit(16, 3, spin(90));
    edit(16, 3, spin(80));
    edit(16, 3, spin(80)); // sent again, but no step: nothing changed
    edit(0, 2, spin(5));
    // Discards the edits' own sends, so the check below sees only what undo sends.
    sentSoFar();

    undo();
    QCOMPARE(cell(0, 2), QStringLiteral("0"));
    undo();
    QCOMPARE(cell(16, 3), QStringLiteral("90"));
    undo();
    QCOMPARE(cell(16, 3), QStringLiteral("100"));
    // Undo sends in reverse order: pitch back to 0x40, volume to 0x5a (90), then to 0x64 (100).
    // The repeated 80 added no step, so three undos empty the history.
    QCOMPARE(sentSoFar(),
            hex({ "b96318", "b96230", "b90640", "b9631a", "b96224", "b9065a", "b9631a", "b96224",
                    "b90664" }));
    QVERIFY(!window->findChild<QAction *>("actionUndo")->isEnabled());

    // Two redos bring back both volume steps, which leaves the pitch step undone.
    redo();
    redo();
    QCOMPARE(cell(16, 3), QStringLiteral("80"));
    QCOMPARE(cell(0, 2), QStringLiteral("0"));
    // A new edit after undoing leaves nothing to redo.
    edit(16, 4, spin(1));
    QVERIFY(!window->findChild<QAction *>("actionRedo")->isEnabled());
    // Redo after the new edit does nothing, so the pitch cell stays at 0.
    redo();
    QCOMPARE(cell(0, 2), QStringLiteral("0"));
    // Copies the table into the kit record. The pan shown as 1 is stored as 65, 64 above the shown
    // value.
    window->buildKitRecord();
    QCOMPARE(int(window->kitDocument().currentKit.pads[16].volume), 80);
    QCOMPARE(int(window->kitDocument().currentKit.pads[16].pan), 65);
}

void TestEditing::aKitLoadStartsAFreshHistory()
{
    edit(16, 3, spin(90));
    commitSpin("levSpinBox", 7);
    KitRecord kit = window->kitDocument().currentKit;
    kit.pads[16].volume = 50;
    openKit(kit);
    sentSoFar();
    // After the load, neither the volume edit nor the effect edit can be undone, and the loaded
    // kit counts as saved.
    QVERIFY(!window->findChild<QAction *>("actionUndo")->isEnabled());
    undo();
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(cell(16, 3), QStringLiteral("50"));
    QVERIFY(!window->hasUnsavedEdits());
}

void TestEditing::unsavedEditsAskBeforeClosing_data()
{
    QTest::addColumn<Action>("before"); // what happened before Exit
    QTest::addColumn<bool>("discard"); // the answer to the question
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    // A volume edit on the KICK pad, shared by several rows.
    const Action edit = [](TestEditing *t) { t->edit(16, 3, spin(90)); };
    QTest::newRow("no edits") << Action([](TestEditing *) {}) << false << false << true;
    QTest::newRow("edit kept") << edit << false << true << false;
    QTest::newRow("edit discarded") << edit << true << true << true;
    // Undoing back to the loaded state clears the unsaved mark, so Exit does not ask.
    QTest::newRow("edit undone") << Action([edit](TestEditing *t) {
        edit(t);
        t->undo();
    }) << false << false << true;
    QTest::newRow("effect edited")
            << Action([](TestEditing *t) { t->commitSpin("timeSpinBox", 3); }) << false << true
            << false;
    QTest::newRow("kit name edited") << Action([](TestEditing *t) {
        QTest::keyClicks(t->window->findChild<QLineEdit *>("kitNameEdit"), "Jazz");
    }) << false << true << false;
    QTest::newRow("edit saved to a file") << Action([edit](TestEditing *t) {
        edit(t);
        QTemporaryDir dir;
        t->answerer->queueFile(dir.filePath("saved.kit"));
        t->window->findChild<QAction *>("action_S")->trigger();
        QCOMPARE(t->answerer->boxes.last().text, QStringLiteral("Current kit save ok!"));
    }) << false << false << true;
    // Undoing after a save leaves the table unlike the saved file, so Exit asks again.
    QTest::newRow("edit saved, then undone") << Action([edit](TestEditing *t) {
        edit(t);
        QTemporaryDir dir;
        t->answerer->queueFile(dir.filePath("saved.kit"));
        t->window->findChild<QAction *>("action_S")->trigger();
        t->undo();
    }) << false << true << false;
}

void TestEditing::unsavedEditsAskBeforeClosing()
{
    QFETCH(Action, before);
    QFETCH(bool, discard);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    window->show();
    before(this);
    answerer->clear();
    // The answer is queued before Exit because the question box is modal. Cancel keeps the window
    // open, and its output port open with it.
    answerer->queueButton(discard ? QMessageBox::Ok : QMessageBox::Cancel);
    window->findChild<QAction *>("actionExit")->trigger();
    QCOMPARE(answerer->boxes.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(answerer->boxes.first(),
                (ModalAnswerer::Box{ "question", "Discard unsaved changes?" }));
    QCOMPARE(window->isVisible(), !closed);
    // Closing the window also closes the module's output port.
    QCOMPARE(window->modulePorts()->outputOpen(), !closed);

    // A stop signal has no one to ask: the window closes whatever it holds.
    answerer->clear();
    window->closeDown();
    QVERIFY(answerer->boxes.isEmpty());
    QVERIFY(!window->isVisible());
}

void TestEditing::loadsAskBeforeDiscardingEdits_data()
{
    QTest::addColumn<Action>("load");
    QTest::addColumn<QList<QByteArray>>("sends"); // once the user agreed
    QTest::addColumn<int>("boxes"); // all boxes, the question included, once agreed

    // A kit file of the kit shown, for slot 3, through the file question.
    const auto chooseKitFile = [](TestEditing *t) {
        KitRecord kit = t->window->kitDocument().currentKit;
        // Kit number 2 is the slot called 3 in the data comment.
        kit.kitNumber = 2;
        setKitName(kit, QStringLiteral("From a file"));
        QFile file(t->workDir.filePath("slot3.kit"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encodeKitRecord(kit));
        file.close();
        t->answerer->queueFile(file.fileName());
    };
    QTest::newRow("choosing a kit") << Action([](TestEditing *t) {
        // Choosing index 5 asks the module for kit 5, but only once the user agrees to discard the
        // edit.
        t->window->findChild<QComboBox *>("kitComboBox")->setCurrentIndex(5);
    }) << QList<QByteArray>{ sysex::kitReadRequest(5) }
                                    << 1;
    QTest::newRow("Refresh data") << Action(
            [](TestEditing *t) { t->window->findChild<QAction *>("action_data")->trigger(); })
                                  << QList<QByteArray>{ sysex::kitReadRequest(2) } << 1;
    QTest::newRow("Connect") << Action(
            [](TestEditing *t) { t->window->findChild<QPushButton *>("connectButton")->click(); })
                             << QList<QByteArray>{ sysex::identifyRequest() } << 1;
    // Open shows the question and then its own "File load ok!" box, hence two boxes.
    QTest::newRow("Open") << Action([chooseKitFile](TestEditing *t) {
        chooseKitFile(t);
        t->window->findChild<QAction *>("action_O")->trigger();
    }) << QList<QByteArray>()
                          << 2; // and "File load ok!"
    QTest::newRow("restoring the kit shown") << Action([chooseKitFile](TestEditing *t) {
        chooseKitFile(t);
        t->answerer->queueButton(QMessageBox::Cancel); // the restore's own question
        t->window->findChild<QAction *>("actionRestoreKits")->trigger();
    }) << QList<QByteArray>() << 2;
}

void TestEditing::loadsAskBeforeDiscardingEdits()
{
    QFETCH(Action, load);
    QFETCH(QList<QByteArray>, sends);
    QFETCH(int, boxes);
    // Connected to a module of 16 kits, showing kit 3, one edit saved nowhere.
    setModel(window, 0);
    setKitCount(window, 16);
    for (const char *name : { "kitComboBox", "targetComboBox" }) {
        auto *kits = window->findChild<QComboBox *>(name);
        // Blocks the boxes' signals while filling them, so the first item, which becomes current
        // as it is added, triggers no kit choice.
        const QSignalBlocker quiet(kits);
        for (int kit = 1; kit <= 16; ++kit)
            kits->addItem(QString::number(kit));
    }
    KitRecord shown = window->kitDocument().currentKit;
    shown.kitNumber = 2;
    // Loading a kit numbered 2 puts the kit box on index 2; the volume edit that follows is the
    // unsaved change.
    openKit(shown);
    edit(16, 3, spin(90));
    sentSoFar();

    const ModalAnswerer::Box question{ "question", "Discard unsaved changes?" };
    answerer->clear();
    answerer->queueButton(QMessageBox::Cancel);
    load(this);
    // Cancel must leave everything as it was: nothing sent, the edit kept, the kit box still on
    // index 2, and the edit still unsaved.
    QCOMPARE(answerer->boxes, QList<ModalAnswerer::Box>{ question });
    QCOMPARE(sentSoFar(), QList<QByteArray>());
    QCOMPARE(cell(16, 3), QStringLiteral("90"));
    QCOMPARE(window->findChild<QComboBox *>("kitComboBox")->currentIndex(), 2);
    QVERIFY(window->hasUnsavedEdits());

    answerer->clear();
    answerer->queueButton(QMessageBox::Ok);
    load(this);
    // value(0) gives a default box rather than failing when no box was shown, so the comparison
    // then simply fails.
    QCOMPARE(answerer->boxes.value(0), question);
    QCOMPARE(answerer->boxes.size(), boxes);
    QCOMPARE(sentSoFar(), sends);
    setModel(window, -1);
    setKitCount(window, 0);
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
