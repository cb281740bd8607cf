/*
 * Drives a MainWindow on FakePorts through its pad commands: shift, swap, copy, paste, following
 * the struck pad, and the kit picture. It checks the controller messages each command sends, what
 * undo and redo send back, the log line, and any box the ModalAnswerer records. init builds a
 * fresh window over a kit whose rows differ in every field, so each expected message can be worked
 * out from the row. sentSoFar drains the ports after each step, so every comparison sees only that
 * step's messages. cleanup deletes the window before the answerer.
 */
#include "model/kittext.h"
#include "model/padedits.h"
#include "model/soundnames.h"
#include "model/sysex.h"
#include "model/voicecodes.h"
#include "support/modalanswerer.h"
#include "support/windowstate.h"
#include "support/workdir.h"
#include "window/kiteditor.h"
#include "window/kitpicture.h"
#include "window/padcommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSettings>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

using Box = ModalAnswerer::Box;

// Copy, paste, swap and shift over selected pads, on fake ports: what each sends, what undo
// sends back, and what is refused.
class TestPadCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shiftSendsWhatChangesAndUndoSendsItBack();
    void swapCarriesGroupAndVoiceTogether();
    void copyThenPaste();
    void pasteRefusals_data();
    void pasteRefusals();
    void followsTheStruckPad();
    void followingIsRemembered();
    void kitPictureCoversEveryPad();
    void clickingThePictureSelectsTheRow();

private:
    // Rows are added in the order given. Tests pass them out of order ({16, 1}, {9, 8}) to show
    // that swap and paste go by row number, not by selection order.
    void select(const QList<int> &rows)
    {
        table()->clearSelection();
        for (const int row : rows)
            table()->selectionModel()->select(table()->model()->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Returns and forgets what the fake ports recorded, so calling it alone discards earlier
    // traffic.
    QList<QByteArray> sentSoFar()
    {
        const QList<QByteArray> sent = ports->sent();
        ports->clearSent();
        return sent;
    }
    // The three controller messages that set `param` of the pad of `row`, as a cell edit sends.
    static QList<QByteArray> setting(int param, int row, int value)
    {
        // padParameter returns a fixed group of messages; copying them into a QList lets expected
        // sequences be joined with +.
        const auto messages =
                sysex::padParameter(quint8(param), padNotes[size_t(row)], quint8(value));
        return { messages.begin(), messages.end() };
    }
    QTableWidget *table() const { return window->findChild<QTableWidget *>("tableWidget"); }
    QStringList log() const
    {
        const QString text = window->findChild<QTextEdit *>("textEdit")->toPlainText();
        // An empty log gives an empty list rather than one empty line, so an untouched log
        // compares equal before and after.
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    // Read from the window's document, not from the table, so a check here proves the stored kit
    // changed.
    const KitRecord &kit() const { return window->kitDocument().currentKit; }
    void trigger(const char *action) { window->findChild<QAction *>(action)->trigger(); }

    QTemporaryDir workDir;
    FakePorts *ports = nullptr;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
    VoiceLists names;
};

void TestPadCommands::initTestCase()
{
    QFile file(buildFile("NV2400_SoundName.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    names = *readSoundNames(file);
}

void TestPadCommands::init()
{
    answerer = new ModalAnswerer(this);
    window = windowOnFakePorts(ports);
    window->kitDocument().catalog = VoiceCatalog::fromVoices(names);
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    // Each row starts with voice row % 4 in group 2, pitch 64, its row number as the reserved
    // byte, volume 80 + row, pan 64 (shown as 0) and FX send 10. Every row's volume and reserved
    // byte therefore differ.
    for (int row = 0; row < padRowCount; ++row)
        kit.pads[size_t(row)] = { quint16(row % 4), 2, 64, quint8(row), quint8(80 + row), 64, 10 };
    // Row 3 sits at the volume ceiling of 127, so a shift upward cannot move it.
    kit.pads[3].volume = 127;
    // The kick (voice 5, group 0) differs from the toms in every field, so a swap with it must
    // send them all.
    kit.pads[16] = { 5, 0, 70, 0x33, 120, 40, 90 }; // the kick
    window->kitDocument().currentKit = kit;
    window->showKitRecord();
    // Drains whatever loading the kit sent, so each test starts from an empty record.
    sentSoFar();
}

void TestPadCommands::cleanup()
{
    delete window;
    window = nullptr;
    delete answerer;
    answerer = nullptr;
}

void TestPadCommands::shiftSendsWhatChangesAndUndoSendsItBack()
{
    // Four toms, the last already at the top: it sends nothing.
    select({ 0, 1, 2, 3 });
    // A relative shift of +5 on volumes 80, 81, 82 and 127 gives 85, 86 and 87, each sending only
    // its volume. Row 3 is clamped at 127 and unchanged, so it sends nothing and the log counts 3
    // of 4.
    window->pads()->shift(VolumeColumn, 5, true);
    QCOMPARE(sentSoFar(), setting(4, 0, 85) + setting(4, 1, 86) + setting(4, 2, 87));
    QCOMPARE(log().last(), QStringLiteral("VOLUME moved by 5 on 4 pads: 3 changed."));
    QCOMPARE(table()->item(2, VolumeColumn)->text(), QStringLiteral("87"));
    // Row 3 was not rewritten even in memory.
    QCOMPARE(int(kit().pads[3].volume), 127);

    // Undo and redo resend only the three pads that changed, with the old and then the new values.
    trigger("actionUndo");
    QCOMPARE(sentSoFar(), setting(4, 0, 80) + setting(4, 1, 81) + setting(4, 2, 82));
    QCOMPARE(table()->item(2, VolumeColumn)->text(), QStringLiteral("82"));
    trigger("actionRedo");
    QCOMPARE(sentSoFar(), setting(4, 0, 85) + setting(4, 1, 86) + setting(4, 2, 87));

    // Set, clamped at the column's limit; a value that stays sends nothing.
    window->pads()->shift(PanColumn, -90, false);
    // An absolute set of -90 is clamped to the lowest pan, -64, stored as 0 (shown pan is stored
    // minus 64). All four pads were at 64, so all four send.
    QCOMPARE(
            sentSoFar(), setting(6, 0, 0) + setting(6, 1, 0) + setting(6, 2, 0) + setting(6, 3, 0));
    // Setting -64 again changes no pad: nothing is sent, yet the log still reports the attempt
    // with 0 changed.
    window->pads()->shift(PanColumn, -64, false);
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(log().last(), QStringLiteral("PAN set to -64 on 4 pads: 0 changed."));
}

void TestPadCommands::swapCarriesGroupAndVoiceTogether()
{
    // The kick row is selected first, but the log and the messages put row 1 first.
    select({ 16, 1 });
    trigger("actionSwapPads");
    // A valid two-row swap asks no question.
    QVERIFY(answerer->boxes.isEmpty());
    // Row 1 (note 50) takes the kick's group and voice as one voice code, then its numbers;
    // row 16 (note 36) takes the tom's. The reserved bytes stay where they were.
    const quint16 kickVoice = *voiceCode(0, 5);
    const quint16 tomVoice = *voiceCode(2, 1);
    // Splits a voice code as a cell edit does: the low four bits go to parameter 0 and the next
    // eight to parameter 1, six messages in all.
    const auto voice = [](int row, quint16 code) {
        return setting(0, row, code & 0x0F) + setting(1, row, (code >> 4) & 0xFF);
    };
    // All of row 1's messages come before row 16's: voice, then pitch (2), volume (4), pan (6) and
    // FX send (7), each taking the other pad's value. For example, row 16 takes the tom's volume
    // 81.
    QCOMPARE(sentSoFar(),
            voice(1, kickVoice) + setting(2, 1, 70) + setting(4, 1, 120) + setting(6, 1, 40)
                    + setting(7, 1, 90) + voice(16, tomVoice) + setting(2, 16, 64)
                    + setting(4, 16, 81) + setting(6, 16, 64) + setting(7, 16, 10));
    QCOMPARE(int(kit().pads[1].reserved), 1);
    QCOMPARE(int(kit().pads[16].reserved), 0x33);
    QCOMPARE(table()->item(1, GroupColumn)->text(), QStringLiteral("KICK"));
    QCOMPARE(table()->item(1, VoiceColumn)->text(), names[0][5]);
    QCOMPARE(log().last(), QStringLiteral("TOM1-Rim and KICK swapped."));

    trigger("actionUndo");
    QCOMPARE(table()->item(1, GroupColumn)->text(), QStringLiteral("TOM"));
    // Undo restores row 1 first: its first six messages carry the tom's voice code again.
    QCOMPARE(sentSoFar().mid(0, 6), voice(1, tomVoice));

    select({ 4 });
    // With one row selected the swap is refused with a box and sends nothing.
    trigger("actionSwapPads");
    QCOMPARE(answerer->boxes, (QList<Box>{ { "Swap Pads", "Select the two rows to swap." } }));
    QVERIFY(sentSoFar().isEmpty());
}

void TestPadCommands::copyThenPaste()
{
    select({ 16 });
    // The clipboard gets the pads in the app's own format and as tab-separated text with a header
    // row, name and group first.
    trigger("actionCopyPads");
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied->hasFormat(padsMimeType));
    QVERIFY(copied->text().startsWith(
            "PAD\tGROUP\tVOICE\tPITCH\tVOLUME\tPAN\tFX SEND\nKICK\tKICK\t"));

    // One pad fills every selected row, in one step to undo.
    select({ 5, 6, 7 });
    trigger("actionPastePads");
    QVERIFY(answerer->boxes.isEmpty());
    // Applying the kick's settings to each target changes nothing, so every setting withSettingsOf
    // carries already equals the kick's.
    for (const int row : { 5, 6, 7 })
        QCOMPARE(withSettingsOf(kit().pads[size_t(row)], kit().pads[16]), kit().pads[size_t(row)]);
    QCOMPARE(log().last(), QStringLiteral("1 pad pasted onto 3 pads: 3 changed."));
    // One undo brings back all three rows; row 6's original group 2 shows it.
    trigger("actionUndo");
    QCOMPARE(int(kit().pads[6].group), 2);

    // Text edited in a spreadsheet pastes where every value is valid, in row order.
    QApplication::clipboard()->setText("PAD\tGROUP\tVOICE\tPITCH\tVOLUME\tPAN\tFX SEND\n"
                                       "TOM1\tSNARE\t"
            + names[1][2]
            + "\t-3\t99\t10\t5\n"
              "TOM2\tSNARE\t"
            + names[1][3] + "\t3\t98\t-10\t6\n");
    // Rows selected as 9 then 8 still take the lines in row order. The first line lands on row 8
    // (voice 2); the second on row 9, with volume 98 and pan -10 stored as 54.
    select({ 9, 8 });
    // Drains the ports so the count below covers only the paste.
    sentSoFar();
    trigger("actionPastePads");
    QVERIFY(answerer->boxes.isEmpty());
    QCOMPARE(int(kit().pads[8].voice), 2);
    QCOMPARE(int(kit().pads[9].volume), 98);
    QCOMPARE(int(kit().pads[9].pan), 54);
    // Each of the two pads sends six messages for the voice code, plus three each for pitch,
    // volume, pan and FX send, since every value differs from what the row held: 2 × 18 = 36.
    QCOMPARE(sentSoFar().size(), 2 * (6 + 4 * 3));
}

void TestPadCommands::pasteRefusals_data()
{
    QTest::addColumn<QString>("clipboard"); // empty: an image
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("said");
    // Two pad lines with no header or name column still count as two pads, as the first row's
    // message shows.
    const QString two = "SNARE\t#0\t0\t90\t0\t0\nSNARE\t#1\t0\t90\t0\t0\n";
    QTest::newRow("two pads onto three rows")
            << two << QList<int>{ 1, 2, 3 } << true
            << "2 pads cannot be pasted onto 3 rows: select one row for each pad, or copy one "
               "pad to fill them all.";
    // Row 2's pan of 99 is above 63, so the whole paste is refused, valid row 1 included.
    QTest::newRow("a value out of range")
            << "SNARE\t#0\t0\t90\t0\t0\nSNARE\t#1\t0\t90\t99\t0\n"
            << QList<int>{ 1, 2 } << true << "Row 2, PAN: \"99\" is not a number from -64 to 63.";
    QTest::newRow("no pads on the clipboard")
            << "" << QList<int>{ 1 } << true << "The clipboard holds no pads.";
    // Without a kit, even a paste that fits the selection is refused.
    QTest::newRow("no kit loaded")
            << two << QList<int>{ 1, 2 } << false
            << "No kit is loaded: read one from the module or open a kit file first.";
}

void TestPadCommands::pasteRefusals()
{
    QFETCH(QString, clipboard);
    QFETCH(QList<int>, rows);
    QFETCH(bool, loaded);
    QFETCH(QString, said);
    // An empty clipboard value in the data stands for a 4×4 image with no text.
    if (clipboard.isEmpty()) {
        auto *image = new QMimeData;
        image->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QApplication::clipboard()->setMimeData(image);
    } else {
        QApplication::clipboard()->setText(clipboard);
    }
    // A window made afresh has had no kit set, so none is loaded.
    if (!loaded) {
        delete window;
        window = windowOnFakePorts(ports);
    }
    // The kit is compared encoded, so a refusal must leave every byte unchanged, not only the
    // shown cells.
    const KitRecord before = kit();
    select(rows);
    trigger("actionPastePads");
    QCOMPARE(answerer->boxes, (QList<Box>{ { "Paste", said } }));
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(encodeKitRecord(kit()), encodeKitRecord(before));
}

void TestPadCommands::followsTheStruckPad()
{
    const QStringList logBefore = log();
    const auto selected = [this] { return window->pads()->selectedRows(); };
    // A drum roll of snare and kick ending on the kick; a note off is no strike.
    for (int hit = 0; hit < 300; ++hit)
        ports->line().deliver(QByteArray::fromHex(hit % 2 ? "992470" : "992664"));
    // The last hit, 299, is odd, so the roll ends on the kick. This message repeats the snare's
    // note with velocity zero, which MIDI treats as a note off, and must not move the selection.
    ports->line().deliver(QByteArray::fromHex("992600"));
    // QTRY below retries while events are processed, so the selection may change after pump
    // returns.
    ports->line().pump();
    QTRY_COMPARE(selected(), QList<int>{ 16 });
    QCOMPARE(table()->currentRow(), 16);
    // Following only moves the selection: nothing is sent and no log line is written.
    QVERIFY(sentSoFar().isEmpty());
    QCOMPARE(log(), logBefore);

    // A cell being edited is left alone: moving away would commit it.
    table()->setCurrentCell(3, VolumeColumn);
    table()->editItem(table()->item(3, VolumeColumn));
    // Lets the editor open before the strike arrives.
    QApplication::processEvents();
    ports->line().deliver(QByteArray::fromHex("992664"));
    ports->line().pump();
    // A fixed wait rather than QTRY, since the check is that nothing happens.
    QTest::qWait(20);
    QCOMPARE(table()->currentRow(), 3);
    QVERIFY(sentSoFar().isEmpty());
    // Returning focus to the table ends the edit before following is switched off.
    table()->setFocus();

    // Following is on at first start, so this turns it off; a later snare strike leaves row 2
    // selected.
    trigger("actionFollowStruckPad");
    select({ 2 });
    ports->line().deliver(QByteArray::fromHex("992664"));
    ports->line().pump();
    QTest::qWait(20);
    QCOMPARE(selected(), QList<int>{ 2 });
}

void TestPadCommands::followingIsRemembered()
{
    // Both windows below share this one settings file in the temporary directory.
    QSettings settings(workDir.filePath("padcraft.conf"), QSettings::IniFormat);
    // The first window finds following on and unchecks it; the second, built on the same settings,
    // must find it off.
    for (const bool expected : { true, false }) {
        MainWindow remembering(
                std::make_unique<FakePorts>(), &settings, MainWindow::MidiStart::InConstructor);
        auto *follow = remembering.findChild<QAction *>("actionFollowStruckPad");
        QCOMPARE(follow->isChecked(), expected); // on at first start
        follow->setChecked(false);
    }
}

void TestPadCommands::kitPictureCoversEveryPad()
{
    auto *picture = window->findChild<KitPicture *>("kitPicture");
    // At a wide, a tall and a flat size, each pad's drawn point must map back to its own row, so
    // no pad's point lies under another pad.
    for (const QSize size : { QSize(400, 320), QSize(260, 500), QSize(900, 200) }) {
        picture->resize(size);
        for (int row = 0; row < padRowCount; ++row)
            QCOMPARE(picture->rowAt(picture->pointOf(row)), row);
        // The top-left corner belongs to no pad.
        QCOMPARE(picture->rowAt(QPointF(1, 1)), -1);
    }
}

void TestPadCommands::clickingThePictureSelectsTheRow()
{
    auto *picture = window->findChild<KitPicture *>("kitPicture");
    picture->resize(400, 320);
    // Each click replaces the selection rather than adding to it.
    for (const int row : { 14, 20, 7, 16 }) {
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->pointOf(row).toPoint());
        QCOMPARE(window->pads()->selectedRows(), QList<int>{ row });
    }
    // Picking from the picture sends nothing to the module.
    QVERIFY(sentSoFar().isEmpty());

    // From the keyboard: the ring starts on the pad picked, arrows move it, Space picks.
    window->show();
    // Keyboard focus needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(window));
    picture->setFocus();
    // The focus ring starts on row 16, the last row clicked.
    QTRY_COMPARE(picture->focusedRow(), 16);
    QTest::keyClick(picture, Qt::Key_Right);
    QTest::keyClick(picture, Qt::Key_Right);
    QTest::keyClick(picture, Qt::Key_Left);
    // Right, Right, Left leaves the ring one past 16, so Space picks row 17.
    QTest::keyClick(picture, Qt::Key_Space);
    QCOMPARE(window->pads()->selectedRows(), QList<int>{ 17 });
    QTest::keyClick(picture, Qt::Key_Home);
    QTest::keyClick(picture, Qt::Key_Left);
    // From Home, Left lands on row 25, and Return picks it as Space does.
    QTest::keyClick(picture, Qt::Key_Return);
    QCOMPARE(window->pads()->selectedRows(), QList<int>{ 25 });
    // The description names the pad that was picked.
    QVERIFY(picture->accessibleDescription().startsWith("Pad EXT2-Rim."));

    // A struck pad flashes, then goes out.
    ports->line().deliver(QByteArray::fromHex("992664"));
    // The snare strike flashes row 6, then the flash clears without further input; QTRY waits for
    // both states.
    ports->line().pump();
    QTRY_COMPARE(picture->flashingRow(), 6);
    QTRY_COMPARE(picture->flashingRow(), -1);

    // View > Kit Picture hides it and keeps that.
    QSettings settings(workDir.filePath("picture.conf"), QSettings::IniFormat);
    // As with following: the picture is shown at first start, unchecked by the first window, and
    // hidden in the second.
    for (const bool shown : { true, false }) {
        MainWindow remembering(
                std::make_unique<FakePorts>(), &settings, MainWindow::MidiStart::InConstructor);
        auto *action = remembering.findChild<QAction *>("actionKitPicture");
        QCOMPARE(action->isChecked(), shown);
        QCOMPARE(remembering.findChild<KitPicture *>("kitPicture")->isHidden(), !shown);
        action->setChecked(false);
    }
}

QTEST_MAIN(TestPadCommands)
#include "tst_padcommands.moc"
