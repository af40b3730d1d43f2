/*
 * Answers whether a default printer exists and copies its setup into a parameter string.
 * CheckPrinter and PrinterToPars both go through the replaceable g_query and record in g_check
 * whether it answered. Nothing is cached, so each call asks again.
 */
#include "reports/windows/printer_setup.h"

#include "common/param_string.h"
#include "platform/print/printer.h"
#include "platform/vb/module_reset.h"

namespace {

std::optional<PrinterSetup> SystemDefaultPrinter()
{
    // A printer object of its own: the program's printer may have been pointed elsewhere.
    const draw::Printer printer;
    // Both tests come before any property is read, so a missing or unreachable printer yields
    // nothing rather than a setup of defaults.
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
    // Handed out by reference, so assigning to the result replaces the query for both callers
    // below.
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
// This reset clears only the check result; a replaced query stays until ResetDefaultPrinterQuery
// is called.
ZYM_REGISTER_RESET(kResetWindows, ResetPrinterCheck)

bool CheckPrinter()
{
    g_check.PrinterPresent = g_query().has_value();
    return g_check.PrinterPresent;
}

void PrinterToPars(QString& pars)
{
    // Asked once, so the flag and the values written below describe the same answer.
    const std::optional<PrinterSetup> setup = g_query();
    g_check.PrinterPresent = setup.has_value();
    // Leaves pars untouched, including printer settings it already held.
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
