#pragma once

#include <QtGlobal>

/// Sends one pad parameter to the module as an NRPN on channel 10 (controllers 99, 98, 6),
/// only while both ports are open.
void sendPadParameter(quint8 param, quint8 row, quint8 value);
