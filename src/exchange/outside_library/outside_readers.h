#pragma once
// The readers of old spreadsheets ("xls") and Access files ("mdb"), run only in the reader's
// child process (outside_reader_main.cpp). Null with error set when the file cannot be read.
#include "exchange/outside_rows.h"

OutsideRowReader* OpenOldFileReader(const QString& path, const QString& format, QString* error);
