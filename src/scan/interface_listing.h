#pragma once

#include "core/network.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Values of the block being read, carried into the next block when a block
// ends without a name.
struct PendingInterface {
    QString Name;
    QString State;
    QString Description;
};

// Closes a block: appends its record when it has a name.
void flushInterfaceRecord(PendingInterface& pending, QVector<WlanInterface>& result);

// Reads an interface listing: blocks of "key : value" lines separated by blank
// lines. Never fails.
QVector<WlanInterface> parseInterfaces(const QByteArray& output);
