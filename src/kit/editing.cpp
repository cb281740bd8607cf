// Live editing: the follow-up of a group change, the pad preview and the effect settings.
#include "app/mainwindow.h"

#include "app/programstate.h"
#include "app/ui_mainwindow.h"
#include "kit/kitrecord.h"
#include "kit/kittable.h"
#include "midi/qmidiout.h"
#include "protocol/sysex.h"

namespace {
constexpr int effectTypeCount = 24;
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
