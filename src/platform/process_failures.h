#pragma once

// How a run of an outside program failed, in the words both platforms' runners
// use.

#include "core/error.h"

#include <QString>

Error startFailure(const QString& program, const QString& reason);
Error crashFailure(const QString& program);
Error exitStatusFailure(const QString& program, int status);
Error timeOutFailure(const QString& program, int timeoutMs);
Error outputLimitFailure(const QString& program);
Error readFailure(const QString& program, const QString& reason);
