#pragma once

#include "model/sysex.h"
#include "transfer/qworkthread.h"

#include <QObject>
#include <QPointer>
#include <memory>

Q_DECLARE_METATYPE(sysex::TransferHeader)

class Alarm;
class Clock;
class KitJob;
class MidiLine;
class QMidiIn;
class QMidiMessage;

/// What each message from the module means to the program: it starts and ends the transfers
/// of the worker it owns, carries a kit job's reads and saves to the module and the answers
/// back, and reports everything else to whoever shows it (the window or padcraft-cli).
class ModuleSession : public QObject
{
    Q_OBJECT

public:
    explicit ModuleSession(MidiLine *line, QObject *parent = nullptr);
    /// Stops a running transfer and waits for the worker (a QThread must not die running).
    ~ModuleSession() override;

    QWorkThread *worker() const { return transferWorker; }
    /// Lets the worker judge the replies from `in` as they arrive, on the MIDI input thread.
    /// Everything still reaches the GUI thread in order, for handle().
    void listenTo(QMidiIn *in);
    /// What the worker and the jobs started from now on wait through.
    void setClock(Clock &clock);
    /// Whether a Transfer header that no job asked for starts a transfer. The window reads
    /// whatever the module sends; the command line only what its job asked for.
    void setAcceptsUnaskedTransfers(bool accepts) { acceptsUnasked = accepts; }

    /// A transfer runs, or a kit job is under way between its transfers: the module must not
    /// be asked anything else.
    bool busy() const;
    /// The backup or restore under way, if any.
    KitJob *currentJob() const;

    /// How long one Identify request is given to be answered; a request that was not is sent
    /// once more.
    static constexpr int identifyTimeoutMs = 3000;

    void send(const QByteArray &message);
    /// Asks the module who it is; ends in identifyReplied() or identifyUnanswered().
    void identify();
    /// Starts `kitJob`; the session carries it until it finishes. The caller keeps it.
    void startJob(KitJob *kitJob);
    /// Ends a running transfer and waits for the worker; false when none ran.
    bool stopTransfer();
    /// One SysEx message from the module, after the worker has seen it.
    void handle(const QByteArray &message);
    /// One message as the input port delivers it, which this frees: its SysEx bytes go to
    /// handle(), anything else is not the module's answer.
    void receive(QMidiMessage *message);

signals:
    /// The answer to identify().
    void identifyReplied(const QByteArray &message);
    /// An Identify reply that no identify() here asked for (another program asked).
    void unaskedIdentifyReply(const QByteArray &message);
    /// identify() was asked twice and got no answer.
    void identifyUnanswered();
    /// A transfer of `header.byteCount` bytes starts now.
    void transferStarting(const sysex::TransferHeader &header);
    /// The worker has ended, whatever it was for; comes before the outcome is handed on.
    void transferOver();
    /// A transfer that was not a job's has ended; `data` is whole only when it Completed.
    void transferEnded(QWorkThread::Outcome outcome, const QByteArray &data);
    /// The module's answer to a Kit save that was not a job's.
    void saveAnswered(bool ok);
    void applyAnswered(bool ok);
    void resetAnswered();
    /// `kitJob` has finished; the session is no longer busy with it.
    void jobFinished(KitJob *kitJob);

private:
    void startTransfer(const sysex::TransferHeader &header);
    void workerFinished();
    void identifyTimedOut();

    MidiLine *line;
    Clock *clock;
    QWorkThread *transferWorker;
    QPointer<KitJob> job;
    QPointer<QMidiIn> listened; // hands the worker its replies
    bool acceptsUnasked = true;
    bool endPending = false; // a transfer has started whose end is not handed on yet
    std::unique_ptr<Alarm> identifyAlarm;
    int identifyAsks = 0; // requests sent for the identify() under way; 0 when none is
};
