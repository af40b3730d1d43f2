#pragma once
// The printer object: the current printer of the program, on QPrinter. It prints to one of
// the system's printers or, when given an output file, to a PDF file. The document starts
// with the first drawing (or the first use of the device context) and goes to the printer
// on EndDoc; KillDoc throws it away. Drawing members come from Canvas, in the printer's
// ScaleMode (twips unless changed); the device context works in printer pixels.
#include "platform/draw/canvas.h"
#include "platform/draw/dc.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QPainter;

namespace draw {

class Recording;

// Settings values as the original's printer settings hold them.
inline constexpr int vbPRORPortrait = 1, vbPRORLandscape = 2;
inline constexpr int vbPRDPSimplex = 1, vbPRDPVertical = 2, vbPRDPHorizontal = 3;
inline constexpr int vbPRCMMonochrome = 1, vbPRCMColor = 2;
// Paper size codes the program uses by name.
inline constexpr int vbPRPSLetter = 1, vbPRPSLegal = 5, vbPRPSA3 = 8, vbPRPSA4 = 9, vbPRPSA5 = 11;

// The settings of a printer, in the original's numbers (the vbPR values above).
enum class PrinterSetting { Orientation, Copies, Duplex, ColorMode, PrintQuality, PaperSize, PaperBin };
// False when the printer refuses the value (it keeps its setting). A print quality above 0 is
// the resolution; -1..-4 (draft to high) are taken and leave the resolution alone.
bool SetPrinterSetting(QPrinter& printer, PrinterSetting setting, int value);
// The printer's setting; the print quality reads as its resolution, a bin without a code as 7.
int PrinterSettingOf(const QPrinter& printer, PrinterSetting setting);

// The system's printers as the printer object reaches them: their names in the order the
// system lists them, and the default one ("" when there is none). Tests put printers of their
// own here, so no print server is needed: a listed printer the system does not know prints
// where the output file says. A reset brings back the system's.
std::function<QStringList()>& SystemPrinterNames();
std::function<QString()>& SystemDefaultPrinter();
void ResetPrinterSystem();

class Printer : public Canvas {
public:
    Printer();
    ~Printer() override;

    // --- which printer ---
    // The system's printers, in the order the system lists them.
    static QStringList PrinterNames();
    // Makes the named printer current (exact name); false when there is none such. Not while
    // a document is open. A printer of the system drops an output file.
    bool SetCurrentPrinter(const QString& deviceName);
    // Sends the output to a PDF file instead; an empty path goes back to the printer.
    void SetOutputFile(const QString& pdfPath);
    QString OutputFile() const;
    // True when there is somewhere to print: a system printer or a PDF file.
    bool Available() const;
    QString DeviceName() const;
    QString DriverName() const;
    QString Port() const;

    // --- settings; each setter answers false when the printer refuses the value ---
    int Orientation() const;
    bool SetOrientation(int v);
    int Copies() const;
    bool SetCopies(int v);
    int Duplex() const;
    bool SetDuplex(int v);
    int ColorMode() const;
    bool SetColorMode(int v);
    int PrintQuality() const;
    bool SetPrintQuality(int v);
    int PaperSize() const;
    bool SetPaperSize(int code);
    int PaperBin() const;
    bool SetPaperBin(int code);
    // The sheet, orientation and margins the printer prints on.
    QPageLayout PageLayout() const;

    // --- page ---
    // The printable area's size in twips, the one pair for layout and preview: pages are
    // painted from the printable area's corner.
    double Width() const;
    double Height() const;
    // The printable area's offset from the sheet's corner, in printer pixels.
    QPoint PhysicalOffset() const;
    // The page being drawn, from 1.
    int Page() const;
    // True while a document is open.
    bool Printing() const;

    // The device context; the document starts here if it has not yet. The printer's font,
    // fore colour and transparency are selected into it, as the original's was.
    DC& hDC();
    void SetRecording(Recording* recording);

    // Starts a new page (the document first, if none is open yet).
    bool NewPage();
    // Ends the document and sends it; nothing happens when nothing was drawn.
    bool EndDoc();
    // Throws the open document away; a PDF file being written is removed.
    bool KillDoc();

    // Prints `count` pages as a document of its own, page i painted from page 0 of the
    // recording `pageAt(i)` hands out (null: a blank page). False, with the job aborted, when
    // the printer refuses any step; not while a document is open.
    bool PrintRecordings(int count, const std::function<const Recording*(int)>& pageAt);

protected:
    void BeforeDrawing() override;

private:
    bool BeginDoc();
    void AfterDoc();
    void UpdateDcGeometry();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    DC m_dc;
    Recording* m_recording = nullptr;
    QString m_name;  // the current printer, "" for none
    int m_page = 1;
    int m_quality = -4;
    int m_paperBin = 7;
};

// The program's one printer object, and a fresh one for tests.
Printer& ThePrinter();
void ResetPrinterForTests();

}  // namespace draw
