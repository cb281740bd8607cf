#include "support/fakeports.h"

const QString FakePorts::inputName = QStringLiteral("Padcraft module out");
const QString FakePorts::outputName = QStringLiteral("Padcraft module in");

FakePorts::FakePorts(QObject *parent)
    : ModulePorts(parent), fakeLine([this](const QByteArray &message) { arrive(message); })
{
}

bool FakePorts::sendToModule(const QByteArray &message)
{
    // The worker sends from its own thread; the window opens and closes on the GUI thread,
    // and the tests that close a port do so with no transfer running.
    if (!outOpen || message.isEmpty())
        return false;
    return fakeLine.send(message);
}

void FakePorts::setEarlyListener(std::function<void(const QByteArray &)> listener)
{
    std::lock_guard<std::mutex> guard(listenerLock);
    earlyListener = std::move(listener);
}

void FakePorts::arrive(const QByteArray &message)
{
    // A closed input hears nothing.
    if (!inOpen)
        return;
    heard(message);
    {
        std::lock_guard<std::mutex> guard(listenerLock);
        if (earlyListener)
            earlyListener(message);
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(message.constData());
    emit received(QMidiMessage(std::vector<unsigned char>(bytes, bytes + message.size()), 0.0));
}
