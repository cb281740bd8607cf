#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QtTest>

// The kit file type as the desktop sees it (through the same shared MIME database Qt reads):
// known by its first bytes, and by its name where they cannot be read.
class TestKitType : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recognised_data();
    void recognised();

private:
    QTemporaryDir dir;
};

void TestKitType::initTestCase()
{
    // The program's own data home (tests/CMakeLists.txt) is read before the system's.
    const QString packages = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + "/mime/packages";
    QVERIFY(QDir().mkpath(packages));
    QFile::remove(packages + "/org.padcraft.Padcraft.xml");
    QVERIFY(QFile::copy(
            QStringLiteral(PADCRAFT_SOURCE_DIR "/data/desktop/org.padcraft.Padcraft.mime.xml"),
            packages + "/org.padcraft.Padcraft.xml"));
}

void TestKitType::recognised_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("kit file") << "Rock.kit" << QByteArray("KIT\x02", 4) + QByteArray(232, '\0');
    QTest::newRow("renamed, by its bytes")
            << "rock-backup" << QByteArray("KIT\x02", 4) + QByteArray(232, '\0');
    QTest::newRow("by its name, whatever it holds") << "Empty.KIT" << QByteArray();
}

void TestKitType::recognised()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(),
            QStringLiteral("application/x-padcraft-kit"));
}

QTEST_APPLESS_MAIN(TestKitType)
#include "tst_kittype.moc"
