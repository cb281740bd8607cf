// Live editing: the follow-up of a group change, the pad preview and the effect settings.
#include "app/mainwindow.h"

#include "kit/editing.h"
#include "kit/kitrecord.h"
#include "kit/kittable.h"
#include "kit/voicecodes.h"
#include "midi/qmidiin.h"
#include "midi/qmidiout.h"
#include "protocol/sysex.h"
#include "ui_mainwindow.h"

namespace {

constexpr int effectTypeCount = 24;

// Sends the voice code of voice `voice` of `group`, bank nibble first. A voice past the
// group's code table (a sound-name file with more names than the module has voices) has no
// code, and nothing is sent for it.
void sendVoice(int row, int group, int voice)
{
    const std::optional<quint16> code = voiceCode(group, voice);
    if (!code)
        return;
    sendPadParameter(0, quint8(row), quint8(*code & 0x0F));
    sendPadParameter(1, quint8(row), quint8((*code >> 4) & 0xFF));
}

} // namespace

void sendPadParameter(quint8 param, quint8 row, quint8 value)
{
    if (!midiIn->isPortOpen() || !midiOut->isPortOpen())
        return;
    midiOut->sendControlChange(10, 99, quint8(param + 22));
    midiOut->sendControlChange(10, 98, padNotes[row]);
    midiOut->sendControlChange(10, 6, value);
}

void MainWindow::padEdited(int row, int column, int value)
{
    if (row < 0 || row >= padRowCount)
        return;
    PadRecord &pad = currentKit.pads[std::size_t(row)];
    switch (column) {
    case GroupColumn:
        // No group chosen (the cell held no known name and the user picked none), or the same
        // one: nothing to send.
        if (value < 0 || value >= groupCount || value == pad.group)
            return;
        pad.group = quint8(value);
        pad.voice = 0;
        sendVoice(row, value, 0);
        on_groupChanged(row, value, 0);
        return;
    case VoiceColumn:
        if (value < 0 || value == pad.voice)
            return;
        pad.voice = quint16(value);
        sendVoice(row, groupIndex(pad.group), value);
        return;
    case PitchColumn:
    case PanColumn:
        // Sent on every commit, changed or not: the drummer may want to hear it again.
        sendPadParameter(padParamForColumn[std::size_t(column)], quint8(row), quint8(value + 64));
        return;
    case VolumeColumn:
    case FxSendColumn:
        sendPadParameter(padParamForColumn[std::size_t(column)], quint8(row), quint8(value));
        return;
    }
}

void MainWindow::on_groupChanged(int row, int group, int instr)
{
    if (!soundNamesLoaded || group < 0 || group >= groupCount)
        return;
    // A group the sound-name file leaves empty shows an empty voice.
    ui->tableWidget->item(row, VoiceColumn)
            ->setData(Qt::DisplayRole, voiceNames[std::size_t(group)].value(instr));
}

void MainWindow::on_section_clicked(int index)
{
    if (!midiOut->isPortOpen())
        return;
    const int row = std::clamp(index, 0, padRowCount - 1);
    midiOut->sendNoteOn(10, padNotes[std::size_t(row)], 127);
}

void MainWindow::on_typeComboBox_currentIndexChanged(int index)
{
    // The module knows 24 types; no index outside them (or -1, "none") ever goes out.
    if (index < 0 || index >= effectTypeCount)
        return;
    sendToModule(sysex::effectType(quint8(index)));
    appendLog(QStringLiteral("fx type: ") + ui->typeComboBox->currentText());
}

void MainWindow::on_levSpinBox_editingFinished()
{
    const int level = ui->levSpinBox->value();
    sendToModule(sysex::effectLevel(quint8(level)));
    appendLog(QStringLiteral("fx level: ") + QString::number(level));
}

void MainWindow::on_timeSpinBox_editingFinished()
{
    const int time = ui->timeSpinBox->value();
    sendToModule(sysex::effectTime(quint8(time)));
    appendLog(QStringLiteral("fx time: ") + QString::number(time));
}
