#include "analysis/findings.h"

#include "analysis/analysis_scales.h"
#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/analysis_update.h"
#include "analysis/column_fit.h"
#include "analysis/frequency_format.h"
#include "core/fixed_format.h"
#include "core/level_scale.h"

#include <QHash>
#include <QStatusBar>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <algorithm>
#include <cmath>

namespace {

constexpr int historyLimit = 20;
// The unstable-peak check needs this many sweeps before a peak can be
// called unstable.
constexpr int transientMinSweeps = 4;
// A strongest-point index seen in at most this many kept sweeps is unstable.
constexpr int transientMaxCount = 2;

// dB of excess above the threshold that take the excess score from 0 to 1.
constexpr double excessScoreSpan = 10.0;
// dB above the sweep mean at which one point is a strong point.
constexpr double strongPointThreshold = 20.0;
// dB above the sweep mean from which a level counts as occupied.
constexpr double occupancyOffset = 6.0;

enum FindingColumn {
    TitleColumn,
    KindColumn,
    FrequencyColumn,
    LevelColumn,
    OccupancyColumn,
    ScoreColumn,
    NoteColumn,
    ColumnCount
};

Finding excessTemplate()
{
    Finding f;
    f.Kind = 1;
    f.TemplateValue = 1;
    f.Note = excessNote;
    return f;
}

Finding strongPointTemplate()
{
    Finding f;
    f.Kind = 2;
    f.TemplateValue = 2;
    f.Occupancy = 0;
    f.Score = 0.75;
    f.Note = strongPointNote;
    return f;
}

Finding unstablePeakTemplate()
{
    Finding f;
    f.Kind = 3;
    f.TemplateValue = 3;
    f.Occupancy = 0;
    f.Score = 0.5;
    f.Note = unstablePeakNote;
    return f;
}

QString titleWith(const char* format, quint64 hz)
{
    return QString::asprintf(format, static_cast<unsigned long long>(hz));
}

// The first highest level that is a number and its index (-1 when the list
// holds no number; the level is then the plot floor). A later equal level
// does not move it, and NaN never becomes it.
struct FirstMaximum {
    int Index = -1;
    double Level = plotLevelFloor;
};

FirstMaximum firstMaximum(const LevelList& levels)
{
    FirstMaximum best;
    for (int i = 0; i < levels.size(); ++i) {
        const double level = levels.at(i);
        if (std::isnan(level))
            continue;
        if (best.Index < 0 || level > best.Level)
            best = { i, level };
    }
    return best;
}

// NaN when a level is NaN, which makes every comparison with it false, so no
// check fires on such a sweep.
double meanLevel(const LevelList& levels)
{
    double sum = 0;
    for (double level : levels)
        sum += level;
    return sum / levels.size();
}

QString kindName(qint32 kind)
{
    if (kind >= 1 && kind <= 6)
        return findingKindNames[kind - 1];
    return otherFindingKindName;
}

QString columnText(const Finding& f, int column)
{
    switch (column) {
    case TitleColumn:
        return f.Title;
    case KindColumn:
        return kindName(f.Kind);
    case FrequencyColumn:
        return formatFrequency(f.FreqHz);
    case LevelColumn:
        return formatFixed(f.Level, findingLevelDecimals) + findingLevelUnit;
    case OccupancyColumn:
        return formatPercentage(f.Occupancy * percentScale);
    case ScoreColumn:
        return formatPercentage(f.Score * percentScale);
    default:
        return f.Note;
    }
}

// A merge touches one row; refreshing the whole table would format, compare
// and measure every row, up to three times per sweep, while the findings
// only grow. So a merge updates or inserts its own row and the column fit
// follows the cells it measured. That needs the table to show the map as it
// is: FindingsList and the rows in the map's order, and every cell measured.
bool findingsTableInStep(const AnalysisTab& tab)
{
    const QTableWidget& table = *tab.FindingsTable;
    return tab.FindingsList.size() == tab.FindingsByTitle.size()
        && table.rowCount() == tab.FindingsList.size() && table.columnCount() == ColumnCount
        && fitMeasures(tab.FindingsFit, table);
}

// The map keeps its titles in QString's order, and the rows follow the map,
// so the row of a title, or the place of a new one, is found by halving.
int rowOfTitle(const QVector<Finding>& list, const QString& title)
{
    const auto it = std::lower_bound(list.cbegin(), list.cend(), title,
        [](const Finding& f, const QString& t) { return f.Title < t; });
    return static_cast<int>(it - list.cbegin());
}

void insertFindingRow(AnalysisTab& tab, int row)
{
    QTableWidget* table = tab.FindingsTable;
    const Finding& f = tab.FindingsList.at(row);
    table->insertRow(row);
    for (int column = 0; column < ColumnCount; ++column)
        table->setItem(row, column, new QTableWidgetItem(columnText(f, column)));
    measureInsertedRow(tab.FindingsFit, *table, row);
}

void updateFindingRow(AnalysisTab& tab, int row)
{
    QTableWidget* table = tab.FindingsTable;
    const Finding& f = tab.FindingsList.at(row);
    for (int column = 0; column < ColumnCount; ++column) {
        const QString text = columnText(f, column);
        QTableWidgetItem* item = table->item(row, column);
        if (item->text() == text)
            continue;
        item->setText(text);
        measureChangedCell(tab.FindingsFit, *table, row, column);
    }
}

} // namespace

void recordSweepAndDetect(
    AnalysisTab& tab, const FrequencyList& frequencies, const LevelList& levels)
{
    if (tab.SweepHistory.size() >= historyLimit)
        tab.SweepHistory.removeFirst();
    tab.SweepHistory.append(levels);

    Sweep sweep;
    sweep.Freqs = frequencies;
    sweep.Levels = levels;
    sweep.Time = QDateTime::currentDateTime();
    sweep.CenterHz = frequencies.isEmpty() ? 0 : frequencies.at(frequencies.size() / 2);

    const QVector<Finding> findings = detectFindings(sweep, tab.SweepHistory, frequencies);
    if (findings.isEmpty()) {
        setIndicator(tab, idleIndicatorText, idleIndicatorColorName);
        return;
    }
    for (const Finding& f : findings)
        mergeFinding(tab, f);
    tab.StatusBar->showMessage(findingsMessage);
    setIndicator(tab, alertIndicatorText, alertIndicatorColorName);
}

QVector<Finding> detectFindings(
    const Sweep& sweep, const QVector<LevelList>& history, const FrequencyList& frequencies)
{
    const QDateTime now = QDateTime::currentDateTime();
    const double highest = firstMaximum(sweep.Levels).Level;
    QVector<Finding> findings;
    auto add = [&findings, &now](Finding f) {
        f.FirstSeen = now;
        f.LastSeen = now;
        findings.append(f);
    };

    const std::pair<bool, double> excess = peakExcessScore(sweep.Levels);
    if (excess.first) {
        Finding f = excessTemplate();
        f.Title = titleWith(excessTitleFormat, sweep.CenterHz);
        f.FreqHz = sweep.CenterHz;
        f.Level = highest;
        f.Occupancy = occupancyAboveMean(history, sweep.Levels);
        f.Score = excess.second;
        add(f);
    }

    const std::pair<bool, qint32> strong = peakBinAboveMean(sweep.Levels);
    if (strong.first && strong.second < frequencies.size()) {
        Finding f = strongPointTemplate();
        f.FreqHz = frequencies.at(strong.second);
        f.Title = titleWith(strongPointTitleFormat, f.FreqHz);
        f.Level = sweep.Levels.at(strong.second);
        add(f);
    }

    if (!transientPeakBins(history).isEmpty() && !frequencies.isEmpty()) {
        Finding f = unstablePeakTemplate();
        f.Title = titleWith(unstablePeakTitleFormat, sweep.CenterHz);
        f.FreqHz = sweep.CenterHz;
        f.Level = highest;
        add(f);
    }
    return findings;
}

std::pair<bool, double> peakExcessScore(const LevelList& levels)
{
    if (levels.isEmpty())
        return { false, 0 };
    const double excess = firstMaximum(levels).Level - meanLevel(levels);
    if (excess > excessThreshold) {
        const double score = (excess - excessThreshold) / excessScoreSpan;
        return { true, std::clamp(score, 0.0, 1.0) };
    }
    return { false, 0 };
}

std::pair<bool, qint32> peakBinAboveMean(const LevelList& levels)
{
    if (levels.isEmpty())
        return { false, 0 };
    const FirstMaximum best = firstMaximum(levels);
    if (best.Level - meanLevel(levels) > strongPointThreshold)
        return { true, best.Index };
    return { false, 0 };
}

QVector<qint32> transientPeakBins(const QVector<LevelList>& history)
{
    QVector<qint32> bins;
    if (history.size() < transientMinSweeps)
        return bins;
    QHash<qint32, int> counts;
    for (const LevelList& levels : history) {
        const FirstMaximum best = firstMaximum(levels);
        if (best.Index >= 0) // an empty list, or one of NaN only, has no peak
            ++counts[best.Index];
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() <= transientMaxCount)
            bins.append(it.key());
    return bins;
}

double occupancyAboveMean(const QVector<LevelList>& history, const LevelList& levels)
{
    if (history.isEmpty() || levels.isEmpty())
        return 0;
    const double threshold = meanLevel(levels) + occupancyOffset;
    qint64 counted = 0;
    qint64 above = 0;
    for (const LevelList& list : history) {
        counted += list.size();
        for (double level : list)
            if (level >= threshold) // false for NaN, and for any level under a NaN mean
                ++above;
    }
    if (counted == 0)
        return 0;
    return std::min(1.0, static_cast<double>(above) / static_cast<double>(counted));
}

void mergeFinding(AnalysisTab& tab, Finding finding)
{
    // Checked before the map changes: the rows can follow one merge only
    // from a table that shows the map as it was.
    const bool inStep = findingsTableInStep(tab);
    auto it = tab.FindingsByTitle.find(finding.Title);
    const bool added = it == tab.FindingsByTitle.end();
    if (!added) {
        Finding& kept = it.value();
        kept.Level = finding.Level;
        kept.Occupancy = finding.Occupancy;
        kept.LastSeen = finding.LastSeen;
        kept.Score = finding.Score;
    } else {
        it = tab.FindingsByTitle.insert(finding.Title, finding);
    }
    if (!inStep) {
        refreshFindingsTable(tab);
        return;
    }
    const int row = rowOfTitle(tab.FindingsList, it.key());
    if (added) {
        tab.FindingsList.insert(row, it.value());
        insertFindingRow(tab, row);
    } else {
        tab.FindingsList[row] = it.value();
        updateFindingRow(tab, row);
    }
    applyColumnFit(tab.FindingsFit, *tab.FindingsTable);
}

// The whole table from the map. Cells keep their items and take only texts
// that changed, and only those are measured again, when the widths of the
// table as it stood were known.
void refreshFindingsTable(AnalysisTab& tab)
{
    tab.FindingsList = tab.FindingsByTitle.values().toVector();
    const int rows = tab.FindingsList.size();
    QTableWidget* table = tab.FindingsTable;
    ColumnFit& fit = tab.FindingsFit;
    const bool measured = fitMeasures(fit, *table);
    const int keptRows = measured ? std::min(rows, table->rowCount()) : 0;
    if (measured)
        forgetRowsFrom(fit, keptRows);
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const Finding& f = tab.FindingsList.at(row);
        for (int column = 0; column < ColumnCount; ++column) {
            const QString text = columnText(f, column);
            QTableWidgetItem* item = table->item(row, column);
            if (item == nullptr)
                table->setItem(row, column, new QTableWidgetItem(text));
            else if (item->text() != text)
                item->setText(text);
            else
                continue;
            if (row < keptRows)
                measureChangedCell(fit, *table, row, column);
        }
        if (measured && row >= keptRows)
            measureInsertedRow(fit, *table, row);
    }
    if (!measured)
        measureAllCells(fit, *table);
    applyColumnFit(fit, *table);
}
