/*
 * Builds a printable sheet of one kit in three forms. kitSheetHtml writes the page. paintKitSheet
 * lays that same HTML out in a QTextDocument on a paged device, and kitSheetPdf uses it to produce
 * PDF bytes. kitSheetCsv writes a header plus one line per pad, repeating the kit's own fields on
 * each line. Text taken from the kit goes through printableLine, then HTML escaping or csvField.
 */
#include "sheet/kitsheet.h"

#include "model/kittext.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>

namespace {

// The sheet's own words, for the translators.
struct KitSheet
{
    // Gives tr() the context "KitSheet", the same context effectText passes to translate(), so all
    // the sheet's words share one translation context.
    Q_DECLARE_TR_FUNCTIONS(KitSheet)
};

QString modelText(const SheetKit &sheet)
{
    // The CSV writes sheet.model raw instead, so there an unknown model is an empty field.
    return sheet.model.isEmpty() ? KitSheet::tr("not known") : sheet.model;
}

QString effectText(const KitRecord &kit)
{
    // One arg() for all three: a name is never read for place markers.
    return QCoreApplication::translate("KitSheet", "%1, time %2, level %3")
            .arg(effectTypeText(kit.fxType), QString::number(kit.fxTime),
                    QString::number(kit.fxLevel));
}

// Examples: "=SUM(A1)" becomes "'=SUM(A1)", and a,"b" becomes "a,""b""" in quotes. The apostrophe
// is added first so that it ends up inside any quotes.
QString csvField(QString text)
{
    // A spreadsheet runs a cell starting with one of these as a formula; a kit or voice name
    // from a file must never run.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
            || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

} // namespace

// "htm" is accepted only here, as an extension; sheetFormatNamed() rejects it as a format name. A
// path without an extension has an empty suffix and gets no format.
std::optional<SheetFormat> sheetFormatOfPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0)
        return SheetFormat::Html;
    return sheetFormatNamed(suffix);
}

std::optional<SheetFormat> sheetFormatNamed(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("pdf"))
        return SheetFormat::Pdf;
    if (lower == QLatin1String("html"))
        return SheetFormat::Html;
    if (lower == QLatin1String("csv"))
        return SheetFormat::Csv;
    return std::nullopt;
}

QString kitSheetHtml(const SheetKit &sheet)
{
    const KitRecord &kit = sheet.kit;
    // Every text taken from the kit, and every translated word, goes through printableLine() and
    // then HTML escaping before it is put into the page.
    const auto escaped = [](const QString &text) { return printableLine(text).toHtmlEscaped(); };
    const QString name = escaped(kitName(kit));
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                  "<title>%1</title>\n<style>"
                                  "body{font-family:sans-serif;color:black;background:white}"
                                  "table{border-collapse:collapse}"
                                  "th,td{border:1px solid black;padding:2px 6px;white-space:nowrap}"
                                  "th{text-align:left}td.n{text-align:right}"
                                  "</style></head><body>\n")
                           .arg(name);
    html += QStringLiteral("<h1>%1</h1>\n").arg(name);
    // One arg() call fills all six markers at once, so a value containing "%2" is not filled in
    // again. The qint64 cast keeps the + 1 from wrapping: a kitNumber of 4294967295 shows as
    // 4294967296.
    html += QStringLiteral("<p>%1: %2<br>\n%3: %4<br>\n%5: %6</p>\n")
                    .arg(escaped(KitSheet::tr("Model")), escaped(modelText(sheet)),
                            escaped(KitSheet::tr("Kit number")),
                            QString::number(qint64(kit.kitNumber) + 1),
                            escaped(KitSheet::tr("Effect")), escaped(effectText(kit)));
    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                           "cellpadding=\"3\">\n<tr><th>%1</th>")
                    .arg(escaped(KitSheet::tr("PAD")));
    // The header is the PAD column followed by the kitColumnCount columns, matching the cells
    // written for each row below.
    for (int column = 0; column < kitColumnCount; ++column)
        html += QStringLiteral("<th>%1</th>").arg(escaped(kitColumnTitle(column)));
    html += QStringLiteral("</tr>\n");
    for (int row = 0; row < padRowCount; ++row) {
        const PadRecord &pad = kit.pads[std::size_t(row)];
        html += QStringLiteral("<tr><td>%1</td>").arg(QLatin1String(padTitles[std::size_t(row)]));
        for (int column = 0; column < kitColumnCount; ++column) {
            // This relies on every column from PitchColumn onward being numeric. Each such cell
            // gets both a class for the style sheet and an align attribute.
            const bool number = column >= PitchColumn;
            html += QStringLiteral("<td%1>%2</td>")
                            .arg(number ? QStringLiteral(" class=\"n\" align=\"right\"")
                                        : QString(),
                                    escaped(padValueText(pad, column, sheet.voices)));
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

// Header words are passed through csvField too, although they are fixed text.
QByteArray kitSheetCsv(const SheetKit &sheet)
{
    const KitRecord &kit = sheet.kit;
    // The heads are the file's own, the same in every language, as the table's column titles
    // are: a spreadsheet or a script reads the columns by them.
    QStringList header = { QStringLiteral("KIT"), QStringLiteral("NAME"), QStringLiteral("MODEL"),
        QStringLiteral("FX TYPE"), QStringLiteral("FX TIME"), QStringLiteral("FX LEVEL"),
        QStringLiteral("PAD") };
    for (int column = 0; column < kitColumnCount; ++column)
        header << kitColumnTitle(column);
    QStringList lines;
    QStringList fields;
    for (const QString &title : header)
        fields << csvField(title);
    lines << fields.join(QLatin1Char(','));
    // These six fields are built once and copied onto the start of every pad line. The kit number
    // counts from 1 here as well.
    const QStringList kitFields = { QString::number(qint64(kit.kitNumber) + 1),
        csvField(printableLine(kitName(kit))), csvField(sheet.model),
        csvField(effectTypeText(kit.fxType)), QString::number(kit.fxTime),
        QString::number(kit.fxLevel) };
    for (int row = 0; row < padRowCount; ++row) {
        const PadRecord &pad = kit.pads[std::size_t(row)];
        // Resetting to kitFields drops the previous row's pad cells.
        fields = kitFields;
        fields << QLatin1String(padTitles[std::size_t(row)]);
        for (int column = 0; column < kitColumnCount; ++column) {
            const QString value = padValueText(pad, column, sheet.voices);
            // Only the voice is outside text: numbers stay numbers (a pitch of -3 is no
            // formula) and the group names are ours ("---").
            fields << (column == VoiceColumn ? csvField(value) : value);
        }
        lines << fields.join(QLatin1Char(','));
    }
    // CRLF, as spreadsheets expect of CSV.
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

void paintKitSheet(const SheetKit &sheet, QPagedPaintDevice *device)
{
    QTextDocument document;
    QFont font = document.defaultFont();
    // Set before setHtml() so the page's text takes the 10-point default.
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setHtml(kitSheetHtml(sheet));
    // Laid out on the device's printable area at the resolution the fonts are measured in,
    // which print() scales to the device; without a page size it would take margins of its own
    // and cut the table off.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
    document.setDocumentMargin(0);
    // For the PDF's A4 page with 15 mm margins, the paint rect is about 7.09 by 10.51 inches,
    // which at the fallback of 96 dpi gives a page of roughly 680 by 1009.
    document.setPageSize(device->pageLayout().paintRect(QPageLayout::Inch).size() * dpi);
    document.print(device);
}

QByteArray kitSheetPdf(const SheetKit &sheet)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        // 300 dots per inch is the resolution of the PDF's device, not the one the layout is
        // measured in.
        writer.setResolution(300);
        writer.setTitle(printableLine(kitName(sheet.kit)));
        writer.setCreator(QStringLiteral("Padcraft"));
        paintKitSheet(sheet, &writer);
    }
    return bytes;
}

QByteArray kitSheet(const SheetKit &sheet, SheetFormat format)
{
    switch (format) {
    case SheetFormat::Pdf:
        return kitSheetPdf(sheet);
    case SheetFormat::Html:
        return kitSheetHtml(sheet).toUtf8();
    case SheetFormat::Csv:
        return kitSheetCsv(sheet);
    }
    // Reached only for a value outside the enum.
    return QByteArray();
}
