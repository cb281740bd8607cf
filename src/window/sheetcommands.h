#pragma once

#include <QObject>

struct SheetKit;
class FileQuestions;
class KitEditor;
class ModuleSession;
class QMenu;
class QWidget;

/// File > Export Kit Sheet... and File > Print...: the kit as the table shows it, on one page.
class SheetCommands : public QObject
{
    Q_OBJECT

public:
    SheetCommands(KitEditor *kitEditor, ModuleSession *moduleSession, FileQuestions *fileQuestions,
            QMenu *fileMenu, QWidget *parentWindow);

    void exportSheet();
    void print();

signals:
    void logLine(const QString &line);

private:
    /// False, after a box that says so, while no kit is loaded.
    bool kitToShow() const;
    SheetKit shownSheet() const;

    KitEditor *editor;
    ModuleSession *session;
    FileQuestions *questions;
    QWidget *window;
};
