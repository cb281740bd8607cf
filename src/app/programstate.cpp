/*
 * Defines the program's shared globals, each starting at -1, zero, null or empty.
 */
#include "app/programstate.h"

QMidiIn *midiIn = nullptr;
QMidiOut *midiOut = nullptr;
int deviceModel = -1;
int kitCount = 0;
sysex::DeviceInfoBlock deviceInfoBlock{};
int transferMode = -1;
QByteArray transferBuffer;
QString controlLogLine;
