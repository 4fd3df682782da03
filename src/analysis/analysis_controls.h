/*
 * Declares the functions that connect and fill the analysis tab's controls.
 */
#pragma once

#include <QtGlobal>

struct AnalysisTab;

void connectAnalysisHandlers(AnalysisTab& tab);
void applyRangePreset(AnalysisTab& tab, qint32 index);
void fillSourceCombo(AnalysisTab& tab);
