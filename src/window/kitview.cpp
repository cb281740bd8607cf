// Moving the current kit between the record and the screen.
#include "window/mainwindow.h"

#include "model/kitrecord.h"
#include "ui_mainwindow.h"
#include "window/kittable.h"

#include <QUndoStack>

void MainWindow::showKitRecord()
{
    showPadsInTable(document.currentKit, *ui->tableWidget, document.catalog);

    // Showing a kit must not send its effect type back to the module.
    disconnect(ui->typeComboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(on_typeComboBox_currentIndexChanged(int)));
    ui->typeComboBox->setCurrentIndex(document.currentKit.fxType < ui->typeComboBox->count()
                    ? int(document.currentKit.fxType)
                    : -1);
    connect(ui->typeComboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(on_typeComboBox_currentIndexChanged(int)));

    ui->levSpinBox->setValue(document.currentKit.fxLevel);
    ui->timeSpinBox->setValue(document.currentKit.fxTime);
    ui->kitNameEdit->setText(kitName(document.currentKit));

    shownEffects = { ui->typeComboBox->currentIndex(), ui->levSpinBox->value(),
        ui->timeSpinBox->value() };
    savedKitName = ui->kitNameEdit->text();
    savingAtStep = -1;
    // Steps of another kit would send that kit's values into this one.
    undoStack->clear();
    unmarkAllDifferences();
}

bool MainWindow::hasUnsavedEdits() const
{
    return !undoStack->isClean() || ui->kitNameEdit->text() != savedKitName;
}

void MainWindow::buildKitRecord()
{
    document.currentKit = shownKit();
}

KitRecord MainWindow::shownKit() const
{
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    kit.kitNumber = quint32(ui->targetComboBox->currentIndex());
    buildPadsFromTable(kit, *ui->tableWidget, document.catalog);
    kit.fxType = quint16(ui->typeComboBox->currentIndex());
    kit.fxLevel = quint8(ui->levSpinBox->value());
    kit.fxTime = quint8(ui->timeSpinBox->value());
    setKitName(kit, ui->kitNameEdit->text());
    return kit;
}

void MainWindow::selectKitQuietly(int index)
{
    // Moving the current-kit box must not ask the module for that kit.
    disconnect(ui->kitComboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(on_kitComboBox_currentIndexChanged(int)));
    ui->kitComboBox->setCurrentIndex(index);
    ui->targetComboBox->setCurrentIndex(index);
    shownKitIndex = ui->kitComboBox->currentIndex();
    connect(ui->kitComboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(on_kitComboBox_currentIndexChanged(int)));
}
