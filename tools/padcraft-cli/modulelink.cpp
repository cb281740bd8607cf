#include "modulelink.h"

#include "midi/portchoice.h"
#include "midi/qmidiin.h"
#include "midi/qmidimessage.h"
#include "midi/qmidiout.h"
#include "transfer/kitjob.h"
#include "transfer/modulesession.h"

#include <QEventLoop>
#include <QTimer>

ModuleLink::ModuleLink(QObject *parent)
    : QObject(parent),
      in(new QMidiIn(this)),
      out(new QMidiOut(this)),
      session(new ModuleSession(out, this))
{
    // Only a job's reads are wanted; anything else the module sends is left alone.
    session->setAcceptsUnaskedTransfers(false);
    // The worker judges chunk replies as they arrive; this link then frees every message.
    session->listenTo(in);
    connect(in, &QMidiIn::midiMessageReceived, session, &ModuleSession::receive);
}

ModuleLink::~ModuleLink()
{
    // The worker ends before the ports close under it.
    session->stopTransfer();
    in->closePort();
    out->closePort();
}
QString ModuleLink::startFailure() const
{
    return in->startFailure().isEmpty() ? out->startFailure() : in->startFailure();
}

QStringList ModuleLink::inputs() const
{
    return in->getPortNames();
}

QStringList ModuleLink::outputs() const
{
    return out->getPortNames();
}

bool ModuleLink::open(const QString &inPort, const QString &outPort, QString *error)
{
    const QStringList inputList = in->getPortNames();
    const QStringList outputList = out->getPortNames();
    const int input = choosePort(inputList, inPort, QStringLiteral("input"), error);
    if (input < 0)
        return false;
    const int output = choosePort(outputList, outPort, QStringLiteral("output"), error);
    if (output < 0)
        return false;
    in->openPort(unsigned(input));
    in->ignoreTypes(false, true, true);
    out->openPort(unsigned(output));
    if (!in->isPortOpen() || !out->isPortOpen()) {
        *error = QStringLiteral("the MIDI ports could not be opened");
        return false;
    }
    inName = inputList[input];
    outName = outputList[output];
    return true;
}

std::optional<sysex::ModuleIdentity> ModuleLink::identify()
{
    std::optional<sysex::ModuleIdentity> answer;
    QEventLoop loop;
    connect(session, &ModuleSession::identifyUnanswered, &loop, &QEventLoop::quit);
    connect(session, &ModuleSession::identifyReplied, &loop,
            [this, &loop, &answer](const sysex::ModuleIdentity &heard) {
                session->setIdentity(heard);
                answer = heard;
                loop.quit();
            });
    session->identify();
    loop.exec();
    return answer;
}

void ModuleLink::run(KitJob *job)
{
    QEventLoop loop;
    connect(session, &ModuleSession::jobFinished, &loop, &QEventLoop::quit);
    session->startJob(job);
    if (job->result() == KitJob::Result::Running)
        loop.exec();
}
