// Live editing: the follow-up of a group change, the pad preview and the effect settings.
#include "window/mainwindow.h"

#include "midi/qmidiin.h"
#include "midi/qmidiout.h"
#include "model/kitrecord.h"
#include "model/kittext.h"
#include "model/sysex.h"
#include "model/voicecodes.h"
#include "ui_mainwindow.h"
#include "window/editstep.h"
#include "window/kittable.h"

#include <QSignalBlocker>
#include <QUndoStack>

namespace {

constexpr int effectTypeCount = 24;

// The byte of a number column (pitch, volume, pan, effect send).
quint8 &padNumber(PadRecord &pad, int column)
{
    switch (column) {
    case PitchColumn:
        return pad.pitch;
    case PanColumn:
        return pad.pan;
    case VolumeColumn:
        return pad.volume;
    default:
        return pad.fxSend;
    }
}

// Pitch and pan are stored + 64 and shown centred on 0.
int shownOffset(int column)
{
    return column == PitchColumn || column == PanColumn ? 64 : 0;
}

} // namespace

void MainWindow::sendPadParameter(quint8 param, quint8 row, quint8 value)
{
    if (!ports->inputOpen() || !ports->outputOpen())
        return;
    const std::array<QByteArray, 3> messages = sysex::padParameter(param, padNotes[row], value);
    for (const QByteArray &message : messages)
        sendToModule(message);
    // The three messages of one setting make one line of the log.
    appendLog(messageLogLine({ messages.begin(), messages.end() }));
}

void MainWindow::sendVoice(int row, int group, int voice)
{
    // A voice past the group's code table (a sound-name file with more names than the module
    // has voices) has no code, and nothing is sent for it.
    const std::optional<quint16> code = voiceCode(group, voice);
    if (!code)
        return;
    sendPadParameter(0, quint8(row), quint8(*code & 0x0F));
    sendPadParameter(1, quint8(row), quint8((*code >> 4) & 0xFF));
}

void MainWindow::padEdited(int row, int column, int value)
{
    if (row < 0 || row >= padRowCount)
        return;
    const PadRecord before = document.currentKit.pads[std::size_t(row)];
    PadRecord after = before;
    switch (column) {
    case GroupColumn:
        // No group chosen (the cell held no known name and the user picked none), or the same
        // one: nothing to send.
        if (value < 0 || value >= groupCount || value == before.group)
            return;
        after.group = quint8(value);
        after.voice = 0;
        break;
    case VoiceColumn:
        if (value < 0 || value == before.voice)
            return;
        after.voice = quint16(value);
        break;
    case PitchColumn:
    case PanColumn:
    case VolumeColumn:
    case FxSendColumn:
        padNumber(after, column) = quint8(value + shownOffset(column));
        break;
    default:
        return;
    }
    // Numbers are sent on every commit, changed or not: the drummer may want to hear it again.
    putPad(row, after, column);
    if (before == after)
        return;
    const QString title = QLatin1String(padTitles[std::size_t(row)]) + ' ' + kitColumnTitle(column);
    undoStack->push(new EditStep(title, [this, row, column, before, after](bool undo) {
        putPad(row, undo ? before : after, column);
    }));
}

void MainWindow::putPad(int row, const PadRecord &pad, int column)
{
    PadRecord &shown = document.currentKit.pads[std::size_t(row)];
    QTableWidgetItem *cell = ui->tableWidget->item(row, column);
    unmarkDifference(cell);
    switch (column) {
    case GroupColumn:
        // One step: the group and the voice it had go back together.
        shown.group = pad.group;
        shown.voice = pad.voice;
        cell->setData(Qt::DisplayRole, document.catalog.groupNames.value(pad.group));
        unmarkDifference(ui->tableWidget->item(row, VoiceColumn));
        sendVoice(row, pad.group, pad.voice);
        on_groupChanged(row, pad.group, pad.voice);
        return;
    case VoiceColumn:
        shown.voice = pad.voice;
        cell->setData(Qt::DisplayRole,
                document.catalog.voiceNames[std::size_t(groupIndex(shown.group))].value(pad.voice));
        sendVoice(row, groupIndex(shown.group), pad.voice);
        return;
    default: {
        PadRecord source = pad;
        const quint8 byte = padNumber(source, column);
        padNumber(shown, column) = byte;
        cell->setData(Qt::EditRole, int(byte) - shownOffset(column));
        sendPadParameter(padParamForColumn[std::size_t(column)], quint8(row), byte);
        return;
    }
    }
}

void MainWindow::on_groupChanged(int row, int group, int instr)
{
    if (!document.catalog.soundNamesLoaded || group < 0 || group >= groupCount)
        return;
    // A group the sound-name file leaves empty shows an empty voice.
    ui->tableWidget->item(row, VoiceColumn)
            ->setData(
                    Qt::DisplayRole, document.catalog.voiceNames[std::size_t(group)].value(instr));
}

void MainWindow::on_section_clicked(int index)
{
    if (!ports->outputOpen())
        return;
    const int row = std::clamp(index, 0, padRowCount - 1);
    sendToModule(sysex::padNote(padNotes[std::size_t(row)]));
}

void MainWindow::on_typeComboBox_currentIndexChanged(int index)
{
    // The module knows 24 types; no index outside them (or -1, "none") ever goes out.
    if (index < 0 || index >= effectTypeCount)
        return;
    effectEdited(Effect::Type, index);
}

void MainWindow::on_levSpinBox_editingFinished()
{
    effectEdited(Effect::Level, ui->levSpinBox->value());
}

void MainWindow::on_timeSpinBox_editingFinished()
{
    effectEdited(Effect::Time, ui->timeSpinBox->value());
}

void MainWindow::effectEdited(Effect effect, int value)
{
    const int before = shownEffects[std::size_t(effect)];
    // Sent on every commit, changed or not, as the table's numbers are.
    putEffect(effect, value);
    if (before == value)
        return;
    static const char *const titles[] = { "FX Type", "Fx Level", "Fx Time" };
    undoStack->push(new EditStep(
            QLatin1String(titles[int(effect)]), [this, effect, before, value](bool undo) {
                putEffect(effect, undo ? before : value);
            }));
}

void MainWindow::putEffect(Effect effect, int value)
{
    shownEffects[std::size_t(effect)] = value;
    switch (effect) {
    case Effect::Type: {
        unmarkDifference(ui->typeComboBox);
        // Showing the type must not send it a second time through the box's own signal.
        const QSignalBlocker quiet(ui->typeComboBox);
        ui->typeComboBox->setCurrentIndex(value);
        if (value < 0 || value >= effectTypeCount)
            return;
        sendToModule(sysex::effectType(quint8(value)));
        appendLog(QStringLiteral("fx type: ") + ui->typeComboBox->currentText());
        return;
    }
    case Effect::Level:
        unmarkDifference(ui->levSpinBox);
        ui->levSpinBox->setValue(value);
        sendToModule(sysex::effectLevel(quint8(value)));
        appendLog(QStringLiteral("fx level: ") + QString::number(value));
        return;
    case Effect::Time:
        unmarkDifference(ui->timeSpinBox);
        ui->timeSpinBox->setValue(value);
        sendToModule(sysex::effectTime(quint8(value)));
        appendLog(QStringLiteral("fx time: ") + QString::number(value));
        return;
    }
}
