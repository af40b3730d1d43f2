#pragma once
// The system's default printer as the report styles see it: whether there is one, and its
// setup written into the settings of a new style.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace draw {
class Printer;
}
namespace ui {
struct PrintDialogRequest;
}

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

// The eight printer keys of a style (or any settings that a caller keeps for printing):
// prn_name, prn_orient, prn_copies, prn_duplex, prn_color, prn_quality, prn_size, prn_source,
// the numbers in the original's meanings.

// A numeric printer key as the printer takes it: rounded, half to even; nothing for a value
// outside 16 bits. A missing or empty key reads 0.
std::optional<int16_t> ReadPrinterKey(const QString& pars, const QString& key);

// Makes the printer of that name current: one whose name equals it (case ignored) first, else
// the first in the system's order whose name begins with it (the set-up dialog stores names
// cut to 31 characters). An empty name means the system's default printer. False, the
// current printer unchanged, when none matches.
bool SelectPrinterByName(const QString& name);
bool SelectPrinterByNameOn(draw::Printer& printer, const QString& name);
// The stored printer made current (or, when it is gone, the current one kept) and given every
// stored setting it takes; the others are skipped without a message.
void ApplyPrinterSettings(const QString& pars);
// The same on a printer object of the caller's: the program's printer stays as it was.
void ApplyPrinterSettingsTo(draw::Printer& printer, const QString& pars);
// What the user chose in the system's print dialog given to the printer as stored settings
// are: orientation, copies, duplex, colour, quality, paper and bin; a choice of 0, or one
// the printer refuses, is skipped.
void ApplyPrintDialogChoices(draw::Printer& printer, const ui::PrintDialogRequest& request);
// The system's printer set-up dialog on the stored settings. Nonzero when the user confirmed;
// then all eight keys hold the dialog's choices. 0 (the keys unchanged) on cancel, or with a
// message when no printer is installed. The chosen printer is not made current: callers
// apply the settings. The stored printer may be made current on the way.
int32_t ShowPrintDialog(QString& pars);
