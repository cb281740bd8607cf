#pragma once

#include "model/safewrite.h"

#include <QMessageBox>

// The program's modal boxes. Their texts may carry file names or text from the module, so they
// are always shown as plain text, never interpreted as markup.
namespace box {

void information(QWidget *parent, const QString &title, const QString &text);
void warning(QWidget *parent, const QString &title, const QString &text);
void critical(QWidget *parent, const QString &title, const QString &text);
/// An information box with Ok and Cancel; true when the answer is Ok.
bool confirm(QWidget *parent, const QString &title, const QString &text);
/// True when `result` says the file at `path` was written; otherwise an "error" box says why
/// not (the write was whole or nothing, so nothing was left behind), and false.
bool written(QWidget *parent, FileWrite result, const QString &path);

} // namespace box
