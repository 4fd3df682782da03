#pragma once

#include "core/network.h"

#include <memory>

class QWidget;

// The channel and spectrum analysis tool of the sixth tab. For now it is a
// plain page; the tool itself comes later.
struct AnalysisTab {
    QWidget* Page = nullptr;
};

std::shared_ptr<AnalysisTab> newAnalysisTab(QWidget* parent);
// Called for every applied scan.
void analysisOnScan(AnalysisTab& tab, const NetworkList& networks);
