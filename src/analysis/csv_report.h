#pragma once

struct AnalysisTab;

// Writes the tab's state as a new CSV file in the home directory.
void exportCsvReport(AnalysisTab& tab);
