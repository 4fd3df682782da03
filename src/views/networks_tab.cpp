/*
 * Shows the scanned networks as a table, one row per network, with a coloured signal bar in the
 * last column and a logging check box above. fillNetworksTable serves both the first fill and
 * later refills: its helpers create a cell's content when there is none and otherwise update what
 * is already there. It finds the table through app.NetTable, so that pointer has to be set before
 * the first fill.
 */
#include "views/networks_tab.h"

#include "core/level_scale.h"
#include "core/texts.h"
#include "views/logging_switch.h"
#include "views/radar_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

inline const QString logCheckCaption = QStringLiteral("Log every scan to a CSV file");
inline const QString signalPercentFormat = QStringLiteral("%1%");
inline const QString signalBarStyleTemplate
    = QStringLiteral("QProgressBar::chunk { background-color: %1; }");

static constexpr int strongFrom = 70;
static constexpr int mediumFrom = 40;
static constexpr int columnCount = 6;

// Both thresholds are inclusive: 70 gives the strong colour, 69 and 40 the medium one, 39 the weak
// one.
QString signalBarStyleSheet(int percentage)
{
    const QString& color = percentage >= strongFrom ? strongSignalColorName
        : percentage >= mediumFrom                  ? mediumSignalColorName
                                                    : weakSignalColorName;
    return signalBarStyleTemplate.arg(color);
}

void onLogCheckStateChanged(App& app, int)
{
    onLoggingToggled(app);
}

// A scan every few seconds refills the table: rows keep their items and bars
// and only what changed is set, since making a bar and parsing its style
// sheet again for every row was most of the cost of a scan.
static void setCellText(QTableWidget* table, int row, int column, const QString& text)
{
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr)
        table->setItem(row, column, new QTableWidgetItem(text));
    else if (item->text() != text)
        item->setText(text);
}

static void showSignal(QProgressBar* bar, int percentage)
{
    bar->setValue(percentage);
    const QString format = signalPercentFormat.arg(percentage);
    if (bar->format() != format)
        bar->setFormat(format);
    const QString sheet = signalBarStyleSheet(percentage);
    if (bar->styleSheet() != sheet)
        bar->setStyleSheet(sheet);
}

static void setSignalBar(QTableWidget* table, int row, int percentage)
{
    // A row that was just added has no bar yet, so the cast yields null and a new bar is made
    // below.
    if (auto* bar = qobject_cast<QProgressBar*>(table->cellWidget(row, signalBarColumn))) {
        showSignal(bar, percentage);
        return;
    }
    auto* bar = new QProgressBar(table);
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    showSignal(bar, percentage);
    // The table takes ownership of the bar and deletes it along with its row.
    table->setCellWidget(row, signalBarColumn, bar);
}

static void sizeColumns(QTableWidget* table)
{
    table->resizeColumnsToContents();
    // Has to follow the resize, which would otherwise replace the fixed width with one taken from
    // the contents.
    table->setColumnWidth(signalBarColumn, signalBarColumnWidth);
}

QWidget* buildNetworksTab(App& app, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout();

    auto* check = new QCheckBox(logCheckCaption);
    app.LogCheck = check;
    check->setParent(page);
    // The box cannot be ticked by the user until other code enables it; the tooltip gives the
    // reason meanwhile.
    check->setEnabled(false);
    check->setToolTip(auxUnavailableMessage);
    // The lambda keeps a plain pointer, so the App must outlive the check box. The connection
    // itself ends with the box, which is its context object.
    App* record = &app;
    QObject::connect(check, &QCheckBox::stateChanged, check,
        [record](int state) { onLogCheckStateChanged(*record, state); });
    top->addWidget(check);
    top->addStretch();
    layout->addLayout(top);

    // app.Radar must already exist here, because its networks supply the first rows.
    const NetworkList& current = app.Radar->Networks;
    auto* table = new QTableWidget(static_cast<int>(current.size()), columnCount, page);
    app.NetTable = table;
    const QString headers[columnCount] = { ssidHeader, bssidHeader, levelHeader, channelHeader,
        extraValueHeader, networksTabLabel };
    for (int column = 0; column < columnCount; ++column)
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(headers[column]));
    fillNetworksTable(app, current);
    sizeColumns(table);
    layout->addWidget(table);
    return page;
}

void fillNetworksTable(App& app, const NetworkList& networks)
{
    QTableWidget* table = app.NetTable;
    if (table == nullptr)
        return;
    // Shrinking deletes the surplus rows with their items and bars. Growing adds rows with empty
    // cells, which setCellText and setSignalBar then fill.
    table->setRowCount(static_cast<int>(networks.size()));
    for (size_t i = 0; i < networks.size(); ++i) {
        const Network& record = *networks[i];
        const int row = static_cast<int>(i);
        setCellText(table, row, 0, record.Ssid);
        setCellText(table, row, 1, record.Bssid);
        setCellText(table, row, 2, formatInteger(record.Level));
        // A channel of 0 counts as missing and shows the placeholder text; the extra value below
        // follows the same rule.
        setCellText(
            table, row, 3, record.Channel == 0 ? missingValueText : formatInteger(record.Channel));
        setCellText(table, row, 4,
            record.ExtraValue == 0 ? missingValueText : formatExtraValue(record.ExtraValue));
        setSignalBar(table, row, levelToPercent(record.Level));
    }
    sizeColumns(table);
}
