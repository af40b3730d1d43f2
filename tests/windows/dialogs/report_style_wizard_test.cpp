// The report style wizard: its first page's proposals, the template list, and the styles its
// Finish makes from a table or forms template or empty, with the templates that it refuses.
#include "welcome_fixture.h"
#include "wizard_run.h"

#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "platform/uitest/ui_driver.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "support/log_in.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "windows/dialogs/wizard/wizard_report_style.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Builds a templates database and a small shop database, walks the report style wizard through its
// pages by clicks, and checks the style that ends up last in the report tables. The templates file
// has to be saved, closed and copied to the user's folder before the shop is opened, because the
// wizard lists and imports from that copy. Make turns a Choices value into the page steps, so a
// test states its choices and the expected places. The column test needs no database and checks
// the arithmetic that the table layout rests on.
TEST(ReportStyleColumns, ColumnsShareTheWidthWithAGapBeforeAllButTheFirst)
{
    // The numbers follow from taking 40 off the width, sharing the rest evenly and giving up 100
    // as a gap before each column but the first. For 10040 in 4 columns a share is 2500: column 1
    // starts at 2500 + 100 = 2600 and is 2400 wide. For 10000 in 3 the share is 3320, hence 3420
    // and 3220.
    const struct {
        double width;
        int column, columns;
        int32_t left, size;
    } cases[] = {
        {10040, 0, 4, 0, 2500},    {10040, 1, 4, 2600, 2400}, {10040, 2, 4, 5100, 2400},
        {10040, 3, 4, 7600, 2400}, {10040, 0, 1, 0, 10000},   {10000, 1, 3, 3420, 3220},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const ColumnPlace p = TableColumnPlace(c.width, c.column, c.columns);
        EXPECT_EQ(p.Left, c.left);
        EXPECT_EQ(p.Width, c.size);
    }
}

// What the user does in the wizard, page by page.
struct Choices {
    // False takes the empty-style route, where emptyFor is read and the layout choices below are
    // ignored.
    bool fromTemplate = true;
    bool forms = false;
    // Also the order wanted in the style: Make moves the ticked fields up until the list matches.
    QStringList fields;
    QString templateTitle;
    QString group;  // empty: the blank last item
    // Empty leaves the subtotal box unticked.
    QString subtotal;
    bool totals = false;
    // Counts blocks from 1 and is read for the forms layout alone, as is noMargin.
    int columns = 1;
    bool noMargin = false;
    QString emptyFor;  // the record type of an empty style
    bool openDesigner = false;
};

// A shop: "Item" with Name, Price (a number), Photo (an image), Notes (several lines) and
// Colour; "Note" with its name. The templates database in the user's folder offers tables
// and forms layouts, good ones and faulty ones, and styles that are no templates.
class ReportStyleWizard : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        ResetWizardWindowHooks();
        // A null image stands in for each picture, so the pages need no picture files.
        WizardWindowHooks().LoadPicture = [](const QString&) { return QImage(); };
        // Taken before the designer hook goes in, so that TearDown can put the earlier hooks back.
        saved = WizardCalls();
        // Starts from the current hooks and replaces one, which leaves the others working as
        // before.
        WizardHooks h = WizardCalls();
        h.OpenReportStyleDesigner = [this](int32_t area) { designerOpened.push_back(area); };
        InstallWizardHooks(h);
        // The templates come first: making them opens and closes a database of their own, and the
        // shop must be the open one when the tests run.
        MakeTemplates();
        NewDatabase(QStringLiteral("shop.zym"));
        MakeShop();
        LogInGroupUser(1, 1, 3);
    }
    void TearDown() override
    {
        // The installed hook captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        InstallWizardHooks(saved);
        ui::UnloadAll();
        uitest::Pump();
        ResetWizardWindowHooks();
        ui::ResetUiState();
        WelcomeTest::TearDown();
    }

    // Appends an element that the wizard can find by its "specname" mark and use as a pattern.
    // Size and top are fixed here so that the tests can recognise what was taken over from the
    // prototype.
    static ReportElement& Prototype(ReportArea& area, int16_t kind, int32_t top, const char* name)
    {
        // The old count is the new element's index; the count goes up after AddElement has been
        // given that index.
        const int i = area.ElementCount;
        AddElement(area, i);
        ++area.ElementCount;
        ReportElement& e = area.Elements[size_t(i)];
        e.Kind = kind;
        e.Top = top;
        e.Width = 2000;
        e.Height = 300;
        SetPar(e.Pars, QStringLiteral("specname"), QLatin1String(name));
        return e;
    }
    // Goes from the style's slot to an area ID and from there to the area's index, since styles
    // refer to areas by ID and not by position. The area must exist, as the lookup's result is
    // dereferenced directly.
    static ReportArea& Slot(int32_t style, int slot)
    {
        ReportTablesState& rt = ReportTables();
        return rt.Areas[size_t(*FindAreaIndex(rt.Styles[size_t(style)].AreaIDs[size_t(slot)]))];
    }
    // The name's first word is the tag that puts a template under a layout, and the rest is the
    // title shown: "TABL Plain table" is listed as "Plain table". A null width leaves the style
    // without a usable width. Returns the style's index, not its ID.
    static int32_t Template(const char* name, const char* width)
    {
        const int32_t s = CreateRS(Model().Forms[0].ID, QLatin1String(name));
        SetPar(ReportTables().Styles[size_t(s)].Pars, QStringLiteral("width"),
               width ? QLatin1String(width) : QLatin1String());
        return s;
    }
    void MakeTemplates()
    {
        NewDatabase(QStringLiteral("templates-made.zym"));
        ResetReportTables();
        const int32_t table = Template("TABL Plain table", "10040");
        // The top of 40 comes back in the table test, as 40 without grouping and 590 with it.
        Prototype(Slot(table, kRecordArea), kReportField, 40, "column_data");
        // These three matter to a grouped table alone, but must be gone from the finished style in
        // either case.
        for (const char* name : {"group_header", "group_sum", "group_label"})
            Prototype(Slot(table, kRecordArea), kReportText, 0, name);
        Prototype(Slot(table, kPageSubHeader), kReportText, 20, "column_title");
        Prototype(Slot(table, kSummaryArea), kReportFormula, 60, "column_total");
        const int32_t cards = Template("FORM Cards", "10000");
        Prototype(Slot(cards, kRecordArea), kReportText, 0, "field_title");
        // The height of 250 differs from the usual 300, so the forms test can tell that it came
        // from this prototype.
        Prototype(Slot(cards, kRecordArea), kReportField, 0, "field_data").Height = 250;
        Prototype(Slot(cards, kRecordArea), kReportText, 0, "box");
        // Listed like a good template, but refused at Finish for its missing width.
        Template("TABL Without width", nullptr);
        // Has a title prototype but no "field_data", so there is no pattern for the values and
        // Finish refuses it.
        const int32_t half = Template("FORM Without values", "10000");
        Prototype(Slot(half, kRecordArea), kReportText, 0, "field_title");
        // Neither this one nor the next may be listed: the tag counts in capitals only, and a
        // style without a tag is no template.
        Template("tabl Lower case tag", "10040");
        Template("Plain style", "10040");
        // Saved and closed before the copy, so that the file on disk is complete.
        ASSERT_TRUE(SaveDB());
        ASSERT_TRUE(CloseDB());
        Globals().NoDatabase = true;
        QDir().mkpath(GetUserDataFolder());
        // QFile::copy does not overwrite, so a file from an earlier test would make the copy fail.
        QFile::remove(TemplatesFile());
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("templates-made.zym")), TemplatesFile()));
    }
    static QString TemplatesFile() { return GetUserDataFolder() + QStringLiteral("templates.dat"); }
    void MakeShop()
    {
        ModelState& m = Model();
        // Drops the template styles from memory. The shop has to start without styles, because the
        // proposed name counts them.
        ResetReportTables();
        FormDef& item = m.Forms[0];
        item.Name = QStringLiteral("Item");
        // The new database's form already has one element; it is renamed, and the added fields
        // follow from index 1.
        item.Elements[0].Name = QStringLiteral("Name");
        ids[QStringLiteral("Name")] = item.Elements[0].ID;
        ids[QStringLiteral("Price")] = AddField(0, 2, QStringLiteral("Price"));
        // Price and Colour are added with the same kind; this parameter is what makes Price a
        // number, and so the column that gets a total and its own alignment. Index 1 is the field
        // just added.
        SetPar(m.Forms[0].Elements[1].Params, QStringLiteral("ttype"), QStringLiteral("2"));
        ids[QStringLiteral("Photo")] = AddField(0, 0, QStringLiteral("Photo"));
        ids[QStringLiteral("Notes")] = AddField(0, 6, QStringLiteral("Notes"));
        ids[QStringLiteral("Colour")] = AddField(0, 2, QStringLiteral("Colour"));
        // Takes the old count as the new form's index and raises the count before the form's
        // defaults are made.
        int32_t note = m.DatabaseNow.FormCount++;
        CreateDefaultForms(note);
        m.Forms[size_t(note)].Name = QStringLiteral("Note");
        // Cuts the element lists to their counted length, so that no spare entries remain behind
        // ElementCount.
        for (int f = 0; f < 2; ++f)
            m.Forms[size_t(f)].Elements.resize(size_t(m.Forms[size_t(f)].ElementCount));
        // Three styles, which is where the 3 in the proposed name comes from. All belong to the
        // first form, "Note list" too.
        for (const char* name : {"Item list", "Item cards", "Note list"})
            CreateRS(m.Forms[0].ID, QLatin1String(name));
    }
    // Adds the field behind the last counted element and returns its ID, which is what styles
    // store, not its index.
    static int32_t AddField(int32_t f, int16_t kind, const QString& name)
    {
        FormDef& form = Model().Forms[size_t(f)];
        const int16_t e = form.ElementCount;
        InitFormFields(f, e, kind);
        form.Elements[size_t(e)].Name = name;
        ++form.ElementCount;
        return form.Elements[size_t(e)].ID;
    }

    // Compares the whole text and gives the first match, or -1 if there is none. An empty text
    // finds a blank item, which is how "no group" is chosen.
    static int IndexOf(const ui::ComboBox& combo, const QString& text)
    {
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.List(i) == text)
                return i;
        return -1;
    }
    static QStringList Items(const ui::ComboBox& combo)
    {
        QStringList items;
        for (int i = 0; i < combo.ListCount(); ++i)
            items << combo.List(i);
        return items;
    }

    // Requests kind 3 and runs body inside its modal show; cancels what body left shown.
    bool Wizard(const QString& text1, const QString& text2, std::function<void(WizardForm&)> body)
    {
        return RunWizard(kWizardReportStyle, text1, text2, std::move(body));
    }
    // Every page as the choices say, then Finish; false when the wizard stayed.
    bool Make(const Choices& c, std::function<void(WizardForm&)> beforeFinish = nullptr)
    {
        // Set from inside the modal show. The lambda may hold references to locals because it has
        // run by the time Wizard returns.
        bool finished = false;
        Wizard(QString(), QString(), [&](WizardForm& w) {
            ReportStylePage& p = w.ReportStyle;
            uitest::Click(c.fromTemplate ? w.UseWizOpt1 : w.UseWizOpt0);
            uitest::Click(w.NextButt);
            if (c.fromTemplate) {
                uitest::Click(c.forms ? p.tmpOpt1 : p.tmpOpt0);
                uitest::Click(w.NextButt);
                FieldOrderPage& f = w.FieldOrder;
                // The record type comes first, since the field list below depends on it.
                uitest::ChooseItem(f.FFCombo, IndexOf(f.FFCombo, QStringLiteral("Item")));
                for (const QString& name : c.fields)
                    for (int i = 0; i < f.FFList.ListCount(); ++i)
                        if (f.FFList.List(i) == name)
                            f.FFList.SetSelected(i, true);
                // The ticked fields in the order given, as the up button puts them.
                for (int k = 0; k < c.fields.size(); ++k) {
                    // Where field k stands now. The places before k are already settled, so it can
                    // only be at k or below; -1 for a name not in the list makes the loop below do
                    // nothing.
                    int at = -1;
                    for (int i = 0; i < f.FFList.ListCount(); ++i)
                        if (f.FFList.List(i) == c.fields[k])
                            at = i;
                    // One click moves the row up by one. With Colour at 4 and wanted at 1, three
                    // clicks bring it there.
                    for (; at > k; --at) {
                        // Selected again before each click, so that the button acts on the row
                        // being moved.
                        f.FFList.SetListIndex(at);
                        uitest::Click(f.FFButt0);
                    }
                }
                uitest::Click(w.NextButt);
                const int t = IndexOf(p.tmpSelCombo, c.templateTitle);
                // Reports a missing title by name, which would otherwise show up later as a
                // puzzling failure of the finished style.
                EXPECT_GE(t, 0) << c.templateTitle.toStdString();
                uitest::ChooseItem(p.tmpSelCombo, t);
                uitest::Click(w.NextButt);
                // The window keeps its ticks from the run before: each is clicked as needed.
                const auto tick = [](ui::CheckBox& box, bool on) {
                    // Clicks only when the box differs from what is wanted, because a click on a
                    // box that is already right would turn it over.
                    if ((box.Value() == ui::vbChecked) != on)
                        uitest::Click(box);
                };
                if (c.forms) {
                    // The items start at one block, so three blocks are item 2.
                    uitest::ChooseItem(p.tmpColCombo, c.columns - 1);
                    tick(p.tmpCheck2, c.noMargin);
                } else {
                    uitest::ChooseItem(p.tmpGroupCombo, IndexOf(p.tmpGroupCombo, c.group));
                    tick(p.tmpCheck0, !c.subtotal.isEmpty());
                    // The subtotal's column is chosen only after its box has been ticked.
                    if (!c.subtotal.isEmpty())
                        uitest::ChooseItem(p.tmpSubTotalCombo, IndexOf(p.tmpSubTotalCombo, c.subtotal));
                    tick(p.tmpCheck1, c.totals);
                }
            } else {
                // Without a template the second page asks for the record type straight away, and
                // no field or layout page follows.
                EXPECT_TRUE(p.tmpFrame1.Visible());
                uitest::ChooseItem(p.tmpFCombo, IndexOf(p.tmpFCombo, c.emptyFor));
            }
            // Both routes meet here, and the tests find "Made" as the new style's name.
            p.tmpNamText.SetText(QStringLiteral("Made"));
            if (c.openDesigner)
                uitest::Click(p.TmpEditCheck);
            // The last moment before Finish, with all choices made. A test can look at the page
            // here or take the templates file away.
            if (beforeFinish)
                beforeFinish(w);
            uitest::Click(w.FinButt);
            // A successful Finish hides the window, while a refused one leaves it open with its
            // message.
            finished = !w.Visible();
        });
        return finished;
    }

    // The last style's area of the slot, and its elements of the kind.
    static ReportArea& NewSlot(int slot) { return Slot(ReportTables().StyleCount - 1, slot); }
    // Returns copies in the area's order, so a caller may erase from the result without touching
    // the style. The scan stops at ElementCount, not at the vector's size.
    static std::vector<ReportElement> Of(const ReportArea& area, int16_t kind)
    {
        std::vector<ReportElement> found;
        for (int16_t e = 0; e < area.ElementCount; ++e)
            if (area.Elements[size_t(e)].Kind == kind)
                found.push_back(area.Elements[size_t(e)]);
        return found;
    }
    static const ReportStyle& NewStyle()
    {
        return ReportTables().Styles[size_t(ReportTables().StyleCount - 1)];
    }
    static QString Par(const ReportElement& e, const char* key) { return GetPar(e.Pars, QLatin1String(key)); }
    // Finished elements carry no such mark, so a hit means that a prototype was left in the style.
    static bool AnyMarked(const ReportArea& area, const char* name)
    {
        for (int16_t e = 0; e < area.ElementCount; ++e)
            if (GetPar(area.Elements[size_t(e)].Pars, QStringLiteral("specname")) == QLatin1String(name))
                return true;
        return false;
    }
    // A name that MakeShop did not register gives "0", because the map's operator[] adds a zero
    // entry.
    QString Id(const char* field) { return QString::number(ids[QLatin1String(field)]); }

    WizardHooks saved;
    // The area IDs that the designer was asked to open, in order.
    std::vector<int32_t> designerOpened;
    // Field IDs by name, filled in by MakeShop.
    std::map<QString, int32_t> ids;
};

TEST_F(ReportStyleWizard, TheFirstPageProposesANameAndTheDesignerOption)
{
    // The option has to match exactly: "noteditor" hides the designer box, while the same word
    // with a space behind it does not.
    const struct {
        const char* record;  // the caller's first text
        const char* option;  // its second
        bool designerShown;
        bool recordTypeFixed;
    } cases[] = {
        {"", "", true, false},
        {"", "noteditor", false, false},
        {"", "noteditor ", true, false},
        {"1", "other", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + "/" + c.option);
        // The "1" in the table just says that a record type is given. The real ID is known only
        // once the shop exists, so it is put in here.
        QString record = QLatin1String(c.record);
        if (!record.isEmpty())
            record = QString::number(Model().Forms[1].ID);
        Wizard(record, QLatin1String(c.option), [&](WizardForm& w) {
            ReportStylePage& p = w.ReportStyle;
            // Three styles in the database.
            EXPECT_EQ(p.tmpNamText.Text(), GetText(12, 4) + QStringLiteral(" 3"));
            EXPECT_EQ(p.TmpEditCheck.Visible(), c.designerShown);
            EXPECT_EQ(p.TmpEditCheck.Value(), ui::vbUnchecked);
            // A record type from the caller locks the combo on the field page, but the empty
            // style's combo stays enabled and is merely preset.
            EXPECT_EQ(w.FieldOrder->FFCombo.Enabled(), !c.recordTypeFixed);
            EXPECT_TRUE(p.tmpFCombo.Enabled());
            if (c.recordTypeFixed) {
                EXPECT_EQ(w.FieldOrder->FFCombo.Text(), QStringLiteral("Note"));
                EXPECT_EQ(p.tmpFCombo.Text(), QStringLiteral("Note"));
            }
        });
    }
}

TEST_F(ReportStyleWizard, TemplatesAreListedUnderTheirLayoutByTitle)
{
    Wizard(QString(), QString(), [&](WizardForm& w) {
        ReportStylePage& p = w.ReportStyle;
        uitest::Click(w.UseWizOpt1);
        uitest::Click(w.NextButt);
        // The tag is cut off the titles, and the lower-case and untagged styles are missing.
        // "Without width" is offered all the same, as its fault comes out at Finish.
        EXPECT_EQ(Items(p.tmpSelCombo), QStringList({"Plain table", "Without width"}));
        EXPECT_EQ(p.tmpSelCombo.ListIndex(), 0);
        // Changing the layout fills the same combo anew with the other tag's templates.
        uitest::Click(p.tmpOpt1);
        EXPECT_EQ(Items(p.tmpSelCombo), QStringList({"Cards", "Without values"}));
        uitest::Capture(w, QStringLiteral("report_style_wizard_layout_page"));
    });
}

TEST_F(ReportStyleWizard, TheTableLayoutPlacesColumnsTitlesAndTotals)
{
    // Grouping moves the first column 100 to the right and narrows it by 100, from 0 and 2500 to
    // 100 and 2400, so its right edge stays at 2500. The subtotal goes by its column's right edge:
    // Price ends at 2600 + 2400 = 5000, and the sum starts 1000 before that, at 4000.
    const struct {
        const char* name;
        const char* group;
        const char* subtotal;
        bool totals;
        std::vector<int32_t> lefts, widths;
        int32_t sumLeft;  // of the group's subtotal, -1 none
    } cases[] = {
        {"no grouping", "", "", true, {0, 2600, 5100, 7600}, {2500, 2400, 2400, 2400}, -1},
        {"grouped, the first column indented",
         "Colour",
         "",
         false,
         {100, 2600, 5100, 7600},
         {2400, 2400, 2400, 2400},
         -1},
        {"a subtotal of a column ends at its right edge",
         "Colour",
         "Price",
         false,
         {100, 2600, 5100, 7600},
         {2400, 2400, 2400, 2400},
         5000 - 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = ReportTables().StyleCount;
        Choices choices;
        choices.fields = {"Name", "Price", "Photo", "Notes"};
        choices.templateTitle = QStringLiteral("Plain table");
        choices.group = QLatin1String(c.group);
        choices.subtotal = QLatin1String(c.subtotal);
        choices.totals = c.totals;
        ASSERT_TRUE(Make(choices));
        ASSERT_EQ(ReportTables().StyleCount, before + 1);
        const ReportStyle& style = NewStyle();
        EXPECT_EQ(style.Name, QStringLiteral("Made"));
        EXPECT_EQ(GetPar(style.Pars, QStringLiteral("formid")), QString::number(Model().Forms[0].ID));
        // The group header is a field element as well, so a grouped table gives five of them here.
        std::vector<ReportElement> cells = Of(NewSlot(kRecordArea), kReportField);
        const bool grouped = c.group[0] != 0;
        // The group header first, showing the group field.
        if (grouped) {
            ASSERT_FALSE(cells.empty());
            EXPECT_EQ(Par(cells[0], "field"), Id("Colour"));
            // With the header gone, index i is column i again in both kinds of case.
            cells.erase(cells.begin());
        }
        ASSERT_EQ(cells.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(cells[i].Left, c.lefts[i]) << i;
            EXPECT_EQ(cells[i].Width, c.widths[i]) << i;
            // Grouping pushes the row down by 550 to make room for the header: 40 becomes 590.
            EXPECT_EQ(cells[i].Top, 40 + (grouped ? 550 : 0)) << "the prototype's top";
        }
        // Only the number column is aligned by the wizard; the text column checked below has no
        // "talign" at all.
        EXPECT_EQ(Par(cells[1], "talign"), QStringLiteral("1"));
        // An image gets three quarters of its column's width as height, here 2400 * 0.75 = 1800,
        // and may vary in it.
        EXPECT_EQ(cells[2].Height, std::lround(cells[2].Width * 0.75));
        EXPECT_TRUE(cells[2].Pars.contains(QStringLiteral("vary")));
        EXPECT_EQ(Par(cells[0], "talign"), QString());
        const std::vector<ReportElement> titles = Of(NewSlot(kPageSubHeader), kReportText);
        ASSERT_EQ(titles.size(), 4u);
        EXPECT_EQ(Par(titles[3], "text"), QStringLiteral("Notes"));
        // Titles take their column's place; Price starts at 2600 with and without grouping.
        EXPECT_EQ(titles[1].Left, 2600);
        // The totals: only the number column, at its own place; the others leave a hole.
        const std::vector<ReportElement> totals = Of(NewSlot(kSummaryArea), kReportFormula);
        ASSERT_EQ(totals.size(), c.totals ? 1u : 0u);
        if (c.totals) {
            EXPECT_EQ(totals[0].Left, 2600);
            // The formula names the field by its name, not by its ID.
            EXPECT_TRUE(totals[0].Formula.contains(QStringLiteral("repMathOp(|Price|, |Sum|)")));
        }
        EXPECT_EQ(GetPar(style.Pars, QStringLiteral("group_by")), grouped ? Id("Colour") : QString());
        EXPECT_EQ(GetPar(style.Pars, QStringLiteral("sort_on")), grouped ? QStringLiteral("1") : QString());
        // The sort value joins the form's ID and the group field's ID with a semicolon, so that
        // records of one group come together.
        EXPECT_EQ(GetPar(style.Pars, QStringLiteral("sort")),
                  grouped ? QString::number(Model().Forms[0].ID) + QLatin1Char(';') + Id("Colour")
                          : QString());
        // The record area has no formula except the group's subtotal, so the count shows whether
        // one was made.
        const std::vector<ReportElement> formulas = Of(NewSlot(kRecordArea), kReportFormula);
        ASSERT_EQ(formulas.size(), c.sumLeft >= 0 ? 1u : 0u);
        if (c.sumLeft >= 0)
            EXPECT_EQ(formulas[0].Left, c.sumLeft);
        // No prototype is left over, grouping or not.
        for (const char* name : {"group_header", "group_sum", "group_label"})
            EXPECT_FALSE(AnyMarked(NewSlot(kRecordArea), name)) << name;
    }
}

TEST_F(ReportStyleWizard, ASubtotalOutsideTheColumnsEndsAtTheStylesWidth)
{
    Choices choices;
    // Price is left out on purpose: with no column to line up with, its subtotal ends at the
    // style's right edge, so it starts at 10040 - 1000 = 9040.
    choices.fields = {"Name", "Colour"};
    choices.templateTitle = QStringLiteral("Plain table");
    choices.group = QStringLiteral("Colour");
    choices.subtotal = QStringLiteral("Price");
    ASSERT_TRUE(Make(choices));
    const std::vector<ReportElement> sums = Of(NewSlot(kRecordArea), kReportFormula);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_EQ(sums[0].Left, 10040 - 1000);
}

TEST_F(ReportStyleWizard, TheFormsLayoutPutsTitlesBesideValuesInABox)
{
    // A value is 1600 narrower than its box, 1500 for the title's side and 100 at the end: 10000
    // gives 8400, 4900 gives 3300 and 3333 gives 1733. Two blocks with a margin lose 100 each from
    // their half of 5000. "col_n" holds the blocks beyond the first and stays empty for a single
    // one.
    const struct {
        const char* name;
        int columns;
        bool noMargin;
        int32_t valueWidth, boxWidth, boxTop;
        const char* colN;
    } cases[] = {
        {"one block", 1, false, 8400, 10000, 100, ""},
        {"two blocks with a margin", 2, false, 3300, 4900, 100, "1"},
        {"three blocks without a margin", 3, true, 1733, 3333, 0, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Choices choices;
        choices.forms = true;
        choices.fields = {"Name", "Photo", "Notes"};
        choices.templateTitle = QStringLiteral("Cards");
        choices.columns = c.columns;
        choices.noMargin = c.noMargin;
        ASSERT_TRUE(Make(choices));
        EXPECT_EQ(GetPar(NewStyle().Pars, QStringLiteral("col_n")), QLatin1String(c.colN));
        const ReportArea& area = NewSlot(kRecordArea);
        const std::vector<ReportElement> values = Of(area, kReportField);
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0].Left, 1500);
        EXPECT_EQ(values[0].Width, c.valueWidth);
        EXPECT_EQ(values[0].Height, 250) << "the prototype's";
        // The image at most 3,000 wide, 0.7 of it high; several lines 2,000 high.
        EXPECT_EQ(values[1].Width, std::min(3000, c.valueWidth));
        EXPECT_EQ(values[1].Height, std::lround(values[1].Width * 0.7));
        EXPECT_EQ(values[2].Height, 2000);
        // The margin adds 100 above the first value. In the first case the tops are 200, then 200
        // + 250 + 100 = 550, then 550 + 2100 + 100 = 2750.
        const int32_t top = 100 + (c.noMargin ? 0 : 100);
        EXPECT_EQ(values[0].Top, top);
        EXPECT_EQ(values[1].Top, top + 250 + 100);
        EXPECT_EQ(values[2].Top, values[1].Top + values[1].Height + 100);
        const std::vector<ReportElement> texts = Of(area, kReportText);
        // The box and three titles. The box comes first and has no text, so the title of field i
        // is at i + 1.
        ASSERT_EQ(texts.size(), 4u);
        const ReportElement& box = texts[0];
        EXPECT_EQ(Par(box, "text"), QString());
        EXPECT_EQ(box.Left, 0);
        EXPECT_EQ(box.Top, c.boxTop);
        EXPECT_EQ(box.Width, c.boxWidth);
        // The box reaches 100 below the last value; in the first case 2750 + 2000 + 100 = 4850.
        EXPECT_EQ(box.Height, values[2].Top + 2000 + 100);
        EXPECT_EQ(Par(texts[2], "text"), QStringLiteral("Photo:"));
        EXPECT_EQ(texts[2].Left, 100);
        EXPECT_EQ(texts[2].Width, 1500);
    }
}

TEST_F(ReportStyleWizard, AnEmptyStyleTakesOnlyItsNameAndRecordType)
{
    Choices choices;
    choices.fromTemplate = false;
    choices.emptyFor = QStringLiteral("Note");
    choices.openDesigner = true;
    ASSERT_TRUE(Make(choices, [](WizardForm& w) {
        EXPECT_TRUE(w.ReportStyle->tmpFCombo.Visible());
        EXPECT_FALSE(w.ReportStyle->tmpWizMorePic0.Visible());
        uitest::Capture(w, QStringLiteral("report_style_wizard_empty_style"));
    }));
    const ReportStyle& style = NewStyle();
    EXPECT_EQ(style.Name, QStringLiteral("Made"));
    // Each slot still gets an area of the chosen record type, though nothing is in it.
    for (int slot = 0; slot < kAreaRoles; ++slot) {
        EXPECT_EQ(NewSlot(slot).FormID, Model().Forms[1].ID);
        EXPECT_EQ(NewSlot(slot).ElementCount, 0);
    }
    // The designer is opened once, and with the ID of the first slot's area rather than the
    // style's.
    EXPECT_EQ(designerOpened, std::vector<int32_t>{NewSlot(0).ID});
}

TEST_F(ReportStyleWizard, FaultyTemplatesAndAFailedImportAddNothing)
{
    // The message is the item number in text group 1952: 3 for a template that lacks something it
    // needs, 4 when the import itself fails. The case that removes the file has to stay last,
    // since nothing puts the file back within the test.
    const struct {
        const char* name;
        bool forms;
        const char* title;
        bool removeFile;
        int message;
    } cases[] = {
        {"no width", false, "Without width", false, 3},
        {"no value prototype", true, "Without values", false, 3},
        {"the templates database went away", false, "Plain table", true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t styles = ReportTables().StyleCount;
        const int32_t areas = ReportTables().AreaCount;
        // A copy, not a reference, so that the comparison below would notice a change made to the
        // style in place.
        const ReportStyle last = NewStyle();
        // Forgets the messages of the case before, so that the last one shown belongs to this run.
        shown_.clear();
        Choices choices;
        choices.forms = c.forms;
        choices.fields = {"Name"};
        choices.templateTitle = QLatin1String(c.title);
        // Asked for on purpose: the empty list at the end shows that a refused Finish does not
        // open the designer.
        choices.openDesigner = true;
        // The file goes away only after the wizard has listed its templates, so the failure arises
        // at Finish and not on an earlier page.
        Make(choices, [&](WizardForm&) {
            if (c.removeFile)
                ASSERT_TRUE(QFile::remove(TemplatesFile()));
        });
        // The area count is checked besides the style count, as an import broken off halfway could
        // leave areas without a style.
        EXPECT_EQ(ReportTables().StyleCount, styles);
        EXPECT_EQ(ReportTables().AreaCount, areas);
        EXPECT_EQ(NewStyle().Name, last.Name);
        EXPECT_EQ(NewStyle().Pars, last.Pars);
        ASSERT_FALSE(shown_.empty());
        EXPECT_EQ(shown_.back().Text, GetText(1952, c.message));
        EXPECT_TRUE(designerOpened.empty());
    }
}

}  // namespace
