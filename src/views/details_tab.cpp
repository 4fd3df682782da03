/*
 * Fills a table with one row per network and one column per value. The build call reads the
 * networks the radar already holds and stores the table pointer in App; the refill call finds the
 * table through that pointer, so it does nothing until the page has been built. Row i shows entry
 * i of the list it is given.
 */
#include "views/details_tab.h"

#include "core/fixed_format.h"
#include "core/level_scale.h"
#include "core/texts.h"
#include "views/radar_widget.h"

#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

inline const QString radarAngleHeader = QStringLiteral("Radar angle (\u00b0)");
inline const QString levelFractionHeader = QStringLiteral("Level fraction");

// Sizes both the header array and the cell array, whose entries must stay in the same order. A
// list left one entry short still compiles and shows an empty column.
static constexpr int columnCount = 7;

// Rows keep their items across scans; only changed texts are set.
static void setCellText(QTableWidget* table, int row, int column, const QString& text)
{
    // A row just added by setRowCount has no items yet; setItem hands the new one to the table,
    // which owns it from then on.
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr)
        table->setItem(row, column, new QTableWidgetItem(text));
    else if (item->text() != text)
        item->setText(text);
}

QString formatRadarAngle(double angle)
{
    return formatFixed(angle, 2);
}

QWidget* buildDetailsTab(App& app, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    // The radar widget must already exist here, since its list fills the first rows.
    const NetworkList& current = app.Radar->Networks;
    auto* table = new QTableWidget(static_cast<int>(current.size()), columnCount, page);
    // Has to be set before fillDetailsTable, which reaches the table only through this pointer.
    app.DetailsTable = table;
    const QString headers[columnCount] = { ssidHeader, bssidHeader, levelHeader, channelHeader,
        extraValueHeader, radarAngleHeader, levelFractionHeader };
    for (int column = 0; column < columnCount; ++column)
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(headers[column]));
    fillDetailsTable(app, current);
    table->resizeColumnsToContents();
    layout->addWidget(table);
    return page;
}

void fillDetailsTable(App& app, const NetworkList& networks)
{
    QTableWidget* table = app.DetailsTable;
    if (table == nullptr)
        return;
    // Shrinking deletes the surplus rows with their items; growing adds rows without items, which
    // setCellText then creates.
    table->setRowCount(static_cast<int>(networks.size()));
    for (size_t i = 0; i < networks.size(); ++i) {
        const Network& record = *networks[i];
        const int row = static_cast<int>(i);
        // Zero in Channel or ExtraValue stands for a missing value and gets the placeholder text;
        // a Level of 0 is printed as a number.
        const QString cells[columnCount] = {
            record.Ssid,
            record.Bssid,
            formatInteger(record.Level),
            record.Channel == 0 ? missingValueText : formatInteger(record.Channel),
            record.ExtraValue == 0 ? missingValueText : formatExtraValue(record.ExtraValue),
            formatRadarAngle(record.RadarAngle),
            formatFraction(levelFraction(record.Level)),
        };
        for (int column = 0; column < columnCount; ++column)
            setCellText(table, row, column, cells[column]);
    }
    table->resizeColumnsToContents();
}
