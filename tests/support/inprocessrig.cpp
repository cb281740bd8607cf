/*
 * Joins the window to the virtual module in-process. openWindow() gives the fake line a responder
 * that runs the module under the shared Module's lock, on whichever thread sends, records each
 * message and module event in the trace, and keeps back the messages the held predicate picks.
 * paceTestClock() moves the manual clock from a timer on the window's event loop and stands still
 * while anything is held. release() answers the held messages and hands those answers to the line.
 * stopRig() replaces the shared state, so the next test starts with no module.
 */
#include "support/inprocessrig.h"

#include "support/fakeports.h"
#include "support/windowstate.h"
#include "transfer/modulesession.h"
#include "window/mainwindow.h"

#include <QTimer>

namespace {
// Small against every time-out: an answer queued after one look is handed over at the next,
// a step later. QTest's waits look about every 10 ms.
constexpr int paceStepMs = 100;
} // namespace

void paceTestClock(
        MainWindow *window, FakePorts *ports, ManualClock &clock, std::function<bool()> paused)
{
    window->moduleSession()->setClock(clock);
    auto *pacer = new QTimer(window);
    // Each tick does at most one thing. It hands over queued answers, or lets overdue waits run
    // on, or moves time. For example, if the worker waits, time moves 100 ms; if only an alarm is
    // started, due in 30 ms, time moves 30 ms, so the alarm fires at its deadline rather than past
    // it.
    QObject::connect(pacer, &QTimer::timeout, window, [ports, &clock, paused] {
        if (paused && paused())
            return;
        // Answers go first. Moving time while one is still queued could time out a wait whose
        // answer had already come.
        if (ports->line().pump() > 0 || clock.overdue() > 0)
            return; // the threads woken run on first
        if (clock.waiting() > 0)
            clock.advance(paceStepMs);
        else if (clock.nextAlarmIn() >= 0)
            clock.advance(std::min(clock.nextAlarmIn(), paceStepMs));
    });
    // Parented to the window, so it stops when the window is deleted.
    pacer->start(1);
}

bool InProcessRig::startRig(QString *error, bool withSoundNames)
{
    return enterRigDir(error, withSoundNames);
}

void InProcessRig::resetRig(QObject *testObject)
{
    answerer = new ModalAnswerer(testObject);
}

void InProcessRig::stopRig()
{
    // The window's worker may still be asking the module.
    delete window;
    window = nullptr;
    ports = nullptr;
    // A fresh Module rather than a cleared one: the closures given to the line and the pacer hold
    // their own shared_ptr to the old one.
    shared = std::make_shared<Module>();
    delete answerer;
    answerer = nullptr;
}

void InProcessRig::startModule(const ModuleOptions &options)
{
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->module = std::make_unique<VirtualModule>(options);
}

bool InProcessRig::openWindow(bool realFileDialogs)
{
    window = windowOnFakePorts(ports);
    if (!realFileDialogs)
        window->setFileChooser(answerer->fileChooser());
    // A copy of the shared_ptr, so the responder keeps this state alive even after stopRig()
    // replaces `shared`.
    std::shared_ptr<Module> module = shared;
    ports->line().setResponder([module](const QByteArray &message) {
        std::lock_guard<std::mutex> guard(module->lock);
        module->trace << QString::fromLatin1(message.toHex(' '));
        // A held message gets no answers now; release() runs it through the module later, in the
        // same order.
        if (module->held && module->held(message)) {
            module->heldMessages << message;
            return QList<QByteArray>();
        }
        const QList<QByteArray> answers = module->module->receive(message);
        for (const QString &event : module->module->takeEvents())
            module->trace << QStringLiteral("event ") + event;
        return answers;
    });
    std::shared_ptr<Module> held = shared;
    paceTestClock(window, ports, clock, [held] {
        std::lock_guard<std::mutex> guard(held->lock);
        return !held->heldMessages.isEmpty();
    });
    // True only when no message box came up while opening and both fake ports ended open.
    return answerer->boxes.isEmpty() && ports->inputOpen() && ports->outputOpen();
}

void InProcessRig::holdAnswers(std::function<bool(const QByteArray &)> held)
{
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->held = std::move(held);
}

void InProcessRig::release()
{
    QList<QByteArray> answers;
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->held = nullptr;
        // std::exchange empties the held list as it is read. The answers are collected under the
        // lock and handed to the line only after the lock is released.
        for (const QByteArray &message : std::exchange(shared->heldMessages, {}))
            answers << shared->module->receive(message);
    }
    for (const QByteArray &message : answers)
        ports->line().deliver(message);
}

QByteArray InProcessRig::memory() const
{
    std::lock_guard<std::mutex> guard(shared->lock);
    return shared->module ? shared->module->memory() : QByteArray();
}

KitRecord InProcessRig::playingKit() const
{
    std::lock_guard<std::mutex> guard(shared->lock);
    return shared->module ? shared->module->currentKit() : KitRecord();
}

QStringList InProcessRig::moduleTrace()
{
    std::lock_guard<std::mutex> guard(shared->lock);
    return shared->trace;
}
