/*
 * Builds a dock that shows MIDI traffic to and from the module and keeps it current. Opening the
 * dock turns on the ports' tap and a 100 ms timer. On each tick, takeRecorded takes the tap's
 * batch, runs every message through one MessageDecoder and appends the decoded lines to
 * MonitorModel, which MonitorFilter narrows by kind for the table. While paused, messages are
 * still decoded but only counted, and each batch's dropped messages become one notice line. The
 * status label adds up the kept, paused and dropped counts, and Save As writes the filtered rows
 * as text.
 */
#include "window/monitorpanel.h"

#include "midi/moduleports.h"
#include "model/safewrite.h"
#include "window/filechooser.h"
#include "window/messagebox.h"
#include "window/monitormodel.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Often enough to look live, seldom enough that a flood costs the window little.
constexpr int takeEveryMs = 100;

} // namespace

MonitorPanel::MonitorPanel(ModulePorts *modulePorts, FileQuestions *fileQuestions, QMenu *viewMenu,
        QMainWindow *parentWindow)
    : QObject(parentWindow),
      ports(modulePorts),
      questions(fileQuestions),
      window(parentWindow),
      panel(new QDockWidget(tr("MIDI Monitor"), parentWindow)),
      table(new QTableView),
      pause(new QToolButton),
      status(new QLabel),
      lines(new MonitorModel(this)),
      filter(new MonitorFilter(this)),
      taker(new QTimer(this))
{
    panel->setObjectName(QStringLiteral("monitorDock"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *controls = new QHBoxLayout;
    pause->setText(tr("Pause"));
    pause->setCheckable(true);
    pause->setObjectName(QStringLiteral("monitorPause"));
    auto *clear = new QToolButton;
    clear->setText(tr("Clear"));
    clear->setObjectName(QStringLiteral("monitorClear"));
    auto *save = new QToolButton;
    save->setText(tr("Save As..."));
    save->setObjectName(QStringLiteral("monitorSave"));
    controls->addWidget(pause);
    controls->addWidget(clear);
    controls->addWidget(save);
    controls->addSpacing(12);
    const std::pair<MessageKind, QString> kinds[] = { { MessageKind::SysEx, tr("SysEx") },
        { MessageKind::PadController, tr("Pad controllers") }, { MessageKind::Note, tr("Notes") },
        { MessageKind::Other, tr("Other") } };
    for (const auto &[kind, name] : kinds) {
        auto *shown = new QCheckBox(name);
        shown->setChecked(true);
        // The kind's number makes each check box's object name distinct.
        shown->setObjectName(QStringLiteral("monitorShow%1").arg(int(kind)));
        shown->setAccessibleName(tr("Show %1 messages").arg(name));
        connect(shown, &QCheckBox::toggled, this,
                [this, kind = kind](bool on) { filter->setShown(kind, on); });
        controls->addWidget(shown);
    }
    controls->addStretch(1);
    layout->addLayout(controls);

    filter->setSourceModel(lines);
    table->setObjectName(QStringLiteral("monitorTable"));
    table->setAccessibleName(tr("Messages to and from the module"));
    // The table shows the filter, not the model, so a kind that is switched off leaves both the
    // view and Save As.
    table->setModel(filter);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Fixed row heights and column widths: sizing ten thousand rows to their contents would
    // cost every batch.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    const int em = table->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    QHeaderView *header = table->horizontalHeader();
    header->resizeSection(MonitorModel::TimeColumn, 5 * em);
    header->resizeSection(MonitorModel::DirectionColumn, 3 * em);
    header->resizeSection(MonitorModel::BytesColumn, 18 * em);
    header->setStretchLastSection(true);
    layout->addWidget(table, 1);
    status->setObjectName(QStringLiteral("monitorStatus"));
    status->setTextFormat(Qt::PlainText);
    layout->addWidget(status);
    panel->setWidget(content);
    window->addDockWidget(Qt::BottomDockWidgetArea, panel);
    // The dock starts hidden. Its toggle action shows it, and that action's toggled signal is what
    // starts listening.
    panel->hide();

    QAction *toggle = panel->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionMidiMonitor"));
    toggle->setText(tr("MIDI Monitor"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    viewMenu->addAction(toggle);

    taker->setInterval(takeEveryMs);
    connect(taker, &QTimer::timeout, this, &MonitorPanel::takeRecorded);
    // It listens while it is open, even behind another tab or in a window not shown yet;
    // closed, it costs nothing.
    connect(toggle, &QAction::toggled, this, &MonitorPanel::listen);
    connect(pause, &QToolButton::toggled, this, [this](bool paused) {
        pause->setText(paused ? tr("Resume") : tr("Pause"));
        // Resuming resets the paused count, so the next pause counts from zero.
        if (!paused)
            notKeptWhilePaused = 0;
        showStatus();
    });
    connect(clear, &QToolButton::clicked, this, [this] {
        lines->clear();
        // Clear also resets the dropped total, because the notices it counted are gone from the
        // table.
        dropped = 0;
        showStatus();
    });
    connect(save, &QToolButton::clicked, this, &MonitorPanel::saveAs);
    showStatus();
}

MonitorPanel::~MonitorPanel()
{
    // ports is a QPointer, so this is skipped when the ports were destroyed first. Otherwise the
    // tap stops recording for a panel that takes nothing more.
    if (ports)
        ports->tap().setListening(false);
}

void MonitorPanel::listen(bool on)
{
    // A toggle to the state the tap already has does nothing, so the decoder is not reset and the
    // timer is not restarted twice.
    if (!ports || on == ports->tap().listening())
        return;
    ports->tap().setListening(on);
    if (on) {
        // What went by while closed is not known: a transfer under way is not counted on.
        decoder = MessageDecoder();
        taker->start();
    } else {
        taker->stop();
    }
}

void MonitorPanel::takeRecorded()
{
    if (!ports)
        return;
    TrafficTap::Batch batch = ports->tap().take();
    // An empty batch with nothing dropped leaves the table and the status untouched.
    if (batch.messages.empty() && batch.dropped == 0)
        return;
    // The decoder follows every message, shown or not, so that it keeps counting chunks.
    std::vector<MonitorEntry> entries;
    const bool paused = pause->isChecked();
    if (!paused)
        entries.reserve(batch.messages.size() + 1);
    for (const TappedMessage &message : batch.messages) {
        QString words = decoder.describe(message.direction, message.bytes);
        // Messages recorded while no port was open get a note on their meaning.
        if (!message.sent)
            words += tr(" (not sent: no port open)");
        if (paused) {
            // A paused message was still decoded above, which keeps the decoder in step. Here it
            // is only counted.
            ++notKeptWhilePaused;
            continue;
        }
        entries.push_back({ message.microseconds, message.direction, messageKind(message.bytes),
                message.bytes, std::move(words) });
    }
    if (batch.dropped > 0) {
        dropped += batch.dropped;
        MonitorEntry notice;
        // The 64-bit count is clamped to INT_MAX because tr's %n takes an int.
        notice.words = tr("%n messages not shown: they came faster than the monitor takes them",
                nullptr, int(std::min<qint64>(batch.dropped, INT_MAX)));
        entries.push_back(std::move(notice));
    }
    QScrollBar *scroll = table->verticalScrollBar();
    // Whether the view was at the bottom is read before the append. Only then does the table
    // follow the new lines, so a user who scrolled back to read is not moved.
    const bool atEnd = scroll->value() == scroll->maximum();
    lines->append(std::move(entries));
    if (atEnd)
        table->scrollToBottom();
    showStatus();
}

void MonitorPanel::showStatus()
{
    // %n chooses the plural from the row count, and %1 is the cap.
    QString text = tr("%n messages kept (the last %1 at most)", nullptr, lines->rowCount())
                           .arg(MonitorModel::kept);
    if (pause->isChecked())
        text += tr("; paused, %n not kept", nullptr,
                int(std::min<qint64>(notKeptWhilePaused, INT_MAX)));
    if (dropped > 0)
        text += tr("; %n not shown in a flood", nullptr, int(std::min<qint64>(dropped, INT_MAX)));
    status->setText(text);
}

void MonitorPanel::saveAs()
{
    const QString fileName = questions->askOne(
            FileQuestion::Kind::SaveFile, tr("Save Monitor As"), tr("Text files (*.txt)"));
    if (fileName.isEmpty())
        return;
    QByteArray text;
    for (int row = 0; row < filter->rowCount(); ++row)
        text += lines->lineOf(filter->mapToSource(filter->index(row, 0)).row()).toUtf8() + '\n';
    // When the write fails, nothing is logged.
    if (!box::written(window, writeWholeFile(fileName, text), fileName))
        return;
    emit logLine(tr("Monitor saved to %1: %n lines.", nullptr, filter->rowCount())
                         .arg(QDir::toNativeSeparators(fileName)));
}
