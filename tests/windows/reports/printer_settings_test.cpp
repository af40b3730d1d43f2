// The stored printer settings: choosing the printer by name, the set-up dialog on the keys and
// the settings given to the printer. Printers come from the printer object's seam, so no print
// server is needed; the dialog is answered through its answerer.
#include "common/param_string.h"
#include "platform/print/printer.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/module_reset.h"
#include "windows/reports/printer_setup.h"
#include "startup/message_box.h"
#include "support/kept_messages.h"
#include "support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Checks how printer settings travel between a parameter string, the set-up dialog and the printer
// object. The fixture replaces the sources of printer names and of the default printer with
// lambdas, so a test decides which printers exist. Dialog tests install an answerer that plays the
// user: it receives the request built from the keys, may change it, and confirms or cancels by its
// return value. The current printer is shared state, so set-up starts from a fresh printer object.
const char* const kKeys[] = {"prn_name",  "prn_orient",  "prn_copies", "prn_duplex",
                             "prn_color", "prn_quality", "prn_size",   "prn_source"};

class PrinterSettingsTest : public KeptMessagesTest {
protected:
    void SetUp() override
    {
        KeptMessagesTest::SetUp();
        // "Office 2" stands before "Office" on purpose, since the lookup tests depend on the list
        // order. "Lab" is current at the start because it is the default.
        UsePrinters({"Office 2", "Office", "Lab"}, "Lab");
    }
    void TearDown() override
    {
        // Answerers capture locals of their test by reference, so none may stay installed once the
        // test body has ended.
        ui::SetPrintDialogAnswerer(nullptr);
        ResetDefaultPrinterQuery();
        KeptMessagesTest::TearDown();
    }
    // Printers of the seam, and a printer object made afresh on the default one.
    static void UsePrinters(const QStringList& names, const QString& defaultName)
    {
        draw::ResetPrinterForTests();
        // The names are captured by value because the lambda is called after this function has
        // returned.
        draw::SystemPrinterNames() = [names] { return names; };
        draw::SystemDefaultPrinter() = [defaultName] { return defaultName; };
        DefaultPrinterQuery() = [defaultName]() -> std::optional<PrinterSetup> {
            // An empty default name stands for a system without a default printer, reported as no
            // value rather than as a set-up with an empty name.
            if (defaultName.isEmpty())
                return std::nullopt;
            PrinterSetup s;
            s.DeviceName = defaultName;
            return s;
        };
    }
    static QString Current() { return draw::ThePrinter().DeviceName(); }
    // Builds a parameter string by setting the pairs one by one on an empty string; keys not
    // listed stay absent.
    static QString Pars(std::initializer_list<std::pair<const char*, const char*>> keys)
    {
        QString pars;
        for (const auto& [k, v] : keys)
            SetPar(pars, QLatin1String(k), QLatin1String(v));
        return pars;
    }
};

TEST_F(PrinterSettingsTest, APrinterIsChosenByItsNameThenByItsBeginning)
{
    struct Case {
        const char* name;
        QString current;  // made current first
        QString asked;
        bool found;
        QString after;
    };
    const std::vector<Case> cases = {
        // The exact name wins over a printer listed before it whose name begins the same.
        {"exact before prefix", "Lab", "Office", true, "Office"},
        {"case ignored", "Lab", "office 2", true, "Office 2"},
        {"the current one stays", "Office", "OFFICE", true, "Office"},
        // A name cut to fewer characters finds the first printer it begins.
        {"prefix", "Lab", "Offi", true, "Office 2"},
        {"empty is the default", "Office", "", true, "Lab"},
        {"none such", "Office", "Basement", false, "Office"},
    };
    for (const Case& c : cases) {
        // Each row sets its own starting printer, because a failed lookup is expected to leave
        // that one current. Without it the later checks would mean nothing, so a failure here ends
        // the test.
        ASSERT_TRUE(draw::ThePrinter().SetCurrentPrinter(c.current)) << c.name;
        EXPECT_EQ(SelectPrinterByName(c.asked), c.found) << c.name;
        EXPECT_EQ(Current(), c.after) << c.name;
    }
}

TEST_F(PrinterSettingsTest, WithoutADefaultPrinterAnEmptyNameFindsNone)
{
    // An empty name otherwise resolves to the default printer; here there is none to resolve to,
    // even though one printer is listed.
    UsePrinters({"Office"}, "");
    EXPECT_FALSE(SelectPrinterByName(QString()));
    EXPECT_TRUE(SelectPrinterByName(QStringLiteral("office")));
    EXPECT_EQ(Current(), "Office");
}

TEST_F(PrinterSettingsTest, NumericKeysAreRoundedHalfToEvenWithinSixteenBits)
{
    struct Case {
        const char* value;
        // No value means the number does not fit 16 bits; missing or non-numeric text reads as 0
        // instead.
        std::optional<int16_t> read;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is judged after
    // rounding, so 32767.5 becomes 32768 and is refused although its whole part would fit.
    const std::vector<Case> cases = {
        {"-4", -4},
        {"2.5", 2},
        {"3.5", 4},
        {"70000", std::nullopt},
        {"-32768", -32768},
        {"32767", 32767},
        {"32767.5", std::nullopt},
        {"", 0},
        {"abc", 0},
    };
    for (const Case& c : cases) {
        const QString pars = Pars({{"prn_quality", c.value}});
        EXPECT_EQ(ReadPrinterKey(pars, QStringLiteral("prn_quality")), c.read) << c.value;
    }
    EXPECT_EQ(ReadPrinterKey(QString(), QStringLiteral("prn_quality")), std::optional<int16_t>(0));
}

TEST_F(PrinterSettingsTest, AConfirmedDialogWritesAllEightKeys)
{
    ui::PrintDialogRequest seen;
    ui::SetPrintDialogAnswerer([&](ui::PrintDialogRequest& r) {
        // Copied before the answers are filled in, so the checks on it show what the stored keys
        // supplied.
        seen = r;
        r.printerName = QStringLiteral("Office");
        r.orientation = 2;
        r.paperSize = 8;
        return true;
    });
    // Keys absent before are added; values beyond 16 bits are not handed to the dialog.
    QString pars = Pars({{"prn_name", "office 2"},
                         {"prn_quality", "-4"},
                         {"prn_copies", "2.5"},
                         {"prn_duplex", "3.5"},
                         {"prn_source", "70000"}});
    EXPECT_NE(ShowPrintDialog(pars), 0);
    EXPECT_TRUE(seen.setupOnly);
    // The key holds "office 2"; the request carries the printer's own spelling.
    EXPECT_EQ(seen.printerName, "Office 2");
    EXPECT_EQ(seen.printQuality, -4);
    EXPECT_EQ(seen.copies, 2);
    EXPECT_EQ(seen.duplex, 4);
    // 70000 does not fit 16 bits, so the field is 0, and confirming writes that 0 back over the
    // stored 70000.
    EXPECT_EQ(seen.paperSource, 0);
    for (const char* k : kKeys)
        EXPECT_FALSE(GetPar(pars, QLatin1String(k)).isEmpty()) << k;
    EXPECT_EQ(GetPar(pars, "prn_name"), "Office");
    EXPECT_EQ(GetPar(pars, "prn_orient"), "2");
    EXPECT_EQ(GetPar(pars, "prn_size"), "8");
    EXPECT_EQ(GetPar(pars, "prn_quality"), "-4");
    EXPECT_EQ(GetPar(pars, "prn_copies"), "2");
    EXPECT_EQ(GetPar(pars, "prn_source"), "0");
    // The dialog's printer is not made current; the stored one was.
    EXPECT_EQ(Current(), "Office 2");
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PrinterSettingsTest, ANameIsStoredWithAtMostThirtyOneCharacters)
{
    // The name has 37 characters, so its first 31 end inside the word "room".
    const QString longName = QStringLiteral("Printer on the second floor, room 214");
    const QString name31 = longName.left(31);
    // The shortened name is also a printer of its own, listed first, so looking it up has an exact
    // match.
    UsePrinters({name31, longName}, name31);
    ui::SetPrintDialogAnswerer([&](ui::PrintDialogRequest& r) {
        r.printerName = longName;
        return true;
    });
    QString pars;
    ASSERT_NE(ShowPrintDialog(pars), 0);
    EXPECT_EQ(GetPar(pars, "prn_name"), name31);
    // A name of 31 characters is stored whole and finds its printer again.
    ui::SetPrintDialogAnswerer([&](ui::PrintDialogRequest& r) {
        r.printerName = name31;
        return true;
    });
    ASSERT_NE(ShowPrintDialog(pars), 0);
    EXPECT_EQ(GetPar(pars, "prn_name"), name31);
    EXPECT_TRUE(SelectPrinterByName(name31));
    EXPECT_EQ(Current(), name31);
}

TEST_F(PrinterSettingsTest, ACancelledDialogLeavesEveryKeyEvenForARemovedPrinter)
{
    ui::SetPrintDialogAnswerer([](ui::PrintDialogRequest& r) {
        // Changed before cancelling, to show that edits to the request do not reach the keys.
        r.orientation = 2;
        return false;
    });
    const QString before = Pars({{"prn_name", "Removed printer"}, {"prn_orient", "1"}, {"prn_size", "9"}});
    QString pars = before;
    EXPECT_EQ(ShowPrintDialog(pars), 0);
    // Comparing the whole string also catches keys added or reordered, not just changed values.
    EXPECT_EQ(pars, before);
    EXPECT_EQ(Current(), "Lab");
}

TEST_F(PrinterSettingsTest, WithoutAPrinterTheDialogIsNotShown)
{
    UsePrinters({}, "");
    bool shown = false;
    // The assignment is also the return value: a dialog that did appear would set the flag and
    // count as confirmed.
    ui::SetPrintDialogAnswerer([&](ui::PrintDialogRequest&) { return shown = true; });
    QString pars = Pars({{"prn_orient", "2"}});
    EXPECT_EQ(ShowPrintDialog(pars), 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(pars, Pars({{"prn_orient", "2"}}));
    // Stops the test when no message was kept, so that the index below is valid.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1567, 1));
}

TEST_F(PrinterSettingsTest, TheStoredSettingsAreGivenToThePrinterAndRefusedOnesSkipped)
{
    QTemporaryDir dir;
    // The reference is held across both calls below: choosing another printer changes this object
    // instead of replacing it.
    draw::Printer& printer = draw::ThePrinter();
    printer.SetOutputFile(dir.filePath("out.pdf"));
    // A known size set beforehand makes it visible that the refused prn_size leaves the old value
    // standing.
    ASSERT_TRUE(printer.SetPaperSize(9));
    // Good and refused values are mixed in one call to show that a refused one does not hold back
    // the rest: duplex 9 and size 70000 are skipped, while copies, colour, quality and source take
    // effect.
    ApplyPrinterSettings(Pars({{"prn_name", "Office"},
                               {"prn_orient", "2"},
                               {"prn_copies", "3"},
                               {"prn_duplex", "9"},
                               {"prn_color", "1"},
                               {"prn_quality", "-2"},
                               {"prn_size", "70000"},
                               {"prn_source", "4"}}));
    EXPECT_EQ(Current(), "Office");
    EXPECT_EQ(printer.Orientation(), draw::vbPRORLandscape);
    EXPECT_EQ(printer.Copies(), 3);
    EXPECT_EQ(printer.Duplex(), draw::vbPRDPSimplex);
    EXPECT_EQ(printer.ColorMode(), draw::vbPRCMMonochrome);
    EXPECT_EQ(printer.PrintQuality(), -2);
    // 70000 is beyond 16 bits, so the 9 set before the call remains.
    EXPECT_EQ(printer.PaperSize(), 9);
    EXPECT_EQ(printer.PaperBin(), 4);
    // A printer that is gone keeps the current one, which still takes the settings.
    ApplyPrinterSettings(Pars({{"prn_name", "Removed printer"}, {"prn_size", "11"}, {"prn_orient", "1"}}));
    EXPECT_EQ(Current(), "Office");
    // The size changes from 9 to 11 although the named printer was not found, so a failed choice
    // does not end the call early.
    EXPECT_EQ(printer.PaperSize(), 11);
    EXPECT_EQ(printer.Orientation(), draw::vbPRORPortrait);
    EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
