/*
 * Checks the reading of the action catalogue and its agreement with the executor. One test loads
 * the data file from the source tree and compares its codes with the executor's arms in both
 * directions. The others load small texts, mostly built by Entry, and check markers, lookups and
 * table limits. Reported events collect in events_ through the AddLine hook, and TearDown resets
 * the event report and the catalogue, which outlive a single test.
 */
#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "startup/event_report.h"

#include "support/qt_printers.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook captures this, so it must not be called after the fixture is gone.
        EventHooks().AddLine = [this](const QString& text, const QString&) { events_ << text; };
    }
    void TearDown() override
    {
        ResetEventReport();
        ResetActionCatalogue();
    }
    QStringList events_;
};

// Builds one entry: the head line, then rest, then a line for each parameter. Entry("b", "T", 1)
// gives 0,b,help,b,"T",1 and then 1,"P0","h". A result line has to be passed in rest, because it
// stands before the parameters.
QByteArray Entry(const QByteArray& code, const QByteArray& title, int params, const QByteArray& rest = "")
{
    QByteArray e = "0,b,help," + code + ",\"" + title + "\"," + QByteArray::number(params) + "\r\n" + rest;
    for (int i = 0; i < params; ++i)
        e += "1,\"P" + QByteArray::number(i) + "\",\"h\"\r\n";
    return e;
}

TEST_F(Catalogue, TheShippedFileHoldsAnEntryForEveryCodeOfTheExecutorAndNoOther)
{
    QFile file(QStringLiteral(ZYM_SOURCE_DIR "/resources/data/ubact.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(LoadActionCatalogueText(file.readAll()));
    const ActionCatalogueState& cat = ActionCatalogue();
    QSet<QString> arms;
    for (const ActionArm& arm : ActionArms())
        arms.insert(arm.Code);
    QSet<QString> entries;
    for (int i = 0; i < cat.ActionDefCount; ++i) {
        const ActionDef& d = cat.ActionDefs[static_cast<size_t>(i)];
        SCOPED_TRACE(d.Code.toStdString());
        // Checked before the insert, so a code that occurs twice fails at its second entry.
        EXPECT_FALSE(entries.contains(d.Code));
        entries.insert(d.Code);
        // Loop heads belong to the script editor's own list, not to the executor.
        EXPECT_EQ(arms.contains(d.Code), d.ChooserClass != QLatin1String("for"));
        EXPECT_FALSE(ActionGroupIcon(d.Title).isEmpty()) << d.Title.toStdString();
        // A title starts with a three-letter group: in "SCR: Entry" the characters at 3 and 4 are
        // the colon and the blank.
        EXPECT_EQ(d.Title.mid(3, 2), ": ");
        EXPECT_FALSE(d.HelpTopic.isEmpty());
        for (int k = 0; k < d.ParamCount; ++k)
            if (d.ParamType[static_cast<size_t>(k)] == 200)
                EXPECT_FALSE(d.ParamChoices[static_cast<size_t>(k)].isEmpty());
    }
    // The other direction: an arm without an entry fails here.
    for (const QString& code : arms)
        EXPECT_TRUE(entries.contains(code)) << code.toStdString();
    EXPECT_TRUE(events_.isEmpty()) << events_.join("\n").toStdString();
}

TEST_F(Catalogue, EntriesAndTheirMarkers)
{
    // The order of the marks counts. "-*" makes the entry hidden with a result, while in "*-" only
    // the star is a mark and the minus stays in the title. The "!" before a caption means required
    // and is cut off, as are the blanks around it.
    const QByteArray text =
        "free header\r\n***\r\n" + Entry("a", "-*SCR: Hidden with result", 0, "  !needed  \r\n") + "\r\n" +
        Entry("b", "*-SCR: Visible", 1, "plain\r\n") + "\r\n" +
        "0,b,h,c,\"FLD: Choice\",2\r\n200,\"!Mode\",\"One\",\"one: One*two: Two\"\r\n1,\"x\",\"y\"\r\n";
    ASSERT_TRUE(LoadActionCatalogueText(text));
    const ActionCatalogueState& cat = ActionCatalogue();
    ASSERT_EQ(cat.ActionDefCount, 3);
    const ActionDef& a = cat.ActionDefs[0];
    EXPECT_TRUE(a.Hidden);
    EXPECT_EQ(a.ReturnsResult, 1);
    EXPECT_EQ(a.ResultCaption, "needed");
    EXPECT_EQ(a.ResultRequired, 1);
    const ActionDef& b = cat.ActionDefs[1];
    EXPECT_FALSE(b.Hidden);
    EXPECT_EQ(b.Title, "-SCR: Visible");
    // "P0" and not "plain": the line after a starred title is the result's caption and not a
    // parameter.
    EXPECT_EQ(b.ParamCaption[0], "P0");
    const ActionDef& c = cat.ActionDefs[2];
    EXPECT_EQ(c.ParamRequired[0], 1);
    EXPECT_EQ(c.ParamCaption[0], "Mode");
    EXPECT_EQ(c.ParamChoices[0], "one: One*two: Two");  // a list consumes four items
    EXPECT_EQ(c.ParamCaption[1], "x");
    EXPECT_EQ(FindActionDef("c"), 2);
    // A miss gives 0 here, the same number as a hit on the first entry; the lookup that ignores
    // case gives -1.
    EXPECT_EQ(FindActionDef("C"), 0);
    EXPECT_EQ(FindActionDefNoCase("C"), 2);
    EXPECT_EQ(FindActionDefNoCase("zz"), -1);
    EXPECT_EQ(ActionGroupIcon(c.Title), "act_field");
    EXPECT_EQ(ActionGroupIcon("XYZ: none"), "");
}

// A damaged or oversized file never writes past the table: what fits is kept, the rest reported.
TEST_F(Catalogue, DamagedOrOversizedFilesKeepWhatFits)
{
    // Empty text, text without the marker line and a marker with nothing after it all fail and
    // leave no entries.
    EXPECT_FALSE(LoadActionCatalogueText(""));
    EXPECT_FALSE(LoadActionCatalogueText("no marker\r\n"));
    EXPECT_FALSE(LoadActionCatalogueText("***\r\n"));
    EXPECT_EQ(ActionCatalogue().ActionDefCount, 0);

    // 140 has to stay above kActionDefSlots for this part to test the limit.
    QByteArray many = "***\r\n";
    for (int i = 0; i < 140; ++i)
        many += Entry("c" + QByteArray::number(i), "SCR: Entry", 0) + "\r\n";
    events_.clear();
    EXPECT_TRUE(LoadActionCatalogueText(many));
    EXPECT_EQ(ActionCatalogue().ActionDefCount, kActionDefSlots);
    EXPECT_EQ(ActionCatalogue().ActionDefs.size(), static_cast<size_t>(kActionDefSlots));
    // One report covers the whole overflow, not one for each dropped entry.
    EXPECT_EQ(events_.size(), 1);

    events_.clear();
    // Seven parameters are more than an entry can hold; the second entry shows whether reading
    // resumes at the right line.
    ASSERT_TRUE(LoadActionCatalogueText("***\r\n" + Entry("wide", "SCR: Wide", 7) + "\r\n" +
                                        Entry("next", "SCR: Next", 1)));
    ASSERT_EQ(ActionCatalogue().ActionDefCount, 2);
    EXPECT_EQ(ActionCatalogue().ActionDefs[0].ParamCount, kActionParamSlots);
    EXPECT_EQ(ActionCatalogue().ActionDefs[0].ParamCaption[4], "P4");
    EXPECT_EQ(ActionCatalogue().ActionDefs[1].Code, "next");  // the extra parameters were passed over
    EXPECT_EQ(events_.size(), 1);
}

}  // namespace
