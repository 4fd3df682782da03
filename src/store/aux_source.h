#pragma once

#include "core/error.h"

#include <QDateTime>
#include <QMutex>
#include <QReadWriteLock>
#include <functional>
#include <memory>

// One reading of the auxiliary source. All zero and not valid = no reading.
struct AuxReading {
    double ValueA = 0;
    double ValueB = 0;
    bool Valid = false;
};

// The state of an active source.
struct AuxSourceState {
    mutable QReadWriteLock ReadingLock;
    AuxReading Reading;
};

// The one holder of the process's auxiliary source.
struct AuxManager {
    QMutex Mu;
    std::shared_ptr<AuxSourceState> Active;
};

AuxManager& auxManager();

struct AuxStartResult {
    std::shared_ptr<AuxSourceState> Handle;
    std::function<void()> Stop;
    Error Err;
};

AuxStartResult startAuxSource(AuxManager& manager);

struct AuxReadingResult {
    AuxReading Reading;
    bool Valid = false;
};

AuxReadingResult currentAuxReading(AuxManager& manager);
AuxReadingResult auxReadingOf(const AuxSourceState& state);
