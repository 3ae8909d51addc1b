#pragma once

#include "cli/StationView.h"

#include <string_view>

// Fills a drive's summary row from its test's JSON report: how long it ran, the speed of each
// pass ("write 12.3 MB/s, compare 20.1 MB/s") and the size it can be trusted with. What the
// report does not tell (or a report that cannot be read) leaves the row's field as it was.
void TakeReportFigures(std::string_view report, SummaryRow& row);
