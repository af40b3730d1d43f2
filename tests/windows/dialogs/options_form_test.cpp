// The properties dialog over a small database: the mode table, the folder page's save of
// every key, the access grid and the access launcher, and damaged stored values.
#include "record_db_window_fixture.h"
#include "prepared_options.h"

#include "data/folder_commands.h"
#include "actions/action_hooks.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "engine/model/element_lookups.h"
#include "startup/font_settings.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/engine_hooks.h"
#include "platform/uitest/ui_driver.h"

namespace {

// The fixture gives each test the same small database: forms 7 and 9, groups 10 to 12 and one
// user. Most tests take a dialog from Prepared or NewOptionsForm, call its handlers directly and
// then read back the stored folder or the dialog's fields. A test that takes a dialog also unloads
// it.
class OptionsFormTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        // Tests start logged out, so what is reserved for an administrator is disabled unless a
        // test changes that.
        LogOut();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        for (int i = 0; i < 2; ++i) {
            m.Forms[i].ID = 7 + 2 * i;
            m.Forms[i].Name = QStringLiteral("Form %1").arg(7 + 2 * i);
        }
        // Form 9 is hidden but exists. The save test uses this to tell a hidden record type, which
        // is kept, from a deleted one, which is not.
        m.Forms[1].Hidden = 1;
        m.GroupCount = 3;
        m.Groups.resize(3);
        const char* names[] = {"Admins", "Staff", "Guests"};
        for (int g = 0; g < 3; ++g) {
            m.Groups[size_t(g)].ID = 10 + g;
            m.Groups[size_t(g)].Name = QString::fromLatin1(names[g]);
            // Group 10 gets level 3 and is the administrator group, whose row in the access grid
            // must not react to clicks. Groups 11 and 12 have level 1 and can be changed.
            m.Groups[size_t(g)].AccessLevel = g == 0 ? 3 : 1;
        }
        m.UserCount = 1;
        m.Users.resize(1);
        m.Users[0].ID = 1;
        m.Users[0].Login = QStringLiteral("boss");
        m.Users[0].GroupID = 10;
        // These two hooks stand in for the folder tree and the record view, and note which folder
        // would have been redrawn. That lets a test count the refreshes after a save without a
        // main window.
        FolderCommandCalls().UpdateFolderTreeNode = [this](const RootData& r) { treeNames << r.Name; };
        EngineCalls().frSetRoot = [this](int32_t id, int32_t, bool) { shownAgain << id; };
        ActionCalls().ApplyCurrentRecordAccess = [] {};
        m.RecordNow.ID = -1;
    }
    void TearDown() override
    {
        // The hook installed in SetUp captures this, so it is taken out while the fixture still
        // exists.
        ResetFolderCommandHooks();
        RecordDbWindowTest::TearDown();
    }

    // The callback before receives the dialog in time for its settings to decide which tabs are
    // built. FormatKind, AccessOptions and StartPage have to be set there; setting them on the
    // returned dialog is too late for that.
    static OptionsForm* Prepared(int16_t mode, const std::function<void(OptionsForm&)>& before = {})
    {
        return PreparedOptions(mode, before);
    }
    static QStringList Tabs(const OptionsForm& f)
    {
        QStringList tabs;
        // The tabs count from 1 to Count inclusive, not from 0.
        for (int i = 1; i <= f.MainTab.Count(); ++i)
            tabs << f.MainTab.Key(i) + QLatin1Char('=') + f.MainTab.Caption(i);
        return tabs;
    }
    // The current folder made from its parameter string and written once.
    int32_t MakeCurrent(const QString& params)
    {
        const int32_t id = NewFolder(params);
        // The folder page edits RootNow, so storing a folder is not enough: it has to be loaded
        // there before the dialog is prepared.
        LoadRootEl(id, Model().RootNow, 0, true);
        return id;
    }
    static RootData Stored(int32_t id) { return StoredFolder(id); }

    QStringList treeNames;
    QList<int32_t> shownAgain;
};

QString T(int g, int i)
{
    return GetText(g, i);
}

TEST_F(OptionsFormTest, TheModeTable)
{
    // One row per mode: the caption, the tabs in their order as "key=caption", and then whether
    // Help is visible, whether Apply is enabled and whether the dialog may be shown at all.
    struct Case {
        int16_t mode;
        QString caption;
        QStringList tabs;
        bool help, apply, shown;
    };
    const QString fresh = T(300, 0);
    const std::vector<Case> cases = {
        {1, T(300, 2), {"editor=" + T(240, 0)}, false, true, true},
        {2, T(1653, 0), {"areaeditor=" + T(240, 0)}, false, false, true},
        {3,
         fresh,
         {"rs_gen=" + T(1550, 2), "rs_lay=" + T(1550, 4), "rs_prn=" + T(1563, 1)},
         false,
         false,
         true},
        {4, T(250, 0) + ": Folder 6", {"rootp=" + T(240, 0)}, true, true, true},
        {5, T(1590, 0), {"form2=" + T(1590, 3)}, true, false, true},
        {6, T(152, 0), {"imf_props=" + T(152, 1)}, false, false, true},
        {7, T(1280, 0), {QStringLiteral("fictive=")}, true, false, true},
        {10, T(1759, 0), {"to_props=" + T(1759, 1)}, false, false, true},
        {11,
         T(193, 2),
         {"inputrec0=" + T(193, 3), "inputrec2=" + T(4380, 0), "inputrec1=" + T(193, 4)},
         true,
         true,
         true},
        {12, T(2240, 0), {"fileset=" + T(2240, 1)}, false, true, true},
        {13, T(2210, 0), {"ufprops=" + T(2210, 1)}, false, false, true},
        {14, T(305, 1), {"fonts=" + T(240, 1)}, false, true, true},
        {16, T(2500, 0), {"access=" + T(2500, 0)}, false, false, true},
        {17, T(2850, 0), {"update0=" + T(2850, 1), "update1=" + T(2850, 2)}, false, false, true},
        {18, T(3230, 2), {QStringLiteral("xxx34345=dsf")}, false, true, true},
        {19, T(4200, 0), {QStringLiteral("xxx645=dsfs")}, false, true, true},
        {20, T(5600, 0), {"sheet_prop=" + T(5610, 0)}, false, true, false},
    };
    // Mode 4 needs a current folder; its name appears in that mode's caption as "Folder 6".
    MakeCurrent(QString());
    for (const Case& c : cases) {
        // FormatKind matters for mode 5, where 4 leaves the single tab form2. Other kinds give
        // other tabs, which the next test covers.
        OptionsForm* f = Prepared(c.mode, [](OptionsForm& d) { d.FormatKind = 4; });
        EXPECT_EQ(f->DialogMode, c.mode);
        EXPECT_EQ(f->Caption(), c.caption) << c.mode;
        EXPECT_EQ(Tabs(*f), c.tabs) << c.mode;
        EXPECT_EQ(f->HelpButt.Visible(), c.help) << c.mode;
        // Apply is visible in each of these modes, and just its enabled state differs. Help, in
        // contrast, is hidden where it does not apply.
        EXPECT_TRUE(f->ApplyButt.Visible()) << c.mode;
        EXPECT_EQ(f->ApplyButt.Enabled(), c.apply) << c.mode;
        // A mode whose page comes later answers as a cancel and is not shown; so does a sheet
        // page that was given no sheet.
        EXPECT_EQ(!f->PageRefused(), c.shown) << c.mode;
        EXPECT_EQ(OptionsCancelled(*f), !c.shown) << c.mode;
        f->Unload();
    }
    // Numbers without a page, among them a negative one, build no tab and report exactly one
    // error. The messages are cleared in each round so that the count covers one mode alone.
    for (int16_t mode : {0, 8, 9, 15, 21, -3}) {
        messages_.clear();
        OptionsForm* f = Prepared(mode);
        EXPECT_EQ(f->MainTab.Count(), 0) << mode;
        ASSERT_EQ(messages_.size(), 1) << mode;
        EXPECT_EQ(messages_[0], QStringLiteral("Error: Options"));
        f->Unload();
    }
}

TEST_F(OptionsFormTest, TabsThatFollowWhatIsEdited)
{
    // Returns the tab keys joined by blanks and unloads the dialog first, so that no dialog is
    // left over from one check to the next.
    const auto tabsOf = [](int16_t mode, const std::function<void(OptionsForm&)>& before) {
        OptionsForm* f = Prepared(mode, before);
        QStringList keys;
        for (int i = 1; i <= f->MainTab.Count(); ++i)
            keys << f->MainTab.Key(i);
        f->Unload();
        return keys.join(QLatin1Char(' '));
    };
    // In mode 5 the kind decides: 1 gives all six pages, 5 just form3, and the unknown 9 gives
    // none, which leaves an empty text.
    EXPECT_EQ(tabsOf(5, [](OptionsForm& f) { f.FormatKind = 1; }),
              QStringLiteral("form0 form1 form2 form3 form4 form5"));
    EXPECT_EQ(tabsOf(5, [](OptionsForm& f) { f.FormatKind = 5; }), QStringLiteral("form3"));
    EXPECT_EQ(tabsOf(5, [](OptionsForm& f) { f.FormatKind = 9; }), QString());
    // The setting takes away inputrec0, the first of the three tabs that mode 11 otherwise has;
    // the order of the other two stays.
    EXPECT_EQ(tabsOf(11,
                     [](OptionsForm& f) {
                         SetPar(f.InputRecSettings, QStringLiteral("inputrec_no_root"), QStringLiteral("1"));
                     }),
              QStringLiteral("inputrec2 inputrec1"));
    EXPECT_EQ(tabsOf(16, [](OptionsForm& f) { f.AccessOptions = QStringLiteral("additional"); }),
              QStringLiteral("access accessadd"));
    // A start page beyond the tabs shows the last one; StartPage is used once.
    OptionsForm* f = Prepared(17, [](OptionsForm& d) { d.StartPage = 9; });
    EXPECT_EQ(f->MainTab.SelectedItem(), 2);
    EXPECT_EQ(f->StartPage, 0);
    f->Unload();
}

TEST_F(OptionsFormTest, TheFolderSaveWritesEveryKey)
{
    struct Case {
        const char* name;
        QString params;
        std::vector<std::pair<const char*, const char*>> after;  // nullptr: absent
    };
    // The character \x01 parts the key=value pairs in these literals. A hex escape in C++ takes in
    // each hex digit that follows, so a key beginning with a to f or a digit must not stand
    // directly behind it: "\x01abc" would be read as one escape. Keys beginning with r or x, as
    // used here, are fine.
    const std::vector<Case> cases = {
        {"a plain folder gets every key",
         QString(),
         {{"root_content_type", "0"},
          {"root_layout", "0"},
          {"root_toolbar_show", "0"},
          {"root_rectype", "0"},
          {"root_hide_head", "0"},
          {"root_script_run", "0"},
          {"root_script_reorder", "0"},
          {"root_block_drag", "0"},
          {"root_block_reorder", "0"},
          {"root_script", ""},
          {"root_query", ""}}},
        {"an HTML text makes an HTML folder whose block flags stay",
         QStringLiteral("html_text=<b>x</b>\x01root_block_add=1"),
         {{"root_content_type", "1"},
          {"html_text", "<b>x</b>"},
          {"root_block_add", "1"},
          {"root_block_drag", nullptr}}},
        {"a chart folder and values outside their lists are kept",
         QStringLiteral(
             "root_content_type=4\x01root_layout=7\x01root_toolbar_show=5\x01root_script_run=2\x01xcal_a=z"),
         {{"root_content_type", "4"},
          {"root_layout", "7"},
          {"root_toolbar_show", "5"},
          {"root_script_run", "2"},
          {"xcal_a", "z"}}},
        {"a hidden form stays the record type", QStringLiteral("root_rectype=9"), {{"root_rectype", "9"}}},
        {"a deleted form is written as any type", QStringLiteral("root_rectype=99"), {{"root_rectype", "0"}}},
        {"scripts and texts are carried",
         QStringLiteral("root_script=a\x01root_norecmsg=none\x01root_toolbar=tb"),
         {{"root_script", "a"}, {"root_norecmsg", "none"}, {"root_toolbar", "tb"}}},
    };
    for (const Case& c : cases) {
        QString params;
        // The pairs are put in through SetPar, so the notation of the table does not depend on how
        // parameters are really stored. Splitting at the first equals sign leaves any further ones
        // in the value.
        for (const QString& part : c.params.split(QChar(1), Qt::SkipEmptyParts))
            SetPar(params, part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
        // The folder is made anew for each case, so keys written by an earlier save cannot make a
        // later case pass.
        const int32_t id = MakeCurrent(params);
        OptionsForm* f = Prepared(4);
        f->OkButt_Click();
        const RootData r = Stored(id);
        for (const auto& [key, value] : c.after) {
            // ParFound takes no argument and speaks of the latest GetPar, so no other parameter
            // may be read between this call and the check for an absent key.
            const QString v = GetPar(r.Params, QString::fromLatin1(key));
            if (value)
                EXPECT_EQ(v, QString::fromLatin1(value)) << c.name << ": " << key;
            else
                EXPECT_FALSE(ParFound()) << c.name << ": " << key << " = " << v.toStdString();
        }
        f->Unload();
    }
}

TEST_F(OptionsFormTest, FolderNameColourIconAndInformation)
{
    QString params;
    SetPar(params, QStringLiteral("info"), QStringLiteral("old"));
    const int32_t id = MakeCurrent(params);
    OptionsForm* f = Prepared(4);
    EXPECT_EQ(f->RootInfText.Text(), QStringLiteral("old"));
    // An empty name is accepted and stored as it is; the save does not fall back to the old name.
    f->RootNamText.SetText(QString());
    f->RootInfText.SetText(QStringLiteral("new"));
    f->RootHideHeadCheck.SetValue(ui::vbChecked);
    f->ApplyButt_Click();
    EXPECT_EQ(Stored(id).Name, QString());
    EXPECT_EQ(GetPar(Stored(id).Params, QStringLiteral("root_hide_head")), QStringLiteral("1"));
    f->RootInfText.SetText(QStringLiteral("newer"));
    // Apply leaves the dialog usable, so a second change can be saved from it. Each Apply
    // refreshes the tree and the view once, which gives two entries in each list.
    f->ApplyButt_Click();
    EXPECT_EQ(GetPar(Stored(id).Params, QStringLiteral("info")), QStringLiteral("newer"));
    EXPECT_EQ(treeNames.size(), 2);
    EXPECT_EQ(shownAgain, (QList<int32_t>{id, id}));
    // Cancel writes nothing more.
    f->RootInfText.SetText(QStringLiteral("never"));
    // A cancel does not take back what Apply has already stored: "newer" stays and "never" is
    // dropped. The dialog still answers as cancelled.
    f->CancelButt_Click();
    EXPECT_EQ(GetPar(Stored(id).Params, QStringLiteral("info")), QStringLiteral("newer"));
    EXPECT_TRUE(OptionsCancelled(*f));
    f->Unload();
}

TEST_F(OptionsFormTest, AccessGridClicks)
{
    struct Case {
        const char* stored;
        const char* column;
        int read, write;
        const char* level;
    };
    // The level is one number for two boxes: 1 means read and 2 means read and write. Clicking
    // write on an empty level sets both and stores "2"; clicking it again on "2" leaves read and
    // stores "1". Clicking read on "1" or "3" clears both, and the level becomes empty. The
    // unreadable "x" counts as no access, so read gives "1". A click on the name changes nothing.
    const Case cases[] = {
        {"3", "read", 0, 0, ""}, {"", "write", 1, 1, "2"}, {"2", "write", 1, 0, "1"},
        {"1", "read", 0, 0, ""}, {"x", "read", 1, 0, "1"}, {"1", "name", 1, 0, "1"},
    };
    for (const Case& c : cases) {
        OptionsForm* f = NewOptionsForm();
        // InitAccess is called directly here and not through Prepared, so the mode number has to
        // be put into the tag by hand.
        f->actText.SetTag(QStringLiteral("16"));
        QString pars;
        SetPar(pars, QStringLiteral("!g11"), QString::fromLatin1(c.stored));
        SetPar(pars, QStringLiteral("!c"), QStringLiteral("1"));
        f->InitAccess(pars, QString(), QStringLiteral("A folder"), QString());
        EXPECT_EQ(f->Caption(), QStringLiteral("A folder"));
        // The clicks go to the grid on screen, so the dialog is shown and its pending events are
        // handled first.
        f->Show();
        uitest::Pump();
        ui::Grid& g = f->aGrid;
        ASSERT_EQ(g.RowCount(), 3);
        // The header rows are skipped: HeaderRows() is the row of "Admins", and one more is
        // "Staff", group 11, whose level the case has stored.
        uitest::ClickCell(g, g.HeaderRows() + 1, g.ColumnNumber(QString::fromLatin1(c.column)));
        EXPECT_EQ(g.CellValue(2, 0).toInt(), c.read) << c.stored << c.column;
        EXPECT_EQ(g.CellValue(2, 1).toInt(), c.write) << c.stored << c.column;
        EXPECT_EQ(GetPar(f->AccessPars, QStringLiteral("!g11")), QString::fromLatin1(c.level))
            << c.stored << c.column;
        // An administrator group's row does not change.
        uitest::ClickCell(g, g.HeaderRows(), g.ColumnNumber(QStringLiteral("read")));
        EXPECT_FALSE(GetPar(f->AccessPars, QStringLiteral("!g10")).size() > 0);
        f->Hide();
        f->Unload();
    }
}

TEST_F(OptionsFormTest, DamagedAccessSettingsOpenAndStayAsStored)
{
    OptionsForm* f = NewOptionsForm();
    f->actText.SetTag(QStringLiteral("16"));
    // The owner 77 and the group 999 do not exist, and the hidden list mixes the real group 11
    // with a word and a missing group. Opening the page must neither fail on these nor tidy them
    // away.
    QString pars;
    SetPar(pars, QStringLiteral("!o"), QStringLiteral("77"));
    SetPar(pars, QStringLiteral("!g999"), QStringLiteral("2"));
    SetPar(pars, QStringLiteral("!hide"), QStringLiteral("11 abc 999"));
    f->InitAccess(pars, QString(), QStringLiteral("x"), QStringLiteral("additional"));
    // The owner who was deleted shows no name and stays the owner.
    EXPECT_EQ(f->aInfoLab0.Caption(), QString());
    EXPECT_EQ(GetPar(f->AccessPars, QStringLiteral("!o")), QStringLiteral("77"));
    EXPECT_EQ(GetPar(f->AccessPars, QStringLiteral("!g999")), QStringLiteral("2"));
    // The one valid entry of "11 abc 999" is still resolved to its name; the unreadable and the
    // missing one do not stop the list.
    EXPECT_TRUE(f->aInfoLab2.Caption().contains(QStringLiteral("Staff")));
    EXPECT_FALSE(f->aGrid.Visible());
    // Only an administrator changes the owner.
    EXPECT_FALSE(f->aButt0.Enabled());
    f->Unload();
}

TEST_F(OptionsFormTest, TheAccessLauncherFillsTheOwnerOnlyOnOk)
{
    for (bool confirm : {false, true}) {
        // This text is no key=value pair on purpose: after a cancel it has to come back exactly as
        // it went in.
        QString pars = QStringLiteral("keep");
        // The click is queued before the launcher is called, because ShowOptionsAccess returns
        // only when its dialog has been answered. Calling it first would leave nobody to press a
        // button.
        uitest::Later([confirm] {
            for (ui::Window* w : ui::Forms())
                if (w->Name() == QLatin1String("OptionsForm") && w->Visible()) {
                    auto* f = static_cast<OptionsForm*>(w);
                    uitest::Click(confirm ? f->OkButt : f->CancelButt);
                }
        });
        const bool ok = ShowOptionsAccess(pars, QString(), QStringLiteral("c"), QString());
        EXPECT_EQ(ok, confirm);
        if (confirm)
            EXPECT_EQ(GetPar(pars, QStringLiteral("!o")), QStringLiteral("1"));
        else
            EXPECT_EQ(pars, QStringLiteral("keep"));
    }
    // Openings in a row leave no more than the few dialogs kept for later, all hidden, and
    // those go on UnloadOptionsForm.
    for (int i = 0; i < 5; ++i) {
        QString more;
        uitest::Later([] {
            for (ui::Window* w : ui::Forms())
                if (w->Name() == QLatin1String("OptionsForm") && w->Visible())
                    uitest::Click(static_cast<OptionsForm*>(w)->CancelButt);
        });
        ShowOptionsAccess(more, QString(), QStringLiteral("c"), QString());
    }
    // Lets queued closing work finish before the dialogs are counted.
    uitest::Pump();
    const auto loaded = [] {
        int n = 0;
        for (ui::Window* w : ui::Forms())
            if (w->Name() == QLatin1String("OptionsForm") && w->IsLoaded()) {
                EXPECT_FALSE(w->Visible());
                ++n;
            }
        return n;
    };
    EXPECT_LE(loaded(), 2);
    UnloadOptionsForm();
    uitest::Pump();
    EXPECT_EQ(loaded(), 0);
}

TEST_F(OptionsFormTest, ADialogUsedAgainStartsAsANewOne)
{
    OptionsForm* first = NewOptionsForm();
    // These fields and the button's tag stand for the traces a used dialog can carry. Each must be
    // gone after the release, or the next opening would start with another caller's conditions,
    // options or cancel.
    first->ConditionsText = QStringLiteral("old");
    first->AccessOptions = QStringLiteral("additional");
    first->StartPage = 2;
    first->CancelButt.SetTag(QStringLiteral("1"));
    ReleaseOptionsForm(first);
    OptionsForm* again = NewOptionsForm();
    // It has to be the same object, otherwise the checks below would pass on any new dialog
    // without showing that a used one is cleaned.
    ASSERT_EQ(again, first);
    EXPECT_EQ(again->ConditionsText, QString());
    EXPECT_EQ(again->AccessOptions, QString());
    EXPECT_EQ(again->StartPage, 0);
    EXPECT_FALSE(OptionsCancelled(*again));
    // While it is in use, another opening gets a dialog of its own.
    OptionsForm* other = NewOptionsForm();
    EXPECT_NE(other, again);
    other->Unload();
    again->Unload();
}

TEST_F(OptionsFormTest, AnUnreadableConditionTextGivesAnEmptyList)
{
    OptionsForm* f =
        Prepared(7, [](OptionsForm& d) { d.ConditionsText = QStringLiteral("\x05garbage\x05\x08zz"); });
    // The damaged text is not reported as an error that closes the page: the grid still has its
    // row "comm0" and the form list stands on its first entry, so a new list can be begun.
    EXPECT_GE(f->Rules.RulesGrid.RowCount(), 1);
    EXPECT_EQ(f->Rules.RulesGrid.RowKey(f->Rules.RulesGrid.IndexAt(0)), QStringLiteral("comm0"));
    EXPECT_EQ(f->RuleSetFormCombo.ListIndex(), 0);
    f->Unload();
}

TEST_F(OptionsFormTest, AQueryFolderWhoseQueryIsGoneBecomesAListOfRecords)
{
    QString params;
    SetPar(params, QStringLiteral("root_content_type"), QStringLiteral("2"));
    SetPar(params, QStringLiteral("root_query"), QStringLiteral("4711"));
    const int32_t id = MakeCurrent(params);
    // The case depends on the query really being absent, so this is asserted before the dialog is
    // opened.
    ASSERT_FALSE(QueryExists(4711));
    // The query chooser is asked at once; it gives back no query.
    OptionsForm* f = Prepared(4);
    f->OkButt_Click();
    const RootData r = Stored(id);
    // The save turns content type 2 into 0, yet leaves the number of the missing query in
    // root_query. Reading root_query alone therefore does not tell that a folder shows a query.
    EXPECT_EQ(GetPar(r.Params, QStringLiteral("root_content_type")), QStringLiteral("0"));
    EXPECT_EQ(GetPar(r.Params, QStringLiteral("root_query")), QStringLiteral("4711"));
    f->Unload();
}

TEST_F(OptionsFormTest, CancelledChoosersKeepWhatWasThere)
{
    QString params;
    const int32_t id = MakeCurrent(params);
    {
        // The colour is stored and the folder loaded again, because the dialog takes its values
        // from RootNow, which MakeCurrent filled before the colour was set.
        RootData r = Stored(id);
        r.Color = 0x123456;
        SaveRootEl(id, r, true);
        LoadRootEl(id, Model().RootNow, 0, true);
    }
    FontSettings().ColourDialog = [](uint32_t& c) {
        c = 0xFF;
        return false;
    };
    OptionsForm* f = Prepared(4);
    f->RootCol_Click();
    EXPECT_EQ(f->RootColor(), 0x123456);
    f->OkButt_Click();
    EXPECT_EQ(Stored(id).Color, 0x123456);
    f->Unload();
    ResetFontSettings();

    // The owner and the hidden groups through the field chooser, cancelled and confirmed.
    for (bool confirm : {false, true}) {
        uitest::Later([confirm] {
            SelectFieldForm& chooser = ui::Default<SelectFieldForm>();
            uitest::Click(confirm ? chooser.OkButt : chooser.CancelButt);
        });
        // User 77 does not exist. OK answers user 1, the only row there is, and a cancel gives the
        // unknown 77 back.
        EXPECT_EQ(SelectUser(77), confirm ? 1 : 77);
        uitest::Later([confirm] {
            SelectFieldForm& chooser = ui::Default<SelectFieldForm>();
            // The third data row is "Guests", group 12. Its click adds it to the ticked group 11,
            // so OK gives "11 12"; a cancel discards the click as well and returns the text passed
            // in.
            uitest::ClickCell(chooser.ListGrid, chooser.ListGrid.HeaderRows() + 2, 1);
            uitest::Click(confirm ? chooser.OkButt : chooser.CancelButt);
        });
        // A group that is gone is dropped on OK and kept on a cancel.
        EXPECT_EQ(SelectGroup(QStringLiteral("11 999")),
                  confirm ? QStringLiteral("11 12") : QStringLiteral("11 999"));
    }
}

TEST_F(OptionsFormTest, ChangingTheRecordTypeOfAListWithConditionsAsksFirst)
{
    RuleSet list;
    list.FormID = 7;
    // The room is made before ConditionAt is used, and Count is set separately at the end: there
    // is room for three conditions, but two are in use.
    EnsureConditionCapacity(list, 3);
    SetPar(ConditionAt(list, 0).Params, QStringLiteral("comment"), QStringLiteral("1"));
    ConditionAt(list, 1).FieldID = kCondVariableField;
    ConditionAt(list, 1).FieldText = QStringLiteral("[v]");
    ConditionAt(list, 1).Operator = 3;
    list.Count = 2;
    for (int32_t answer : {static_cast<int32_t>(kMsgNo), static_cast<int32_t>(kMsgYes)}) {
        // The list travels as text, so what the dialog does to its working rules does not reach
        // list, and the second round starts from the same two conditions.
        OptionsForm* f = Prepared(7, [&](OptionsForm& d) { d.ConditionsText = ConditionsToString(list); });
        // Without form 7 selected at the start, the change to entry 0 below would be no change of
        // the record type and no question would come.
        ASSERT_EQ(f->RuleSetFormCombo.ItemData(f->RuleSetFormCombo.ListIndex()), 7);
        EXPECT_TRUE(f->Rules.ruleButt1.Menu() != nullptr);
        // Put in after the dialog has been prepared and followed by a clear, so that the one
        // message counted is the question about the change.
        MessageBoxes().Show = [answer, this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return answer;
        };
        messages_.clear();
        f->RuleSetFormCombo.SetListIndex(0);
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_EQ(messages_[0], GetText(1242, 0));
        // No puts the combo back to form 7 and keeps both conditions. Yes sets the form to 0 and
        // leaves one of the two, since conditions can depend on the record type.
        if (answer == kMsgNo) {
            EXPECT_EQ(f->WorkingRules().FormID, 7);
            EXPECT_EQ(f->WorkingRules().Count, 2);
            EXPECT_EQ(f->RuleSetFormCombo.ItemData(f->RuleSetFormCombo.ListIndex()), 7);
        } else {
            EXPECT_EQ(f->WorkingRules().FormID, 0);
            EXPECT_EQ(f->WorkingRules().Count, 1);
            EXPECT_EQ(f->Rules.RulesGrid.RowCount(), 1);
        }
        f->Unload();
    }
}

TEST_F(OptionsFormTest, ACharacterSevenInTheInformationIsRefusedAndTheRestSaved)
{
    const int32_t id = MakeCurrent(QString());
    OptionsForm* f = Prepared(4);
    f->RootNamText.SetText(QStringLiteral("Named"));
    // Just the information holds the refused character. The name, changed in the same dialog, has
    // to be saved all the same, with a single message for the refusal.
    f->RootInfText.SetText(QStringLiteral("bell") + QChar(7));
    messages_.clear();
    f->OkButt_Click();
    EXPECT_EQ(messages_.size(), 1);
    const RootData r = Stored(id);
    EXPECT_EQ(r.Name, QStringLiteral("Named"));
    EXPECT_FALSE(GetPar(r.Params, QStringLiteral("info")).contains(QChar(7)));
    f->Unload();
}

}  // namespace
