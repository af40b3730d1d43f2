// The wizards of text outputs: running an output (paths, extensions, the lists that follow
// the choices, Finish and the overwrite question), the field order page, and templates made
// from a style or empty.
#include "welcome_fixture.h"
#include "wizard_run.h"

#include "actions/record_sources.h"
#include "common/param_string.h"
#include "data/output_template.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/records/record_store.h"
#include "exchange/text_output_write.h"
#include "exchange/text_outputs.h"
#include "platform/uitest/ui_driver.h"
#include "startup/event_report.h"
#include "support/log_in.h"
#include "startup/file_paths.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "windows/dialogs/wizard/wizard_output_template.h"
#include "windows/dialogs/wizard/wizard_text_output.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/startup/file_dialogs.h"

#include <QDir>
#include <QFile>

#include <array>
#include <optional>

namespace {

// Kind 2 stands for an ordinary text field in these tests. Kind 0, passed where a test needs it,
// is the picture field that becomes an img tag in HTML.
TemplateField Field(const char* name, int16_t kind = 2)
{
    return {QString::fromUtf8(name), kind};
}

// Fills Areas from index 0 in the order given and leaves the others as TextOutFormat makes them.
// The index is not checked, so the list must not be longer than Areas. The position matters, since
// the tests read the result by the same index: the third text passed here comes back in
// g.Areas[2].
TextOutFormat Style(int16_t kind, std::initializer_list<const char*> areas)
{
    TextOutFormat s;
    s.Name = QStringLiteral("style");
    s.Kind = kind;
    int j = 0;
    for (const char* a : areas)
        s.Areas[static_cast<size_t>(j++)] = QString::fromUtf8(a);
    return s;
}

// In order: the title, the mail address and the encoding, which replace [title], [mail address]
// and [encoding]. The mail address is itself a field placeholder, so it has to come through the
// generation with its brackets.
const TemplateTexts kTexts{QStringLiteral("The title"), QStringLiteral("[E-mail]"), QStringLiteral("UTF-8")};

// Tests how the output file gets its name: the path is fitted to an extension, the extension is
// taken from the template's kind and settings, and some kinds take no file at all.
TEST(OutputPaths, ExtensionsAndPathsOfTheOutputFile)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The file must be on disk before the cases run, because the free name is found by looking at
    // the folder. The temporary QFile closes at the end of the statement and leaves an empty
    // taken.html, so that taken.txt with html has to become taken1.html.
    QFile(folder + QStringLiteral("taken.html")).open(QIODevice::WriteOnly);
    // With another extension the name is cut at its first dot, so out.2026.final.txt becomes
    // out.html. With the same extension the path is kept whole, so out.2026.txt keeps its middle
    // part. The comparison minds case: HTML is not html, and the path is therefore rebuilt.
    const struct {
        const char* name;
        const char* path;
        const char* ext;
        const char* becomes;
    } cases[] = {
        {"out with html", "out.txt", "html", "out.html"},
        {"several dots keep the part before the first", "out.2026.final.txt", "html", "out.html"},
        {"the same extension stays", "out.2026.txt", "txt", "out.2026.txt"},
        {"an existing file gets a free name", "taken.txt", "html", "taken1.html"},
        {"case counts", "out.HTML", "html", "out.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutputPathFor(folder + QLatin1String(c.path), QLatin1String(c.ext)),
                  folder + QLatin1String(c.becomes));
    }
    // Kind 5 gives doc whatever the setting says. The other kinds here take the ext setting as it
    // stands, unless it is empty, consists of dots or holds a slash or backslash; then txt is
    // used, so that a setting cannot lead the output into another folder.
    const struct {
        int16_t kind;
        const char* ext;
        const char* used;
    } exts[] = {
        {0, "html", "html"}, {5, "html", "doc"}, {5, "", "doc"}, {2, "csv", "csv"}, {2, "../x", "txt"},
        {2, "a/b", "txt"},   {2, "a\\b", "txt"}, {2, "", "txt"}, {2, "..", "txt"},  {3, "md", "md"},
    };
    for (const auto& e : exts) {
        TextOutTemplate t;
        t.Kind = e.kind;
        // The extension is stored as a parameter inside the template's settings text, and
        // OutputExtension has to read it back from there.
        SetPar(t.Settings, QStringLiteral("ext"), QLatin1String(e.ext));
        EXPECT_EQ(OutputExtension(t), QLatin1String(e.used)) << e.kind << " " << e.ext;
    }
    // These kinds end somewhere other than in a file; kind 6 is the clipboard and kind 7 a mail in
    // the tests further down. The wizard hides its file line for them.
    for (int16_t kind : {4, 6, 7, 8})
        EXPECT_FALSE(OutputKindTakesFile(kind)) << kind;
    for (int16_t kind : {0, 1, 2, 3, 5})
        EXPECT_TRUE(OutputKindTakesFile(kind)) << kind;
}

// A row is offered when its number, written in decimal, occurs anywhere in the text. The second
// argument is the count of rows, so the numbers tried run from 0 to one less.
TEST(OutputTemplateRows, TheOfferIsAPlainSubstringTest)
{
    // Of the rows 0 to 13, the text "12" contains "1", "2" and "12", so three rows are offered and
    // not just row 12. A text that is meant to name row 12 alone cannot be written.
    EXPECT_EQ(OfferedRows(QStringLiteral("12"), 14), (QList<int>{1, 2, 12}));
    // Row 2 stands in the text but is left out, because with two rows the numbers end at 1.
    EXPECT_EQ(OfferedRows(QStringLiteral("0 1 2"), 2), (QList<int>{0, 1}));
    EXPECT_EQ(OfferedRows(QString(), 5), QList<int>{});
}

// One field goes through each placeholder, one area per placeholder, so that a wrong text points
// at the placeholder that made it. The exact bytes are compared, line ends included, since they
// become part of the stored template.
TEST(OutputTemplateText, OnePlainFieldPrice)
{
    const TextOutFormat style =
        Style(2, {"[td field name]", "[td field value]", "[tr field name and value]", "[comma field value]",
                  "[field number]", "[xml]", "[title]|[mail address]|[encoding]",
                  "[doc field name and value]", "[clip field name and value][mail body]"});
    // The 9 is the number of areas to work through and has to match the list above. The flag after
    // the fields is the HTML switch; it is off here and the table markup still comes, as that is
    // part of the placeholder's own text.
    const GeneratedAreas g = GenerateTemplateAreas(style, 9, {Field("Price")}, false, kTexts);
    EXPECT_EQ(g.Areas[0], QStringLiteral("<td valign=top bgcolor=#F4F4F4><b>Price</b></td>\r\n"));
    // The value placeholders do not put a value in yet. They leave the field name in brackets,
    // which is replaced with the record's content when the template is run.
    EXPECT_EQ(g.Areas[1], QStringLiteral("<td valign=top>[Price]</td>\r\n"));
    EXPECT_EQ(
        g.Areas[2],
        QStringLiteral(
            "<tr><td valign=top><b>Price:</b></td><td valign=top bgcolor=#F4F4F4>[Price]</td></tr>\r\n"));
    EXPECT_EQ(g.Areas[3], QStringLiteral("[Price]"));
    EXPECT_EQ(g.Areas[4], QStringLiteral("1"));
    EXPECT_EQ(g.Areas[5], QStringLiteral("<RECORD Price=\"[Price^text REPM\"->']\" />"));
    // The flag is raised by the [xml] placeholder in area 5. The next test has the word xml
    // without brackets and expects the flag to stay down.
    EXPECT_TRUE(g.Xml);
    // The bars between the three placeholders stay, so each replacement touches just its own
    // brackets. The encoding comes out as a whole attribute, name and quotes included, and not as
    // the bare word.
    EXPECT_EQ(g.Areas[6], QStringLiteral("The title|[E-mail]|encoding=\"UTF-8\""));
    EXPECT_EQ(g.Areas[7], QStringLiteral("<B>Price</b>: [Price]\r\n"));
    // Two placeholders in one area are both replaced, each at its place: the clipboard form gives
    // the line with the equals sign, the mail body the line with the colon.
    EXPECT_EQ(g.Areas[8], QStringLiteral("Price = [Price]\r\nPrice: [Price]\r\n"));
}

// Bracketed words that the generator does not know have to survive, because a field placeholder
// such as [Name] looks just like them and is needed later, when the template is run.
TEST(OutputTemplateText, PlaceholdersAreFoundWithoutCaseAndOthersStay)
{
    const TextOutFormat style =
        Style(0, {"<h1>[TITLE]</h1>[BR][Name]", "[Comma Field Value]", "no xml here"});
    const GeneratedAreas g = GenerateTemplateAreas(style, 3, {Field("A"), Field("B")}, true, kTexts);
    EXPECT_EQ(g.Areas[0], QStringLiteral("<h1>The title</h1>[BR][Name]"));
    // With several fields the comma placeholder joins their brackets with a comma and a space, and
    // puts nothing after the last one.
    EXPECT_EQ(g.Areas[1], QStringLiteral("[A], [B]"));
    EXPECT_FALSE(g.Xml);
    // Only the first row of the table carries the grey background.
    const GeneratedAreas rows = GenerateTemplateAreas(Style(0, {"[tr field name and value]"}), 1,
                                                      {Field("A"), Field("B")}, true, kTexts);
    // Two fields make two rows, so a count of 1 shows that the second row went without the
    // background. The check below it shows that the row with the background is the one for A.
    EXPECT_EQ(rows.Areas[0].count(QStringLiteral("bgcolor=#F4F4F4")), 1);
    EXPECT_TRUE(
        rows.Areas[0].startsWith(QStringLiteral("<tr><td valign=top><b>A:</b></td><td valign=top bgcolor")));
}

// The same field of kind 0 is generated twice and just the HTML switch differs. Without HTML the
// picture field falls back to the plain bracket that a text field gets.
TEST(OutputTemplateText, AnImageFieldIsAPictureInHtmlOnly)
{
    const TextOutFormat style = Style(0, {"[td field value]"});
    EXPECT_EQ(GenerateTemplateAreas(style, 1, {Field("Photo", 0)}, true, kTexts).Areas[0],
              QStringLiteral("<td valign=top><img src='[Photo]'></td>\r\n"));
    EXPECT_EQ(GenerateTemplateAreas(style, 1, {Field("Photo", 0)}, false, kTexts).Areas[0],
              QStringLiteral("<td valign=top>[Photo]</td>\r\n"));
}

// A field name comes from the user and lands in three places with different rules: as text in a
// cell, as an XML attribute name and inside the value placeholder. Each case gives one name and
// what has to stand in each place.
TEST(OutputTemplateText, NamesFromOutsideAreEscapedWhereTheyStandInMarkup)
{
    const QString longName(1000, QLatin1Char('x'));
    // For the attribute name, characters that do not fit are dropped and a leading digit gets an
    // underscore: 1st price becomes _1stprice. In the placeholder, quotes and angle brackets are
    // escaped, while a lone ampersand stays as typed: A & B is shown as A &amp; B but is still
    // looked up as [A & B]. The long name has to come through uncut.
    const struct {
        QString name;
        QString shown;      // in the name cell
        QString attribute;  // the XML attribute name
        QString value;      // the value placeholder
    } cases[] = {
        {QStringLiteral("Say \"hi\""), QStringLiteral("Say &quot;hi&quot;"), QStringLiteral("Sayhi"),
         QStringLiteral("[Say &quot;hi&quot;]")},
        {QStringLiteral("Bob's <b>"), QStringLiteral("Bob&#39;s &lt;b&gt;"), QStringLiteral("Bobsb"),
         QStringLiteral("[Bob&#39;s &lt;b&gt;]")},
        {QStringLiteral("A & B"), QStringLiteral("A &amp; B"), QStringLiteral("AB"),
         QStringLiteral("[A & B]")},
        {QStringLiteral("1st price"), QStringLiteral("1st price"), QStringLiteral("_1stprice"),
         QStringLiteral("[1st price]")},
        {longName, longName, longName, QLatin1Char('[') + longName + QLatin1Char(']')},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters because the last name has 1000 and would flood the failure message.
        SCOPED_TRACE(c.name.left(20).toStdString());
        const TextOutFormat style =
            Style(0, {"[td field name]", "[xml]", "[td field value]", "[tr field name and value]"});
        const GeneratedAreas g = GenerateTemplateAreas(style, 4, {{c.name, 2}}, true, kTexts);
        EXPECT_EQ(g.Areas[0], QStringLiteral("<td valign=top bgcolor=#F4F4F4><b>") + c.shown +
                                  QStringLiteral("</b></td>\r\n"));
        // Just the start is compared, up to the equals sign and the opening quote. What follows is
        // the value placeholder, which this test does not look at in XML.
        EXPECT_TRUE(g.Areas[1].startsWith(QStringLiteral("<RECORD ") + c.attribute + QStringLiteral("=\"")))
            << g.Areas[1].left(60).toStdString();
        EXPECT_EQ(g.Areas[2], QStringLiteral("<td valign=top>") + c.value + QStringLiteral("</td>\r\n"));
        EXPECT_TRUE(g.Areas[3].contains(QStringLiteral("<b>") + c.shown + QStringLiteral(":</b>")));
    }
}

// A shop: the form "Item" (Name, Price, Photo) and a second form "Note"; the folder "Stock"
// holds two items and a note, "Notes" one note, "Empty" nothing.
class OutputWizardPage : public WelcomeTest {
public:
    // The order counts. The base fixture comes first, then the hooks, so that windows opened by a
    // test find the replacements, then the styles, the database and its content, and last the
    // login.
    void SetUp() override
    {
        WelcomeTest::SetUp();
        ResetWizardWindowHooks();
        // An empty image stands in for the wizard's pictures, so the tests do not depend on
        // picture files.
        WizardWindowHooks().LoadPicture = [](const QString&) { return QImage(); };
        // Taken before the replacements below go in, since TearDown puts exactly this set back.
        saved = WizardCalls();
        // A copy of the present hooks, so the ones not replaced here keep working as they were.
        WizardHooks h = WizardCalls();
        // The main window's filler, as the program installs it.
        h.FillTemplateCombo = [](ui::ComboBox& combo, int16_t f, int16_t type, int16_t, int16_t) {
            // Adds the templates of form f whose kind fits the output type. The kinds of a type
            // are listed in row type of text 3655 and are matched as a substring. The loop goes by
            // TemplateCount, so a test that empties Templates has to set the count to 0 as well.
            const FormDef& form = Model().Forms[static_cast<size_t>(f)];
            for (int t = 0; t < form.TemplateCount; ++t)
                if (GetText(3655, type)
                        .contains(QString::number(form.Templates[static_cast<size_t>(t)].Kind))) {
                    combo.AddItem(form.Name + QStringLiteral("::") +
                                  form.Templates[static_cast<size_t>(t)].Name);
                    // Form and template are packed into one number. Template 2 of form 1 gets 1 *
                    // 700 + 2 = 702, and GetComboFieldPair gets both back by dividing: 702 / 700
                    // is 1, the remainder is 2. This holds while a form has fewer than 701
                    // templates.
                    combo.SetItemData(combo.NewIndex(), f * 700 + t);
                }
        };
        h.GetComboFieldPair = [](const ui::ComboBox& combo, int16_t& f, int16_t& t) {
            // With no entry chosen the value is -701. Any negative value gives -1 for both
            // numbers, so the caller sees that there is no pair instead of form 0, which a plain
            // division of a small negative number would give.
            const int v = combo.ListIndex() < 0 ? -700 - 1 : combo.ItemData(combo.ListIndex());
            f = static_cast<int16_t>(v < 0 ? -1 : v / 700);
            t = static_cast<int16_t>(v < 0 ? -1 : v % 700);
        };
        InstallWizardHooks(h);
        TextOutputHooks out = TextOutputCalls();
        // Notes the path instead of starting a program for it, and reports success. The lambda
        // holds this fixture, so TearDown has to take it out again before the fixture is gone.
        out.OpenDocument = [this](const QString& path) {
            opened << path;
            return true;
        };
        InstallTextOutputHooks(out);
        EventHooks().AddLine = [this](const QString& text, const QString&) { events << text; };
        QFile data(QStringLiteral(ZYM_SOURCE_DIR "/resources/data/textout.dat"));
        // A failed assertion here ends SetUp, and the test framework then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        ASSERT_TRUE(LoadOutputTemplatesFrom(data.readAll()));
        // MakeShop renames the first form of this new database, so the database has to be there
        // before it.
        database = NewDatabase(QStringLiteral("shop.zym"));
        MakeShop();
        LogInGroupUser(1, 1, 3);
        // Starts with no answers for the file dialogs. A test that expects a dialog calls emplace
        // again with its own list, which destroys this object first and then builds the new one.
        files.emplace();
    }
    void TearDown() override
    {
        // Undoes SetUp while the model is still there: the dialog answers go first, then the
        // hooks, then the windows. The pump lets events still waiting for the closed windows run
        // out before the tables and the base fixture are taken down.
        files.reset();
        InstallWizardHooks(saved);
        ResetTextOutputHooks();
        ui::UnloadAll();
        uitest::Pump();
        ResetWizardWindowHooks();
        ui::ResetUiState();
        ResetTextOutTables();
        WelcomeTest::TearDown();
    }

    // Fills the new database. The IDs kept in the members are those of the elements and folders,
    // not their positions, because records refer to their fields by ID.
    void MakeShop()
    {
        ModelState& m = Model();
        FormDef& item = m.Forms[0];
        item.Name = QStringLiteral("Item");
        // A new form already has one element, its name field. It is named here so that the
        // templates can rely on [Name].
        item.Elements[0].Name = QStringLiteral("Name");
        nameID = item.Elements[0].ID;
        priceID = AddField(0, 2, QStringLiteral("Price"));
        photoID = AddField(0, 0, QStringLiteral("Photo"));
        // The count is raised first and its old value is the index of the new form. With one form
        // in the database, note is 1 and FormCount becomes 2.
        int32_t note = m.DatabaseNow.FormCount++;
        CreateDefaultForms(note);
        m.Forms[static_cast<size_t>(note)].Name = QStringLiteral("Note");
        noteNameID = m.Forms[static_cast<size_t>(note)].Elements[0].ID;
        stock = AddFolder(kTopRootID, QStringLiteral("Stock"));
        notes = AddFolder(kTopRootID, QStringLiteral("Notes"));
        empty = AddFolder(kTopRootID, QStringLiteral("Empty"));
        // The note stands first: the record types are listed in form order all the same.
        AddRecords(stock, m.Forms[1].ID, {{{noteNameID, QStringLiteral("Count on Friday")}}});
        // Each inner list is one record, given as pairs of field ID and text. Stock thus holds
        // three records, two of them items; the tests below count on those numbers and on the
        // prices 20 and 35.
        AddRecords(stock, item.ID,
                   {{{nameID, QStringLiteral("Lamp")}, {priceID, QStringLiteral("20")}},
                    {{nameID, QStringLiteral("Chair")}, {priceID, QStringLiteral("35")}}});
        AddRecords(notes, m.Forms[1].ID, {{{noteNameID, QStringLiteral("Paint the shelf")}}});
        // The element tables hold what the forms hold, as after a load.
        for (int f = 0; f < 2; ++f)
            m.Forms[static_cast<size_t>(f)].Elements.resize(
                static_cast<size_t>(m.Forms[static_cast<size_t>(f)].ElementCount));
    }
    // Puts the field into the slot after the last one in use: the old ElementCount is its index,
    // and the count goes up once the slot is filled. The name is set after InitFormFields has
    // prepared the slot. Call it before MakeShop's final resize, which leaves the table exactly
    // ElementCount long.
    static int32_t AddField(int32_t f, int16_t kind, const QString& name)
    {
        FormDef& form = Model().Forms[static_cast<size_t>(f)];
        const int16_t e = form.ElementCount;
        InitFormFields(f, e, kind);
        form.Elements[static_cast<size_t>(e)].Name = name;
        ++form.ElementCount;
        return form.Elements[static_cast<size_t>(e)].ID;
    }
    // A template of the form by hand, with its kind's defaults.
    static void AddTemplate(int16_t f, int16_t kind, const QString& name, const QString& record)
    {
        // The new template is appended, so back() is the one just made. Area 1 is the part written
        // once for each record; the other areas keep the defaults of the kind.
        AddOutputTemplate(f, kind);
        TextOutTemplate& t = Model().Forms[static_cast<size_t>(f)].Templates.back();
        t.Name = name;
        t.Areas[1] = record;
        SetPar(t.Settings, QStringLiteral("noopen"), QStringLiteral("1"));
    }
    // The folder becomes the current one.
    static void EnterFolder(int32_t folder)
    {
        // The wizard reads its records from RootNow, so a test has to enter the folder before it
        // opens the wizard. The ID is set after the load, so that it names this folder whatever
        // the load left there.
        LoadRootData(folder, Model().RootNow);
        Model().RootNow.ID = folder;
    }

    // Requests the kind and runs body inside its modal show; cancels what body left shown.
    bool Wizard(int16_t kind, const QString& text1, const QString& text2,
                std::function<void(WizardForm&)> body)
    {
        // The result is true where Finish closed the wizard, and false where the body left it open
        // and it was cancelled. The text output wizard stays open after Finish, so its tests
        // expect false even when a file was written.
        return RunWizard(kind, text1, text2, std::move(body));
    }
    static int FindEntry(const ui::ComboBox& combo, const QString& text)
    {
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.List(i).startsWith(text))
                return i;
        return -1;
    }
    // A file that cannot be opened gives a text of its own instead of an empty one, so a failed
    // check shows that the file was missing and not that it was empty.
    static QString Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unread>");
    }

    QString database;
    WizardHooks saved;
    QStringList opened;
    // Lines sent to the event report. They are added to failure messages, where they can show why
    // a wizard did not come up.
    QStringList events;
    std::optional<uitest::FileDialogAnswers> files;
    // Field IDs of the two forms, set by MakeShop. The name fields of the forms share the name
    // Name, and their IDs are what tells them apart.
    int32_t nameID = 0, priceID = 0, photoID = 0, noteNameID = 0;
    int32_t stock = 0, notes = 0, empty = 0;
};

TEST_F(OutputWizardPage, AQueryRunPassesNoTypeAndGetsTheFirst)
{
    AddTemplate(0, 0, QStringLiteral("Items page"), QStringLiteral("<p>[Name]</p>"));
    EnterFolder(stock);
    // The second text carries the output type. Left empty, it has to be read as type 0, which also
    // picks the caption, row 0 of text 3650. Next and Back are off because this wizard has a
    // single page.
    EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QString(), [](WizardForm& w) {
        EXPECT_EQ(w.toType, 0);
        EXPECT_EQ(w.Caption(), GetText(3650, 0));
        EXPECT_TRUE(w.TextOutput->toFrame.Visible());
        EXPECT_FALSE(w.NextButt.Enabled());
        EXPECT_FALSE(w.BackButt.Enabled());
    }));
}

// Stock lists its note before the items, so the order expected here cannot come from the records.
// It follows the forms, with Item at 0 and Note at 1.
TEST_F(OutputWizardPage, RecordTypesInFormOrderAndTheCountOfTheChosenOne)
{
    AddTemplate(0, 0, QStringLiteral("Items page"), QStringLiteral("<p>[Name]</p>"));
    AddTemplate(1, 0, QStringLiteral("Notes page"), QStringLiteral("<p>[Name]</p>"));
    EnterFolder(stock);
    EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QStringLiteral("1"), [](WizardForm& w) {
        TextOutputPage& p = w.TextOutput;
        ASSERT_EQ(p.toCombo0.ItemData(p.toCombo0.ListIndex()), kSourceFolderNow);
        ASSERT_EQ(p.toCombo1.ListCount(), 2);
        EXPECT_EQ(p.toCombo1.List(0), QStringLiteral("Item"));
        EXPECT_EQ(p.toCombo1.List(1), QStringLiteral("Note"));
        // The label is a fixed text with the count behind it: 2 for Lamp and Chair, and 1 once
        // Note is chosen. The folder's three records are never shown as one sum.
        EXPECT_EQ(p.toLabel2.Caption(), GetText(340, 5) + QStringLiteral("2"));
        EXPECT_EQ(p.toCombo2.List(0), QStringLiteral("Item::Items page"));
        EXPECT_TRUE(w.FinButt.Enabled());
        uitest::Capture(w, QStringLiteral("wizard_text_output_page"));
        // Choosing the other type has to renew three things together: the count label, the
        // template list and toTypeRecCount.
        p.toCombo1.SetListIndex(1);
        EXPECT_EQ(p.toLabel2.Caption(), GetText(340, 5) + QStringLiteral("1"));
        EXPECT_EQ(p.toCombo2.List(0), QStringLiteral("Note::Notes page"));
        EXPECT_EQ(p.toTypeRecCount, 1);
    }));
}

// The folder is emptied while the wizard is open, since the page has to change from a filled state
// to the empty one.
TEST_F(OutputWizardPage, AnEmptySourceSaysSoAndFinishStaysOff)
{
    AddTemplate(0, 0, QStringLiteral("Items page"), QStringLiteral("<p>[Name]</p>"));
    EnterFolder(stock);
    EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QStringLiteral("1"), [](WizardForm& w) {
        TextOutputPage& p = w.TextOutput;
        // The source that holds nothing: the current record of a folder without one.
        Model().RootNow.RecordIDs.clear();
        // The list and its count are kept apart in the model, so both are cleared. The click on
        // the source is then run by hand, because the chosen source itself has not changed.
        Model().RootNow.RecordCount = 0;
        p.toCombo_Click(0);
        ASSERT_EQ(p.toCombo1.ListCount(), 1);
        EXPECT_EQ(p.toCombo1.List(0), GetText(507, 0));
        // The entry is just a message. Its -1 marks that no form stands behind it, and with no
        // form there are no templates to offer and nothing to finish.
        EXPECT_EQ(p.toCombo1.ItemData(0), -1);
        EXPECT_EQ(p.toLabel2.Caption(), QString());
        EXPECT_FALSE(p.toFrameIn.Visible());
        EXPECT_FALSE(w.FinButt.Enabled());
    }));
}

// Runs without the shop, so it loads the English texts itself and drops them at the end. The old
// entry is there to show that the list is emptied before the message goes in.
TEST(FillFormComboTest, NoRecordsLeaveTheEntryThatSaysSo)
{
    LoadEnglishTexts();
    ui::Window window(QStringLiteral("Host"));
    ui::ComboBox combo(&window);
    combo.AddItem(QStringLiteral("old"));
    FillFormCombo(combo, {}, 0);
    ASSERT_EQ(combo.ListCount(), 1);
    EXPECT_EQ(combo.List(0), GetText(507, 0));
    EXPECT_EQ(combo.ItemData(0), -1);
    ResetTextTable();
}

// The list of templates follows the record type; a form chosen again whose list was shown
// last keeps the template chosen on it.
TEST_F(OutputWizardPage, TheTemplateListFollowsTheRecordType)
{
    AddTemplate(0, 0, QStringLiteral("Items page"), QStringLiteral("<p>[Name]</p>"));
    // A second template of another kind that the same output type admits, so that there is a
    // choice to keep or to lose.
    AddTemplate(0, 1, QStringLiteral("Item pages"), QStringLiteral("<p>[Name]</p>"));
    EnterFolder(stock);
    EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QStringLiteral("1"), [](WizardForm& w) {
        TextOutputPage& p = w.TextOutput;
        p.toCombo2.SetListIndex(1);
        // The same form once more, as another source whose first type it is would give.
        p.toCombo1.SetListIndex(0);
        // The handler is run by hand, so it takes effect even though the chosen row stays the
        // same. The list may not be refilled from scratch here, or the choice would fall back to
        // the first template.
        p.toCombo_Click(1);
        EXPECT_EQ(p.toCombo2.ListIndex(), 1);
        // The note form has no HTML template: no list, no Finish.
        p.toCombo1.SetListIndex(1);
        EXPECT_FALSE(p.toCombo2.Visible());
        EXPECT_FALSE(w.FinButt.Enabled());
        // Back on the items, their list again, Finish with it.
        p.toCombo1.SetListIndex(0);
        EXPECT_TRUE(p.toCombo2.Visible());
        // Still 2, which shows that the list was emptied before it was filled again.
        EXPECT_EQ(p.toCombo2.ListCount(), 2);
        EXPECT_TRUE(w.FinButt.Enabled());
    }));
}

TEST_F(OutputWizardPage, FinishWritesTheFolderRecordsAndKeepsThePage)
{
    AddTemplate(0, 0, QStringLiteral("Items page"), QStringLiteral("<p>[Name]</p>"));
    EnterFolder(stock);
    const QString out = Path(QStringLiteral("out.txt"));
    QString written;
    EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QStringLiteral("1"), [&](WizardForm& w) {
        TextOutputPage& p = w.TextOutput;
        // The box keeps the full path in its tag. Choosing a template, run by hand here, fits the
        // path to that template, so out.txt becomes out.html for kind 0.
        p.toText.SetTag(out);
        p.toCombo_Click(2);
        // Kept outside the body, because the file is read after the wizard has gone.
        written = p.toText.Tag();
        EXPECT_EQ(written, Path(QStringLiteral("out.html")));
        EXPECT_TRUE(p.toText.Visible());
        uitest::Click(w.FinButt);
        // Finish leaves the page open and ready, so the user can write another output with the
        // same choices.
        EXPECT_TRUE(w.Visible());
        EXPECT_TRUE(w.FinButt.Enabled());
    }));
    const QString page = Read(written);
    EXPECT_TRUE(page.contains(QStringLiteral("<p>Lamp</p>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<p>Chair</p>")));
    // The note lies in the same folder but belongs to the other form, so its text must not get
    // into the items' file.
    EXPECT_FALSE(page.contains(QStringLiteral("Friday")));
}

// The overwrite question: Yes writes over, No asks for another file (its cancel writes
// nothing), Cancel writes nothing. Finish twice with the same path asks the second time.
TEST_F(OutputWizardPage, FinishTwiceAsksTheSecondTime)
{
    AddTemplate(0, 0, QStringLiteral("Items page"), QStringLiteral("<p>[Name]</p>"));
    EnterFolder(stock);
    const QString out = Path(QStringLiteral("list.html"));
    // An empty string among the dialog's answers is a cancelled file dialog. The last column names
    // the file to look into afterwards, which is the first path except where the user has picked
    // another one.
    const struct {
        const char* name;
        int32_t answer;
        QStringList chosen;  // the file dialog's answers after No
        bool written;
        const char* to;
    } cases[] = {
        {"yes writes over", kMsgYes, {}, true, "list.html"},
        {"cancel writes nothing", kMsgCancel, {}, false, "list.html"},
        {"no and a cancelled dialog write nothing", kMsgNo, {QString()}, false, "list.html"},
        {"no and another file", kMsgNo, {QStringLiteral("other.html")}, true, "other.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the case before would make the first Finish ask already, and the test
        // needs that first run to go through without a question.
        QFile::remove(out);
        QFile::remove(Path(QStringLiteral("other.html")));
        QStringList dialog;
        for (const QString& f : c.chosen)
            dialog << (f.isEmpty() ? QString() : Path(f));
        files.emplace(dialog);
        shown_.clear();
        EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QStringLiteral("1"), [&](WizardForm& w) {
            w.TextOutput->toText.SetTag(out);
            uitest::Click(w.FinButt);
            EXPECT_TRUE(shown_.empty());
            // Empties the file that the first Finish has written but leaves it in place. It still
            // causes the question, and the text Lamp can then be in it just when the second Finish
            // wrote it.
            QFile(out).open(QIODevice::WriteOnly | QIODevice::Truncate);
            answers_ = {c.answer};
            uitest::Click(w.FinButt);
        }));
        // Exactly one question is expected, also for the case with another file: other.html was
        // removed above, so choosing it does not lead to a second question.
        ASSERT_EQ(shown_.size(), 1u) << Texts().join(QStringLiteral("\n")).toStdString()
                                     << events.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(shown_[0].Text, ReplaceStar(GetText(515, 0), out));
        const QString target = Path(QLatin1String(c.to));
        EXPECT_EQ(Read(target).contains(QStringLiteral("Lamp")), c.written);
    }
}

TEST_F(OutputWizardPage, TemplateKindsAndTheFileLine)
{
    // Kinds 5, 2 and 3 write a file, so their line shows and the path follows the extension; the
    // unusable one of kind 2 ends as txt. Kinds 7 and 6 take no file: the line is hidden and the
    // path stays out.txt, although their setting says html.
    const struct {
        int16_t kind;
        const char* ext;
        bool fileLine;
        const char* becomes;
    } cases[] = {
        {5, "html", true, "out.doc"},  {2, "../../etc/x", true, "out.txt"}, {7, "html", false, "out.txt"},
        {6, "html", false, "out.txt"}, {3, "csv", true, "out.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both the list and its count are reset, so each case has its one template at index 0,
        // where the extension is then set.
        Model().Forms[0].Templates.clear();
        Model().Forms[0].TemplateCount = 0;
        AddTemplate(0, c.kind, QStringLiteral("T"), QStringLiteral("[Name]"));
        SetPar(Model().Forms[0].Templates[0].Settings, QStringLiteral("ext"), QLatin1String(c.ext));
        EnterFolder(stock);
        EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QStringLiteral("0"), [&](WizardForm& w) {
            TextOutputPage& p = w.TextOutput;
            p.toText.SetTag(Path(QStringLiteral("out.txt")));
            p.toCombo_Click(2);
            EXPECT_EQ(p.toText.Visible(), c.fileLine);
            EXPECT_EQ(p.toLabel5.Visible(), c.fileLine);
            EXPECT_EQ(p.toButton2.Visible(), c.fileLine);
            EXPECT_FALSE(p.toLabel4.Visible());
            EXPECT_EQ(p.toText.Tag(), Path(QLatin1String(c.becomes)));
        }));
    }
}

// Hiding the file line does not clear the path behind it. The path in the tag still names an
// existing file, so Finish asks the overwrite question although the user sees no path on the page.
TEST_F(OutputWizardPage, AMailKindStillAsksBeforeItsHeldPathIsReplaced)
{
    AddTemplate(0, 7, QStringLiteral("Mail"), QStringLiteral("[Name]"));
    EnterFolder(stock);
    const QString held = Path(QStringLiteral("held.txt"));
    QFile(held).open(QIODevice::WriteOnly);
    answers_ = {kMsgCancel};
    EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QStringLiteral("3"), [&](WizardForm& w) {
        w.TextOutput->toText.SetTag(held);
        w.TextOutput->toCombo_Click(2);
        EXPECT_FALSE(w.TextOutput->toText.Visible());
        uitest::Click(w.FinButt);
    }));
    // Checked first because back() on an empty list is undefined, and the test has to stop here if
    // no message came.
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, ReplaceStar(GetText(515, 0), held));
}

TEST_F(OutputWizardPage, TheFirstProposalIsAFreeOutTxtInTheDocuments)
{
    // Just the first three letters are compared: where the folder already has an out.txt, the free
    // name carries a number.
    EXPECT_EQ(GetFileName(DefaultOutputPath()).left(3), QStringLiteral("out"));
    EXPECT_TRUE(DefaultOutputPath().endsWith(QStringLiteral(".txt")));
    EXPECT_FALSE(QFileInfo::exists(DefaultOutputPath()));
}

// No template of the output's kinds: the question instead of the page; Yes makes one
// (cancelled here), No and Cancel end it.
TEST_F(OutputWizardPage, NoTemplateAsksWhetherToMakeOne)
{
    // The shop is made without templates, so the current folder has records to put out but nothing
    // to put them out with.
    EnterFolder(stock);
    for (int32_t answer : {kMsgNo, kMsgCancel}) {
        shown_.clear();
        answers_ = {answer};
        // Called directly and not through the helper, because with these answers no wizard window
        // comes up in which a body could run.
        EXPECT_FALSE(ShowWizard(kWizardTextOutput, QString(), QStringLiteral("1")));
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].Text, ReplaceStar(GetText(3600, 3), GetText(3650, 1)));
    }
    // Yes: the template wizard comes for the form of the first record type.
    shown_.clear();
    answers_ = {kMsgYes};
    QString title;
    int32_t form = 0;
    EXPECT_FALSE(Wizard(kWizardTextOutput, QString(), QStringLiteral("1"), [&](WizardForm& w) {
        title = w.Caption();
        // Taken out of the body so that it can be compared after the wizard has ended. The Item
        // form is expected although a note stands first in the folder, since the record types go
        // in form order.
        form = w.FieldOrder->ChosenFormID();
    }));
    EXPECT_EQ(title, ReplaceStar(GetText(1910, 8), GetText(3650, 1)));
    EXPECT_EQ(form, Model().Forms[0].ID);
}

TEST_F(OutputWizardPage, TheFormWizardStaysRefusedAndTheTemplateWizardIsAdmitted)
{
    // The entry check is asked first by itself, then through ShowWizard, which has to return false
    // for the refused kind.
    EXPECT_TRUE(WizardRequestRefused(1));
    EXPECT_FALSE(WizardRequestRefused(kWizardTextOutputTemplate));
    EXPECT_FALSE(WizardRequestRefused(kWizardReportStyle));
    EXPECT_FALSE(ShowWizard(1, QString(), QString()));
    // The report-style wizard passes the entry and shows its first page.
    bool styleShown = false;
    // The flag is set inside the body. If the wizard did not open, the body would not run and the
    // flag would stay false, which tells a refused wizard from a cancelled one.
    EXPECT_FALSE(Wizard(kWizardReportStyle, QString(), QString(),
                        [&](WizardForm& w) { styleShown = w.UseWizFrame.Visible(); }));
    EXPECT_TRUE(styleShown);
    EXPECT_FALSE(events.contains(QStringLiteral("The report-style wizard is not available yet")))
        << events.join(QLatin1Char('\n')).toStdString();
    bool shown = false;
    // The template wizard takes the form's ID as its first text, not its index, and the output
    // type as its second.
    EXPECT_FALSE(Wizard(kWizardTextOutputTemplate, QString::number(Model().Forms[0].ID), QStringLiteral("1"),
                        [&](WizardForm& w) { shown = w.UseWizFrame.Visible(); }));
    EXPECT_TRUE(shown);
}

// --- the field order page ---

TEST_F(OutputWizardPage, TheFieldOrderPage)
{
    // The list has two separate states, ticked and current. The buttons move the current row,
    // while the ticks choose the fields of the template, and a move has to carry both along.
    EXPECT_FALSE(Wizard(kWizardTextOutputTemplate, QString::number(Model().Forms[0].ID), QStringLiteral("1"),
                        [&](WizardForm& w) {
                            uitest::Click(w.NextButt);
                            FieldOrderPage& p = w.FieldOrder;
                            ASSERT_TRUE(p.FormFieldsFrame.Visible());
                            ASSERT_EQ(p.FFList.ListCount(), 3);
                            EXPECT_EQ(p.FFList.SelCount(), 0);
                            // Ticked Price moves to the top and stays ticked; the unticked Name stays unticked.
                            p.FFList.SetSelected(1, true);
                            p.FFList.SetListIndex(1);
                            p.FFList.SetSelected(1, true);
                            // The up button swaps the current row with the one above it: Name,
                            // Price, Photo becomes Price, Name, Photo. The current row goes along
                            // from 1 to 0, so another click would go on with the same field.
                            uitest::Click(p.FFButt0);
                            EXPECT_EQ(p.FFList.List(0), QStringLiteral("Price"));
                            EXPECT_TRUE(p.FFList.Selected(0));
                            EXPECT_EQ(p.FFList.List(1), QStringLiteral("Name"));
                            EXPECT_FALSE(p.FFList.Selected(1));
                            EXPECT_EQ(p.FFList.ListIndex(), 0);
                            uitest::Capture(w, QStringLiteral("wizard_field_order_page"));
                            // At the top, up only beeps; at the bottom, down only beeps.
                            beeps_ = 0;
                            uitest::Click(p.FFButt0);
                            EXPECT_EQ(beeps_, 1);
                            EXPECT_EQ(p.FFList.List(0), QStringLiteral("Price"));
                            // Photo, the last of the three rows. Down has nowhere to go, so the
                            // order stays and the beep count goes from 1 to 2.
                            p.FFList.SetListIndex(2);
                            uitest::Click(p.FFButt1);
                            EXPECT_EQ(beeps_, 2);
                            EXPECT_EQ(p.FFList.List(2), QStringLiteral("Photo"));
                            // Another record type: its fields, none ticked, none current.
                            p.FFCombo.SetListIndex(1);
                            // Note has its name field alone. The ticks of the form before must not
                            // carry over, since they would stand for fields of another form.
                            EXPECT_EQ(p.FFList.ListCount(), 1);
                            EXPECT_EQ(p.FFList.SelCount(), 0);
                            EXPECT_EQ(p.ChosenFields().size(), 0u);
                            // Then up only beeps and down does nothing.
                            EXPECT_EQ(p.FFList.ListIndex(), -1);
                            // With no current row the two buttons differ: down leaves the count at
                            // 2, up raises it to 3. Neither may touch the list.
                            uitest::Click(p.FFButt1);
                            EXPECT_EQ(beeps_, 2);
                            uitest::Click(p.FFButt0);
                            EXPECT_EQ(beeps_, 3);
                        }));
}

TEST_F(OutputWizardPage, NextWithoutATickedFieldStaysWithAMessage)
{
    EXPECT_FALSE(Wizard(kWizardTextOutputTemplate, QString::number(Model().Forms[0].ID), QStringLiteral("1"),
                        [&](WizardForm& w) {
                            // The first click leads from the choice page to the fields; the second
                            // is the one refused. Steps count from 0, so StepNow 1 means that the
                            // field page is still the present one.
                            uitest::Click(w.NextButt);
                            uitest::Click(w.NextButt);
                            EXPECT_EQ(w.Steps.StepNow, 1);
                            EXPECT_TRUE(w.FieldOrder->FormFieldsFrame.Visible());
                        }));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Text, GetText(506, 3));
}

// --- templates from a style and empty ---

class TemplateWizardPage : public OutputWizardPage {
public:
    // The template wizard for the item form and the output type, body run on its first page.
    bool TemplateWizard(const QString& type, std::function<void(WizardForm&)> body)
    {
        // The wizard is asked for the Item form by its ID. A body that ends with a successful
        // Finish makes this return true.
        return Wizard(kWizardTextOutputTemplate, QString::number(Model().Forms[0].ID), type, std::move(body));
    }
    static void Tick(WizardForm& w, std::initializer_list<const char*> fields)
    {
        // Finds the rows by their text, so it works after rows have been moved. A name that is not
        // in the list is passed over without an error. The template takes its fields in the order
        // of the list, not in the order given here.
        for (const char* name : fields)
            for (int i = 0; i < w.FieldOrder->FFList.ListCount(); ++i)
                if (w.FieldOrder->FFList.List(i) == QLatin1String(name))
                    w.FieldOrder->FFList.SetSelected(i, true);
    }
    const TextOutTemplate& Last(int f = 0) const
    {
        // The newest template, as new ones are added at the end. The form must have at least one.
        return Model().Forms[static_cast<size_t>(f)].Templates.back();
    }
};

// Follows one template from the wizard to the written file: choice, fields, settings, Finish, the
// stored areas, and at last a run for real records.
TEST_F(TemplateWizardPage, AnHtmlTableFromTwoFieldsInTheirOrder)
{
    // The proposed name carries a number counted over the forms, so Note must have no templates
    // for the name to end in 1.
    Model().Forms[1].TemplateCount = 0;
    EXPECT_TRUE(TemplateWizard(QStringLiteral("1"), [&](WizardForm& w) {
        // This way has three pages: choice, fields and settings. The way to an empty template has
        // two, as it needs no fields.
        EXPECT_EQ(w.StepLab.Caption(), StepOfText(0, 3));
        EXPECT_EQ(w.TextOutput->toCombo2.ListCount(), 0);
        uitest::Capture(w, QStringLiteral("wizard_output_template_choice"));
        uitest::Click(w.NextButt);
        Tick(w, {"Name", "Price"});
        uitest::Click(w.NextButt);
        OutputTemplatePage& p = w.OutputTemplate;
        ASSERT_TRUE(p.newTOFrame.Visible());
        EXPECT_EQ(p.NewTOCombo.List(0), QStringLiteral("HTML table"));
        EXPECT_EQ(p.newTOText0.Text(), GetText(3651, 1) + QStringLiteral(" 1"));
        EXPECT_TRUE(p.newTOText1.Visible());
        EXPECT_FALSE(p.newToMailCombo.Visible());
        uitest::Capture(w, QStringLiteral("wizard_output_template_page"));
        // The text typed here replaces the title placeholder of the style, and is looked for below
        // inside the title tag.
        p.newTOText1.SetText(QStringLiteral("Our stock"));
        uitest::Click(w.FinButt);
    }));
    ASSERT_EQ(Model().Forms[0].TemplateCount, 1);
    const TextOutTemplate& t = Last();
    EXPECT_EQ(t.Kind, 0);
    EXPECT_EQ(t.Name, GetText(3651, 1) + QStringLiteral(" 1"));
    EXPECT_EQ(GetPar(t.Settings, QStringLiteral("ext")), QStringLiteral("html"));
    EXPECT_TRUE(t.Areas[0].contains(QStringLiteral("<title>Our stock</title>")));
    EXPECT_LT(t.Areas[0].indexOf(QStringLiteral("<b>Name</b>")),
              t.Areas[0].indexOf(QStringLiteral("<b>Price</b>")));
    EXPECT_TRUE(t.Areas[1].contains(QStringLiteral("<td valign=top>[Price]</td>")));
    // Run for the stock's items, the template writes their names and prices.
    std::vector<RecordData> records = FilterRecordRefs(Model().Forms[0].ID, [&] {
        EnterFolder(stock);
        RecordData current;
        return LoadRecordsOfSource(QStringLiteral("2"), nullptr, current);
    }());
    // A copy, so that the parameter added for this run does not get into the template stored in
    // the form.
    TextOutTemplate run = t;
    SetPar(run.Settings, QStringLiteral("noopen"), QStringLiteral("1"));
    // Writes without the output wizard, so this part checks the generated template and not the
    // page.
    WriteOutputFiles(Path(QStringLiteral("stock.html")), records, static_cast<int32_t>(records.size()), run,
                     nullptr, false);
    const QString page = Read(Path(QStringLiteral("stock.html")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top>Lamp</td>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top>35</td>")));
}

TEST_F(TemplateWizardPage, StylesOfTheOutputTypes)
{
    // Each case makes a template from one style and checks which settings the page shows for it,
    // then which kind and extension the template gets. Row 5 under type 0, for instance, is the
    // XML style, which gives kind 2 with the extension xml.
    const struct {
        const char* name;
        const char* type;
        int row;       // the style chosen
        bool title;    // its title box shows
        bool mail;     // its mail address shows
        bool covered;  // one style only: the settings cover the list
        int16_t kind;
        const char* ext;
    } cases[] = {
        {"html table", "1", 0, true, false, false, 0, "html"},
        {"the clipboard needs no title", "0", 3, false, false, false, 6, "txt"},
        {"an XML file", "0", 5, true, false, false, 2, "xml"},
        {"a mail, the only style", "3", 4, true, true, true, 7, "txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(TemplateWizard(QLatin1String(c.type), [&](WizardForm& w) {
            OutputTemplatePage& p = w.OutputTemplate;
            // The row is the style's number kept with the entry, not its place in the list, which
            // differs with the output type. It is chosen before the first Next, so the choice also
            // has to outlast the pages in between.
            ASSERT_TRUE(SelectByItemData(p.NewTOCombo, c.row));
            uitest::Click(w.NextButt);
            Tick(w, {"Name"});
            uitest::Click(w.NextButt);
            EXPECT_EQ(p.newTOText1.Visible(), c.title);
            EXPECT_EQ(p.newTOLab2.Visible(), c.title);
            EXPECT_EQ(p.newToMailCombo.Visible(), c.mail);
            // With a single style there is nothing to pick, and the settings are moved up over the
            // list. Equal tops of the two controls are the sign of that.
            EXPECT_EQ(p.newTOSpecPic.Top() == p.newTOLab0.Top(), c.covered);
            if (c.mail) {
                // The address can be taken from a field of the record, so the list offers the
                // fields in brackets. The second label then asks for the address, with row 3 of
                // text 2012.
                EXPECT_EQ(p.newToMailCombo.List(0), QStringLiteral("[Name]"));
                EXPECT_EQ(p.newTOLab2.Caption(), GetText(2012, 3));
                p.newToMailCombo.SetText(QStringLiteral("[Name]"));
                uitest::Capture(w, QStringLiteral("wizard_output_template_mail"));
            }
            uitest::Click(w.FinButt);
        }));
        // The cases add to the same form without clearing it, so the last template is the one of
        // this case.
        const TextOutTemplate& t = Last();
        EXPECT_EQ(t.Kind, c.kind);
        EXPECT_EQ(GetPar(t.Settings, QStringLiteral("ext")), QLatin1String(c.ext));
        // For a mail, area 0 carries the address and is expected to hold nothing else.
        if (c.mail)
            EXPECT_EQ(t.Areas[0], QStringLiteral("[Name]"));
    }
}

// The mail address offers the fields of the form the template is made for, also when the
// user chooses another form than the one asked for.
TEST_F(TemplateWizardPage, TheMailAddressListFollowsTheChosenForm)
{
    EXPECT_TRUE(TemplateWizard(QStringLiteral("3"), [&](WizardForm& w) {
        uitest::Click(w.NextButt);
        // The form has to be changed before the field is ticked, because the change fills the list
        // anew with nothing ticked.
        w.FieldOrder->FFCombo.SetListIndex(1);
        Tick(w, {"Name"});
        uitest::Click(w.NextButt);
        OutputTemplatePage& p = w.OutputTemplate;
        ASSERT_EQ(p.newToMailCombo.ListCount(), 1);
        // The ID is compared because both forms have a field called Name, and the text alone would
        // not show which form the list came from.
        EXPECT_EQ(p.newToMailCombo.ItemData(0), noteNameID);
        uitest::Click(w.FinButt);
    }));
    // The template has to land in the form chosen on the page, although the wizard was opened for
    // Item.
    EXPECT_EQ(Model().Forms[1].TemplateCount, 1);
}

TEST_F(TemplateWizardPage, TheNameCountsTheTemplatesOfEveryForm)
{
    // Two templates in each form make four, so the next number is 5. Counting the asked form alone
    // would give 3.
    AddTemplate(0, 0, QStringLiteral("a"), QString());
    AddTemplate(0, 0, QStringLiteral("b"), QString());
    AddTemplate(1, 0, QStringLiteral("c"), QString());
    AddTemplate(1, 0, QStringLiteral("d"), QString());
    EXPECT_FALSE(TemplateWizard(QStringLiteral("2"), [&](WizardForm& w) {
        EXPECT_EQ(w.OutputTemplate->newTOText0.Text(), GetText(3651, 2) + QStringLiteral(" 5"));
    }));
}

TEST_F(TemplateWizardPage, AFormWithSixHundredNinetyNineTemplatesTakesNoMore)
{
    // Fills the form up to the limit directly, without the wizard. The limit fits the way the
    // template lists pack their entries: a template with index 700 in form 0 would get the same
    // number as the first one of form 1.
    for (int i = 0; i < kMaxFormTemplates; ++i)
        AddOutputTemplate(0, 2);
    EXPECT_FALSE(TemplateWizard(QStringLiteral("0"), [&](WizardForm& w) {
        uitest::Click(w.NextButt);
        Tick(w, {"Name"});
        uitest::Click(w.NextButt);
        // The refusal comes as late as Finish. The wizard stays open, the count does not change,
        // and the message names 700.
        uitest::Click(w.FinButt);
        EXPECT_TRUE(w.Visible());
    }));
    EXPECT_EQ(Model().Forms[0].TemplateCount, kMaxFormTemplates);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, ReplaceStar(GetText(1752, 1), QStringLiteral("700")));
}

// An output type whose text offers no style leaves nothing to choose: Finish says so and
// adds nothing.
TEST_F(TemplateWizardPage, AnOutputTypeThatOffersNothingRefusesFinish)
{
    EXPECT_FALSE(TemplateWizard(QStringLiteral("9"), [&](WizardForm& w) {
        // The list is empty from the start, yet Next still leads through the pages; it is Finish
        // that refuses, with a message, and keeps the wizard open.
        EXPECT_EQ(w.OutputTemplate->NewTOCombo.ListCount(), 0);
        uitest::Click(w.NextButt);
        Tick(w, {"Name"});
        uitest::Click(w.NextButt);
        uitest::Click(w.FinButt);
        EXPECT_TRUE(w.Visible());
    }));
    EXPECT_EQ(Model().Forms[0].TemplateCount, 0);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, GetText(2012, 4));
}

TEST_F(TemplateWizardPage, AnEmptyTemplateOfAKindForTheChosenForm)
{
    RecordData note;
    EnterFolder(notes);
    // Makes the first note the current record. It needs the folder entered just before, since the
    // record's ID is read from there.
    neLoadZqRec(Model().RootNow.RecordIDs[0], Model().RecordNow, false, false);
    std::vector<std::array<int16_t, 3>> editorOpened;
    const TextOutputEditorHooks kept = TextOutputEditorCalls();
    TextOutputEditorHooks editor = kept;
    // Notes the call instead of opening the editor. It writes to the list declared above, so it is
    // valid just inside this test.
    editor.Open = [&](int16_t mode, int16_t form, int16_t index) {
        editorOpened.push_back({mode, form, index});
    };
    InstallTextOutputEditorHooks(editor);
    // Asked for the note form: a first parameter of "1" would be the editor's own request.
    EXPECT_TRUE(Wizard(kWizardTextOutputTemplate, QString::number(Model().Forms[1].ID), QStringLiteral("1"),
                       [&](WizardForm& w) {
                           // The first option is the empty template. It drops the field page, so
                           // the count of steps goes down at once and Next leads straight to the
                           // settings.
                           uitest::Click(w.UseWizOpt0);
                           EXPECT_EQ(w.StepLab.Caption(), StepOfText(0, 2));
                           uitest::Click(w.NextButt);
                           OutputTemplatePage& p = w.OutputTemplate;
                           ASSERT_TRUE(p.newTOFrame.Visible());
                           // The form is chosen on this page, as the field page with its own form
                           // list was left out. The second label is used for it, and the title box
                           // is hidden.
                           EXPECT_TRUE(p.toNoWizFormsCombo.Visible());
                           EXPECT_FALSE(p.newTOText1.Visible());
                           EXPECT_EQ(p.newTOLab2.Caption(), GetText(2016, 0));
                           EXPECT_EQ(p.toNoWizFormsCombo.Text(), QStringLiteral("Note"));
                           EXPECT_EQ(p.NewTOCombo.ListCount(), 3);
                           uitest::Capture(w, QStringLiteral("wizard_output_template_empty"));
                           // Here the list holds kinds instead of styles; its second entry has to
                           // give a template of kind 1.
                           p.NewTOCombo.SetListIndex(1);
                           uitest::Click(w.FinButt);
                       }));
    ASSERT_EQ(Model().Forms[1].TemplateCount, 1);
    EXPECT_EQ(Last(1).Kind, 1);
    // With no style behind it, the area stays empty for the user to fill in the editor.
    EXPECT_EQ(Last(1).Areas[0], QString());
    // The editor opens on it, the user told first.
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, GetText(1757, 0));
    InstallTextOutputEditorHooks(kept);
    ASSERT_EQ(editorOpened.size(), 1u);
    // The three numbers are the mode, the form's index and the template's index: form 1 is Note,
    // and template 0 is the one just made. The form is given by index here, while the wizard was
    // asked by ID.
    EXPECT_EQ(editorOpened[0], (std::array<int16_t, 3>{1, 1, 0}));
}

}  // namespace
