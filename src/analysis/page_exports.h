#pragma once

struct AnalysisTab;

// Save a picture of the whole tab page in the home directory.
void exportImageReport(AnalysisTab& tab);
void exportPdfReport(AnalysisTab& tab);
