#pragma once
// The system's default printer as the report styles see it: whether there is one, and its
// setup written into the settings of a new style.
#include <QString>

#include <functional>
#include <optional>

// The setup of a printer in the original's numbers (orientation 1 portrait, 2 landscape;
// duplex 1 none, 2 long side, 3 short side; colour 1 monochrome, 2 colour).
struct PrinterSetup {
    QString DeviceName;
    int Orientation = 1;
    int Duplex = 1;
    int ColorMode = 2;
    int PrintQuality = -4;
    int PaperBin = 7;
};
// The default printer's setup; nothing when there is none or it cannot be queried. Tests
// replace it.
std::function<std::optional<PrinterSetup>()>& DefaultPrinterQuery();
void ResetDefaultPrinterQuery();

struct PrinterCheckState {
    bool PrinterPresent = false;  // the default printer could be queried at the last check
};
PrinterCheckState& PrinterCheck();

// True when the default printer can be queried; sets PrinterPresent.
bool CheckPrinter();
// Writes the default printer's setup into pars: prn_name, prn_orient, prn_copies 1,
// prn_duplex, prn_color, prn_quality, prn_size 9 (A4, whatever the printer's paper),
// prn_source and orient 0. Nothing without a printer.
void PrinterToPars(QString& pars);
