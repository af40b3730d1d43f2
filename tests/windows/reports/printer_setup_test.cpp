/*
 * Checks how the default printer's setup becomes the prn_ keys of a style's parameter string, and
 * whether a printer is reported as present. Two tests replace the function behind
 * DefaultPrinterQuery() with a fixed answer, and the last one leaves the system's own in place.
 * That function is shared state, so the fixture resets it after each test.
 */
#include "windows/reports/printer_setup.h"

#include "common/param_string.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

class PrinterSetupTest : public ::testing::Test {
protected:
    void TearDown() override { ResetDefaultPrinterQuery(); }
};

TEST_F(PrinterSetupTest, ANewStyleTakesTheDefaultPrintersSetupWithA4Paper)
{
    PrinterSetup office;
    office.DeviceName = QStringLiteral("Office");
    office.Orientation = 2;
    office.Duplex = 3;
    office.ColorMode = 1;
    office.PrintQuality = 600;
    office.PaperBin = 2;
    // The capture is by value because the stored function outlives office: TearDown runs only
    // after the test body has returned.
    DefaultPrinterQuery() = [office] { return std::optional<PrinterSetup>(office); };
    QString pars;
    PrinterToPars(pars);
    QString expected;
    // Copies and paper size are not set above, yet 1 and 9 are expected. Whole strings are
    // compared, so an extra key fails too.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{{"prn_name", "Office"},
                                                                                     {"prn_orient", "2"},
                                                                                     {"prn_copies", "1"},
                                                                                     {"prn_duplex", "3"},
                                                                                     {"prn_color", "1"},
                                                                                     {"prn_quality", "600"},
                                                                                     {"prn_size", "9"},
                                                                                     {"prn_source", "2"},
                                                                                     {"orient", "0"}})
        SetPar(expected, QLatin1String(key), QLatin1String(value));
    EXPECT_EQ(pars, expected);
    EXPECT_TRUE(PrinterCheck().PrinterPresent);
    EXPECT_TRUE(CheckPrinter());
}

TEST_F(PrinterSetupTest, WithoutAPrinterNothingIsWritten)
{
    DefaultPrinterQuery() = [] { return std::optional<PrinterSetup>(); };
    // Starting from text that is not empty tells "left alone" apart from "cleared".
    QString pars = QStringLiteral("kept");
    PrinterToPars(pars);
    EXPECT_EQ(pars, QStringLiteral("kept"));
    EXPECT_FALSE(PrinterCheck().PrinterPresent);
    EXPECT_FALSE(CheckPrinter());
}

// The system's own answer: a machine without printers gives a style no printer keys.
TEST_F(PrinterSetupTest, TheSystemsDefaultPrinterIsAskedForItsName)
{
    const QString name = QPrinterInfo::defaultPrinterName();
    QString pars;
    PrinterToPars(pars);
    // Both expectations follow the machine: with no default printer, name is empty, CheckPrinter()
    // must be false and prn_name must read as empty.
    EXPECT_EQ(CheckPrinter(), !name.isEmpty());
    EXPECT_EQ(GetPar(pars, QStringLiteral("prn_name")), name);
}

}  // namespace
