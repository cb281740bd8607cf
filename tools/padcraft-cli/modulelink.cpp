/*
 * Lets a command-line tool drive the module session synchronously. open() picks and opens one
 * input and one output, and identify() and run() each start a session request, then block in a
 * local event loop until the session signals the outcome. The ports object and the session are
 * children of this object, so Qt deletes them with it.
 */
#include "modulelink.h"

#include "midi/moduleports.h"
#include "midi/portchoice.h"
#include "transfer/kitjob.h"
#include "transfer/modulesession.h"

#include <QEventLoop>
#include <QTimer>

ModuleLink::ModuleLink(QObject *parent)
    : QObject(parent), ports(new RtMidiPorts(this)), session(new ModuleSession(ports, this))
{
    // Only a job's reads are wanted; anything else the module sends is left alone.
    session->setAcceptsUnaskedTransfers(false);
    session->listenTo(ports);
}

ModuleLink::~ModuleLink()
{
    // The worker ends before the ports close under it.
    session->stopTransfer();
    ports->closeInput();
    ports->closeOutput();
}
QString ModuleLink::startFailure() const
{
    return ports->startFailure();
}

QStringList ModuleLink::inputs()
{
    return ports->inputNames();
}

QStringList ModuleLink::outputs()
{
    return ports->outputNames();
}

bool ModuleLink::open(const QString &inPort, const QString &outPort, QString *error)
{
    const QStringList inputList = ports->inputNames();
    const QStringList outputList = ports->outputNames();
    // A negative index means no such port, and open() returns before anything is opened.
    const int input = choosePort(inputList, inPort, QStringLiteral("input"), error);
    if (input < 0)
        return false;
    const int output = choosePort(outputList, outPort, QStringLiteral("output"), error);
    if (output < 0)
        return false;
    ports->openInput(input);
    ports->openOutput(output);
    if (!ports->inputOpen() || !ports->outputOpen()) {
        *error = QStringLiteral("the MIDI ports could not be opened");
        return false;
    }
    // Names come from the same lists choosePort() searched and are kept only once both ports are
    // open, so a failed open leaves the earlier names in place.
    inName = inputList[input];
    outName = outputList[output];
    return true;
}

TrafficTap &ModuleLink::tap()
{
    return ports->tap();
}

std::optional<sysex::ModuleIdentity> ModuleLink::identify()
{
    std::optional<sysex::ModuleIdentity> answer;
    QEventLoop loop;
    connect(session, &ModuleSession::identifyUnanswered, &loop, &QEventLoop::quit);
    // The lambda's context is the local loop, so the connection goes when the loop is destroyed at
    // return, and the references it captures never outlive this call.
    connect(session, &ModuleSession::identifyReplied, &loop,
            [this, &loop, &answer](const sysex::ModuleIdentity &heard) {
                session->setIdentity(heard);
                answer = heard;
                loop.quit();
            });
    session->identify();
    loop.exec();
    // Stays empty when identifyUnanswered ended the loop.
    return answer;
}

void ModuleLink::run(KitJob *job)
{
    QEventLoop loop;
    connect(session, &ModuleSession::jobFinished, &loop, &QEventLoop::quit);
    session->startJob(job);
    // startJob() can leave the job already finished, and a jobFinished emitted before exec() would
    // be missed, so the loop runs only while the job still runs.
    if (job->result() == KitJob::Result::Running)
        loop.exec();
}
