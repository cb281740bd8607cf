#pragma once

#include <QString>
#include <QStringList>

class QWidget;

/// What the program asks the user to pick.
struct FileQuestion
{
    enum class Kind {
        OpenFile, ///< one existing file
        SaveFile, ///< one file name to write
        Folder, ///< one existing folder
        KitFiles ///< existing kit files, or one folder of them
    };
    Kind kind;
    QString caption;
    QString folder; ///< where the dialog starts
    QString filter;
};

/// Asks the user for file and folder names. The window asks through this, so that tests can
/// answer without a file dialog (whose helper thread works inside Qt where race checkers
/// cannot follow it).
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    /// The names chosen, absolute or as typed; empty when the user cancelled.
    virtual QStringList choose(QWidget *parent, const FileQuestion &question) = 0;
};

/// The real dialogs.
class DialogFileChooser : public FileChooser
{
public:
    QStringList choose(QWidget *parent, const FileQuestion &question) override;
};
