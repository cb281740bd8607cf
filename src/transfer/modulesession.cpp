#include "transfer/modulesession.h"

#include "midi/midiline.h"
#include "midi/moduleports.h"
#include "midi/qmidimessage.h"
#include "model/sysex.h"
#include "transfer/clock.h"
#include "transfer/kitjob.h"

ModuleSession::ModuleSession(MidiLine *line, QObject *parent)
    : QObject(parent),
      line(line),
      clock(&systemClock()),
      transferWorker(new QWorkThread(line, this))
{
    // Signal spies and queued connections carry these.
    qRegisterMetaType<sysex::ModuleIdentity>();
    qRegisterMetaType<ReadRequest>();
    connect(transferWorker, &QThread::finished, this, &ModuleSession::workerFinished);
}

ModuleSession::~ModuleSession()
{
    identifyAlarm.reset();
    // The port may outlive the session; its input thread must not reach a worker that is gone.
    if (listened)
        listened->setEarlyListener(nullptr);
    transferWorker->stop();
    transferWorker->wait();
}

bool ModuleSession::busy() const
{
    return transferWorker->isRunning() || job;
}

KitJob *ModuleSession::currentJob() const
{
    return job;
}

void ModuleSession::listenTo(ModulePorts *ports)
{
    listened = ports;
    QWorkThread *worker = transferWorker;
    ports->setEarlyListener([worker](const QByteArray &message) { worker->onMessage(message); });
    connect(ports, &ModulePorts::received, this, &ModuleSession::receive);
}

std::unique_ptr<Alarm> ModuleSession::alarm(std::function<void()> onTimeout)
{
    return clock->alarm(std::move(onTimeout));
}

void ModuleSession::setClock(Clock &newClock)
{
    clock = &newClock;
    identifyAlarm.reset();
    transferWorker->setClock(newClock);
}

void ModuleSession::send(const QByteArray &message)
{
    line->send(message);
}

void ModuleSession::readKit(int index)
{
    send(sysex::kitReadRequest(quint8(index)));
    lastRead = { ReadRequest::Kind::OneKit, index };
}

void ModuleSession::readAllKits()
{
    send(sysex::allKitsReadRequest());
    lastRead = { ReadRequest::Kind::AllKits, -1 };
}

void ModuleSession::identify()
{
    if (!identifyAlarm)
        identifyAlarm = clock->alarm([this] { identifyTimedOut(); });
    identifyAsks = 1;
    send(sysex::identifyRequest());
    identifyAlarm->start(identifyTimeoutMs);
}

void ModuleSession::identifyTimedOut()
{
    // Asking again is harmless, and the first request or its answer may have been lost on a
    // line that had only just been opened.
    if (identifyAsks == 1) {
        identifyAsks = 2;
        send(sysex::identifyRequest());
        identifyAlarm->start(identifyTimeoutMs);
        return;
    }
    identifyAsks = 0;
    emit identifyUnanswered();
}

void ModuleSession::startJob(KitJob *kitJob)
{
    job = kitJob;
    job->setClock(*clock);
    connect(job, &KitJob::readRequested, this, [this](int slot) {
        // A late answer to this read, after the job, must not pass for a kit the user chose.
        lastRead = {};
        send(sysex::kitReadRequest(quint8(slot)));
    });
    connect(job, &KitJob::saveRequested, this,
            [this](const QByteArray &record) { send(sysex::kitSave(record)); });
    connect(job, &KitJob::finished, this, [this, kitJob] {
        job = nullptr;
        emit jobFinished(kitJob);
    });
    job->start();
}

bool ModuleSession::stopTransfer()
{
    if (!transferWorker->isRunning())
        return false;
    transferWorker->stop();
    transferWorker->wait();
    return true;
}

void ModuleSession::handle(const QByteArray &message)
{
    // The worker takes its chunk replies itself; anything else would be answered out of turn.
    // Until the end of the last transfer has been handed on, too: a header taken in between
    // would start the worker again, and that end would then wait for the new transfer and
    // report it in its place.
    if (transferWorker->isRunning() || endPending)
        return;
    switch (sysex::classify(message)) {
    case sysex::Reply::TransferHeader:
        if (job || acceptsUnasked)
            startTransfer(sysex::parseTransferHeader(message));
        break;
    case sysex::Reply::SaveResult:
        // A restore judges its own saves; a box per kit would stall it.
        if (job)
            job->saveAnswered(sysex::resultByte(message) == 0x00);
        else
            emit saveAnswered(sysex::resultByte(message) == 0x00);
        break;
    case sysex::Reply::ApplyResult:
        emit applyAnswered(sysex::resultByte(message) == 0x00);
        break;
    case sysex::Reply::ResetReply:
        emit resetAnswered();
        break;
    case sysex::Reply::IdentifyReply:
        if (identifyAsks == 0) {
            emit unaskedIdentifyReply(sysex::identityFromReply(message, known));
            break;
        }
        identifyAsks = 0;
        identifyAlarm->stop();
        emit identifyReplied(sysex::identityFromReply(message, known));
        break;
    case sysex::Reply::None:
        break;
    }
}

void ModuleSession::receive(const QMidiMessage &message)
{
    if (message.getStatus() == 0xF0)
        handle(message.bytes());
    else if (const std::optional<int> row = sysex::struckPadRow(message.bytes()))
        emit padStruck(*row);
}

void ModuleSession::startTransfer(const sysex::TransferHeader &header)
{
    endPending = true;
    transferWorker->setTransfer(header.startAddress, header.byteCount);
    emit transferStarting(header);
    transferWorker->start();
    if (job)
        job->transferStarted();
}

void ModuleSession::workerFinished()
{
    transferWorker->wait();
    endPending = false;
    emit transferOver();
    if (job)
        job->transferEnded(transferWorker->outcome(), transferWorker->data());
    else
        emit transferEnded(transferWorker->outcome(), transferWorker->data(), lastRead);
}
