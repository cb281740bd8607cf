// Messages from the module outside bulk transfers.
#include "window/mainwindow.h"

#include "midi/qmidimessage.h"
#include "model/sysex.h"
#include "transfer/modulesession.h"
#include "ui_mainwindow.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

#include <QLabel>
#include <QProgressBar>
#include <QUndoStack>

void MainWindow::connectSession()
{
    connect(session, &ModuleSession::identifyReplied, this, &MainWindow::handleIdentifyReply);
    connect(session, &ModuleSession::unaskedIdentifyReply, this,
            &MainWindow::handleUnaskedIdentifyReply);
    connect(session, &ModuleSession::identifyUnanswered, this,
            [this] { appendLog(QStringLiteral("The module did not answer.")); });
    connect(session, &ModuleSession::transferStarting, this,
            [this](const sysex::TransferHeader &header) {
                dumpTag = header.dumpTag;
                // A backup or restore shows its progress in its own dialog, kit by kit; a bar
                // of each kit's bytes beside it would tell another story.
                if (session->currentJob())
                    return;
                progressBar->setRange(0, header.byteCount);
                progressBar->setValue(0);
                progressBar->show();
            });
    connect(session, &ModuleSession::transferOver, progressBar, &QWidget::hide);
    connect(session, &ModuleSession::transferEnded, this, &MainWindow::on_TransferThreadFinished);
    connect(session, &ModuleSession::saveAnswered, this,
            [this](bool ok) { handleResult(ok, true); });
    connect(session, &ModuleSession::applyAnswered, this,
            [this](bool ok) { handleResult(ok, false); });
    connect(session, &ModuleSession::resetAnswered, this, [this] {
        box::information(this, QStringLiteral("INFORMATION"), QStringLiteral("Device reset ok."));
    });
}

void MainWindow::handleResult(bool ok, bool isSave)
{
    if (isSave) {
        kitEditor->saveAnswered(ok);
        appendLog(ok ? QStringLiteral("Save ok.") : QStringLiteral("Save fail."));
        if (ok)
            box::information(this, tr("info"), tr("Save ok!"));
        else
            box::critical(this, tr("error"), tr("Save fail!"));
    } else {
        appendLog(ok ? QStringLiteral("Apply Ok.") : QStringLiteral("Apply Fail."));
        if (ok)
            box::information(this, QStringLiteral("info"), tr("Apply ok!"));
        else
            box::critical(this, QStringLiteral("error"), tr("Apply fail!"));
    }
}

void MainWindow::handleIdentifyReply(const sysex::ModuleIdentity &heard)
{
    // What the window shows as connected is adopted piece by piece: a model it cannot show
    // tells it nothing of the kits.
    sysex::ModuleIdentity known = session->identity();
    known.model = heard.model;
    if (heard.model != 0 && heard.model != 1) {
        session->setIdentity(known);
        modelLabel->setText(QStringLiteral("UNKNOWN"));
        return;
    }
    // Without its voice names no kit of this module can be shown: not connected, and the
    // kit lists, the table and its edits stay as they were.
    if (!loadSoundNames(QString::fromLatin1(sysex::soundNameFileName(heard.model)))) {
        known.model = -1;
        session->setIdentity(known);
        return;
    }
    session->setIdentity(heard);
    modelLabel->setText(QString::fromLatin1(sysex::modelName(heard.model)));

    ui->kitComboBox->clear();
    ui->targetComboBox->clear();
    ui->verLineEdit->clear();

    const sysex::DeviceInfo info = heard.info();
    ui->verLineEdit->setText(QString::number(info.kitVersion));
    appendLog(QStringLiteral("Kit version: ") + QString::number(info.kitVersion));
    appendLog(QStringLiteral("Total preset kit numbers: ") + QString::number(info.presetKitCount));
    appendLog(QStringLiteral("Generate time: ") + QString::fromUtf8(info.generateTime));

    // A larger count from a confused module must not freeze the editor filling the lists.
    const int listed = std::min(heard.kitCount, sysex::maxKitCount);
    QStringList kits;
    for (int kit = 1; kit <= listed; ++kit)
        kits << QString::number(kit);
    // Whoever pressed Connect has agreed to the kit being replaced: kit 1 is read without
    // asking again.
    disconnect(ui->kitComboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(on_kitComboBox_currentIndexChanged(int)));
    ui->kitComboBox->addItems(kits);
    ui->targetComboBox->addItems(kits);
    connect(ui->kitComboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(on_kitComboBox_currentIndexChanged(int)));
    selectKitQuietly(0);
    if (listed > 0)
        readKit(0);
}

void MainWindow::handleUnaskedIdentifyReply(const sysex::ModuleIdentity &heard)
{
    // Another program asked the module who it is. What is being edited stays; only a module
    // that now answers differently leaves the window no longer connected to what it shows.
    appendLog(QStringLiteral("An Identify reply came that this window did not ask for; the kit "
                             "stays as it is."));
    const sysex::ModuleIdentity &known = session->identity();
    if (known.model == -1)
        return;
    if (heard.model == known.model && heard.kitCount == known.kitCount)
        return;
    session->forgetModel();
    modelLabel->clear();
    appendLog(QStringLiteral("The module now answers as another model or with another number of "
                             "kits; press Connect to read it again."));
}
