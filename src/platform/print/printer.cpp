/*
 * Keeps one QPrinter behind a Canvas, with a DC whose sizes follow the printer's page. Drawing
 * reaches BeginDoc through BeforeDrawing or the DC's begin hook; from then on m_painter is set,
 * which is what an open document means here, until EndDoc or KillDoc hands over to AfterDoc.
 * Whatever changes the resolution, paper, orientation or output must be followed by
 * UpdateDcGeometry, or the DC measures with old sizes. PrintRecordings takes a separate path with
 * a painter of its own. The printer object, the replaceable name sources and the short-lived
 * system answers are shared static state.
 */
#include "platform/print/printer.h"

#include "platform/draw/paper.h"
#include "platform/draw/recording.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include "platform/vb/module_reset.h"

namespace draw {

namespace {

struct BinEntry {
    int code;
    QPrinter::PaperSource source;
};
// Codes 12 and 13 have no entry, so setting them is refused. The table is read both ways: code to
// source when setting, source to code when reading.
const BinEntry kBins[] = {
    {1, QPrinter::Upper},        {2, QPrinter::Lower},          {3, QPrinter::Middle},
    {4, QPrinter::Manual},       {5, QPrinter::Envelope},       {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},         {8, QPrinter::Tractor},        {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat}, {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
};

struct DuplexEntry {
    int code;
    QPrinter::DuplexMode mode;
};
const DuplexEntry kDuplex[] = {
    {vbPRDPSimplex, QPrinter::DuplexNone},
    {vbPRDPVertical, QPrinter::DuplexLongSide},
    {vbPRDPHorizontal, QPrinter::DuplexShortSide},
};

// The print system's answers, kept for a moment: each question is a round trip to the print
// server, and a report run asks several times within a few milliseconds (the style's printer
// chosen, its size read, the printer's name shown). A printer added or removed is seen once
// the moment has passed.
constexpr qint64 kSystemAnswerMs = 2000;

struct SystemAnswers {
    QElapsedTimer since;
    QStringList names;
    QString defaultName;
};
SystemAnswers& Answers()
{
    static SystemAnswers answers;
    return answers;
}

// Names and default are fetched together, so they belong to the same moment. An answer 1999 ms old
// is used again, one of 2000 ms is fetched anew; an invalid timer (first use, or after
// ResetPrinterSystem) also fetches. The timer starts after the queries, so a slow print server
// does not use up the time.
const SystemAnswers& FreshAnswers()
{
    SystemAnswers& a = Answers();
    if (!a.since.isValid() || a.since.elapsed() >= kSystemAnswerMs) {
        a.names = QPrinterInfo::availablePrinterNames();
        a.defaultName = QPrinterInfo::defaultPrinterName();
        a.since.start();
    }
    return a;
}

// Asks the real system even when SystemPrinterNames has been replaced. A name that only the
// replacement lists is therefore never passed to QPrinter.
bool IsSystemPrinter(const QString& name)
{
    return !name.isEmpty() && FreshAnswers().names.contains(name);
}

QStringList RealPrinterNames()
{
    return FreshAnswers().names;
}

QString RealDefaultPrinter()
{
    return FreshAnswers().defaultName;
}

struct PrinterState {
    std::unique_ptr<Printer> printer;
    std::function<QStringList()> names = RealPrinterNames;
    std::function<QString()> defaultName = RealDefaultPrinter;
};
PrinterState& S()
{
    static PrinterState s;
    return s;
}

}  // namespace

std::function<QStringList()>& SystemPrinterNames()
{
    return S().names;
}

std::function<QString()>& SystemDefaultPrinter()
{
    return S().defaultName;
}

void ResetPrinterSystem()
{
    // The next question goes to the print system at once. A Printer that already exists keeps the
    // name it has.
    Answers().since.invalidate();
    S().names = RealPrinterNames;
    S().defaultName = RealDefaultPrinter;
}

Printer::Printer() : Canvas(nullptr), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Canvas is built before m_dc exists, so it gets null first and the DC only here.
    SetDC(&m_dc);
    m_printer->setResolution(int(kPrinterDpi));
    // With full page off, the painter's origin is the corner of the printable area, which Width,
    // Height and PhysicalOffset rely on.
    m_printer->setFullPage(false);
    m_name = S().defaultName();
    if (IsSystemPrinter(m_name))
        m_printer->setPrinterName(m_name);
    // The hook holds this object's address, so the Printer must stay where it was built.
    m_dc.SetBeginHook([this] { BeginDoc(); });
    UpdateDcGeometry();
}

Printer::~Printer()
{
    // A document left open when the program ends still goes out, as the original's did.
    if (Printing())
        EndDoc();
}

QStringList Printer::PrinterNames()
{
    return S().names();
}

bool Printer::SetCurrentPrinter(const QString& deviceName)
{
    if (Printing() || deviceName.isEmpty() || !PrinterNames().contains(deviceName))
        return false;
    // For a name the system does not know, only m_name changes and the output keeps going where it
    // went.
    if (IsSystemPrinter(deviceName)) {
        m_printer->setOutputFileName(QString());
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(deviceName);
        // setPrinterName returns nothing, so reading the name back is the way to learn that it was
        // not taken.
        if (m_printer->printerName() != deviceName)
            return false;
    }
    m_name = deviceName;
    UpdateDcGeometry();
    return true;
}

void Printer::SetOutputFile(const QString& pdfPath)
{
    if (Printing())
        return;
    if (pdfPath.isEmpty()) {
        m_printer->setOutputFileName(QString());
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        // Back on the native format, the printer is selected again, so that the output returns to
        // the one m_name gives.
        if (IsSystemPrinter(m_name))
            m_printer->setPrinterName(m_name);
    } else {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdfPath);
        // A file has no unprintable edge; the report's own margins place the content.
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    UpdateDcGeometry();
}

QPageLayout Printer::PageLayout() const
{
    return m_printer->pageLayout();
}

QString Printer::OutputFile() const
{
    return m_printer->outputFileName();
}

// Three cases in order: a PDF file with a name is enough by itself, a system printer must also be
// valid to QPrinter, and a printer from a replaced list only has to be listed.
bool Printer::Available() const
{
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty())
        return true;
    if (IsSystemPrinter(m_name))
        return m_printer->isValid();
    return !m_name.isEmpty() && PrinterNames().contains(m_name);
}

QString Printer::DeviceName() const
{
    // A current printer keeps its name even while its output goes to a file; "PDF" stands in only
    // when there is none.
    if (m_name.isEmpty() && m_printer->outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("PDF");
    return m_name;
}

QString Printer::DriverName() const
{
    return IsSystemPrinter(m_name) ? QStringLiteral("cups") : QStringLiteral("pdf");
}

QString Printer::Port() const
{
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return m_printer->outputFileName();
    return QPrinterInfo::printerInfo(m_name).location();
}

// Values out of range are refused before the printer is touched. Most QPrinter setters return
// nothing, so copies, duplex and colour are read back to see whether the value was taken.
bool SetPrinterSetting(QPrinter& printer, PrinterSetting setting, int v)
{
    switch (setting) {
    case PrinterSetting::Orientation:
        if (v != vbPRORPortrait && v != vbPRORLandscape)
            return false;
        return printer.setPageOrientation(v == vbPRORLandscape ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
    case PrinterSetting::Copies:
        if (v < 1 || v > 9999)
            return false;
        printer.setCopyCount(v);
        return printer.copyCount() == v;
    case PrinterSetting::Duplex:
        for (const auto& e : kDuplex)
            if (e.code == v) {
                printer.setDuplex(e.mode);
                return printer.duplex() == e.mode;  // a PDF file has one side
            }
        return false;
    case PrinterSetting::ColorMode: {
        if (v != vbPRCMMonochrome && v != vbPRCMColor)
            return false;
        const QPrinter::ColorMode mode = v == vbPRCMMonochrome ? QPrinter::GrayScale : QPrinter::Color;
        printer.setColorMode(mode);
        return printer.colorMode() == mode;
    }
    case PrinterSetting::PrintQuality:
        // Draft to high (-1..-4) say nothing of the resolution; the caller keeps them.
        if (v == 0 || v < -4 || v > 9600)
            return false;
        // 600 sets 600 dpi and -3 is accepted without effect here, while 0, -5 and 9601 were
        // refused above.
        if (v > 0)
            printer.setResolution(v);
        return true;
    case PrinterSetting::PaperSize: {
        const std::optional<QPageSize::PageSizeId> id = PaperSizeOfCode(v);
        // A code without a known page size gives an empty id, and the printer is not asked.
        return id && printer.setPageSize(QPageSize(*id));
    }
    case PrinterSetting::PaperBin:
        for (const auto& e : kBins)
            if (e.code == v) {
                printer.setPaperSource(e.source);
                return true;
            }
        return false;
    }
    return false;
}

int PrinterSettingOf(const QPrinter& printer, PrinterSetting setting)
{
    switch (setting) {
    case PrinterSetting::Orientation:
        return printer.pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape
                                                                            : vbPRORPortrait;
    case PrinterSetting::Copies:
        return printer.copyCount();
    case PrinterSetting::Duplex:
        for (const auto& e : kDuplex)
            if (e.mode == printer.duplex())
                return e.code;
        // A mode outside the table, such as Qt's automatic duplex, reads as simplex.
        return vbPRDPSimplex;
    case PrinterSetting::ColorMode:
        return printer.colorMode() == QPrinter::GrayScale ? vbPRCMMonochrome : vbPRCMColor;
    case PrinterSetting::PrintQuality:
        return printer.resolution();
    case PrinterSetting::PaperSize:
        return PaperCodeOfSize(printer.pageLayout().pageSize().id());
    case PrinterSetting::PaperBin:
        for (const auto& e : kBins)
            if (e.source == printer.paperSource())
                return e.code;
        return 7;
    }
    return 0;
}

int Printer::Orientation() const
{
    return PrinterSettingOf(*m_printer, PrinterSetting::Orientation);
}

bool Printer::SetOrientation(int v)
{
    const bool ok = SetPrinterSetting(*m_printer, PrinterSetting::Orientation, v);
    // Turning the sheet swaps the page's width and height, so the DC needs its sizes again.
    UpdateDcGeometry();
    return ok;
}

int Printer::Copies() const
{
    return m_printer->copyCount();
}

bool Printer::SetCopies(int v)
{
    return SetPrinterSetting(*m_printer, PrinterSetting::Copies, v);
}

int Printer::Duplex() const
{
    return PrinterSettingOf(*m_printer, PrinterSetting::Duplex);
}

bool Printer::SetDuplex(int v)
{
    return SetPrinterSetting(*m_printer, PrinterSetting::Duplex, v);
}

int Printer::ColorMode() const
{
    return PrinterSettingOf(*m_printer, PrinterSetting::ColorMode);
}

bool Printer::SetColorMode(int v)
{
    return SetPrinterSetting(*m_printer, PrinterSetting::ColorMode, v);
}

int Printer::PrintQuality() const
{
    // Answers the value as it was set, not the resolution: after SetPrintQuality(-3) this reads
    // -3, where PrinterSettingOf would give the dpi.
    return m_quality;
}

bool Printer::SetPrintQuality(int v)
{
    if (Printing() || !SetPrinterSetting(*m_printer, PrinterSetting::PrintQuality, v))
        return false;
    m_quality = v;
    UpdateDcGeometry();
    return true;
}

int Printer::PaperSize() const
{
    return PrinterSettingOf(*m_printer, PrinterSetting::PaperSize);
}

bool Printer::SetPaperSize(int code)
{
    const bool ok = SetPrinterSetting(*m_printer, PrinterSetting::PaperSize, code);
    UpdateDcGeometry();
    return ok;
}

int Printer::PaperBin() const
{
    return m_paperBin;
}

bool Printer::SetPaperBin(int code)
{
    if (!SetPrinterSetting(*m_printer, PrinterSetting::PaperBin, code))
        return false;
    m_paperBin = code;
    return true;
}

double Printer::Width() const
{
    // A point is 20 twips: a printable width of 612 points gives 12240.
    return m_printer->pageRect(QPrinter::Point).width() * 20.0;
}
double Printer::Height() const
{
    return m_printer->pageRect(QPrinter::Point).height() * 20.0;
}

QPoint Printer::PhysicalOffset() const
{
    // A quarter-inch edge at 600 dpi gives 150 pixels.
    return m_printer->pageRect(QPrinter::DevicePixel).topLeft().toPoint();
}

int Printer::Page() const
{
    return m_page;
}

bool Printer::Printing() const
{
    return m_painter != nullptr;
}

// The page's drawable size and resolution, for measuring before and drawing during a
// document.
void Printer::UpdateDcGeometry()
{
    const QSize page = m_printer->pageRect(QPrinter::DevicePixel).size().toSize();
    const QSize paper = m_printer->paperRect(QPrinter::DevicePixel).size().toSize();
    m_dc.SetResolution(m_printer->resolution(), m_printer->resolution());
    m_dc.SetNominalSize(page);
    m_dc.SetPhysicalPage(PhysicalOffset(), paper);
    // With a document open, the painter is selected again so that drawing also uses the new sizes.
    if (m_painter)
        m_dc.SelectPainter(m_painter.get(), page, m_printer->resolution(), m_printer->resolution(),
                           PhysicalOffset(), paper);
}

bool Printer::BeginDoc()
{
    // An open document counts as success, so this can be called ahead of any drawing.
    if (Printing())
        return true;
    if (!Available())
        return false;
    // The painter stays local until begin succeeds; after a failure Printing() is still false and
    // a later drawing can try again.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_printer.get()))
        return false;
    m_painter = std::move(painter);
    m_page = 1;
    UpdateDcGeometry();
    return true;
}

void Printer::BeforeDrawing()
{
    BeginDoc();
}

DC& Printer::hDC()
{
    // Selected on every call, so the caller gets the printer's present font and colours whatever
    // was selected into the DC before.
    m_dc.SelectFont(Font());
    m_dc.SetTextColor(ForeColor());
    m_dc.SetBkMode(FontTransparent() ? TRANSPARENT : OPAQUE);
    return m_dc;
}

void Printer::SetRecording(Recording* recording)
{
    m_recording = recording;
    m_dc.SetRecording(recording);
}

bool Printer::NewPage()
{
    // Without an open document this starts one on page 1 and then moves on, so drawing continues
    // on page 2 and page 1 stays blank.
    if (!BeginDoc())
        return false;
    if (!m_printer->newPage())
        return false;
    ++m_page;
    // The recording turns its page only after the printer has, which keeps the two in step.
    if (m_recording)
        m_recording->NextPage();
    UpdateDcGeometry();
    SetCurrentX(0);
    SetCurrentY(0);
    return true;
}

// Back to no document: the next drawing starts a new one on page 1.
void Printer::AfterDoc()
{
    // The painter goes first, so that UpdateDcGeometry below finds none and sets only the
    // measuring sizes.
    m_painter.reset();
    m_dc.SelectImage(nullptr);
    m_page = 1;
    SetCurrentX(0);
    SetCurrentY(0);
    UpdateDcGeometry();
}

bool Printer::EndDoc()
{
    if (!Printing())
        return true;
    // The result is taken before AfterDoc destroys the painter.
    const bool ok = m_painter->end();
    AfterDoc();
    return ok;
}

bool Printer::KillDoc()
{
    if (!Printing())
        return true;
    // The abort comes before the painter ends, since ending an unaborted job would send it. The
    // file is removed last, once nothing writes to it.
    m_printer->abort();
    if (m_painter->isActive())
        m_painter->end();
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        QFile::remove(m_printer->outputFileName());
    AfterDoc();
    return true;
}

bool Printer::PrintRecordings(int count, const std::function<const Recording*(int)>& pageAt)
{
    if (Printing() || !Available() || count <= 0)
        return false;
    // Always answers false, so each failing step can abort and return in one statement.
    const auto failed = [this](QPainter& painter) {
        m_printer->abort();
        if (painter.isActive())
            painter.end();
        return false;
    };
    const auto stateOk = [this] {
        const QPrinter::PrinterState state = m_printer->printerState();
        return state != QPrinter::Error && state != QPrinter::Aborted;
    };
    QPainter painter;
    if (!painter.begin(m_printer.get()) || !stateOk())
        return failed(painter);
    for (int i = 0; i < count; ++i) {
        // The painter's begin opens the first page, so three recordings need two calls of newPage.
        if (i > 0 && !m_printer->newPage())
            return failed(painter);
        // The scale takes recording pixels to printer pixels: 300 dpi on a 600 dpi printer is
        // painted at 2. The Dpi test also keeps the division from meeting zero.
        if (const Recording* page = pageAt(i); page && page->Dpi() > 0)
            PaintRecording(painter, *page, 0, m_printer->resolution() / page->Dpi());
        if (!stateOk())
            return failed(painter);
    }
    if (!painter.end() || !stateOk()) {
        m_printer->abort();
        return false;
    }
    return true;
}

Printer& ThePrinter()
{
    // Built at the first call, with the default printer of that time; a later change of the
    // default does not move it.
    if (!S().printer)
        S().printer = std::make_unique<Printer>();
    return *S().printer;
}

void ResetPrinterForTests()
{
    if (S().printer)
        S().printer->KillDoc();
    S().printer.reset();
    ResetPrinterSystem();
}

}  // namespace draw

ZYM_REGISTER_RESET(kResetPlatform, draw::ResetPrinterForTests)
