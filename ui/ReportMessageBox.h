#pragma once

// Shows the runtime library's report and information boxes as window-toolkit message boxes,
// owned by the window the library names, from whatever thread reports.
void InstallReportMessageBox();
