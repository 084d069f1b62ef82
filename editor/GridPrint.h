#pragma once
// Printing a grid: the records its model holds and the columns its view shows, as a table
// with the column titles on every page, "Ardentry" above and the page number below.

class QPrinter;
class QTableView;
class QWidget;

// Renders every page onto `printer`. A table wider than the page is scaled down while it
// stays readable; beyond that its columns are split over several pages, each repeating
// the first column. False when the printer cannot be painted on (e.g. an unwritable file).
bool PrintToPrinter(QPrinter& printer, const QTableView& view);

// The print preview of `view`, shown through ShowModal; returns the modal result.
int ShowGridPrintPreview(QWidget* parent, const QTableView& view);
