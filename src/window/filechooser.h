#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;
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

/// The window's file questions: every one starts in the folder of the last name picked, which
/// is kept between runs in the settings it is given (may be null; not owned).
class FileQuestions
{
public:
    FileQuestions(QWidget *parent, QSettings *settings);

    /// Replaces the dialogs the questions are asked through.
    void setChooser(std::unique_ptr<FileChooser> chooser) { fileChooser = std::move(chooser); }
    /// The names picked; empty when the user cancelled.
    QStringList ask(
            FileQuestion::Kind kind, const QString &caption, const QString &filter = QString());
    /// The one name picked; empty when the user cancelled.
    QString askOne(
            FileQuestion::Kind kind, const QString &caption, const QString &filter = QString());
    /// The next question starts in `folder`.
    void setLastFolder(const QString &folder) { lastDir = folder; }
    /// Keeps the last folder in the settings, for the next run.
    void keepLastFolder();

private:
    QWidget *parent;
    QSettings *settings;
    QString lastDir;
    std::unique_ptr<FileChooser> fileChooser = std::make_unique<DialogFileChooser>();
};
