#pragma once

#include "core/network.h"

#include <QByteArray>
#include <QVector>

// Turns one network listing into one record per distinct (network name,
// access point) pair, in listing order. Never fails: lines it does not
// recognise are skipped.
QVector<Network> parseNetworks(const QByteArray& output);
