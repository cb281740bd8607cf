#pragma once

#include "model/midimonitor.h"

#include <QObject>
#include <QPointer>

class FileQuestions;
class ModulePorts;
class MonitorFilter;
class MonitorModel;
class QDockWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QTableView;
class QTimer;
class QToolButton;

/// View > MIDI Monitor: every message to and from the module with what it means. It takes what
/// the ports' tap recorded a few times a second, so that the transfer never waits for it and a
/// flood costs the window only the lines it shows.
class MonitorPanel : public QObject
{
    Q_OBJECT

public:
    MonitorPanel(ModulePorts *ports, FileQuestions *fileQuestions, QMenu *viewMenu,
            QMainWindow *parentWindow);
    ~MonitorPanel() override;

    QDockWidget *dock() const { return panel; }
    /// Takes what the tap holds now (the timer does this while the panel is open).
    void takeRecorded();
    /// Writes the lines shown to a text file the user picks.
    void saveAs();

signals:
    void logLine(const QString &line);

private:
    void listen(bool on);
    void showStatus();

    // The window's, which may go first when the window is taken down.
    QPointer<ModulePorts> ports;
    FileQuestions *questions;
    QMainWindow *window;
    QDockWidget *panel;
    QTableView *table;
    QToolButton *pause;
    QLabel *status;
    MonitorModel *lines;
    MonitorFilter *filter;
    QTimer *taker;
    MessageDecoder decoder;
    qint64 notKeptWhilePaused = 0;
    qint64 dropped = 0;
};
