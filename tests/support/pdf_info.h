#pragma once
// What pdfinfo (poppler-utils) tells of a PDF file.
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// pdfinfo's report of the file; empty when the tool is missing.
inline QString PdfInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One field of the report ("Pages", "Page size", "Title"), trimmed.
inline QString PdfInfoField(const QString& info, const char* field)
{
    const auto m =
        QRegularExpression(QStringLiteral("%1:\\s+([^\\n]*)").arg(QLatin1String(field))).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The number of pages of the file; -1 when it cannot be told.
inline int PdfPages(const QString& path)
{
    bool ok = false;
    const int pages = PdfInfoField(PdfInfo(path), "Pages").toInt(&ok);
    return ok ? pages : -1;
}
