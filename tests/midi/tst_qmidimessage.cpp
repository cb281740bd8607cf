/*
 * Checks that QMidiMessage::decode splits raw MIDI bytes into status, channel, note, velocity,
 * control, value and SysEx data, and that it keeps the delta time it is given. decodes_data
 * supplies one row for each kind of message: the raw bytes, the six expected fields in a fixed
 * order, and the expected SysEx bytes. decodes runs each row through decode and compares the
 * getters against that row.
 */
#include "midi/qmidimessage.h"

#include <QtTest>

class TestQMidiMessage : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
};

void TestQMidiMessage::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("fields"); // status, channel, note, velocity, control, value
    QTest::addColumn<QByteArray>("sysEx");
    // The channel is expected to be the low nibble plus one. So 0x93 gives status 0x90 on channel
    // 4, and 0xAF gives channel 16.
    QTest::newRow("note on") << QByteArray::fromHex("932464")
                             << QList<int>{ 0x90, 4, 36, 100, 0, 0 } << QByteArray();
    QTest::newRow("note off") << QByteArray::fromHex("803c00") << QList<int>{ 0x80, 1, 60, 0, 0, 0 }
                              << QByteArray();
    QTest::newRow("key pressure") << QByteArray::fromHex("af3c22")
                                  << QList<int>{ 0xA0, 16, 60, 0, 0, 0x22 } << QByteArray();
    QTest::newRow("control change") << QByteArray::fromHex("b90764")
                                    << QList<int>{ 0xB0, 10, 0, 0, 7, 100 } << QByteArray();
    QTest::newRow("program change")
            << QByteArray::fromHex("c507") << QList<int>{ 0xC0, 6, 0, 0, 0, 7 } << QByteArray();
    QTest::newRow("channel pressure")
            << QByteArray::fromHex("d140") << QList<int>{ 0xD0, 2, 0, 0, 0, 64 } << QByteArray();
    // Pitch bend joins the two data bytes low byte first, seven bits each: 00 40 gives 0x40 << 7 =
    // 8192, and 7f 7f gives 16383.
    QTest::newRow("pitch bend centre") << QByteArray::fromHex("e00040")
                                       << QList<int>{ 0xE0, 1, 0, 0, 0, 8192 } << QByteArray();
    QTest::newRow("pitch bend top") << QByteArray::fromHex("e07f7f")
                                    << QList<int>{ 0xE0, 1, 0, 0, 0, 16383 } << QByteArray();
    // A SysEx message is kept whole, with its start and end bytes, and reports channel 0, as does
    // the clock byte below.
    QTest::newRow("sysex") << QByteArray::fromHex("f07f7e7d0000f7")
                           << QList<int>{ 0xF0, 0, 0, 0, 0, 0 }
                           << QByteArray::fromHex("f07f7e7d0000f7");
    QTest::newRow("clock") << QByteArray::fromHex("f8") << QList<int>{ 0xF8, 0, 0, 0, 0, 0 }
                           << QByteArray();
    // A status byte with no data bytes still yields its status and channel, and the data fields
    // stay 0.
    QTest::newRow("truncated note on")
            << QByteArray::fromHex("90") << QList<int>{ 0x90, 1, 0, 0, 0, 0 } << QByteArray();
}

void TestQMidiMessage::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, fields);
    QFETCH(QByteArray, sysEx);
    QMidiMessage message;
    message.decode(std::vector<unsigned char>(bytes.begin(), bytes.end()), 0.25);
    const QList<int> decoded{ message.getStatus(), message.getChannel(), message.getNote(),
        message.getVelocity(), message.getControl(), message.getValue() };
    QCOMPARE(decoded, fields);
    const std::vector<unsigned char> data = message.getSysExData();
    // An empty vector gives an empty QByteArray, which matches the rows that expect no SysEx data.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(data.data()), int(data.size())), sysEx);
    // Given 0.25, the message must report 250, so decode scales the delta time by 1000.
    QCOMPARE(message.getDeltaTime(), 250.0);
}

QTEST_APPLESS_MAIN(TestQMidiMessage)
#include "tst_qmidimessage.moc"
