#pragma once

#include <QFont>
#include <map>
#include <vector>

class QStyle;
class QTableWidget;

// The column widths that QTableView::resizeColumnsToContents gives a table
// when it considers every row, kept up to date without measuring every row
// at each fit. Measuring a cell goes through its delegate and the style and
// costs microseconds, so a fit of thousands of rows would cost milliseconds:
// instead a cell is measured when it is filled or its text changes, and each
// column counts its cells by width, so that its widest cell is known at once,
// also after the widest one shrank.
//
// Assumes what the findings table is: no hidden rows or columns, no persistent
// editors, and a header without stretched sections.
struct ColumnFit {
    int Columns = 0; // 0 until the first measurement of all cells
    std::vector<std::map<int, int>> CellsByWidth; // per column: width -> number of cells
    std::vector<int> CellWidths; // row by row, one width per column
    // What the widths were measured with: another font or style gives other widths.
    QFont Font;
    const QStyle* Style = nullptr;
};

// Measures every cell of the table afresh.
void measureAllCells(ColumnFit& fit, const QTableWidget& table);
// Whether the widths are those of the table's cells as they stand: measured
// for as many rows and columns, with the table's font and style.
bool fitMeasures(const ColumnFit& fit, const QTableWidget& table);
// Measures the cells of a row just inserted into the table at that row.
void measureInsertedRow(ColumnFit& fit, const QTableWidget& table, int row);
// Forgets the widths of the rows from this one on, which the table dropped.
void forgetRowsFrom(ColumnFit& fit, int row);
// Measures one cell again after its content changed.
void measureChangedCell(ColumnFit& fit, const QTableWidget& table, int row, int column);
// The width resizeColumnsToContents gives the column.
int fittedColumnWidth(const ColumnFit& fit, const QTableWidget& table, int column);
// Gives every column its fitted width, also one the user resized by hand.
void applyColumnFit(const ColumnFit& fit, QTableWidget& table);
