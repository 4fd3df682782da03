/*
 * Keeps the width of each table cell, row by row, next to a per-column tally of those widths, and
 * derives column widths from the tally. A full measurement fills both; inserting, forgetting and
 * changing cells then alter the two together, so that a cell's width is counted exactly once. The
 * incremental functions rely on a fit that matched the table before the change, which is what
 * fitMeasures tells.
 */
#include "analysis/column_fit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// The width QTableView's own fit takes for the cell: the delegate's size hint
// with the view's options.
int cellWidth(const QTableWidget& table, int row, int column)
{
    return table.sizeHintForIndex(table.model()->index(row, column)).width();
}

void countCell(ColumnFit& fit, int column, int width)
{
    ++fit.CellsByWidth[static_cast<size_t>(column)][width];
}

// The width must be one counted earlier for this column. A width whose count reaches 0 is erased,
// because fittedColumnWidth takes the largest key as the widest cell.
void uncountCell(ColumnFit& fit, int column, int width)
{
    std::map<int, int>& counts = fit.CellsByWidth[static_cast<size_t>(column)];
    auto it = counts.find(width);
    if (--it->second == 0)
        counts.erase(it);
}

// Row-major index: with 7 columns, row 2, column 3 is at 2 * 7 + 3 = 17. Column 0 of the row after
// the last gives the total number of cells.
size_t cellAt(const ColumnFit& fit, int row, int column)
{
    return static_cast<size_t>(row) * static_cast<size_t>(fit.Columns)
        + static_cast<size_t>(column);
}

} // namespace

void measureAllCells(ColumnFit& fit, const QTableWidget& table)
{
    // The fit of the view polishes it first, which may change its font.
    table.ensurePolished();
    fit.Columns = table.columnCount();
    fit.CellsByWidth.assign(static_cast<size_t>(fit.Columns), {});
    fit.CellWidths.clear();
    fit.CellWidths.reserve(
        static_cast<size_t>(table.rowCount()) * static_cast<size_t>(fit.Columns));
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < fit.Columns; ++column) {
            const int width = cellWidth(table, row, column);
            fit.CellWidths.push_back(width);
            countCell(fit, column, width);
        }
    fit.Font = table.font();
    fit.Style = table.style();
}

bool fitMeasures(const ColumnFit& fit, const QTableWidget& table)
{
    // A fit that was never measured has 0 columns and must not match, not even a table without
    // columns.
    return fit.Columns > 0 && fit.Columns == table.columnCount()
        && fit.CellWidths.size() == cellAt(fit, table.rowCount(), 0) && fit.Style == table.style()
        && fit.Font == table.font();
}

// The table must already hold the row and its items, since the widths are read from its model.
// Widths of later rows move down by one row.
void measureInsertedRow(ColumnFit& fit, const QTableWidget& table, int row)
{
    std::vector<int> widths;
    for (int column = 0; column < fit.Columns; ++column) {
        widths.push_back(cellWidth(table, row, column));
        countCell(fit, column, widths.back());
    }
    fit.CellWidths.insert(fit.CellWidths.begin() + static_cast<std::ptrdiff_t>(cellAt(fit, row, 0)),
        widths.cbegin(), widths.cend());
}

void forgetRowsFrom(ColumnFit& fit, int row)
{
    const size_t first = cellAt(fit, row, 0);
    // Uncounts before the resize, while the widths to uncount are still there.
    for (size_t cell = first; cell < fit.CellWidths.size(); ++cell)
        uncountCell(
            fit, static_cast<int>(cell % static_cast<size_t>(fit.Columns)), fit.CellWidths[cell]);
    fit.CellWidths.resize(first);
}

void measureChangedCell(ColumnFit& fit, const QTableWidget& table, int row, int column)
{
    int& kept = fit.CellWidths[cellAt(fit, row, column)];
    const int width = cellWidth(table, row, column);
    if (width == kept)
        return;
    uncountCell(fit, column, kept);
    countCell(fit, column, width);
    kept = width;
}

// As QHeaderView fits a section to its contents: the wider of the view's hint
// (the widest cell, and one pixel for the grid line when the grid shows) and
// the header section's own, within the header's section size limits.
int fittedColumnWidth(const ColumnFit& fit, const QTableWidget& table, int column)
{
    const std::map<int, int>& counts = fit.CellsByWidth[static_cast<size_t>(column)];
    // The map is ordered by width, so its last key is the widest: counts of {40: 3, 62: 1} give
    // 62, or 63 with the grid line.
    const int widest = counts.empty() ? 0 : counts.crbegin()->first;
    const int viewHint = table.showGrid() ? widest + 1 : widest;
    const QHeaderView* header = table.horizontalHeader();
    return qBound(header->minimumSectionSize(), qMax(viewHint, header->sectionSizeHint(column)),
        header->maximumSectionSize());
}

void applyColumnFit(const ColumnFit& fit, QTableWidget& table)
{
    for (int column = 0; column < fit.Columns; ++column) {
        const int width = fittedColumnWidth(fit, table, column);
        if (table.columnWidth(column) != width)
            table.setColumnWidth(column, width);
    }
}
