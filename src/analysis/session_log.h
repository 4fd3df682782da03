#pragma once

#include <QString>
#include <QtGlobal>

struct AnalysisTab;

// Appends one line for a start or stop of the analysis; failures are silent.
void appendSessionLog(AnalysisTab& tab, const QString& eventText, quint64 rangeStart, quint64 rangeEnd);
