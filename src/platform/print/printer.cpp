#include "platform/print/printer.h"

#include "platform/draw/recording.h"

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

struct PaperEntry {
    int code;  // the original's paper size number
    QPageSize::PageSizeId id;
};
// Paper sizes by the original's numbers; several numbers share one Qt size.
const PaperEntry kPapers[] = {
    {1, QPageSize::Letter},
    {2, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {6, QPageSize::Statement},
    {7, QPageSize::Executive},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {10, QPageSize::A4},
    {11, QPageSize::A5},
    {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},
    {15, QPageSize::Quarto},
    {16, QPageSize::Imperial10x14},
    {18, QPageSize::Note},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Comm10E},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {27, QPageSize::DLE},
    {28, QPageSize::C5E},
    {29, QPageSize::EnvelopeC3},
    {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},
    {34, QPageSize::EnvelopeB5},
    {37, QPageSize::EnvelopeMonarch},
    {70, QPageSize::A6},
};
constexpr int kUserPaper = 256;

struct BinEntry {
    int code;
    QPrinter::PaperSource source;
};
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

struct PrinterState {
    std::unique_ptr<Printer> printer;
};
PrinterState& S()
{
    static PrinterState s;
    return s;
}

}  // namespace

Printer::Printer() : Canvas(nullptr), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    SetDC(&m_dc);
    m_printer->setResolution(int(kPrinterDpi));
    m_printer->setFullPage(false);
    const QString def = QPrinterInfo::defaultPrinterName();
    if (!def.isEmpty())
        m_printer->setPrinterName(def);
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
    return QPrinterInfo::availablePrinterNames();
}

bool Printer::SetCurrentPrinter(const QString& deviceName)
{
    if (Printing() || !PrinterNames().contains(deviceName))
        return false;
    m_printer->setOutputFileName(QString());
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    m_printer->setPrinterName(deviceName);
    UpdateDcGeometry();
    return m_printer->printerName() == deviceName;
}

void Printer::SetOutputFile(const QString& pdfPath)
{
    if (Printing())
        return;
    if (pdfPath.isEmpty()) {
        m_printer->setOutputFileName(QString());
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        const QString def = QPrinterInfo::defaultPrinterName();
        if (!def.isEmpty())
            m_printer->setPrinterName(def);
    } else {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdfPath);
        // A file has no unprintable edge; the report's own margins place the content.
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    UpdateDcGeometry();
}

QString Printer::OutputFile() const
{
    return m_printer->outputFileName();
}

bool Printer::Available() const
{
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return !m_printer->outputFileName().isEmpty();
    return !m_printer->printerName().isEmpty() && m_printer->isValid();
}

QString Printer::DeviceName() const
{
    return m_printer->outputFormat() == QPrinter::PdfFormat ? QStringLiteral("PDF")
                                                            : m_printer->printerName();
}

QString Printer::DriverName() const
{
    return m_printer->outputFormat() == QPrinter::PdfFormat ? QStringLiteral("pdf") : QStringLiteral("cups");
}

QString Printer::Port() const
{
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return m_printer->outputFileName();
    return QPrinterInfo::printerInfo(m_printer->printerName()).location();
}

int Printer::Orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
}

bool Printer::SetOrientation(int v)
{
    if (v != vbPRORPortrait && v != vbPRORLandscape)
        return false;
    const bool ok =
        m_printer->setPageOrientation(v == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    UpdateDcGeometry();
    return ok;
}

int Printer::Copies() const
{
    return m_printer->copyCount();
}

bool Printer::SetCopies(int v)
{
    if (v < 1 || v > 9999)
        return false;
    m_printer->setCopyCount(v);
    return m_printer->copyCount() == v;
}

int Printer::Duplex() const
{
    for (const auto& e : kDuplex)
        if (e.mode == m_printer->duplex())
            return e.code;
    return vbPRDPSimplex;
}

bool Printer::SetDuplex(int v)
{
    for (const auto& e : kDuplex)
        if (e.code == v) {
            m_printer->setDuplex(e.mode);
            return m_printer->duplex() == e.mode;  // a PDF file has one side
        }
    return false;
}

int Printer::ColorMode() const
{
    return m_printer->colorMode() == QPrinter::GrayScale ? vbPRCMMonochrome : vbPRCMColor;
}

bool Printer::SetColorMode(int v)
{
    if (v != vbPRCMMonochrome && v != vbPRCMColor)
        return false;
    const QPrinter::ColorMode mode = v == vbPRCMMonochrome ? QPrinter::GrayScale : QPrinter::Color;
    m_printer->setColorMode(mode);
    return m_printer->colorMode() == mode;
}

int Printer::PrintQuality() const
{
    return m_quality;
}

bool Printer::SetPrintQuality(int v)
{
    // Draft to high (-1..-4) or dots per inch. The page is drawn at one resolution whatever
    // is asked; the value is kept for the settings that read it back.
    if (v == 0 || v < -4 || v > 9600)
        return false;
    m_quality = v;
    return true;
}

int Printer::PaperSize() const
{
    const QPageSize::PageSizeId id = m_printer->pageLayout().pageSize().id();
    for (const auto& e : kPapers)
        if (e.id == id)
            return e.code;
    return kUserPaper;
}

bool Printer::SetPaperSize(int code)
{
    for (const auto& e : kPapers)
        if (e.code == code) {
            const bool ok = m_printer->setPageSize(QPageSize(e.id));
            UpdateDcGeometry();
            return ok;
        }
    return false;
}

int Printer::PaperBin() const
{
    return m_paperBin;
}

bool Printer::SetPaperBin(int code)
{
    for (const auto& e : kBins)
        if (e.code == code) {
            m_printer->setPaperSource(e.source);
            m_paperBin = code;
            return true;
        }
    return false;
}

double Printer::Width() const
{
    return m_printer->paperRect(QPrinter::Point).width() * 20.0;
}
double Printer::Height() const
{
    return m_printer->paperRect(QPrinter::Point).height() * 20.0;
}

QPoint Printer::PhysicalOffset() const
{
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
    if (m_painter)
        m_dc.SelectPainter(m_painter.get(), page, m_printer->resolution(), m_printer->resolution(),
                           PhysicalOffset(), paper);
}

bool Printer::BeginDoc()
{
    if (Printing())
        return true;
    if (!Available())
        return false;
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
    if (!BeginDoc())
        return false;
    if (!m_printer->newPage())
        return false;
    ++m_page;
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
    const bool ok = m_painter->end();
    AfterDoc();
    return ok;
}

bool Printer::KillDoc()
{
    if (!Printing())
        return true;
    m_printer->abort();
    if (m_painter->isActive())
        m_painter->end();
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        QFile::remove(m_printer->outputFileName());
    AfterDoc();
    return true;
}

Printer& ThePrinter()
{
    if (!S().printer)
        S().printer = std::make_unique<Printer>();
    return *S().printer;
}

void ResetPrinterForTests()
{
    if (S().printer)
        S().printer->KillDoc();
    S().printer.reset();
}

}  // namespace draw

ZYM_REGISTER_RESET(kResetPlatform, draw::ResetPrinterForTests)
