#pragma once

#include "model/kitrecord.h"
#include "model/soundnames.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QPagedPaintDevice;

/// What a kit sheet shows: the kit, the model it is for, and the voice names to show.
struct SheetKit
{
    KitRecord kit;
    QString model; ///< "NV-2400"; empty when not known
    const VoiceLists *voices = nullptr; ///< voices show as "#" and their number without
};

enum class SheetFormat { Pdf, Html, Csv };

/// The format a file name asks for by its extension (.pdf, .html or .htm, .csv), in any case.
std::optional<SheetFormat> sheetFormatOfPath(const QString &path);
/// A format by its name ("pdf", "html", "csv"), in any case.
std::optional<SheetFormat> sheetFormatNamed(const QString &name);

/// The sheet as a page of HTML: kit name, model, kit number, effect settings, and a table of the
/// 26 pads with group, voice, pitch, volume, pan and effect send as the editor's table shows
/// them. Black on white, for a printer without colour.
QString kitSheetHtml(const SheetKit &sheet);
/// The sheet for a spreadsheet: one header line, then a line per pad that also carries the
/// kit's own settings. Fields are quoted where needed, and a text that a spreadsheet would run
/// as a formula (starting with = + - @) is kept as text with a leading apostrophe.
QByteArray kitSheetCsv(const SheetKit &sheet);
/// The sheet as one A4 page of PDF. Needs a QGuiApplication (fonts).
QByteArray kitSheetPdf(const SheetKit &sheet);
/// Lays the sheet out on `device` (a printer), one page.
void paintKitSheet(const SheetKit &sheet, QPagedPaintDevice *device);
QByteArray kitSheet(const SheetKit &sheet, SheetFormat format);
