#pragma once

#include <memory>

struct AnalysisWorkerCallbacks;

// A stand-in sweep producer: a simulated spectrum delivered through the
// callbacks from a thread of its own.
