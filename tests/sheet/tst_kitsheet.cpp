/*
 * Checks the kit sheet export. The output format is picked from the file name's extension, and the
 * CSV holds one header line and then one line per pad. Kit and voice names must stay inert text in
 * CSV and HTML, and the PDF must fit a single A4 page. sampleSheet builds an NV-2400 kit with the
 * given name, the same settings on every pad and, optionally, voice lists whose names the sheet
 * shows.
 */
#include "model/kitrecord.h"
#include "model/kittext.h"
#include "sheet/kitsheet.h"

#include <QtTest>

// Registered so an optional format can be a data column, where an empty optional means no format.
Q_DECLARE_METATYPE(std::optional<SheetFormat>)

namespace {

SheetKit sampleSheet(const QString &name, const VoiceLists *voices = nullptr)
{
    SheetKit sheet;
    // These are stored values: the tests expect kit number 6 shown as 7, effect type 1 as
    // Room(Bright), group 7 as LOOP, pitch 61 as -3 and pan 64 as 0.
    sheet.kit.magic = KitRecord::Magic;
    sheet.kit.kitNumber = 6;
    sheet.kit.fxType = 1;
    sheet.kit.fxTime = 10;
    sheet.kit.fxLevel = 12;
    for (PadRecord &pad : sheet.kit.pads) {
        pad.group = 7;
        pad.pitch = 61;
        pad.volume = 100;
        pad.pan = 64;
    }
    setKitName(sheet.kit, name);
    sheet.model = QStringLiteral("NV-2400");
    sheet.voices = voices;
    return sheet;
}

} // namespace

// The kit sheet in its three forms: what each holds, and outside text (kit and voice names)
// that must stay text.
class TestKitSheet : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void csvHasOneHeaderAndAPadALine();
    void namesStayText();
    void pdfIsOneA4Page();
};

void TestKitSheet::formats_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<SheetFormat>>("format");
    QTest::newRow("pdf") << "kit.pdf" << std::optional(SheetFormat::Pdf);
    QTest::newRow("HTML in capitals") << "/a/KIT.HTML" << std::optional(SheetFormat::Html);
    QTest::newRow("htm") << "kit.htm" << std::optional(SheetFormat::Html);
    QTest::newRow("csv") << "a.b/kit.csv" << std::optional(SheetFormat::Csv);
    QTest::newRow("none") << "kit" << std::optional<SheetFormat>();
    // Only the extension of the last path part counts, compared without regard to case.
    QTest::newRow("folder with a dot") << "a.pdf/kit" << std::optional<SheetFormat>();
    QTest::newRow("kit file") << "kit.kit" << std::optional<SheetFormat>();
}

void TestKitSheet::formats()
{
    QFETCH(QString, path);
    QFETCH(std::optional<SheetFormat>, format);
    QCOMPARE(sheetFormatOfPath(path), format);
}

void TestKitSheet::csvHasOneHeaderAndAPadALine()
{
    VoiceLists voices;
    voices[7] = QStringList{ "Crash, \"wide\"" };
    const QList<QByteArray> lines = kitSheetCsv(sampleSheet("Rock", &voices)).split('\n');
    // Lines end in CR LF, so splitting on LF leaves a CR on each line and an empty last piece
    // after the header and 26 pad lines.
    QCOMPARE(lines.size(), 1 + 26 + 1); // the last line ends too
    QCOMPARE(lines[0],
            QByteArray("KIT,NAME,MODEL,FX TYPE,FX TIME,FX LEVEL,PAD,GROUP,VOICE,PITCH,VOLUME,PAN,"
                       "FX SEND\r"));
    // A cell holding a comma or quotes is enclosed in quotes, with each inner quote doubled.
    QCOMPARE(lines[1],
            QByteArray("7,Rock,NV-2400,Room(Bright),10,12,TOM1,LOOP,\"Crash, \"\"wide\"\"\",-3,100,"
                       "0,0\r"));
    QVERIFY(lines[26].startsWith("7,Rock,NV-2400,Room(Bright),10,12,EXT2-Rim,"));
    QVERIFY(lines.last().isEmpty());
}

void TestKitSheet::namesStayText()
{
    // A spreadsheet would run this name as a formula, and a browser would run the other.
    VoiceLists voices;
    voices[7] = QStringList{ "@SUM(A1)" };
    const QByteArray csv = kitSheetCsv(sampleSheet("=HYPERLINK(1)", &voices));
    // CSV cells starting with = or @ get a leading apostrophe so they read as text.
    QVERIFY2(csv.split('\n')[1].startsWith(
                     "7,'=HYPERLINK(1),NV-2400,Room(Bright),10,12,TOM1,LOOP,'@SUM(A1),-3"),
            csv);
    const QString html = kitSheetHtml(sampleSheet("<b>Rock</b>"));
    // The HTML escapes < and > in the kit name.
    QVERIFY(html.contains("<h1>&lt;b&gt;Rock&lt;/b&gt;</h1>"));
    QVERIFY(!html.contains("<b>Rock"));
    QVERIFY(html.contains("Kit number: 7"));
    QVERIFY(html.contains("Room(Bright), time 10, level 12"));
    // Each pad title appears as a table cell of its own.
    for (const char *title : padTitles)
        QVERIFY2(html.contains(QStringLiteral("<td>%1</td>").arg(title)), title);
}

void TestKitSheet::pdfIsOneA4Page()
{
    VoiceLists voices;
    voices[7] = QStringList{ "Very Long Voice Name 22\" Edge Choke" };
    const QByteArray pdf = kitSheetPdf(sampleSheet("Rock Hall Sixteen", &voices));
    QVERIFY(pdf.startsWith("%PDF-"));
    // /Count 1 in the page tree means the long voice name did not push the sheet onto a second
    // page.
    QVERIFY2(pdf.contains("/Count 1"), "more than one page");
    // A4 in points: 595 x 842.
    QVERIFY(pdf.contains("/MediaBox [0 0 595"));
}

QTEST_MAIN(TestKitSheet)
#include "tst_kitsheet.moc"
