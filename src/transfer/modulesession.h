#pragma once

#include "model/sysex.h"
#include "transfer/qworkthread.h"

#include <QObject>
#include <QPointer>
#include <memory>

Q_DECLARE_METATYPE(sysex::TransferHeader)
Q_DECLARE_METATYPE(sysex::ModuleIdentity)

class Alarm;
class Clock;
class KitJob;
class MidiLine;
class ModulePorts;
class QMidiMessage;

/// What a read the session was asked for is for: its transfer's data arrives with it.
struct ReadRequest
{
    enum class Kind { None, OneKit, AllKits };
    Kind kind = Kind::None;
    int kitIndex = -1; ///< the kit of a OneKit read, 0-based
};

Q_DECLARE_METATYPE(ReadRequest)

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
    /// Hears the module through `ports`: the worker judges the replies as they arrive, on the
    /// MIDI input thread, and everything still reaches receive() on the GUI thread, in order.
    void listenTo(ModulePorts *ports);
    /// What the worker and the jobs started from now on wait through.
    void setClock(Clock &clock);
    /// A timer on that clock, for whoever paces what goes to the module.
    std::unique_ptr<Alarm> alarm(std::function<void()> onTimeout);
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

    /// What is known of the module: what the last Identify reply its user adopted said.
    const sysex::ModuleIdentity &identity() const { return known; }
    void setIdentity(const sysex::ModuleIdentity &identity) { known = identity; }
    /// No module counts as identified any longer (its kit count and info block stay known).
    void forgetModel() { known.model = -1; }

    void send(const QByteArray &message);
    /// Asks the module for kit `index` (0-based); the transfer that answers ends in
    /// transferEnded() with this request.
    void readKit(int index);
    /// Asks the module for all its kits, the same way.
    void readAllKits();
    /// The read a transfer that starts now would answer.
    const ReadRequest &readAskedFor() const { return lastRead; }
    /// A transfer that starts from now on, unasked, is for nothing the user asked for.
    void forgetRead() { lastRead = {}; }
    /// Asks the module who it is; ends in identifyReplied() or identifyUnanswered().
    void identify();
    /// Starts `kitJob`; the session carries it until it finishes. The caller keeps it.
    void startJob(KitJob *kitJob);
    /// Ends a running transfer and waits for the worker; false when none ran.
    bool stopTransfer();
    /// One SysEx message from the module, after the worker has seen it.
    void handle(const QByteArray &message);
    /// One message as the input port delivers it: a SysEx message goes to handle(), anything
    /// else is not the module's answer.
    void receive(const QMidiMessage &message);

signals:
    /// The answer to identify(): what it says over identity(), which it does not change.
    void identifyReplied(const sysex::ModuleIdentity &heard);
    /// An Identify reply that no identify() here asked for (another program asked).
    void unaskedIdentifyReply(const sysex::ModuleIdentity &heard);
    /// identify() was asked twice and got no answer.
    void identifyUnanswered();
    /// A transfer of `header.byteCount` bytes starts now.
    void transferStarting(const sysex::TransferHeader &header);
    /// The worker has ended, whatever it was for; comes before the outcome is handed on.
    void transferOver();
    /// A transfer that was not a job's has ended; `data` is whole only when it Completed.
    /// `request` is the last read asked for with readKit() or readAllKits() (none once a job
    /// has read since): a module that sends a kit unasked sends it for that one.
    void transferEnded(
            QWorkThread::Outcome outcome, const QByteArray &data, const ReadRequest &request);
    /// The module's answer to a Kit save that was not a job's.
    void saveAnswered(bool ok);
    void applyAnswered(bool ok);
    void resetAnswered();
    /// The drummer struck the pad of table row `row` on the module.
    void padStruck(int row);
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
    QPointer<ModulePorts> listened; // hands the worker its replies
    bool acceptsUnasked = true;
    bool endPending = false; // a transfer has started whose end is not handed on yet
    std::unique_ptr<Alarm> identifyAlarm;
    int identifyAsks = 0; // requests sent for the identify() under way; 0 when none is
    sysex::ModuleIdentity known;
    ReadRequest lastRead;
};
