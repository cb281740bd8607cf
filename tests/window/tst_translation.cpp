/*
 * Loads the built .qm catalogues with QTranslator and checks the window, its boxes and
 * MessageDecoder's descriptions against them. Each test removes the translator it installed,
 * because QCoreApplication keeps installed translators, and later checks expect the untranslated
 * texts.
 */
#include "model/midimonitor.h"
#include "model/sysex.h"
#include "support/modalanswerer.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QTranslator>
#include <QtTest>

using Box = ModalAnswerer::Box;

// The catalogues as the editor loads them by the system's language: German for the form, the
// controllers' boxes and the model's words; English for the plural forms alone; none for
// another language, where every text stays as written.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void onlyAKnownLanguageLoads();
    void theWindowSpeaksGerman();
    void englishCountsInTheSingular();
};

void TestTranslation::onlyAKnownLanguageLoads()
{
    const QString catalogues = QStringLiteral(PADCRAFT_BUILD_DIR "/i18n");
    QTranslator translator;
    // Loading by locale tries padcraft_de_AT and then padcraft_de, so Austrian German finds the
    // German catalogue; French has none at all.
    QVERIFY(translator.load(
            QLocale(QLocale::German, QLocale::Austria), "padcraft", "_", catalogues));
    QVERIFY(!translator.load(QLocale(QLocale::French), "padcraft", "_", catalogues));
}

void TestTranslation::theWindowSpeaksGerman()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(PADCRAFT_BUILD_DIR "/i18n/padcraft_de.qm")));
    QCoreApplication::installTranslator(&translator);
    ModalAnswerer answerer;
    {
        MainWindow window;
        QCOMPARE(window.findChild<QMenu *>("menu")->title(), QStringLiteral("Datei"));
        QCOMPARE(window.findChild<QAction *>("actionExportKitSheet")->text(),
                QStringLiteral("Kit-Blatt exportieren..."));
        // With no kit loaded, export shows its info box, with title and text both in German.
        window.findChild<QAction *>("actionExportKitSheet")->trigger();
        QCOMPARE(answerer.boxes.last(),
                (Box{ "Info",
                        "Kein Kit geladen: zuerst eines aus dem Modul lesen oder eine Kit-Datei "
                        "öffnen." }));
    }
    MessageDecoder decoder;
    QCOMPARE(decoder.describe(MessageDirection::ToModule, sysex::identifyRequest()),
            QStringLiteral("Identifizierungsanfrage"));
    // A 32-byte chunk reply is described in German with its size and its check.
    QCOMPARE(decoder.describe(MessageDirection::FromModule, sysex::chunkReply(QByteArray(32, 1))),
            QStringLiteral("Blockantwort, 32 Bytes, Prüfung ok"));
    // After removal the same decoder speaks English again, so describe looks its texts up on each
    // call.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(decoder.describe(MessageDirection::ToModule, sysex::identifyRequest()),
            QStringLiteral("Identify request"));
}

void TestTranslation::englishCountsInTheSingular()
{
    // Only the counted texts are in the English catalogue: one kit, not "1 kits".
    sysex::DeviceInfoBlock info{};
    // Byte 8 of the device block is reported as the kit count, 1 here.
    info[8] = 1;
    MessageDecoder decoder;
    // With no catalogue installed the counted text stays as written: "1 kits".
    QCOMPARE(decoder.describe(MessageDirection::FromModule, sysex::identifyReply(0, info)),
            QStringLiteral("Identify reply: NV-2400, 1 kits"));
    QTranslator translator;
    // Loads the English catalogue for en_GB. Only counted texts change, so the identify request
    // stays as written.
    QVERIFY(translator.load(QLocale(QLocale::English, QLocale::UnitedKingdom), "padcraft", "_",
            QStringLiteral(PADCRAFT_BUILD_DIR "/i18n")));
    QCoreApplication::installTranslator(&translator);
    QCOMPARE(decoder.describe(MessageDirection::FromModule, sysex::identifyReply(0, info)),
            QStringLiteral("Identify reply: NV-2400, 1 kit"));
    info[8] = 16;
    QCOMPARE(decoder.describe(MessageDirection::FromModule, sysex::identifyReply(0, info)),
            QStringLiteral("Identify reply: NV-2400, 16 kits"));
    QCOMPARE(decoder.describe(MessageDirection::ToModule, sysex::identifyRequest()),
            QStringLiteral("Identify request"));
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
