#include "analysis/analysis_tab.h"

#include "analysis/analysis_controls.h"
#include "analysis/analysis_profile.h"
#include "analysis/analysis_texts.h"
#include "analysis/analysis_update.h"
#include "analysis/band_grid.h"
#include "analysis/peak_bars.h"
#include "analysis/status_messages.h"
#include "analysis/sweep_callbacks.h"
#include "analysis/waterfall.h"
#include "core/texts.h"
#include "platform/line_logger.h"
#include "platform/processor_load.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The room every frequency entry keeps: a 5 GHz frequency with kHz digits.
const QString typicalEntryText = QStringLiteral("5850.125");

constexpr int sliderMinimum = 0;
constexpr int sliderMaximum = 50;
constexpr int sliderInitialValue = 30;
constexpr int findingsColumns = 7;
// The header's resize precision that has its fit consider every row.
constexpr int allRows = -1;

QPushButton* newButton(const QString& caption, QWidget* parent)
{
    return new QPushButton(caption, parent);
}

QComboBox* newCombo(QWidget* parent, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

QLineEdit* newEntry(QWidget* parent, const QString& placeholder)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// A label whose text changes keeps the width of the widest text it can
// show, so the widgets beside it in its row never move.
void keepWidestTextWidth(QLabel* label, const QStringList& texts)
{
    label->ensurePolished();
    const QString shown = label->text();
    int widest = 0;
    for (const QString& text : texts) {
        label->setText(text);
        widest = qMax(widest, label->sizeHint().width());
    }
    label->setText(shown);
    label->setMinimumWidth(widest);
}

// An entry never narrower than a typical value of its own, so that at the
// window's smallest size a frequency such as 2400 is not shown as "400".
void keepRoomFor(QLineEdit* edit, const QString& typical)
{
    edit->ensurePolished();
    const QFontMetrics metrics = edit->fontMetrics();
    const int margins = edit->minimumSizeHint().width() - metrics.maxWidth();
    edit->setMinimumWidth(margins + metrics.horizontalAdvance(typical));
}

QStringList sliderLabelTexts()
{
    QStringList texts { paramSliderInitialText };
    for (int value = sliderMinimum; value <= sliderMaximum; ++value)
        texts << QString::asprintf(paramSliderLabelFormat, value);
    return texts;
}

void buildTopRow(AnalysisTab& tab)
{
    QWidget* page = tab.Page;
    tab.TopRow = new QHBoxLayout();
    tab.StartButton = newButton(startButtonText, page);
    tab.StopButton = newButton(stopButtonText, page);
    tab.StopButton->setEnabled(false);
    tab.SourceCombo = new QComboBox(page);
    tab.RangePresetCombo = newCombo(page, { rangePreset1Item, rangePreset2Item, rangeCustomItem });
    tab.RangeStartEdit = newEntry(page, rangeStartPlaceholder);
    tab.RangeEndEdit = newEntry(page, rangeEndPlaceholder);
    keepRoomFor(tab.RangeStartEdit, typicalEntryText);
    keepRoomFor(tab.RangeEndEdit, typicalEntryText);
    tab.ParamSlider = new QSlider(Qt::Horizontal, page);
    tab.ParamSlider->setRange(sliderMinimum, sliderMaximum);
    tab.ParamSlider->setValue(sliderInitialValue);
    // When the row is short of room the range entries give way first; a
    // slider squeezed to its handle cannot be used.
    tab.ParamSlider->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    tab.ParamSliderLabel = new QLabel(paramSliderInitialText, page);
    keepWidestTextWidth(tab.ParamSliderLabel, sliderLabelTexts());
    QStringList scenarios;
    for (const QString& item : scenarioItems)
        scenarios << item;
    tab.ScenarioCombo = newCombo(page, scenarios);

    for (QWidget* w : std::initializer_list<QWidget*> { tab.StartButton, tab.StopButton,
             tab.SourceCombo, tab.RangePresetCombo, tab.RangeStartEdit, tab.RangeEndEdit,
             tab.ParamSliderLabel, tab.ParamSlider, tab.ScenarioCombo })
        tab.TopRow->addWidget(w);
    tab.TopRow->addStretch();
    tab.MainLayout->addLayout(tab.TopRow);
}

void buildOptionRow(AnalysisTab& tab)
{
    QWidget* page = tab.Page;
    auto* row = new QHBoxLayout();
    tab.OptionCheckA = new QCheckBox(optionACaption, page);
    tab.OptionCheckB = new QCheckBox(optionBCaption, page);
    tab.AuxSourceCheck = new QCheckBox(auxSourceCaption, page);
    tab.AuxSourceCheck->setEnabled(false);
    tab.OptionalValueCheck = new QCheckBox(optionalValueCaption, page);
    tab.OptionalValueEdit = newEntry(page, optionalValuePlaceholder);
    tab.ModeCombo = newCombo(page, { sweepModeItem, wifiModeItem });
    tab.BandCombo = newCombo(page, { band24Item, band5Item, bothBandsItem });
    tab.IndicatorLabel = new QLabel(idleIndicatorText, page);
    // A badge as large as its text: in the row it would otherwise grow to
    // the row's full height and take a share of the page's spare height.
    tab.IndicatorLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    tab.IndicatorLabel->setAlignment(Qt::AlignCenter);
    setIndicator(tab, idleIndicatorText, idleIndicatorColorName);
    keepWidestTextWidth(tab.IndicatorLabel,
        { idleIndicatorText, alertIndicatorText, testAlertIndicatorText, errorIndicatorText });

    for (QWidget* w : std::initializer_list<QWidget*> { tab.OptionCheckA, tab.OptionCheckB,
             tab.AuxSourceCheck, tab.OptionalValueCheck, tab.OptionalValueEdit, tab.ModeCombo,
             tab.BandCombo, tab.IndicatorLabel })
        row->addWidget(w);
    row->addStretch();
    tab.MainLayout->addLayout(row);
}

void buildButtonRow(AnalysisTab& tab)
{
    QWidget* page = tab.Page;
    auto* row = new QHBoxLayout();
    tab.QuickButton1 = newButton(quickButton1Text, page);
    tab.QuickButton2 = newButton(quickButton2Text, page);
    tab.QuickButton3 = newButton(quickButton3Text, page);
    tab.QuickButton4 = newButton(quickButton4Text, page);
    tab.CsvButton = newButton(csvButtonText, page);
    tab.ImageButton = newButton(imageButtonText, page);
    tab.PdfButton = newButton(pdfButtonText, page);
    tab.AlertTestButton = newButton(alertTestButtonText, page);

    for (QWidget* w :
        std::initializer_list<QWidget*> { tab.QuickButton1, tab.QuickButton2, tab.QuickButton3,
            tab.QuickButton4, tab.CsvButton, tab.ImageButton, tab.PdfButton, tab.AlertTestButton })
        row->addWidget(w);
    row->addStretch();
    tab.MainLayout->addLayout(row);
}

void buildFindingsTable(AnalysisTab& tab, QWidget* panel)
{
    tab.FindingsTable = new QTableWidget(0, findingsColumns, panel);
    for (int column = 0; column < findingsColumns; ++column)
        tab.FindingsTable->setHorizontalHeaderItem(
            column, new QTableWidgetItem(findingsHeaders[column]));
    // Qt's own fit (also a double click on a column's edge) measures only
    // 1,000 rows by default, those in view and their neighbours, and cuts the
    // longer texts of other rows short. The merges fit the columns to every
    // row; so does Qt's fit with this.
    tab.FindingsTable->horizontalHeader()->setResizeContentsPrecision(allRows);
    tab.FindingsTable->resizeColumnsToContents();
    tab.FindingsTable->setToolTip(findingsTableToolTip);
}

void buildPlots(AnalysisTab& tab)
{
    tab.Splitter = new QSplitter(Qt::Horizontal, tab.Page);
    // The plots take the page's spare height; the control rows keep theirs.
    tab.Splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tab.Waterfall = newWaterfallWidget(tab.Splitter);
    tab.Splitter->addWidget(tab.Waterfall->Widget);
    auto* panel = new QWidget(tab.Splitter);
    auto* panelLayout = new QVBoxLayout(panel);
    tab.PeakBars = newChannelPeakBarsWidget(panel);
    panelLayout->addWidget(tab.PeakBars->Widget);
    buildFindingsTable(tab, panel);
    panelLayout->addWidget(tab.FindingsTable);
    tab.Splitter->addWidget(panel);
    tab.MainLayout->addWidget(tab.Splitter);
}

void buildStatusBar(AnalysisTab& tab)
{
    tab.StatusBar = newMessageStatusBar(tab.Page);
    tab.StatusLabel = new QLabel(statusLabelInitialText, tab.Page);
    // A temporary message hides the bar's normal widgets and paints over
    // their place, so the status line is a permanent widget. Without a
    // stretch it keeps the width of its text and leaves the rest of the bar
    // to the messages: messages on the left, the status line on the right.
    tab.StatusBar->addPermanentWidget(tab.StatusLabel);
    tab.MainLayout->addWidget(tab.StatusBar);
}

} // namespace

std::shared_ptr<AnalysisTab> newAnalysisTab(QWidget* parent)
{
    const LoadedProfile loaded = loadAnalysisProfile();
    if (loaded.Err)
        logLine(profileLoadFailedMessage.arg(loaded.Err.Message));
    auto tab = std::make_shared<AnalysisTab>();
    tab->Page = new QWidget(parent);
    tab->Profile = loaded.Profile;
    tab->FindingsByTitle.clear();
    tab->ChannelPeaks.clear();
    tab->WiFiMode = false;
    // The first sample is the starting point of the first status line.
    tab->LoadSampler = newProcessorLoadSampler();
    buildAnalysisUi(*tab);
    newAnalysisCallbacks(*tab);
    fillSourceCombo(*tab);
    return tab;
}

void buildAnalysisUi(AnalysisTab& tab)
{
    tab.MainLayout = new QVBoxLayout(tab.Page);
    buildTopRow(tab);
    buildOptionRow(tab);
    buildButtonRow(tab);
    buildPlots(tab);
    buildStatusBar(tab);

    applyProfileToControls(tab);
    connectAnalysisHandlers(tab);
    setAnalysisToolTips(tab);
    onAnalysisModeChanged(tab);
}

void applyProfileToControls(AnalysisTab& tab)
{
    if (!tab.Profile)
        return;
    const AnalysisProfile& profile = *tab.Profile;
    tab.ParamSlider->setValue(profile.SliderValue);
    tab.OptionCheckA->setChecked(profile.OptionA);
    tab.OptionCheckB->setChecked(profile.OptionB);
    tab.RangeStartEdit->setText(formatEntry(profile.RangeStartHz));
    tab.RangeEndEdit->setText(formatEntry(profile.RangeEndHz));
    tab.OptionalValueCheck->setChecked(profile.OptionalValueEnabled);
    if (profile.OptionalValue != 0)
        tab.OptionalValueEdit->setText(formatEntry(profile.OptionalValue));
    tab.BandCombo->setCurrentIndex(0);
}

void setAnalysisToolTips(AnalysisTab& tab)
{
    tab.StartButton->setToolTip(startToolTip);
    tab.StopButton->setToolTip(stopToolTip);
    tab.ParamSlider->setToolTip(paramSliderToolTip);
    tab.OptionCheckA->setToolTip(optionAToolTip);
    tab.OptionCheckB->setToolTip(optionBToolTip);
    tab.AuxSourceCheck->setToolTip(auxSourceToolTip);
    tab.OptionalValueCheck->setToolTip(optionalValueCheckToolTip);
    tab.OptionalValueEdit->setToolTip(optionalValueEditToolTip);
    tab.ModeCombo->setToolTip(modeToolTip);
    tab.BandCombo->setToolTip(bandToolTip);
    tab.ScenarioCombo->setToolTip(scenarioToolTip);
    tab.CsvButton->setToolTip(csvToolTip);
    tab.ImageButton->setToolTip(imageToolTip);
    tab.PdfButton->setToolTip(pdfToolTip);
    tab.AlertTestButton->setToolTip(alertTestToolTip);
}
