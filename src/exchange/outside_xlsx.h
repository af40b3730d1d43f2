#pragma once
// Our reader of xlsx workbooks: the zip container read with zlib, the workbook, its shared
// strings, date styles and sheets read with QXmlStreamReader; values only, each sheet
// streamed, so that memory stays flat in the row count (the shared strings excepted).
#include "exchange/outside_rows.h"

#include <QByteArray>
#include <QIODevice>

#include <memory>

// A workbook in the file, or in buffer when it is not null (name then names it in errors).
std::unique_ptr<OutsideRowReader> OpenXlsxReader(const QString& name, const QByteArray* buffer,
                                                 QString* error);

// The same from an open device (tests hand it one whose reads fail).
std::unique_ptr<OutsideRowReader> OpenXlsxDeviceReader(std::unique_ptr<QIODevice> device, const QString& name,
                                                       QString* error);

// Caps of the reader: one part inflated, and the shared strings held.
inline constexpr qint64 kXlsxPartCap = 512LL * 1024 * 1024;
inline constexpr qint64 kXlsxStringsCap = 256LL * 1024 * 1024;

// The text of a spreadsheet number under its format kind (0 a number, 1 a date, 2 a time, 3 a
// date and time); serial days from 1899-12-30, or from 1904-01-01 when date1904.
QString SheetSerialText(double serial, int kind, bool date1904);
// The kind of a number format: its built-in ID, or its code when it has one of its own.
int SheetFormatKind(int numFmtId, const QString& code);
