/*
 * Holds the process's one auxiliary source manager and hands out copies of the active source's
 * reading. Mu guards which source is active and ReadingLock guards the reading itself.
 */
#include "store/aux_source.h"

#include "core/never_destroyed.h"
#include "core/texts.h"

namespace {

const QString& startFailedFormat
    = neverDestroyed(QStringLiteral("Cannot start the auxiliary reading source: %1"));

} // namespace

AuxManager& auxManager()
{
    // The logging task starts the source through it.
    static AuxManager& manager = *new AuxManager;
    return manager;
}

AuxStartResult startAuxSource(AuxManager& manager)
{
    // Every call ends in an error with a null Handle and an empty Stop, which must not be called.
    QMutexLocker lock(&manager.Mu);
    return { nullptr, {}, Error::of(startFailedFormat.arg(auxUnavailableMessage)) };
}

AuxReadingResult currentAuxReading(AuxManager& manager)
{
    // The shared pointer keeps the state alive once Mu is released, so the two locks are not held
    // together.
    std::shared_ptr<AuxSourceState> active;
    {
        QMutexLocker lock(&manager.Mu);
        active = manager.Active;
    }
    if (!active)
        return {};
    return auxReadingOf(*active);
}

AuxReadingResult auxReadingOf(const AuxSourceState& state)
{
    QReadLocker lock(&state.ReadingLock);
    return { state.Reading, state.Reading.Valid };
}
