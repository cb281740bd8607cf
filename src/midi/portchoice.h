#pragma once

#include <QString>
#include <QStringList>

/// Picks a port of `ports` by `wanted`: a number is a position in the list; anything else is a
/// name, matched whole or else, ignoring case, as part of exactly one name. An empty `wanted`
/// takes the last port, as the editor does at start. Returns -1 with a one-line reason in
/// `error` when nothing fits; `kind` ("input", "output") names the list in it.
int choosePort(
        const QStringList &ports, const QString &wanted, const QString &kind, QString *error);
