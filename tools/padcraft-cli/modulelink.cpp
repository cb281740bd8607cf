#include "modulelink.h"

#include "app/programstate.h"
#include "files/kitjob.h"
#include "midi/portchoice.h"
#include "midi/qmidiin.h"
#include "midi/qmidimessage.h"
#include "midi/qmidiout.h"
#include "protocol/qworkthread.h"

#include <QEventLoop>
#include <QTimer>

ModuleLink::ModuleLink(QObject *parent)
    : QObject(parent),
      in(new QMidiIn(this)),
      out(new QMidiOut(this)),
      worker(new QWorkThread(in, out, this))
{
    // The worker judges chunk replies first; this link then frees every message.
    connect(in, SIGNAL(midiMessageReceived(QMidiMessage *)), worker,
            SLOT(on_midi_message_received(QMidiMessage *)));
    connect(in, &QMidiIn::midiMessageReceived, this, &ModuleLink::received);
    connect(worker, &QThread::finished, this, &ModuleLink::transferFinished);
}

ModuleLink::~ModuleLink()
{
    // A QThread destroyed while it runs aborts the process.
    worker->stop();
    worker->wait();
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

void ModuleLink::send(const QByteArray &message)
{
    out->sendMessage(reinterpret_cast<const unsigned char *>(message.constData()), message.size());
}

std::optional<ModuleLink::Identity> ModuleLink::identify(int timeoutMs)
{
    identifyReply.clear();
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    connect(this, &ModuleLink::identified, &loop, &QEventLoop::quit);
    send(sysex::identifyRequest());
    loop.exec();
    if (identifyReply.isEmpty())
        return std::nullopt;
    const sysex::IdentifyReply reply = sysex::parseIdentifyReply(identifyReply);
    sysex::DeviceInfoBlock block{};
    std::copy(reply.info.begin(), reply.info.end(), block.begin());
    return Identity{ reply.model, sysex::parseDeviceInfo(block) };
}

void ModuleLink::run(KitJob *kitJob)
{
    job = kitJob;
    QEventLoop loop;
    connect(job, &KitJob::finished, &loop, &QEventLoop::quit);
    connect(job, &KitJob::readRequested, this,
            [this](int slot) { send(sysex::kitReadRequest(quint8(slot))); });
    connect(job, &KitJob::saveRequested, this,
            [this](const QByteArray &record) { send(sysex::kitSave(record)); });
    job->start();
    if (job->result() == KitJob::Result::Running)
        loop.exec();
    job = nullptr;
}

void ModuleLink::received(QMidiMessage *message)
{
    message->deleteLater();
    if (worker->isRunning() || message->getStatus() != 0xF0)
        return;
    const std::vector<unsigned char> data = message->getSysExData();
    const QByteArray bytes(reinterpret_cast<const char *>(data.data()), int(data.size()));
    switch (sysex::classify(bytes)) {
    case sysex::Reply::IdentifyReply:
        identifyReply = bytes;
        emit identified();
        break;
    case sysex::Reply::TransferHeader: {
        // Only a job's reads are wanted; anything else the module sends is left alone.
        if (!job)
            break;
        const sysex::TransferHeader header = sysex::parseTransferHeader(bytes);
        worker->setTransfer(header.startAddress, header.byteCount);
        worker->start();
        job->transferStarted();
        break;
    }
    case sysex::Reply::SaveResult:
        if (job)
            job->saveAnswered(sysex::resultByte(bytes) == 0x00);
        break;
    case sysex::Reply::ApplyResult:
    case sysex::Reply::ResetReply:
    case sysex::Reply::None:
        break;
    }
}

void ModuleLink::transferFinished()
{
    worker->wait();
    if (job)
        job->transferEnded(worker->outcome(), worker->data());
}
