#pragma once
// The windows of reports for the layers below: the printer settings.
void InstallReportWindows();
