/*
 * Copies a kit's pad records to and from the pad table as text, one row per pad. Groups and voices
 * appear as catalog names and are read back by looking those names up; pitch and pan are stored
 * offset by 64 and shown signed. PadCell gives screen readers a cell's row header, column header
 * and value.
 */
#include "window/kittable.h"

#include <QCoreApplication>
#include <QTableWidget>

namespace {

// A missing cell is created centred; an existing one keeps its own type and alignment and only
// changes its text.
void setCellText(QTableWidget &table, int row, int column, const QString &text)
{
    QTableWidgetItem *cell = table.item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setData(Qt::TextAlignmentRole, int(Qt::AlignHCenter | Qt::AlignVCenter));
        table.setItem(row, column, cell);
    }
    cell->setData(Qt::DisplayRole, text);
}

QString cellText(const QTableWidget &table, int row, int column)
{
    const QTableWidgetItem *cell = table.item(row, column);
    return cell ? cell->data(Qt::DisplayRole).toString() : QString();
}

int cellNumber(const QTableWidget &table, int row, int column)
{
    return cellText(table, row, column).toInt(); // not a number counts as 0
}

} // namespace

QVariant PadCell::data(int role) const
{
    const QTableWidget *table = tableWidget();
    // Every role but accessible text, and any cell not yet in a table, answer as a plain item
    // would.
    if (role != Qt::AccessibleTextRole || !table)
        return QTableWidgetItem::data(role);
    const QTableWidgetItem *pad = table->verticalHeaderItem(row());
    const QTableWidgetItem *setting = table->horizontalHeaderItem(column());
    return QCoreApplication::translate("PadCell", "%1, %2, %3")
            .arg(pad ? pad->text() : QString(), setting ? setting->text() : QString(),
                    QTableWidgetItem::data(Qt::DisplayRole).toString());
}

void showPadsInTable(KitRecord &kit, QTableWidget &table, const VoiceCatalog &catalog)
{
    for (int row = 0; row < padRowCount; ++row) {
        PadRecord &pad = kit.pads[row];
        // The group is replaced by groupIndex's result and written back, so the kit matches what
        // the table shows.
        pad.group = quint8(groupIndex(pad.group));
        setCellText(table, row, GroupColumn, catalog.groupNames.value(pad.group));

        const QStringList &voices = catalog.voiceNames[pad.group];
        // A voice past the group's names, or any voice before sound names are loaded, becomes 0 in
        // the kit as well.
        if (!catalog.soundNamesLoaded || pad.voice >= voices.size())
            pad.voice = 0;
        // A group without names shows an empty voice, like the cells before any kit is shown.
        setCellText(table, row, VoiceColumn, voices.value(pad.voice));

        // Example: a stored pitch of 70 shows as 6 and a stored 64 as 0.
        setCellText(table, row, PitchColumn, QString::number(int(pad.pitch) - 64));
        setCellText(table, row, VolumeColumn, QString::number(pad.volume));
        setCellText(table, row, PanColumn, QString::number(int(pad.pan) - 64));
        setCellText(table, row, FxSendColumn, QString::number(pad.fxSend));
    }
}

void buildPadsFromTable(KitRecord &kit, const QTableWidget &table, const VoiceCatalog &catalog)
{
    for (int row = 0; row < padRowCount; ++row) {
        PadRecord pad;
        const int group = catalog.groupNames.indexOf(cellText(table, row, GroupColumn));
        // A group name the catalog does not hold stores 255.
        pad.group = group < 0 ? 0xFF : quint8(group);

        const QString voice = cellText(table, row, VoiceColumn);
        if (voice.isEmpty()) {
            pad.voice = 0;
        } else {
            // The voice is looked up in the chosen group's names only; with an unknown group any
            // non-empty voice stores 65535.
            const int position = group < 0 ? -1 : catalog.voiceNames[group].indexOf(voice);
            pad.voice = position < 0 ? 0xFFFF : quint16(position);
        }

        // Example: "-3" stores 61. Values outside 0..255 keep their low 8 bits, so a volume of
        // "300" stores 44.
        pad.pitch = quint8(cellNumber(table, row, PitchColumn) + 64);
        pad.volume = quint8(cellNumber(table, row, VolumeColumn));
        pad.pan = quint8(cellNumber(table, row, PanColumn) + 64);
        pad.fxSend = quint8(cellNumber(table, row, FxSendColumn));
        kit.pads[row] = pad;
    }
}
