#pragma once

#include "transfer/modulesession.h"
#include "window/mainwindow.h"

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
