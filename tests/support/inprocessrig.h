#pragma once

#include "support/manualclock.h"
#include "support/windowrig.h"
#include "virtualmodule.h"

#include <functional>
#include <memory>
#include <mutex>

class FakePorts;

/// Puts the window's session on `clock` and moves it on from the window's event loop whenever
/// the worker or an alarm waits, no answer is on its way and `paused` (when given) says no:
/// time-outs come as they would, only at once (see paceTestClock()).
void paceTestClock(MainWindow *window, FakePorts *ports, ManualClock &clock,
        std::function<bool()> paused = {});

/// The window against the virtual module in-process, on fake ports and the test clock: the
/// window's logic without JACK and without waiting. The module answers on the thread that sends
/// (the GUI thread or the transfer worker), one message at a time; the window hears the answers
/// from its event loop. While the window's event loop runs, time moves on whenever the worker
/// or an alarm waits and no answer is on its way or held back, so time-outs come as they would,
/// only at once (see paceTestClock()).
class InProcessRig : public WindowRig
{
public:
    /// Enters the working folder. For initTestCase().
    bool startRig(QString *error, bool withSoundNames = true);
    /// For init().
    void resetRig(QObject *testObject);
    /// Closes the window and ends the module. For cleanup().
    void stopRig();

    void startModule(const ModuleOptions &options = {});
    /// Opens the window on fake ports whose other end is the module. File questions go to the
    /// answerer unless `realFileDialogs`.
    bool openWindow(bool realFileDialogs = false);
    /// The messages to the module for which `held` is true get no answer until release().
    void holdAnswers(std::function<bool(const QByteArray &message)> held);
    /// Answers what was held, in order, and holds nothing from now on.
    void release();

    QByteArray memory() const override;
    /// The kit the module plays now: the one last read, with the live edits it got since.
    KitRecord playingKit() const;

    FakePorts *ports = nullptr;
    ManualClock clock;

protected:
    QStringList moduleTrace() override;

private:
    struct Module
    {
        std::mutex lock;
        std::unique_ptr<VirtualModule> module;
        QStringList trace;
        std::function<bool(const QByteArray &)> held;
        QList<QByteArray> heldMessages;
    };
    std::shared_ptr<Module> shared = std::make_shared<Module>();
};
