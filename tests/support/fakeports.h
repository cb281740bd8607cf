#pragma once

#include "midi/moduleports.h"
#include "support/fakeline.h"

#include <atomic>
#include <mutex>

/// The module's two ports in-process, for the window: one input and one output, both open once
/// the window has opened them. What the window sends is recorded on the line, whose responder
/// answers; answers and delivered messages reach the window when the line is pumped (or on its
/// timer), through the early listener first, as the real input does.
class FakePorts : public ModulePorts
{
    Q_OBJECT

public:
    explicit FakePorts(QObject *parent = nullptr);

    FakeLine &line() { return fakeLine; }
    /// Everything sent while the output was open, in order.
    QList<QByteArray> sent() const { return fakeLine.sent(); }
    void clearSent() { fakeLine.clear(); }

    static const QString inputName;
    static const QString outputName;

    void start() override { }
    QString startFailure() const override { return QString(); }
    QStringList inputNames() override { return { inputName }; }
    QStringList outputNames() override { return { outputName }; }
    void openInput(int index) override { inOpen = index == 0; }
    void openOutput(int index) override { outOpen = index == 0; }
    void closeInput() override { inOpen = false; }
    void closeOutput() override { outOpen = false; }
    bool inputOpen() const override { return inOpen; }
    bool outputOpen() const override { return outOpen; }
    /// Only while the output is open, as the real port drops a send into a closed one.
    void setEarlyListener(std::function<void(const QByteArray &message)> listener) override;

protected:
    bool sendToModule(const QByteArray &message) override;

private:
    void arrive(const QByteArray &message);

    // Read by the worker's thread as it sends.
    std::atomic<bool> inOpen{ false };
    std::atomic<bool> outOpen{ false };
    std::mutex listenerLock;
    std::function<void(const QByteArray &)> earlyListener;
    FakeLine fakeLine;
};
