// Live editing of the instrument table and the effect settings.
#include "app/mainwindow.h"

void MainWindow::on_groupChanged(int, int, int) { }
void MainWindow::on_section_clicked(int) { }
void MainWindow::on_typeComboBox_currentIndexChanged(int) { }
void MainWindow::on_levSpinBox_editingFinished() { }
void MainWindow::on_timeSpinBox_editingFinished() { }
