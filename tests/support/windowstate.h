#pragma once

#include "support/fakeports.h"
#include "transfer/modulesession.h"
#include "window/mainwindow.h"

/// A window on ports that answer in-process, which it keeps; `ports` is set to them. Both are
/// open once it returns.
inline MainWindow *windowOnFakePorts(FakePorts *&ports)
{
    auto made = std::make_unique<FakePorts>();
    ports = made.get();
    return new MainWindow(std::move(made), nullptr, MainWindow::MidiStart::InConstructor);
}

// What a test sets of the module the window believes connected, without a module to answer.

inline void setModel(MainWindow *window, int model)
{
    sysex::ModuleIdentity identity = window->moduleSession()->identity();
    identity.model = model;
    window->moduleSession()->setIdentity(identity);
}

inline void setKitCount(MainWindow *window, int count)
{
    sysex::ModuleIdentity identity = window->moduleSession()->identity();
    identity.kitCount = count;
    window->moduleSession()->setIdentity(identity);
}
