// The window's engine (the module session and its transfer worker) reads kits and makes Save
// Alls against the virtual module while the line damages the module's chunk replies at random:
// silences, replies held back past the worker's time-out, doubled, a byte short, corrupted.
// Every read must end either with exactly the module's bytes or with a failure the window
// shows; a read that brings other bytes, or never ends, is a fault of ours.
#include "model/sysex.h"
#include "support/fakeline.h"
#include "support/manualclock.h"
#include "transfer/clock.h"
#include "transfer/modulesession.h"
#include "transfer/qworkthread.h"
#include "virtualmodule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTextStream>
#include <QThread>

#include <mutex>
#include <random>

namespace {

enum class Fault { None, Silence, Late, Doubled, Short, Corrupt };

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return "none";
    case Fault::Silence:
        return "silence";
    case Fault::Late:
        return "late";
    case Fault::Doubled:
        return "doubled";
    case Fault::Short:
        return "a byte short";
    case Fault::Corrupt:
        return "corrupt";
    }
    return "";
}

// Between the module and the session: answers the worker's chunk requests through the module,
// damaging one in `oneIn` of them.
class FaultyLine
{
public:
    FaultyLine(ManualClock &clock, ModuleSession *&session, unsigned seed, int oneIn)
        : clock(clock), random(seed), oneIn(oneIn), module(ModuleOptions{})
    {
        line = std::make_unique<FakeLine>([&session](const QByteArray &message) {
            session->worker()->onMessage(message);
            session->handle(message);
        });
        line->setResponder([this](const QByteArray &message) { return answer(message); });
    }

    FakeLine &fake() { return *line; }
    QByteArray memory() const { return module.memory(); }
    QMap<Fault, int> injected() const
    {
        std::lock_guard<std::mutex> locker(lock);
        return faults;
    }

    /// Hands over the replies held back whose time has come.
    void deliverDue()
    {
        std::lock_guard<std::mutex> locker(lock);
        while (!held.isEmpty() && held.first().first <= clock.now())
            line->deliver(held.takeFirst().second);
    }

private:
    QList<QByteArray> answer(const QByteArray &message)
    {
        std::lock_guard<std::mutex> locker(lock);
        QList<QByteArray> answers = module.receive(message);
        if (sysex::classifyRequest(message) != sysex::Request::ChunkRead || answers.isEmpty())
            return answers;
        Fault fault = Fault::None;
        if (std::uniform_int_distribution<int>(1, oneIn)(random) == 1)
            fault = Fault(std::uniform_int_distribution<int>(1, 5)(random));
        ++faults[fault];
        QByteArray &reply = answers.first();
        switch (fault) {
        case Fault::None:
            break;
        case Fault::Silence:
            return {};
        case Fault::Late:
            held.append({ clock.now() + VirtualModule::lateReplyMs, reply });
            return {};
        case Fault::Doubled:
            answers.append(reply);
            break;
        case Fault::Short:
            reply.remove(reply.size() - 2, 1);
            break;
        case Fault::Corrupt:
            // The check byte: what the module's own check can see. (A flipped bit 7 of the
            // packed payload's first byte of a group changes bit 7 of a data byte, which the
            // module's check byte does not cover.)
            reply[5] = char((quint8(reply[5]) + 1) & 0x7F);
            break;
        }
        return answers;
    }

    ManualClock &clock;
    std::mt19937 random;
    int oneIn;
    mutable std::mutex lock;
    VirtualModule module;
    QMap<Fault, int> faults;
    QList<QPair<qint64, QByteArray>> held;
    std::unique_ptr<FakeLine> line;
};

struct Tally
{
    int exact = 0;
    int wrong = 0; // brought bytes the module does not hold: must stay 0
    int hung = 0; // never ended: must stay 0
    QMap<QWorkThread::Outcome, int> failed; // each shown to the user by a box
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qRegisterMetaType<sysex::TransferHeader>();
    qRegisterMetaType<QWorkThread::Outcome>();
    const int kitReads = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int saveAlls = argc > 2 ? QByteArray(argv[2]).toInt() : 50;
    const int oneIn = argc > 3 ? QByteArray(argv[3]).toInt() : 40;
    const unsigned seed = argc > 4 ? QByteArray(argv[4]).toUInt() : 20261213;

    ManualClock clock;
    ModuleSession *session = nullptr;
    FaultyLine line(clock, session, seed, oneIn);
    ModuleSession engine(&line.fake());
    session = &engine;
    engine.setClock(clock);

    bool ended = false;
    QWorkThread::Outcome outcome = QWorkThread::Outcome::Stopped;
    QByteArray data;
    QObject::connect(&engine, &ModuleSession::transferEnded,
            [&](QWorkThread::Outcome how, const QByteArray &bytes) {
                ended = true;
                outcome = how;
                data = bytes;
            });

    // Runs one read to its end; the clock moves only while the worker waits.
    const auto read = [&](const QByteArray &request, const QByteArray &expected, Tally &tally) {
        ended = false;
        engine.send(request);
        const qint64 gaveUpAt = clock.now() + 120000;
        while (!ended && clock.now() < gaveUpAt) {
            line.deliverDue();
            line.fake().pump();
            QCoreApplication::processEvents();
            if (clock.waiting() > 0 && clock.overdue() == 0)
                clock.advance(10);
            else
                QThread::yieldCurrentThread();
        }
        if (!ended) {
            ++tally.hung;
            engine.stopTransfer();
        } else if (outcome != QWorkThread::Outcome::Completed) {
            ++tally.failed[outcome];
        } else if (data == expected) {
            ++tally.exact;
        } else {
            ++tally.wrong;
        }
    };

    QElapsedTimer wall;
    wall.start();
    Tally kits;
    for (int i = 0; i < kitReads; ++i) {
        const int kit = i % 16;
        read(sysex::kitReadRequest(quint8(kit)), line.memory().mid(kit * 236, 236), kits);
    }
    Tally alls;
    for (int i = 0; i < saveAlls; ++i)
        read(sysex::allKitsReadRequest(), line.memory(), alls);

    QTextStream out(stdout);
    const auto report = [&out](const char *what, int count, const Tally &tally) {
        out << what << ": " << count << " | exact " << tally.exact << " | failed loudly "
            << (tally.failed.value(QWorkThread::Outcome::TimedOut)
                       + tally.failed.value(QWorkThread::Outcome::Garbled)
                       + tally.failed.value(QWorkThread::Outcome::OutOfStep))
            << " (timed out " << tally.failed.value(QWorkThread::Outcome::TimedOut) << ", damaged "
            << tally.failed.value(QWorkThread::Outcome::Garbled) << ", out of step "
            << tally.failed.value(QWorkThread::Outcome::OutOfStep) << ") | wrong bytes "
            << tally.wrong << " | never ended " << tally.hung << Qt::endl;
    };
    report("kit reads", kitReads, kits);
    report("Save Alls", saveAlls, alls);
    out << "chunk replies:";
    const QMap<Fault, int> faults = line.injected();
    for (auto it = faults.begin(); it != faults.end(); ++it)
        out << ' ' << faultName(it.key()) << ' ' << it.value() << ';';
    out << "\nseed " << seed << ", one reply in " << oneIn << " damaged, "
        << QString::number(double(clock.now()) / 1000, 'f', 0) << " s of module time in "
        << QString::number(double(wall.elapsed()) / 1000, 'f', 1) << " s" << Qt::endl;
    return kits.wrong + kits.hung + alls.wrong + alls.hung == 0 ? 0 : 1;
}
