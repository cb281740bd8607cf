/*
 * Tests the editor's MIDI ports end to end against a private JACK server, which initTestCase
 * starts once for the whole run; a MidiPeer plays the module through virtual sources and sinks. A
 * test first adds the peer ports it needs and then calls openWindow, since the window picks its
 * ports from the lists it finds when it is built. cleanup deletes the window, the peer and the
 * answerer after every test. recordInput copies what ModulePorts::received delivers into delivered
 * and deliveredFields, and peerSinkGets polls what a peer sink got. Some tests call the port
 * helpers or RtMidi directly, with no window.
 */
#include "midi/midibackend.h"
#include "midi/qmidiin.h"
#include "midi/qmidimessage.h"
#include "midi/qmidiout.h"
#include "model/kitrecord.h"
#include "support/jackserver.h"
#include "support/midipeer.h"
#include "support/modalanswerer.h"
#include "support/windowstate.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <atomic>

using Box = ModalAnswerer::Box;

// The MIDI ports of the editor over a real transport: a private JACK server, with the test
// playing the module on virtual ports.
class TestMidiPorts : public QObject
{
    Q_OBJECT

private slots:
    // Fails the whole run with the server's own error text if JACK cannot start, since no test
    // here can work without it.
    void initTestCase();
    void init();
    void cleanup();

    void startupOpensTheLastPortOfEachList();
    void noPortsGiveTwoWarnings();
    void deliversInArrivalOrderAndFreesEveryMessage();
    void floodIsDeliveredWhole();
    void sendsExactBytes();
    void sendersOnTwoThreadsKeepMessagesWhole();
    void closedOutputSendsNothing();
    void refreshReopensTheLastPorts();
    void disconnect_data();
    void disconnect();
    void pickingAPortOpensIt();
    void staleIndexWarns();
    void errorsFromAnotherThreadReachTheLog();
    void fallsBackWhenTheFirstBackEndCannotStart();
    void openingReturnsOnceJackCarriesTheConnection();
    void backEndChoice_data();
    void backEndChoice();
    void ownPortsAreNotListed_data();
    void ownPortsAreNotListed();
    void chosenPortsAreRememberedByName();
    void portsThatComeAndGoAreListed();

private:
    void openWindow();
    // The window's combo box with that object name, such as "inComboBox" or "outComboBox".
    QComboBox *box(const char *name) const { return window->findChild<QComboBox *>(name); }
    // The log widget's whole text; an empty string means nothing was logged.
    QString log() const { return window->findChild<QTextEdit *>("textEdit")->toPlainText(); }
    /// Bytes of every message the editor's input delivers from now on.
    void recordInput();
    bool peerSinkGets(int sink, const QByteArray &bytes);

    JackServer server;
    MidiPeer *peer = nullptr;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
    // One entry per delivered message, in arrival order; deliveredFields[i] belongs to the same
    // message as delivered[i].
    QList<QByteArray> delivered;
    QList<QList<int>> deliveredFields;
};

// Lets a std::vector of RtMidi APIs be a QTest data column, as backEndChoice_data needs.
Q_DECLARE_METATYPE(std::vector<RtMidi::Api>)

void TestMidiPorts::initTestCase()
{
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
}

// A fresh peer and answerer for every test, and empty delivery lists, because recordInput only
// ever appends.
void TestMidiPorts::init()
{
    peer = new MidiPeer;
    answerer = new ModalAnswerer(this);
    delivered.clear();
    deliveredFields.clear();
}

void TestMidiPorts::cleanup()
{
    // Every JACK client goes before the next test (and the server) starts.
    delete window;
    window = nullptr;
    delete peer;
    delete answerer;
}

void TestMidiPorts::openWindow()
{
    window = new MainWindow;
}

// The connection is direct, so the lambda runs on whatever thread emits; the thread check
// therefore proves that received is emitted on the test object's thread. Each message adds its
// SysEx bytes and its six decoded fields.
void TestMidiPorts::recordInput()
{
    connect(
            window->modulePorts(), &ModulePorts::received, this,
            [this](const QMidiMessage &message) {
                QVERIFY(QThread::currentThread() == thread());
                const std::vector<unsigned char> data = message.getSysExData();
                delivered.append(
                        QByteArray(reinterpret_cast<const char *>(data.data()), int(data.size())));
                deliveredFields.append(
                        { message.getStatus(), message.getChannel(), message.getNote(),
                                message.getVelocity(), message.getControl(), message.getValue() });
            },
            Qt::DirectConnection);
}

// Polls every 5 ms for up to 5 s, and qWait keeps the event loop turning meanwhile. It is true as
// soon as one message the sink received equals bytes exactly, because contains compares whole list
// elements.
bool TestMidiPorts::peerSinkGets(int sink, const QByteArray &bytes)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        if (peer->received(sink).contains(bytes))
            return true;
        QTest::qWait(5);
    }
    return false;
}

// With sources A, B and sinks C, D, the window opens index 1 of each list, so B and D. A's message
// is therefore never delivered and only B's arrives. Likewise the note sent out reaches D and
// leaves C empty.
void TestMidiPorts::startupOpensTheLastPortOfEachList()
{
    const int a = peer->addSource("A");
    const int b = peer->addSource("B");
    const int c = peer->addSink("C");
    const int d = peer->addSink("D");
    openWindow();
    QVERIFY(answerer->boxes.isEmpty());
    QCOMPARE(log(), QString()); // a MIDI system that starts is not mentioned
    QCOMPARE(box("inComboBox")->count(), 2);
    QCOMPARE(box("inComboBox")->currentIndex(), 1);
    QVERIFY(box("inComboBox")->currentText().endsWith(":B"));
    QCOMPARE(box("outComboBox")->count(), 2);
    QCOMPARE(box("outComboBox")->currentIndex(), 1);
    QVERIFY(box("outComboBox")->currentText().endsWith(":D"));
    QVERIFY(window->modulePorts()->inputOpen());
    QVERIFY(window->modulePorts()->outputOpen());

    recordInput();
    peer->send(a, QByteArray::fromHex("f0010101f7"));
    peer->send(b, QByteArray::fromHex("f0020202f7"));
    QTRY_COMPARE(delivered, QList<QByteArray>{ QByteArray::fromHex("f0020202f7") });

    window->modulePorts()->send(QByteArray::fromHex("99267f"));
    QVERIFY(peerSinkGets(d, QByteArray::fromHex("99267f")));
    QVERIFY(peer->received(c).isEmpty());
}

// With no peer ports at all, the input warning comes before the output one, and nothing is opened
// or logged.
void TestMidiPorts::noPortsGiveTwoWarnings()
{
    openWindow();
    const QList<Box> expected{ { "WARN", "No midi input device available!" },
        { "WARN", "No midi output device available!" } };
    QCOMPARE(answerer->boxes, expected);
    QCOMPARE(box("inComboBox")->count(), 0);
    QCOMPARE(box("outComboBox")->count(), 0);
    QVERIFY(!window->modulePorts()->inputOpen());
    QVERIFY(!window->modulePorts()->outputOpen());
    QCOMPARE(log(), QString());
}

void TestMidiPorts::deliversInArrivalOrderAndFreesEveryMessage()
{
    const int source = peer->addSource("module");
    peer->addSink("module in");
    openWindow();
    recordInput();
    for (const char *hex : { "932464", "e00040", "f8", "c507", "fe", "f04142434445f7", "b90764" })
        peer->send(source, QByteArray::fromHex(hex));

    // Clock and active sensing are dropped before they become messages.
    const QList<QList<int>> expected{ { 0x90, 4, 36, 100, 0, 0 }, { 0xE0, 1, 0, 0, 0, 8192 },
        { 0xC0, 6, 0, 0, 0, 7 }, { 0xF0, 0, 0, 0, 0, 0 }, { 0xB0, 10, 0, 0, 7, 100 } };
    // Clock (f8) and active sensing (fe) are dropped, leaving five of the seven messages. For
    // example, 93 24 64 gives status 0x90, channel 4 (low nibble 3 plus one), note 36 and velocity
    // 100. The pitch bend e0 00 40 gives 0x40 << 7 | 0x00 = 8192, and b9 07 64 gives channel 10,
    // control 7 and value 100.
    QTRY_COMPARE(deliveredFields, expected);
    // The SysEx is the fourth message kept, and delivered holds its full bytes from F0 through F7.
    QCOMPARE(delivered[3], QByteArray::fromHex("f04142434445f7"));
}

void TestMidiPorts::floodIsDeliveredWhole()
{
    const int source = peer->addSource("module");
    peer->addSink("module in");
    openWindow();
    recordInput();
    QList<QByteArray> sent;
    // Each message is made distinct by its decimal index; for i = 42 it is f0 7f 7e 7d '4' '2' f7.
    // ASCII digits stay below 0x80, so they are valid data bytes.
    for (int i = 0; i < 2000; ++i) {
        const QByteArray message = QByteArray::fromHex("f07f7e7d") + QByteArray::number(i) + '\xf7';
        sent.append(message);
        peer->send(source, message);
        if (i % 100 == 99)
            QTest::qWait(5); // the peer's ring buffer holds a few thousand bytes
    }
    // Counts first, with a 20 s timeout, so that the comparison after it checks both content and
    // order of all 2000 messages.
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), sent.size(), 20000);
    QCOMPARE(delivered, sent);
}

void TestMidiPorts::sendsExactBytes()
{
    peer->addSource("module");
    const int sink = peer->addSink("module in");
    openWindow();
    window->modulePorts()->send(QByteArray::fromHex("99267f"));
    window->modulePorts()->send(QByteArray::fromHex("b96317"));
    // Seven header bytes, 271 data bytes and F7 make 279; all three sends must arrive whole, each
    // as its own message, and in order.
    QByteArray kitSave = QByteArray::fromHex("f07f515a4a7f02") + QByteArray(271, '\x15');
    kitSave += '\xf7';
    QCOMPARE(kitSave.size(), 279);
    window->modulePorts()->send(kitSave);

    const QList<QByteArray> expected{ QByteArray::fromHex("99267f"), QByteArray::fromHex("b96317"),
        kitSave };
    QTRY_COMPARE(peer->received(sink), expected);
}

void TestMidiPorts::sendersOnTwoThreadsKeepMessagesWhole()
{
    peer->addSource("module");
    const int sink = peer->addSink("module in");
    openWindow();
    // As the transfer worker's requests and the GUI thread's live edits do: JACK's ring buffer
    // has room for one writer only. All of it fits the buffer (16 KiB) at once.
    const int perSender = 250;
    // 22 bytes per message: f0 7d, the sender, i split into two 7-bit bytes, 16 filler bytes and
    // f7. For i = 200 the split gives 0x01 and 0x48. 2 × 250 × 22 = 11000 bytes in all.
    const auto message = [](int sender, int i) {
        return QByteArray::fromHex("f07d") + char(sender) + char(i >> 7) + char(i & 0x7F)
                + QByteArray(16, char(sender)) + '\xf7';
    };
    // A spin barrier: each sender increments it and waits until both have arrived.
    std::atomic<int> started{ 0 };
    ModulePorts *out = window->modulePorts();
    const auto sendAll = [&message, &started, out](int sender) {
        // Both senders begin together, so that their messages interleave.
        ++started;
        while (started.load() < 2)
            QThread::yieldCurrentThread();
        for (int i = 0; i < perSender; ++i) {
            out->send(message(sender, i));
        }
    };
    // Sender 1 runs on the worker thread while sender 2 runs on the test thread itself.
    QScopedPointer<QThread> worker(QThread::create(sendAll, 1));
    worker->start();
    sendAll(2);
    QVERIFY(worker->wait(10000));

    QTRY_COMPARE_WITH_TIMEOUT(peer->received(sink).size(), 2 * perSender, 10000);
    QMap<char, QList<QByteArray>> bySender; // a garbled message lands anywhere
    for (const QByteArray &received : peer->received(sink))
        bySender[received.size() > 2 ? received[2] : char(0)].append(received);
    for (char sender : { 1, 2 }) {
        QList<QByteArray> expected;
        for (int i = 0; i < perSender; ++i)
            expected.append(message(sender, i));
        // Each sender's messages must all arrive whole and in the order that sender sent them.
        QCOMPARE(bySender.value(sender), expected);
    }
}

// After closeOutput, every send returns false, nothing reaches the sink within 200 ms, and nothing
// is logged.
void TestMidiPorts::closedOutputSendsNothing()
{
    peer->addSource("module");
    const int sink = peer->addSink("module in");
    openWindow();
    window->modulePorts()->closeOutput();

    QVERIFY(!window->modulePorts()->send(QByteArray::fromHex("f01234567865432101f7")));
    QVERIFY(!window->modulePorts()->send(QByteArray::fromHex("99267f")));
    QVERIFY(!window->modulePorts()->send(QByteArray::fromHex("b96317")));
    QTest::qWait(200);
    QVERIFY(peer->received(sink).isEmpty());
    QCOMPARE(log(), QString());
}

void TestMidiPorts::refreshReopensTheLastPorts()
{
    peer->addSource("A");
    peer->addSink("C");
    openWindow();
    setModel(window, 0);
    box("kitComboBox")->addItems({ "1", "2" });
    box("targetComboBox")->addItems({ "1", "2" });
    window->findChild<QLineEdit *>("kitNameEdit")->setText("Rock");
    window->findChild<QLineEdit *>("verLineEdit")->setText("7");

    // E and F are added after the window opened, so only Refresh can bring them into the lists.
    const int e = peer->addSource("E");
    const int f = peer->addSink("F");
    window->findChild<QPushButton *>("refdevPushButton")->click();
    // Compared exactly, so Refresh writes this one line and nothing else.
    QCOMPARE(log(), QStringLiteral("Device refreshed!"));
    QCOMPARE(box("inComboBox")->count(), 2);
    QVERIFY(box("inComboBox")->currentText().endsWith(":E"));
    QVERIFY(box("outComboBox")->currentText().endsWith(":F"));
    // Refresh forgets the identified model and the kit and target lists, and clears the version
    // field.
    QCOMPARE(window->moduleSession()->identity().model, -1);
    QCOMPARE(box("kitComboBox")->count(), 0);
    QCOMPARE(box("targetComboBox")->count(), 0);
    // The kit shown keeps its name; it is still the kit in the table.
    QCOMPARE(window->findChild<QLineEdit *>("kitNameEdit")->text(), QStringLiteral("Rock"));
    QVERIFY(window->findChild<QLineEdit *>("verLineEdit")->text().isEmpty());

    recordInput();
    peer->send(e, QByteArray::fromHex("f00e0ef7"));
    QTRY_COMPARE(delivered.size(), 1);
    window->modulePorts()->send(QByteArray::fromHex("992401"));
    QVERIFY(peerSinkGets(f, QByteArray::fromHex("992401")));
}

// Whether the confirmation box is answered with Cancel or with Ok.
void TestMidiPorts::disconnect_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("cancelled") << false;
    QTest::newRow("confirmed") << true;
}

void TestMidiPorts::disconnect()
{
    QFETCH(bool, confirmed);
    peer->addSource("A");
    peer->addSink("C");
    openWindow();
    setModel(window, 1);
    // Queued before the action fires, so the confirmation box is answered at once instead of
    // blocking the test.
    answerer->queueButton(confirmed ? QMessageBox::Ok : QMessageBox::Cancel);
    window->findChild<QAction *>("action_D")->trigger();

    QCOMPARE(answerer->boxes, (QList<Box>{ { "info", "Are you sure disconnect from device?" } }));
    QCOMPARE(window->modulePorts()->inputOpen(), !confirmed);
    QCOMPARE(window->modulePorts()->outputOpen(), !confirmed);
    QCOMPARE(window->moduleSession()->identity().model, confirmed ? -1 : 1);
    // Cancel keeps both ports open, model 1 and index 0. Ok closes both, forgets the model and
    // leaves no entry selected, though the lists still hold their one port each.
    QCOMPARE(box("inComboBox")->count(), 1);
    QCOMPARE(box("inComboBox")->currentIndex(), confirmed ? -1 : 0);
    QCOMPARE(box("outComboBox")->currentIndex(), confirmed ? -1 : 0);
    QCOMPARE(log(), QString());
}

void TestMidiPorts::pickingAPortOpensIt()
{
    const int a = peer->addSource("A");
    peer->addSource("B");
    const int c = peer->addSink("C");
    peer->addSink("D");
    openWindow();
    setModel(window, 0);
    recordInput();
    // Picking index 0 in each box opens A and C without any box; the data sent afterwards proves
    // both are in use.
    box("inComboBox")->setCurrentIndex(0);
    box("outComboBox")->setCurrentIndex(0);
    QVERIFY(answerer->boxes.isEmpty());
    QCOMPARE(window->moduleSession()->identity().model,
            0); // a module identified before stays identified

    peer->send(a, QByteArray::fromHex("f00a0af7"));
    QTRY_COMPARE(delivered.size(), 1);
    window->modulePorts()->send(QByteArray::fromHex("992802"));
    QVERIFY(peerSinkGets(c, QByteArray::fromHex("992802")));
}

void TestMidiPorts::staleIndexWarns()
{
    const int a = peer->addSource("A");
    const int b = peer->addSource("B");
    openWindow();
    // Drops the startup warning about the missing output, so that only the error below is counted.
    answerer->clear(); // the output side has no port
    box("inComboBox")->setCurrentIndex(0);
    peer->removeSource(b); // unplugged after the list was read
    // Index 1 still names B in the combo box, but B is gone, so the pick fails with the error box.
    box("inComboBox")->setCurrentIndex(1);
    QCOMPARE(answerer->boxes, (QList<Box>{ { "error", "Error midi input device index!" } }));

    // The port that was open stays open.
    recordInput();
    peer->send(a, QByteArray::fromHex("f00a0af7"));
    QTRY_COMPARE(delivered.size(), 1);
}

void TestMidiPorts::errorsFromAnotherThreadReachTheLog()
{
    peer->addSink("C");
    openWindow();
    QScopedPointer<QThread> thread(
            QThread::create([this] { window->modulePorts()->openOutput(99); }));
    thread->start();
    QVERIFY(thread->wait(5000));
    QTRY_VERIFY(!log().isEmpty());
    // QTRY_VERIFY keeps the event loop running until the error appears; it must be a single log
    // line naming the index 99.
    QVERIFY2(log().contains("99") && !log().contains('\n'), qPrintable(log()));
}

void TestMidiPorts::fallsBackWhenTheFirstBackEndCannotStart()
{
    // Runs only where no ALSA sequencer exists, so asking for ALSA must end up on JACK.
    if (QFile::exists("/dev/snd/seq"))
        QSKIP("this machine has an ALSA sequencer, so ALSA starts and there is nothing to fall "
              "back from");
    peer->addSource("module");
    const QByteArray saved = qgetenv("PADCRAFT_MIDI_API");
    qunsetenv("PADCRAFT_MIDI_API");
    {
        QMidiIn in;
        // With the variable unset, the input starts without a failure and lists the peer's single
        // source.
        QCOMPARE(in.startFailure(), QString());
        QCOMPARE(in.getPortNames().size(), 1);
    }
    qputenv("PADCRAFT_MIDI_API", "alsa");
    {
        QMidiIn in;
        // Asking for ALSA still lists that one source, so the input fell back to JACK.
        QCOMPARE(in.getPortNames().size(), 1);
    }
    qputenv("PADCRAFT_MIDI_API", saved);
}

void TestMidiPorts::backEndChoice_data()
{
    using Apis = std::vector<RtMidi::Api>;
    // The variable's value, whether the sequencer device exists, and the order the back ends must
    // be tried in.
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("sequencer"); // /dev/snd/seq exists
    QTest::addColumn<Apis>("tried");
    const RtMidi::Api alsa = RtMidi::LINUX_ALSA;
    const RtMidi::Api jack = RtMidi::UNIX_JACK;
    QTest::newRow("jack") << QByteArray("jack") << true << Apis{ jack, alsa };
    // The name matches without regard to case.
    QTest::newRow("JACK") << QByteArray("JACK") << true << Apis{ jack, alsa };
    QTest::newRow("alsa") << QByteArray("alsa") << true << Apis{ alsa, jack };
    QTest::newRow("unknown keeps RtMidi's order")
            << QByteArray("coreaudio") << true << Apis{ alsa, jack };
    QTest::newRow("unset keeps RtMidi's order") << QByteArray() << true << Apis{ alsa, jack };
    // With no sequencer and no request for ALSA, ALSA is left out; asking for it by name keeps it
    // first.
    QTest::newRow("no sequencer: no ALSA") << QByteArray() << false << Apis{ jack };
    QTest::newRow("no sequencer, jack") << QByteArray("jack") << false << Apis{ jack };
    QTest::newRow("no sequencer, alsa asked for")
            << QByteArray("alsa") << false << Apis{ alsa, jack };
}

void TestMidiPorts::backEndChoice()
{
    QFETCH(QByteArray, setting);
    QFETCH(bool, sequencer);
    QFETCH(std::vector<RtMidi::Api>, tried);
    const std::vector<RtMidi::Api> compiled{ RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK };
    // The compiled list is fixed as ALSA then JACK, so every expected order derives from it.
    QCOMPARE(midiApisToTry(compiled, setting, sequencer), tried);
}

void TestMidiPorts::ownPortsAreNotListed_data()
{
    // Starts the other program either before or after the window is built.
    QTest::addColumn<bool>("othersFirst"); // the other program's clients took the names first
    QTest::newRow("others started first") << true;
    QTest::newRow("editor started first") << false;
}

void TestMidiPorts::ownPortsAreNotListed()
{
    QFETCH(bool, othersFirst);
    // Another program on RtMidi's default client and port names, as the editor's own.
    std::unique_ptr<RtMidiOut> otherOut;
    // The other program's clients; they are freed through releaseMidiPort at the end.
    std::unique_ptr<RtMidiIn> otherIn;
    const auto startOther = [&] {
        otherOut = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "RtMidi Output Client");
        otherOut->openVirtualPort("RtMidi Output");
        otherIn = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "RtMidi Input Client");
        otherIn->openVirtualPort("RtMidi Input");
    };
    peer->addSource("module out");
    peer->addSink("module in");
    if (othersFirst)
        startOther();
    openWindow();
    if (!othersFirst)
        startOther();
    QVERIFY(window->modulePorts()->inputOpen() && window->modulePorts()->outputOpen());

    const QStringList everySource = jackSources();
    const QStringList everyDestination = jackDestinations();
    // Two of each kind end in the default port name: the other program's and the editor's.
    QCOMPARE(everySource.filter(":RtMidi Output").size(), 2);
    QCOMPARE(everyDestination.filter(":RtMidi Input").size(), 2);
    const QStringList inputs = window->modulePorts()->inputNames();
    const QStringList outputs = window->modulePorts()->outputNames();
    // Each list is exactly one short of JACK's full list: the editor's own port is the only one
    // left out.
    QCOMPARE(inputs.size(), everySource.size() - 1);
    QCOMPARE(outputs.size(), everyDestination.size() - 1);
    QCOMPARE(inputs.filter(":RtMidi Output").size(), 1);
    QCOMPARE(outputs.filter(":RtMidi Input").size(), 1);
    // The one left is the other program's: a message from it arrives.
    recordInput();
    const QString other = inputs.filter(":RtMidi Output").first();
    // The combo box is filled again, and the other program's port is then found by its full name.
    window->findChild<QPushButton *>("refdevPushButton")->click();
    auto *inBox = window->findChild<QComboBox *>("inComboBox");
    inBox->setCurrentIndex(inBox->findText(other));
    QCOMPARE(inBox->currentText(), other);
    QVERIFY(window->modulePorts()->inputOpen());
    std::vector<unsigned char> note{ 0x99, 0x26, 0x40 };
    otherOut->sendMessage(&note);
    QTRY_COMPARE(delivered.size(), 1);
    releaseMidiPort(otherIn);
    releaseMidiPort(otherOut);
}

// Choices are saved to a temporary INI file given to each MainWindow, so separate windows act as
// separate runs.
void TestMidiPorts::chosenPortsAreRememberedByName()
{
    peer->addSource("A");
    const int b = peer->addSource("B");
    peer->addSource("C");
    peer->addSink("D");
    peer->addSink("E");
    QTemporaryDir dir;
    QSettings settings(dir.filePath("padcraft.conf"), QSettings::IniFormat);
    window = new MainWindow(&settings);
    QVERIFY(box("inComboBox")->currentText().endsWith(":C")); // nothing chosen yet: the last
    // Picking B and D stores them in the settings, even though neither is last in its list.
    box("inComboBox")->setCurrentIndex(box("inComboBox")->findText(":B", Qt::MatchEndsWith));
    box("outComboBox")->setCurrentIndex(box("outComboBox")->findText(":D", Qt::MatchEndsWith));
    delete window;

    // The next run opens them although they are not last; so does Refresh.
    window = new MainWindow(&settings);
    QVERIFY(box("inComboBox")->currentText().endsWith(":B"));
    QVERIFY(box("outComboBox")->currentText().endsWith(":D"));
    const int f = peer->addSource("F");
    window->findChild<QPushButton *>("refdevPushButton")->click();
    QVERIFY(box("inComboBox")->currentText().endsWith(":B"));
    recordInput();
    peer->send(b, QByteArray::fromHex("f00b0bf7"));
    QTRY_COMPARE(delivered, QList<QByteArray>{ QByteArray::fromHex("f00b0bf7") });
    delete window;

    // A chosen port that is not there: the last one, as without a choice.
    peer->removeSource(b);
    window = new MainWindow(&settings);
    QVERIFY(box("inComboBox")->currentText().endsWith(":F"));
    QVERIFY(box("outComboBox")->currentText().endsWith(":D"));
    // The stored input still ends in "B", since falling back to F did not overwrite the choice.
    QCOMPARE(settings.value("ports/input").toString().section(':', -1), QStringLiteral("B"));

    // Plugged in again while nothing is open on that side, the chosen port is opened.
    peer->removeSource(f);
    // The ports are watched without Refresh, so the tests wait up to 3 s for the window to notice.
    QTRY_VERIFY_WITH_TIMEOUT(!window->modulePorts()->inputOpen(), 3000);
    const int back = peer->addSource("B");
    QTRY_VERIFY_WITH_TIMEOUT(window->modulePorts()->inputOpen(), 3000);
    QVERIFY(box("inComboBox")->currentText().endsWith(":B"));
    QVERIFY2(log().endsWith(QStringLiteral("MIDI input \"%1\" is back; it was opened.")
                                    .arg(box("inComboBox")->currentText())),
            qPrintable(log()));
    delivered.clear();
    recordInput();
    peer->send(back, QByteArray::fromHex("f00b0cf7"));
    QTRY_COMPARE(delivered, QList<QByteArray>{ QByteArray::fromHex("f00b0cf7") });
}

// New ports join the lists without Refresh, and leave the open ports, the log, the model and the
// kit list as they were.
void TestMidiPorts::portsThatComeAndGoAreListed()
{
    const int a = peer->addSource("A");
    peer->addSink("C");
    openWindow();
    setModel(window, 0);
    box("kitComboBox")->addItems({ "1", "2" });
    const QString before = log();

    // Within about two seconds, and without Refresh.
    peer->addSource("B");
    peer->addSink("D");
    QTRY_COMPARE_WITH_TIMEOUT(box("inComboBox")->count(), 2, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(box("outComboBox")->count(), 2, 3000);
    QVERIFY(box("inComboBox")->currentText().endsWith(":A"));
    QVERIFY(box("outComboBox")->currentText().endsWith(":C"));
    QVERIFY(window->modulePorts()->inputOpen());
    QCOMPARE(log(), before);

    // The open input goes: it is closed and logged, and nothing else changes.
    const QString name = box("inComboBox")->currentText();
    peer->removeSource(a);
    QTRY_COMPARE_WITH_TIMEOUT(box("inComboBox")->count(), 1, 3000);
    QVERIFY(!window->modulePorts()->inputOpen());
    // The closed input leaves the box with no selection, even though port B is still listed.
    QCOMPARE(box("inComboBox")->currentIndex(), -1);
    QVERIFY(log().endsWith(QStringLiteral("MIDI input \"%1\" is gone; it was closed.").arg(name)));
    QVERIFY(window->modulePorts()->outputOpen());
    QVERIFY(box("outComboBox")->currentText().endsWith(":C"));
    QCOMPARE(window->moduleSession()->identity().model, 0);
    QCOMPARE(box("kitComboBox")->count(), 2);
    QVERIFY(answerer->boxes.isEmpty());
}

// Five rounds, each with a fresh RtMidiOut client, open the Sink port and check the connection
// straight away.
void TestMidiPorts::openingReturnsOnceJackCarriesTheConnection()
{
    const int sink = peer->addSink("Sink");
    peer->addSink("Other");
    for (int round = 0; round < 5; ++round) {
        RtMidiOut out(RtMidi::UNIX_JACK, "padcraft-test-opener");
        const QStringList names = systemPortNames(out);
        const int target = int(names.indexOf(QRegularExpression(".*:Sink")));
        const int other = int(names.indexOf(QRegularExpression(".*:Other")));
        QVERIFY2(target >= 0 && other >= 0, qPrintable(names.join(", ")));
        openMidiPort(out, unsigned(target), "opener", names[target]);
        // Connected in the graph the cycles run now: no waiting left.
        QVERIFY(waitForJackConnection(out, names[target], 0));
        QVERIFY(!waitForJackConnection(out, names[other], 0));
        // So the first message sent gets there.
        const QByteArray first =
                QByteArray::fromHex("f07d0102f7").replace(3, 1, QByteArray(1, char(round)));
        std::vector<unsigned char> bytes(first.begin(), first.end());
        out.sendMessage(&bytes);
        QTRY_VERIFY(peer->received(sink).contains(first));
        closeMidiPort(out);
    }
}

QTEST_MAIN(TestMidiPorts)
#include "tst_midiports.moc"
