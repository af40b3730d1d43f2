#pragma once
// Printing what the main window shows into a PDF file, as a user does through File > Print.
#include "platform/ui/dialogs.h"
#include "platform/uitest/ui_driver.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

// File > Print with the print dialog answered by a PDF file of the name in the test output;
// true when a PDF came out. Its first page is kept as a picture of the same name to look at.
inline bool PrintedToPdf(const QString& name)
{
    const QString pdf = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".pdf");
    QFile::remove(pdf);
    ui::SetPrintDialogAnswerer([pdf](ui::PrintDialogRequest& r) {
        r.printToFile = true;
        r.outputFile = pdf;
        return true;
    });
    uitest::Click(MainWindow().mnuPrint);
    uitest::Pump();
    ui::SetPrintDialogAnswerer(nullptr);
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly) || !file.read(5).startsWith("%PDF"))
        return false;
    file.close();
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!pdftoppm.isEmpty())
        QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                     QStringLiteral("-singlefile"), pdf,
                                     QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name});
    return true;
}

// File > Print with the print dialog answered by the printer of that name with letter paper in
// landscape: into the file pdf when toFile, else on the printer (which the caller pointed at
// pdf). True when the dialog was asked.
inline bool PrintedOnLetterLandscape(const QString& pdf, bool toFile, const QString& printerName)
{
    bool asked = false;
    ui::SetPrintDialogAnswerer([&](ui::PrintDialogRequest& r) {
        asked = true;
        r.printToFile = toFile;
        r.outputFile = toFile ? pdf : QString();
        r.printerName = printerName;
        r.paperSize = 1;    // letter
        r.orientation = 2;  // landscape
        return true;
    });
    uitest::Click(MainWindow().mnuPrint);
    uitest::Pump();
    ui::SetPrintDialogAnswerer(nullptr);
    return asked;
}
