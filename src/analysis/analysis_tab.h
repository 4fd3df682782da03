#pragma once

#include "analysis/column_fit.h"
#include "analysis/finding.h"
#include "analysis/sweep.h"
#include "core/network.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QTimer;
class QVBoxLayout;
class QWidget;

struct AnalysisProfile;
struct AnalysisWorkerCallbacks;
struct AuxSourceState;
struct ChannelPeakBarsWidget;
struct ProcessorLoadSampler;
struct WaterfallWidget;

// The channel and spectrum analysis tool of the sixth tab: its page and
// controls, the plots, the findings and the state of the analysis. One
// exists for the life of the program and is touched only on the GUI thread;
// other threads reach it through Callbacks. Widgets belong to Page's tree
// and are referenced here without ownership.
struct AnalysisTab {
    QWidget* Page = nullptr;
    QVBoxLayout* MainLayout = nullptr;
    QHBoxLayout* TopRow = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* StopButton = nullptr;
    QPushButton* CsvButton = nullptr;
    QPushButton* ImageButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* AlertTestButton = nullptr;
    QComboBox* SourceCombo = nullptr;
    QComboBox* RangePresetCombo = nullptr;
    QLineEdit* RangeStartEdit = nullptr;
    QLineEdit* RangeEndEdit = nullptr;
    QSlider* ParamSlider = nullptr;
    QLabel* ParamSliderLabel = nullptr;
    QCheckBox* OptionCheckA = nullptr;
    QCheckBox* OptionCheckB = nullptr;
    QCheckBox* AuxSourceCheck = nullptr;
    QCheckBox* OptionalValueCheck = nullptr;
    QLineEdit* OptionalValueEdit = nullptr;
    QComboBox* ModeCombo = nullptr;
    QComboBox* BandCombo = nullptr;
    QComboBox* ScenarioCombo = nullptr;
    QPushButton* QuickButton1 = nullptr;
    QPushButton* QuickButton2 = nullptr;
    QPushButton* QuickButton3 = nullptr;
    QPushButton* QuickButton4 = nullptr;
    QLabel* IndicatorLabel = nullptr;
    QSplitter* Splitter = nullptr;
    std::shared_ptr<WaterfallWidget> Waterfall;
    std::shared_ptr<ChannelPeakBarsWidget> PeakBars;
    QTableWidget* FindingsTable = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusLabel = nullptr;
    std::shared_ptr<AnalysisWorkerCallbacks> Callbacks;
    QTimer* AutoExportTimer = nullptr; // created by the first Start
    std::shared_ptr<AnalysisProfile> Profile; // null when loading gave none
    QVector<LevelList> SweepHistory; // oldest first, at most 20
    Sweep LastSweep;
    NetworkList LastNetworks;
    std::function<void()> AuxStop;
    std::shared_ptr<AuxSourceState> AuxHandle;
    QString SessionLogPath;
    QMap<QString, Finding> FindingsByTitle;
    QMap<qint32, double> ChannelPeaks;
    QVector<Finding> FindingsList;
    bool WiFiMode = false;
    // The processor-load sampler of the status line; its first sample is
    // taken when the tab is built.
    std::shared_ptr<ProcessorLoadSampler> LoadSampler;
    // The measured cell widths of FindingsTable, so that a merge fits the
    // columns without measuring every row (findings.cpp).
    ColumnFit FindingsFit;
};

std::shared_ptr<AnalysisTab> newAnalysisTab(QWidget* parent);
void buildAnalysisUi(AnalysisTab& tab);
void applyProfileToControls(AnalysisTab& tab);
void setAnalysisToolTips(AnalysisTab& tab);
// The scan hook: called for every applied scan, in either mode.
void analysisOnScan(AnalysisTab& tab, const NetworkList& networks);
