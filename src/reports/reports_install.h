#pragma once
// What reports give the layers below them, installed at start: the report run's own calls.
void InstallReportServices();
