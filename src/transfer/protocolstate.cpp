/*
 * Defines the shared protocol globals, each starting in its nothing-known-yet state.
 */
#include "transfer/protocolstate.h"

int deviceModel = -1;
int kitCount = 0;
sysex::DeviceInfoBlock deviceInfoBlock{};
int transferMode = -1;
QByteArray transferBuffer;
