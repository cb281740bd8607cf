/*
 * Tests the all-kits file. allKitsFile wraps raw kit bytes in a 32-byte header and a 32-byte
 * trailer, allKitsSalt supplies random salt, and readAllKitsFile turns such a file back into kit
 * records or refuses it. The helpers build three encoded kits and a file around them, which
 * readBack and the refusal rows reuse. number reads a little-endian 32-bit word at a byte offset.
 */
#include "model/allkitsfile.h"
#include "model/kitrecord.h"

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
    void readBack();
    void notAllKitsFiles_data();
    void notAllKitsFiles();
};

namespace {
qint32 number(const QByteArray &file, int offset)
{
    return qFromLittleEndian<qint32>(file.constData() + offset);
}

// Three kits as the module holds them; the middle one names another slot, as a module's
// memory may.
QByteArray threeKits()
{
    QByteArray data;
    for (quint32 slot = 0; slot < 3; ++slot) {
        KitRecord kit;
        kit.magic = KitRecord::Magic;
        // Slot 1 claims kit 9, so readBack can show that the position in the file decides the
        // slot, not this field. The fxLevel values differ from kit to kit, so kits returned in a
        // different order would also fail the comparison.
        kit.kitNumber = slot == 1 ? 9 : slot;
        kit.fxLevel = quint8(slot + 5);
        setKitName(kit, QStringLiteral("Kit %1").arg(slot));
        data += encodeKitRecord(kit);
    }
    return data;
}

QByteArray threeKitsFile()
{
    AllKitsFileInfo info;
    info.versionText = "258";
    info.kitCount = 3;
    info.dumpTag = 0x414C4C4B;
    return allKitsFile(threeKits(), info);
}

} // namespace

void TestAllKitsFile::layout()
{
    const QByteArray data = QByteArray("kit data of the module").repeated(10);
    AllKitsFileInfo info;
    info.versionText = "258";
    info.kitCount = 16;
    info.dumpTag = 0x414C4C4B;
    info.savedAt = QDateTime(QDate(2026, 12, 12), QTime(17, 55, 42));
    info.salt = { 1, 2, 3, 4, 250, 251, 252, 253 };
    const QByteArray file = allKitsFile(data, info);
    const int n = data.size();

    // The header holds the magic, the version, the kit count and a zero word, then the save time
    // as text cut to minutes (17:55:42 becomes 17:55). The trailer starts at 32 + n.
    QCOMPARE(file.size(), n + 64);
    QCOMPARE(file.left(16),
            QByteArray::fromHex("78563412"
                                "02010000"
                                "10000000"
                                "00000000"));
    QCOMPARE(file.mid(16, 16), QByteArray("2026-12-12T17:55"));
    QCOMPARE(file.mid(32, n), data);
    // The trailer words, in order: the tag text, the byte sum of the salt (1+2+3+4+250+251+252+253
    // = 1016), the eight salt bytes, format 2, the data length n, the dump tag and the version
    // again.
    QCOMPARE(file.mid(32 + n, 4), QByteArray("KBNK"));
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
    // The trailer always holds the full version. 70000 is 0x00011170, past 16 bits, so the header
    // word is zero while the trailer reads 70 11 01 00. A negative version appears in both, and
    // text that is not a number, or is empty, gives zero in both.
    QTest::newRow("small") << "258" << QByteArray::fromHex("02010000")
                           << QByteArray::fromHex("02010000");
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
    // With a two-byte payload the trailer starts at offset 34, so its last word, the version, sits
    // at 34 + 28 = 62.
    const QByteArray file = allKitsFile("xy", info);
    QTEST(file.mid(4, 4), "header");
    QTEST(file.mid(60 + 2, 4), "trailer");
}

void TestAllKitsFile::saltIsRandomAndSummed()
{
    // Two draws of eight random bytes are expected to differ, which shows that the salt is not
    // fixed.
    const std::array<quint8, 8> first = allKitsSalt();
    const std::array<quint8, 8> second = allKitsSalt();
    QVERIFY(first != second);
    AllKitsFileInfo info;
    info.salt = second;
    const QByteArray file = allKitsFile(QByteArray(), info);
    quint32 sum = 0;
    for (quint8 byte : second)
        sum += byte;
    // With no kit data the trailer starts at 32, so the sum word is at 36. Eight bytes of at most
    // 255 each cap the sum at 2040.
    QCOMPARE(quint32(number(file, 36)), sum);
    QVERIFY(sum <= 2040);
}

void TestAllKitsFile::readBack()
{
    const std::optional<QList<KitRecord>> kits = readAllKitsFile(threeKitsFile());
    QVERIFY(kits);
    QCOMPARE(kits->size(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        // Each kit goes back where it was read from, whatever its slot field said.
        KitRecord expected = decodeKitRecord(threeKits().mid(slot * KitRecord::Size));
        expected.kitNumber = quint32(slot);
        QCOMPARE(encodeKitRecord(kits->at(slot)), encodeKitRecord(expected));
    }
}

void TestAllKitsFile::notAllKitsFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray whole = threeKitsFile();
    // This is the offset of the 32-byte trailer. The format word lies 16 bytes into it and the
    // data length 20 bytes in.
    const int trailer = whole.size() - 32;
    auto changed = [&whole](int offset, const QByteArray &bytes) {
        return QByteArray(whole).replace(offset, bytes.size(), bytes);
    };
    // A single kit record on its own is not an all-kits file, and neither is a file one byte too
    // short or too long.
    QTest::newRow("kit file") << threeKits().left(KitRecord::Size);
    QTest::newRow("cut short") << whole.left(whole.size() - 1);
    QTest::newRow("a byte added") << whole + 'x';
    // Each changed row alters one field of an otherwise valid file. For example, the kit count at
    // offset 8 becomes 4 while the file holds three kits.
    QTest::newRow("header magic") << changed(0, QByteArray::fromHex("78563413"));
    QTest::newRow("trailer magic") << changed(trailer, "KBNL");
    QTest::newRow("format") << changed(trailer + 16, QByteArray::fromHex("03000000"));
    QTest::newRow("data length") << changed(trailer + 20, QByteArray::fromHex("d8020000"));
    QTest::newRow("kit count") << changed(8, QByteArray::fromHex("04000000"));
    // A correctly wrapped file is still refused when its data ends partway through a kit.
    QTest::newRow("part of a kit") << allKitsFile(threeKits().left(300), {});
    QTest::newRow("empty") << QByteArray();
}

void TestAllKitsFile::notAllKitsFiles()
{
    QFETCH(QByteArray, file);
    QVERIFY(!readAllKitsFile(file));
}

QTEST_APPLESS_MAIN(TestAllKitsFile)
#include "tst_allkitsfile.moc"
