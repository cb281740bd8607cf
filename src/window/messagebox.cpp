/*
 * Shows modal QMessageBox boxes whose text is always plain text, never markup. Every public
 * function in box goes through the local show() with its icon and buttons, and written() turns a
 * FileWrite result into true or an error box that names the file.
 */
#include "window/messagebox.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Overrides Qt's default auto-detection, which could render a file name containing tags as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    // exec() blocks until the box closes and returns the pressed button as an int, cast back here.
    return QMessageBox::StandardButton(box.exec());
}

// The boxes' own words, for the translators.
struct MessageBox
{
    // Gives the struct a static tr() whose translation context is "MessageBox".
    Q_DECLARE_TR_FUNCTIONS(MessageBox)
};

} // namespace

namespace box {

void information(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void warning(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void critical(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

bool confirm(QWidget *parent, const QString &title, const QString &text)
{
    // Any answer but Ok, Cancel included, gives false.
    return show(parent, QMessageBox::Information, title, text,
                   QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
}

bool written(QWidget *parent, FileWrite result, const QString &path)
{
    // Shown with the platform's separators, e.g. C:/kits/a.kit becomes C:\kits\a.kit on Windows.
    const QString shown = QDir::toNativeSeparators(path);
    switch (result) {
    case FileWrite::Written:
        return true;
    case FileWrite::OpenFailed:
        critical(parent, MessageBox::tr("error"),
                MessageBox::tr("Cannot write %1: the file cannot be made there. Nothing was "
                               "written.")
                        .arg(shown));
        return false;
    case FileWrite::WriteFailed:
        critical(parent, MessageBox::tr("error"),
                MessageBox::tr("Cannot write %1: writing failed, and nothing was left behind.")
                        .arg(shown));
        return false;
    }
    // Reached only for a value outside the three cases, treated as a failure without a box.
    return false;
}

} // namespace box
