#include "analysis/analysis_tab.h"

#include <QWidget>

std::shared_ptr<AnalysisTab> newAnalysisTab(QWidget* parent)
{
    auto tab = std::make_shared<AnalysisTab>();
    tab->Page = new QWidget(parent);
    return tab;
}

void analysisOnScan(AnalysisTab&, const NetworkList&) {}
