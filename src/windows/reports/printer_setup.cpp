#include "windows/reports/printer_setup.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "platform/print/printer.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

std::optional<PrinterSetup> SystemDefaultPrinter()
{
    // A printer object of its own: the program's printer may have been pointed elsewhere.
    const draw::Printer printer;
    if (printer.DeviceName().isEmpty() || !printer.Available())
        return std::nullopt;
    PrinterSetup setup;
    setup.DeviceName = printer.DeviceName();
    setup.Orientation = printer.Orientation();
    setup.Duplex = printer.Duplex();
    setup.ColorMode = printer.ColorMode();
    setup.PrintQuality = printer.PrintQuality();
    setup.PaperBin = printer.PaperBin();
    return setup;
}

std::function<std::optional<PrinterSetup>()> g_query = SystemDefaultPrinter;
PrinterCheckState g_check;

void ResetPrinterCheck()
{
    g_check = PrinterCheckState{};
}

}  // namespace

std::function<std::optional<PrinterSetup>()>& DefaultPrinterQuery()
{
    return g_query;
}
void ResetDefaultPrinterQuery()
{
    g_query = SystemDefaultPrinter;
}

PrinterCheckState& PrinterCheck()
{
    return g_check;
}
ZYM_REGISTER_RESET(kResetWindows, ResetPrinterCheck)

bool CheckPrinter()
{
    g_check.PrinterPresent = g_query().has_value();
    return g_check.PrinterPresent;
}

void PrinterToPars(QString& pars)
{
    const std::optional<PrinterSetup> setup = g_query();
    g_check.PrinterPresent = setup.has_value();
    if (!setup)
        return;
    SetPar(pars, QStringLiteral("prn_name"), setup->DeviceName);
    SetPar(pars, QStringLiteral("prn_orient"), QString::number(setup->Orientation));
    SetPar(pars, QStringLiteral("prn_copies"), QStringLiteral("1"));
    SetPar(pars, QStringLiteral("prn_duplex"), QString::number(setup->Duplex));
    SetPar(pars, QStringLiteral("prn_color"), QString::number(setup->ColorMode));
    SetPar(pars, QStringLiteral("prn_quality"), QString::number(setup->PrintQuality));
    SetPar(pars, QStringLiteral("prn_size"), QString::number(draw::vbPRPSA4));
    SetPar(pars, QStringLiteral("prn_source"), QString::number(setup->PaperBin));
    SetPar(pars, QStringLiteral("orient"), QStringLiteral("0"));
}

namespace {

const QString kNameKey = QStringLiteral("prn_name");

struct NumericKey {
    const char* key;
    bool (draw::Printer::*give)(int);
    int ui::PrintDialogRequest::*field;
};
// In the order the settings are given to the printer.
const NumericKey kNumericKeys[] = {
    {"prn_orient", &draw::Printer::SetOrientation, &ui::PrintDialogRequest::orientation},
    {"prn_copies", &draw::Printer::SetCopies, &ui::PrintDialogRequest::copies},
    {"prn_duplex", &draw::Printer::SetDuplex, &ui::PrintDialogRequest::duplex},
    {"prn_color", &draw::Printer::SetColorMode, &ui::PrintDialogRequest::colorMode},
    {"prn_quality", &draw::Printer::SetPrintQuality, &ui::PrintDialogRequest::printQuality},
    {"prn_size", &draw::Printer::SetPaperSize, &ui::PrintDialogRequest::paperSize},
    {"prn_source", &draw::Printer::SetPaperBin, &ui::PrintDialogRequest::paperSource},
};

// The longest name the stored settings keep.
constexpr int kStoredNameLength = 31;

}  // namespace

std::optional<int16_t> ReadPrinterKey(const QString& pars, const QString& key)
{
    const double value = std::nearbyint(ValD(GetPar(pars, key)));
    if (!(value >= -32768 && value <= 32767))
        return std::nullopt;
    return static_cast<int16_t>(value);
}

bool SelectPrinterByName(const QString& name)
{
    return SelectPrinterByNameOn(draw::ThePrinter(), name);
}

bool SelectPrinterByNameOn(draw::Printer& printer, const QString& name)
{
    const QStringList names = draw::Printer::PrinterNames();
    QString wanted = name;
    if (wanted.isEmpty()) {
        wanted = draw::SystemDefaultPrinter()();
        if (wanted.isEmpty())
            return false;
    }
    if (printer.DeviceName().compare(wanted, Qt::CaseInsensitive) == 0 &&
        names.contains(printer.DeviceName()))
        return true;
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return printer.SetCurrentPrinter(n);
    for (const QString& n : names)
        if (n.startsWith(wanted, Qt::CaseInsensitive))
            return printer.SetCurrentPrinter(n);
    return false;
}

void ApplyPrinterSettings(const QString& pars)
{
    ApplyPrinterSettingsTo(draw::ThePrinter(), pars);
}

void ApplyPrinterSettingsTo(draw::Printer& printer, const QString& pars)
{
    SelectPrinterByNameOn(printer, GetPar(pars, kNameKey));
    for (const NumericKey& k : kNumericKeys) {
        const std::optional<int16_t> value = ReadPrinterKey(pars, QLatin1String(k.key));
        if (value && *value != 0)
            (printer.*k.give)(*value);
    }
}

void ApplyPrintDialogChoices(draw::Printer& printer, const ui::PrintDialogRequest& request)
{
    for (const NumericKey& k : kNumericKeys)
        if (const int value = request.*k.field; value != 0)
            (printer.*k.give)(value);
}

int32_t ShowPrintDialog(QString& pars)
{
    if (!CheckPrinter()) {
        ShowMessage(GetText(1567, 1), kMsgExclamation, QString());
        return 0;
    }
    SelectPrinterByName(GetPar(pars, kNameKey));
    ui::PrintDialogRequest request;
    request.setupOnly = true;
    request.printerName = draw::ThePrinter().DeviceName();
    request.copies = 0;
    for (const NumericKey& k : kNumericKeys)
        request.*k.field = ReadPrinterKey(pars, QLatin1String(k.key)).value_or(0);
    if (request.copies <= 0)
        request.copies = 1;
    if (!ui::ShowPrintDialog(request))
        return 0;
    SetPar(pars, kNameKey, request.printerName.left(kStoredNameLength));
    for (const NumericKey& k : kNumericKeys)
        SetPar(pars, QLatin1String(k.key), QString::number(request.*k.field));
    return 1;
}
