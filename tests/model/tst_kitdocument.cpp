/*
 * Tests KitDocument and the free functions beside it, without any widgets. editedPad_data and
 * editedPad check which pad record, if any, a committed cell value produces. unsavedEdits replays
 * a sequence of document calls and asks hasUnsavedEdits whether the shown kit still differs from
 * what was saved. marksGoOneByOne checks that comparison marks from kitDifferences are removed one
 * at a time and cleared when another kit is shown.
 */
#include "model/kitdocument.h"

#include <QtTest>
#include <functional>

// The rules of the kit being edited, without widgets: what a committed cell makes of a pad,
// what counts as unsaved, and the marks of a comparison.
class TestKitDocument : public QObject
{
    Q_OBJECT

private slots:
    void editedPad_data();
    void editedPad();
    void unsavedEdits_data();
    void unsavedEdits();
    void marksGoOneByOne();
};

using Pad = std::optional<PadRecord>;
using Steps = std::function<bool(KitDocument &)>; // the history's clean state, and the name
// Registering both aliases lets them be used as QTest data columns.
Q_DECLARE_METATYPE(Pad)
Q_DECLARE_METATYPE(Steps)

namespace {

// Pan and effect send are fixed, so the rows vary only group, voice, pitch and volume. Pan 64 is
// the centre that the editor shows as 0.
PadRecord pad(quint8 group, quint16 voice, quint8 pitch = 64, quint8 volume = 100)
{
    PadRecord made;
    made.group = group;
    made.voice = voice;
    made.pitch = pitch;
    made.volume = volume;
    made.pan = 64;
    made.fxSend = 10;
    return made;
}

PadRecord withPan(PadRecord made, quint8 pan)
{
    made.pan = pan;
    return made;
}

} // namespace

void TestKitDocument::editedPad_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<Pad>("after");
    const PadRecord snare = pad(1, 3);
    // Picking another group resets the voice to 0. An empty result means nothing needs sending,
    // which covers an unchanged group or voice, no choice (-1), a group past 8 and an unknown
    // column.
    QTest::newRow("another group starts at its first voice")
            << int(GroupColumn) << 4 << Pad(pad(4, 0));
    QTest::newRow("the same group sends nothing") << int(GroupColumn) << 1 << Pad();
    QTest::newRow("no group picked") << int(GroupColumn) << -1 << Pad();
    QTest::newRow("a group past the nine") << int(GroupColumn) << 9 << Pad();
    QTest::newRow("another voice") << int(VoiceColumn) << 7 << Pad(pad(1, 7));
    QTest::newRow("the same voice sends nothing") << int(VoiceColumn) << 3 << Pad();
    QTest::newRow("no voice picked") << int(VoiceColumn) << -1 << Pad();
    // Pitch and pan are edited around a centre of 64: -24 stores 40, and 63 stores 127.
    QTest::newRow("pitch is shown centred") << int(PitchColumn) << -24 << Pad(pad(1, 3, 40));
    // Unlike group and voice, an unchanged volume still produces a record.
    QTest::newRow("the same volume is sent again") << int(VolumeColumn) << 100 << Pad(snare);
    QTest::newRow("pan right") << int(PanColumn) << 63 << Pad(withPan(snare, 127));
    QTest::newRow("a column past the six") << kitColumnCount << 5 << Pad();
}

void TestKitDocument::editedPad()
{
    QFETCH(int, column);
    QFETCH(int, value);
    QFETCH(Pad, after);
    QCOMPARE(::editedPad(pad(1, 3), column, value), after);
}

void TestKitDocument::unsavedEdits_data()
{
    // Each row plays the window's part and returns whether the history stands at its saved
    // point; the name shown is then "Rock".
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("a kit just shown") << Steps([](KitDocument &) { return true; }) << false;
    QTest::newRow("an edit") << Steps([](KitDocument &document) {
        document.historyMoved();
        return false;
    }) << true;
    // A new name makes the kit unsaved even while the history is clean.
    QTest::newRow("another name typed") << Steps([](KitDocument &document) {
        document.kitShown("Jazz");
        return true;
    }) << true;
    QTest::newRow("saved to the module") << Steps([](KitDocument &document) {
        document.historyMoved();
        document.saveSent("Rock");
        return document.saveAnswered(true, "Rock");
    }) << false;
    // A successful answer counts as saved when nothing moved after sending. An edit in between, a
    // failure, a name that differs from the one sent, or an answer when nothing was sent each
    // leave the kit unsaved.
    QTest::newRow("edited while the save was on its way") << Steps([](KitDocument &document) {
        document.saveSent("Rock");
        document.historyMoved();
        return document.saveAnswered(true, "Rock");
    }) << true;
    QTest::newRow("a save that failed") << Steps([](KitDocument &document) {
        document.historyMoved();
        document.saveSent("Rock");
        return document.saveAnswered(false, "Rock");
    }) << true;
    QTest::newRow("renamed while the save was on its way") << Steps([](KitDocument &document) {
        document.kitShown("Jazz");
        document.saveSent("Blues");
        return document.saveAnswered(true, "Rock");
    }) << true;
    QTest::newRow("an answer nobody waited for") << Steps([](KitDocument &document) {
        document.historyMoved();
        return document.saveAnswered(true, "Rock");
    }) << true;
    // Writing to a file under the shown name counts as saved, even after a rename and an edit.
    QTest::newRow("written to a file") << Steps([](KitDocument &document) {
        document.kitShown("Jazz");
        document.historyMoved();
        document.savedToFile("Rock");
        return true;
    }) << false;
}

void TestKitDocument::unsavedEdits()
{
    QFETCH(Steps, steps);
    KitDocument document;
    // Every row starts from a kit shown as "Rock" and is judged against that name.
    document.kitShown("Rock");
    const bool historyAtSavedPoint = steps(document);
    QTEST(document.hasUnsavedEdits(historyAtSavedPoint, "Rock"), "unsaved");
}

void TestKitDocument::marksGoOneByOne()
{
    KitRecord shown;
    KitRecord other = shown;
    setKitName(other, "Other");
    other.pads[2].volume = 9;
    other.pads[3].volume = 9;
    KitDocument document;
    // The name and the volumes of pads 2 and 3 differ, which gives three marks.
    document.marks = kitDifferences(shown, other);
    QCOMPARE(document.marks.size(), 3);
    // unmark reports whether it removed a mark. Pan on pad 2 was never marked, and a second
    // removal of the same mark finds nothing.
    QVERIFY(!document.unmark(KitDifference::Field::Pad, 2, PanColumn));
    QVERIFY(document.unmark(KitDifference::Field::Pad, 2, VolumeColumn));
    QVERIFY(!document.unmark(KitDifference::Field::Pad, 2, VolumeColumn));
    QVERIFY(document.unmark(KitDifference::Field::Name));
    QCOMPARE(document.marks.size(), 1);
    QCOMPARE(document.marks.first().row, 3);
    // Showing a kit clears the remaining marks.
    document.kitShown("");
    QVERIFY(document.marks.isEmpty());
}

QTEST_APPLESS_MAIN(TestKitDocument)
#include "tst_kitdocument.moc"
