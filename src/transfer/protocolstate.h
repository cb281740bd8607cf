#pragma once

#include "model/sysex.h"

#include <QByteArray>

/// Model number the module reported; -1 while no module is identified.
extern int deviceModel;
/// Number of kits the module holds.
extern int kitCount;
/// The module's device info block, as its last Identify reply supplied it.
extern sysex::DeviceInfoBlock deviceInfoBlock;
/// What the running or last read was for: -1 none yet, 0 one kit, 1 all kits.
extern int transferMode;
/// Bytes collected by the transfer worker.
extern QByteArray transferBuffer;
