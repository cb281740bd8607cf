#pragma once

#include <QMessageBox>

// The program's modal boxes. Their texts may carry file names or text from the module, so they
// are always shown as plain text, never interpreted as markup.
namespace box {

void information(QWidget *parent, const QString &title, const QString &text);
void warning(QWidget *parent, const QString &title, const QString &text);
void critical(QWidget *parent, const QString &title, const QString &text);
/// An information box with Ok and Cancel; true when the answer is Ok.
bool confirm(QWidget *parent, const QString &title, const QString &text);

} // namespace box
