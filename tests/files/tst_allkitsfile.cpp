/*
 * Checks the bytes that allKitsFile builds around a block of kit data: a 32-byte header, the data
 * unchanged, then a 32-byte trailer of little-endian fields that repeat the data size, the tag and
 * the version, plus an 8-byte salt and its sum. Separate tests check how version text becomes
 * numbers and that two allKitsSalt calls differ.
 */
#include "files/allkitsfile.h"

#include <QtEndian>
#include <QtTest>

// The layout of the all-kits file, byte for byte.
class TestAllKitsFile : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void versions_data();
    void versions();
    void saltIsRandomAndSummed();
};

namespace {
// Reads a signed 32-bit field; callers cast to quint32 where the value may not fit qint32.
qint32 number(const QByteArray &file, int offset)
{
    return qFromLittleEndian<qint32>(file.constData() + offset);
}
} // namespace

void TestAllKitsFile::layout()
{
    const QByteArray data = QByteArray("kit data of the module").repeated(10);
    AllKitsFileInfo info;
    info.versionText = "258";
    info.kitCount = 16;
    info.dumpTag = 0x414C4C4B;
    // The seconds do not reach the file: the 16-byte text field compared below stops at the
    // minute.
    info.savedAt = QDateTime(QDate(2026, 12, 12), QTime(17, 55, 42));
    info.salt = { 1, 2, 3, 4, 250, 251, 252, 253 };
    const QByteArray file = allKitsFile(data, info);
    const int n = data.size();

    QCOMPARE(file.size(), n + 64);
    // Version text 258 is 0x102, stored as 02 01 00 00; the kit count 16 is stored as 10 00 00 00
    // at offset 8.
    QCOMPARE(file.left(16),
            QByteArray::fromHex("78563412"
                                "02010000"
                                "10000000"
                                "00000000"));
    QCOMPARE(file.mid(16, 16), QByteArray("2026-12-12T17:55"));
    QCOMPARE(file.mid(32, n), data);
    QCOMPARE(file.mid(32 + n, 4), QByteArray("KBNK"));
    // 1 + 2 + 3 + 4 + 250 + 251 + 252 + 253 = 1016, stored as a number just before the salt bytes
    // themselves.
    QCOMPARE(number(file, 36 + n), 1 + 2 + 3 + 4 + 250 + 251 + 252 + 253);
    QCOMPARE(file.mid(40 + n, 8), QByteArray::fromHex("01020304fafbfcfd"));
    QCOMPARE(number(file, 48 + n), 2);
    QCOMPARE(number(file, 52 + n), n);
    QCOMPARE(quint32(number(file, 56 + n)), 0x414C4C4Bu);
    QCOMPARE(number(file, 60 + n), 258);

    QCOMPARE(allKitsFile(QByteArray(), info).size(), 64); // an empty read still has both blocks
}

void TestAllKitsFile::versions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("trailer");
    QTest::newRow("small") << "258" << QByteArray::fromHex("02010000")
                           << QByteArray::fromHex("02010000");
    // 70000 does not fit in 16 bits, so the header field stays zero while the trailer keeps the
    // whole value, 0x11170.
    QTest::newRow("beyond 16 bits")
            << "70000" << QByteArray::fromHex("00000000") << QByteArray::fromHex("70110100");
    QTest::newRow("negative") << "-5" << QByteArray::fromHex("fbffffff")
                              << QByteArray::fromHex("fbffffff");
    QTest::newRow("not a number") << "v2" << QByteArray(4, '\0') << QByteArray(4, '\0');
    QTest::newRow("empty") << "" << QByteArray(4, '\0') << QByteArray(4, '\0');
}

void TestAllKitsFile::versions()
{
    QFETCH(QString, text);
    AllKitsFileInfo info;
    info.versionText = text;
    const QByteArray file = allKitsFile("xy", info);
    QTEST(file.mid(4, 4), "header");
    // The trailer follows the two data bytes "xy", so its last field starts at 60 + 2.
    QTEST(file.mid(60 + 2, 4), "trailer");
}

void TestAllKitsFile::saltIsRandomAndSummed()
{
    const std::array<quint8, 8> first = allKitsSalt();
    const std::array<quint8, 8> second = allKitsSalt();
    QVERIFY(first != second);
    AllKitsFileInfo info;
    info.salt = second;
    const QByteArray file = allKitsFile(QByteArray(), info);
    quint32 sum = 0;
    for (quint8 byte : second)
        sum += byte;
    QCOMPARE(quint32(number(file, 36)), sum);
    // Eight bytes of at most 255 each keep the sum within 2040.
    QVERIFY(sum <= 2040);
}

QTEST_APPLESS_MAIN(TestAllKitsFile)
#include "tst_allkitsfile.moc"
