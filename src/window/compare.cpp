// Comparing the kit on screen with a kit file: differing settings are marked until the next
// kit load or an edit of them.
#include "window/mainwindow.h"

#include "model/kitdiff.h"
#include "ui_mainwindow.h"
#include "window/kittable.h"

#include <QFileInfo>

namespace {

const QColor differenceColour(255, 214, 130);
// Marked widgets are found again by this property.
const char markedProperty[] = "padcraftDifference";

} // namespace

void MainWindow::on_actionCompare_triggered()
{
    const QString fileName = askFileName(FileQuestion::Kind::OpenFile,
            QStringLiteral("Compare with kit file... "), QStringLiteral("kit file(*.kit)"));
    if (fileName.isEmpty())
        return;
    const std::optional<KitRecord> kit = readKitFileOrSay(fileName);
    if (!kit)
        return;

    unmarkAllDifferences();
    const QString name = QFileInfo(fileName).fileName();
    const QList<KitDifference> differences = kitDifferences(shownKit(), *kit,
            document.catalog.soundNamesLoaded ? &document.catalog.voiceNames : nullptr);
    for (const KitDifference &difference : differences) {
        const QString value = name + QStringLiteral(": ") + difference.after;
        switch (difference.field) {
        case KitDifference::Field::Name:
            markDifference(ui->kitNameEdit, value);
            break;
        case KitDifference::Field::FxType:
            markDifference(ui->typeComboBox, value);
            break;
        case KitDifference::Field::FxLevel:
            markDifference(ui->levSpinBox, value);
            break;
        case KitDifference::Field::FxTime:
            markDifference(ui->timeSpinBox, value);
            break;
        case KitDifference::Field::Pad:
            markDifference(ui->tableWidget->item(difference.row, difference.column), value);
            break;
        }
    }
    const int count = int(differences.size());
    appendLog((count == 0                  ? QStringLiteral("No differences")
                              : count == 1 ? QStringLiteral("1 difference")
                                           : QStringLiteral("%1 differences").arg(count))
            + QStringLiteral(" with ") + name);
}

void MainWindow::markDifference(QTableWidgetItem *cell, const QString &value)
{
    cell->setBackground(differenceColour);
    cell->setToolTip(value);
}

void MainWindow::markDifference(QWidget *widget, const QString &value)
{
    widget->setProperty(markedProperty, true);
    widget->setStyleSheet(QStringLiteral("background-color: %1;").arg(differenceColour.name()));
    widget->setToolTip(value);
}

void MainWindow::unmarkDifference(QTableWidgetItem *cell)
{
    if (!cell)
        return;
    cell->setData(Qt::BackgroundRole, QVariant());
    cell->setData(Qt::ToolTipRole, QVariant());
}

void MainWindow::unmarkDifference(QWidget *widget)
{
    if (!widget->property(markedProperty).toBool())
        return;
    widget->setProperty(markedProperty, false);
    widget->setStyleSheet(QString());
    widget->setToolTip(QString());
}

void MainWindow::unmarkAllDifferences()
{
    for (int row = 0; row < padRowCount; ++row) {
        for (int column = 0; column < kitColumnCount; ++column)
            unmarkDifference(ui->tableWidget->item(row, column));
    }
    for (QWidget *widget : { static_cast<QWidget *>(ui->kitNameEdit),
                 static_cast<QWidget *>(ui->typeComboBox), static_cast<QWidget *>(ui->levSpinBox),
                 static_cast<QWidget *>(ui->timeSpinBox) })
        unmarkDifference(widget);
}
