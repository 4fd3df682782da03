#pragma once

#include "core/error.h"
#include "core/network.h"

#include <QVector>
#include <memory>

struct ScanResult {
    QVector<Network> Networks;
    Error Err;
};

struct InterfacesResult {
    QVector<WlanInterface> Interfaces;
    Error Err;
};

// The scanning interface. Scans run in background tasks, several at once, so
// implementations must be safe to call concurrently.
class Scanner {
public:
    virtual ~Scanner() = default;
    virtual InterfacesResult Interfaces() const = 0;
    virtual ScanResult Scan() const = 0;
};

using ScannerRef = std::shared_ptr<const Scanner>;
