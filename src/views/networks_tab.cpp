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

static QProgressBar* newSignalBar(QTableWidget* table, int percentage)
{
    auto* bar = new QProgressBar(table);
    bar->setRange(0, 100);
    bar->setValue(percentage);
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFormat(signalPercentFormat.arg(percentage));
    bar->setStyleSheet(signalBarStyleSheet(percentage));
    return bar;
}

static void sizeColumns(QTableWidget* table)
{
    table->resizeColumnsToContents();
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
    check->setEnabled(false);
    check->setToolTip(auxUnavailableMessage);
    App* record = &app;
    QObject::connect(check, &QCheckBox::stateChanged, check,
        [record](int state) { onLogCheckStateChanged(*record, state); });
    top->addWidget(check);
    top->addStretch();
    layout->addLayout(top);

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
    table->setRowCount(static_cast<int>(networks.size()));
    for (size_t i = 0; i < networks.size(); ++i) {
        const Network& record = *networks[i];
        const int row = static_cast<int>(i);
        table->setItem(row, 0, new QTableWidgetItem(record.Ssid));
        table->setItem(row, 1, new QTableWidgetItem(record.Bssid));
        table->setItem(row, 2, new QTableWidgetItem(formatInteger(record.Level)));
        table->setItem(row, 3,
            new QTableWidgetItem(
                record.Channel == 0 ? missingValueText : formatInteger(record.Channel)));
        table->setItem(row, 4,
            new QTableWidgetItem(
                record.ExtraValue == 0 ? missingValueText : formatExtraValue(record.ExtraValue)));
        table->setCellWidget(
            row, signalBarColumn, newSignalBar(table, levelToPercent(record.Level)));
    }
    sizeColumns(table);
}
