#pragma once

// A freshly built analysis tab under a parent of its own, with the user's
// folders pointed at a temporary directory so no real profile is read.

#include "analysis/analysis_tab.h"

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

class AnalysisFixture {
public:
    AnalysisFixture()
    {
        qputenv("XDG_CONFIG_HOME", Home.path().toLocal8Bit());
        qputenv("HOME", Home.path().toLocal8Bit());
    }
    void build()
    {
        Parent = std::make_unique<QWidget>();
        Tab = newAnalysisTab(Parent.get());
    }
    void reset()
    {
        // The page goes with its parent; the record outlives its widgets.
        Parent.reset();
        Tab.reset();
    }

    QTemporaryDir Home;
    std::unique_ptr<QWidget> Parent;
    std::shared_ptr<AnalysisTab> Tab;
};
