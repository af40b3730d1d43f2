// A user works with the record list of a folder: sorts it by a text and by a date column from
// the column headings, both ways; runs a saved query from the Reports menu; finds a record
// with the find dialog and copies what was found to the report list.
#include "user_session.h"

#include "windows/dialogs/find_form.h"
#include "windows/dialogs/sort_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "support/action_text.h"
#include "support/saved_query.h"

namespace {

class ListSession : public UserSession {
protected:
    // "Members": four records whose names, dates and dates read as texts each sort another
    // way. The saved query "Joined since 2006" lists the members who joined from 2006 on.
    QString MakeMembers()
    {
        const QString path = CreateDatabase();
        joinedField = AddTextField(QStringLiteral("Joined"), 3);
        const FormDef& form = Model().Forms[0];
        nameField = form.Elements[0].ID;
        name = form.Elements[0].Name;
        const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
        AddRecords(members, form.ID,
                   {{{nameField, QStringLiteral("Dora")}, {joinedField, QStringLiteral("1998-03-02")}},
                    {{nameField, QStringLiteral("Ann")}, {joinedField, QStringLiteral("2005-01-15")}},
                    {{nameField, QStringLiteral("Cy")}, {joinedField, QStringLiteral("2021-12-03")}},
                    {{nameField, QStringLiteral("Bob")}, {joinedField, QStringLiteral("2010-02-20")}}});
        RuleCondition since;
        since.FieldID = joinedField;
        since.Operator = 1;
        since.Value = QStringLiteral("12005-12-31");
        AddSavedQuery(501, QStringLiteral("Joined since 2006"), form.ID, members, since,
                      {nameField, joinedField});
        CloseMadeDatabase();
        return path;
    }

    bool StartInMembers() { return Start(MakeMembers()) && ClickFolder(QStringLiteral("Members")); }
    // The club, whose folders and records are numbered as the members' are, made beside; then
    // the program started in the members' folder. The club's path, empty when the start failed.
    QString StartInMembersBesideClub(QString& clubName)
    {
        const QString club = MakeClub(clubName, QStringLiteral("club.zym"));
        return StartInMembers() ? club : QString();
    }

    // The names down the list, in the order shown.
    static QStringList Names(const ui::Grid& grid, const QString& column)
    {
        QStringList names;
        const int c = grid.ColumnNumber(column);
        for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p)
            names << uitest::CellText(grid, p, c);
        return names;
    }
    QStringList Names() const { return Names(MainWindow().MainGrid, QString::number(nameField)); }

    // A click on the heading of the field's column, and the item chosen in the menu it opens.
    std::vector<QString> SortBy(int32_t field, bool descending, int button = ui::vbLeftButton)
    {
        uitest::PopupAnswers choose({{QStringLiteral("mnuCombo"), descending ? 5 : 4}});
        ui::Grid& grid = MainWindow().MainGrid;
        uitest::ClickColumnHeader(grid, grid.ColumnNumber(QString::number(field)), button);
        uitest::Pump();
        return choose.Shown();
    }

    // A database of the file whose folder "Members" holds a record of each name; shape
    // readies the database and its first record type before the records are made.
    QString MakeNamed(const QString& file, const QStringList& names,
                      const std::function<void(FormDef&)>& shape)
    {
        const QString path = CreateDatabase(file);
        FormDef& form = Model().Forms[0];
        shape(form);
        std::vector<FieldValues> rows;
        for (const QString& n : names)
            rows.push_back({{form.Elements[0].ID, n}});
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID, rows);
        CloseMadeDatabase();
        return path;
    }
    // File > Open of another database.
    static void OpenAnother(const QString& path)
    {
        uitest::FileDialogAnswers files({path});
        uitest::Click(MainWindow().mnuFile2(1));
    }
    // A message box showed the text.
    bool Told(const QString& text) const
    {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const ShownMessage& m) { return m.Text == text; });
    }

    int32_t nameField = 0;
    int32_t joinedField = 0;
    QString name;
};

TEST_F(ListSession, TheHeadingsSortTheListByTextAndByDateBothWays)
{
    const QString path = MakeMembers();
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Dora")); })) << Shown(ListRows());
    struct Case {
        const char* what;
        bool byDate;
        bool descending;
        QStringList order;
    };
    const Case cases[] = {
        {"names A to Z", false, false, {"Ann", "Bob", "Cy", "Dora"}},
        {"names Z to A", false, true, {"Dora", "Cy", "Bob", "Ann"}},
        {"dates, oldest first", true, false, {"Dora", "Ann", "Bob", "Cy"}},
        {"dates, newest first", true, true, {"Cy", "Bob", "Ann", "Dora"}},
    };
    for (const Case& c : cases) {
        const std::vector<QString> menus = SortBy(c.byDate ? joinedField : nameField, c.descending);
        EXPECT_EQ(menus.size(), 1u) << c.what << ": the heading opens the column's menu";
        EXPECT_EQ(Names(), c.order) << c.what;
    }
    Look(QStringLiteral("session_list_sorted"));
    // The right button on a heading opens the same menu.
    EXPECT_EQ(SortBy(nameField, false, ui::vbRightButton).size(), 1u);
    EXPECT_EQ(Names(), QStringList({"Ann", "Bob", "Cy", "Dora"}));
    // The folder keeps the order last chosen.
    SortBy(joinedField, true);
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    EXPECT_EQ(Names(), QStringList({"Cy", "Bob", "Ann", "Dora"}));
}

TEST_F(ListSession, ASavedQueryRunFromTheReportsMenuListsWhatItFinds)
{
    ASSERT_TRUE(StartInMembers());
    MainForm& w = MainWindow();
    ui::Menu* item = nullptr;
    for (int i : w.mnuRep2.Indexes())
        if (w.mnuRep2(i).Caption() == QLatin1String("Joined since 2006") && w.mnuRep2(i).Visible())
            item = &w.mnuRep2(i);
    ASSERT_NE(item, nullptr) << "the Reports menu offers the query";
    uitest::Click(*item);
    ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() > 0; }));
    QStringList found = Names(w.ReportList, QString::number(nameField));
    found.sort();
    EXPECT_EQ(found, QStringList({"Bob", "Cy"}));
    EXPECT_EQ(ListRows(w.ReportList).filter(QStringLiteral("20 Feb 2010")).size(), 1)
        << Shown(ListRows(w.ReportList));
    Look(QStringLiteral("session_list_query"));
    // A row of the results shows its record.
    ASSERT_TRUE(ClickRowWith(w.ReportList, QStringLiteral("Cy")));
    EXPECT_TRUE(WaitFor([&] { return FieldText(name) == QLatin1String("Cy"); }));
    ExpectQuietSession();
}

TEST_F(ListSession, TheFindDialogFindsARecordAndCopiesItToTheReportList)
{
    ASSERT_TRUE(StartInMembers());
    MainForm& w = MainWindow();
    uitest::Click(w.mnuFind);
    ASSERT_TRUE(WaitFor([] { return FindDialog().Visible(); }));
    FindForm& find = FindDialog();
    uitest::Type(find.WhatText, QStringLiteral("Cy"));
    uitest::Click(find.StartButt);
    ASSERT_TRUE(WaitFor([&] { return find.FindGrid.RowCount() > 0 && !find.Running(); }));
    EXPECT_EQ(find.FindGrid.RowCount(), 1);
    uitest::Capture(find, QStringLiteral("session_find_found"));
    // Nothing of the window lies over the frames or over another, with the replace line or
    // without it.
    for (const bool replacing : {false, true}) {
        if (find.ReplaceCheck.Visible() && (find.ReplaceCheck.Value() == ui::vbChecked) != replacing)
            uitest::Click(find.ReplaceCheck);
        const std::vector<const ui::Control*> parts = {&find.WhatText,    &find.ReplaceCheck,
                                                       &find.ReplaceText, &find.FindFrame1,
                                                       &find.FindFrame2,  &find.FindGrid};
        for (const ui::Control* a : parts)
            for (const ui::Control* b : parts)
                if (a != b && !(a == &find.ReplaceCheck && b == &find.FindFrame2) &&
                    !(b == &find.ReplaceCheck && a == &find.FindFrame2))
                    EXPECT_FALSE(OnWindow(*a, &find).intersects(OnWindow(*b, &find)))
                        << a->Name().toStdString() << " over " << b->Name().toStdString() << " replacing "
                        << replacing;
    }
    uitest::Capture(find, QStringLiteral("session_find_replacing"));
    uitest::Click(find.ReplaceCheck);
    // A double click on the row shows the record.
    uitest::DblClickCell(find.FindGrid, find.FindGrid.HeaderRows(), 1);
    EXPECT_TRUE(WaitFor([&] { return FieldText(name) == QLatin1String("Cy"); }))
        << FieldText(name).toStdString();
    ASSERT_TRUE(find.ReportButt.Enabled());
    uitest::Click(find.ReportButt);
    ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() == 1; }));
    // The results' own columns: the record's title among them.
    EXPECT_EQ(Names(w.ReportList, QStringLiteral("-2")), QStringList({"Cy"}));
    uitest::CloseBox(find);
    EXPECT_FALSE(find.Visible());
    Look(QStringLiteral("session_find_report"));
    ExpectQuietSession();
}

}  // namespace

// A column filter belongs to the folder of the database it was set in: the folder of the
// same number in the next database opened lists all its records.
TEST_F(ListSession, AColumnFilterStaysWithItsDatabaseWhenAnotherIsOpened)
{
    QString clubName;
    const QString club = StartInMembersBesideClub(clubName);
    ASSERT_FALSE(club.isEmpty());
    const int32_t members = Model().RootNow.ID;
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    // The heading's "Filter by ..." opens the condition, offered as the record's own value.
    WhenShown(QStringLiteral("WizardForm"),
              [](ui::Window& w) { uitest::Click(static_cast<WizardForm&>(w).FinButt); });
    {
        uitest::PopupAnswers choose({{QStringLiteral("mnuCombo"), 7}});
        ui::Grid& grid = MainWindow().MainGrid;
        uitest::ClickColumnHeader(grid, grid.ColumnNumber(QString::number(nameField)));
        uitest::Pump();
    }
    ASSERT_TRUE(WaitFor([this] { return Names() == QStringList{QStringLiteral("Ann")}; }))
        << Shown(ListRows());

    {
        uitest::FileDialogAnswers files({club});
        uitest::Click(MainWindow().mnuFile2(1));
    }
    ASSERT_EQ(Model().DatabaseNow.FilePath, club);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_EQ(Model().RootNow.ID, members) << "both databases number their folders alike";
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bob")) && Listed(QStringLiteral("Cy")); }))
        << Shown(ListRows());
    EXPECT_TRUE(Listed(QStringLiteral("Ann")));
    ExpectQuietSession();
}

// The record shown last in a folder is offered again in that folder of its own database only:
// in the next database opened, the folder of the same number starts at its first record.
TEST_F(ListSession, TheRecordShownLastInAFolderStaysWithItsDatabase)
{
    QString clubName;
    const QString club = StartInMembersBesideClub(clubName);
    ASSERT_FALSE(club.isEmpty());
    const int32_t members = Model().RootNow.ID;
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    const int32_t cy = Model().RecordNow.ID;

    OpenAnother(club);
    ASSERT_EQ(Model().DatabaseNow.FilePath, club);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_EQ(Model().RootNow.ID, members) << "both databases number their folders alike";
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); })) << Shown(ListRows());
    EXPECT_NE(Model().RecordNow.ID, cy) << "a record of this database the user never chose";
    EXPECT_EQ(FieldText(clubName), QStringLiteral("Ann"));
    ExpectQuietSession();
}

// The records the user went through are stepped back through in their own database only: in
// the next database opened, "back" finds no record before the first one shown there.
TEST_F(ListSession, StepsBackThroughShownRecordsStayWithTheirDatabase)
{
    QString clubName;
    const QString club = MakeNamed(QStringLiteral("club.zym"), {"Ann", "Bob", "Cy"}, [&](FormDef& form) {
        clubName = form.Elements[0].Name;
        AddButton(0, QStringLiteral("Back"), ScriptOfActions({Act(QStringLiteral("historyb"))}));
    });

    ASSERT_TRUE(StartInMembers());
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    OpenAnother(club);
    ASSERT_EQ(Model().DatabaseNow.FilePath, club);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), clubName));
    ASSERT_TRUE(Press(QStringLiteral("Back")));
    EXPECT_EQ(FieldText(clubName), QStringLiteral("Ann")) << "no record of this database was shown before";
    EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
}

// A record type's action on choosing a record runs for the first record shown in the next
// database opened, also when the record chosen last in the one before had its number.
TEST_F(ListSession, TheActionOnChoosingARecordRunsInTheNextDatabaseForARecordOfTheSameNumber)
{
    const auto make = [this](const QString& file, const QString& greeting) {
        return MakeNamed(file, {"Ann", "Bob"}, [&](FormDef& form) {
            SetPar(form.Params, QStringLiteral("onsel_use"), QStringLiteral("1"));
            SetPar(form.Params, QStringLiteral("onsel"),
                   ScriptOfActions({Act(QStringLiteral("show"), {greeting})}));
        });
    };
    const QString first = make(QStringLiteral("first.zym"), QStringLiteral("Chosen in the first"));
    const QString second = make(QStringLiteral("second.zym"), QStringLiteral("Chosen in the second"));
    // Each database's scripts are let run when it is opened.
    answers = {kMsgYes};
    ASSERT_TRUE(Start(first) && ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(WaitFor([&] { return Told(QStringLiteral("Chosen in the first")); }));
    const int32_t chosen = Model().RecordNow.ID;
    answers = {kMsgYes};
    OpenAnother(second);
    ASSERT_EQ(Model().DatabaseNow.FilePath, second);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_EQ(Model().RecordNow.ID, chosen) << "both databases number their records alike";
    EXPECT_TRUE(WaitFor([&] { return Told(QStringLiteral("Chosen in the second")); }));
}

// What the find window found are records of the database it searched: once another database
// is opened, none of them is offered to be shown there.
TEST_F(ListSession, TheFindWindowOffersNoRecordOfTheDatabaseClosed)
{
    QString clubName;
    const QString club = StartInMembersBesideClub(clubName);
    ASSERT_FALSE(club.isEmpty());
    uitest::Click(MainWindow().mnuFind);
    ASSERT_TRUE(WaitFor([] { return FindDialog().Visible(); }));
    FindForm& find = FindDialog();
    uitest::Type(find.WhatText, QStringLiteral("Ann"));
    uitest::Click(find.StartButt);
    ASSERT_TRUE(WaitFor([&] { return find.FindGrid.RowCount() == 1 && !find.Running(); }));

    OpenAnother(club);
    ASSERT_EQ(Model().DatabaseNow.FilePath, club);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), clubName));
    // Ann's number in the closed database is Bob's in this one.
    if (find.FindGrid.RowCount() > 0)
        uitest::DblClickCell(find.FindGrid, find.FindGrid.HeaderRows(), 1);
    uitest::Pump();
    EXPECT_EQ(find.FindGrid.RowCount(), 0);
    EXPECT_EQ(FieldText(clubName), QStringLiteral("Cy"));
    ExpectQuietSession();
}

// A notice a database's script gave links to that database's notice script: once another
// database is opened, its link no longer runs the script of the database opened.
TEST_F(ListSession, ANoticeOfAClosedDatabaseRunsNoScriptOfTheNextOne)
{
    const auto make = [this](const QString& file, const QString& answer) {
        return MakeNamed(file, {"Ann"}, [&](FormDef&) {
            SetPar(Model().DatabaseNow.Params, QStringLiteral("notify_script"),
                   ScriptOfActions({Act(QStringLiteral("show"), {answer})}));
            AddButton(0, QStringLiteral("Notice"),
                      ScriptOfActions({Act(QStringLiteral("notify"), {"Copy made", "Open it", "copy"})}));
        });
    };
    const QString first = make(QStringLiteral("first.zym"), QStringLiteral("Opened by the first"));
    const QString second = make(QStringLiteral("second.zym"), QStringLiteral("Opened by the second"));
    answers = {kMsgYes};
    ASSERT_TRUE(Start(first) && ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), Model().Forms[0].Elements[0].Name));
    ASSERT_TRUE(Press(QStringLiteral("Notice")));
    MainForm& w = MainWindow();
    ASSERT_TRUE(WaitFor([&] { return w.NotifyLab(0).Visible(); }));
    uitest::Click(w.NotifyLab(0));
    ASSERT_TRUE(WaitFor([&] { return Told(QStringLiteral("Opened by the first")); }));

    answers = {kMsgYes};
    OpenAnother(second);
    ASSERT_EQ(Model().DatabaseNow.FilePath, second);
    messages.clear();
    if (w.NotifyPic.Visible() && w.NotifyLab(0).Visible())
        uitest::Click(w.NotifyLab(0));
    uitest::Pump();
    EXPECT_FALSE(Told(QStringLiteral("Opened by the second")));
    // The notice itself is still there to read.
    EXPECT_TRUE(w.NotifyText.Text().contains(QStringLiteral("Copy made")))
        << w.NotifyText.Text().toStdString();
}

// The sort chooser starts from the order last chosen for the record type in that database
// only: in the next database opened, a record type of the same number starts from none.
TEST_F(ListSession, TheSortChooserStartsFromNoOrderOfTheDatabaseClosed)
{
    const auto make = [this](const QString& file) {
        const QString path = CreateDatabase(file);
        joinedField = AddTextField(QStringLiteral("Joined"), 3);
        const int32_t field = Model().Forms[0].Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), Model().Forms[0].ID,
                   {{{field, QStringLiteral("Ann")}, {joinedField, QStringLiteral("2005-01-15")}},
                    {{field, QStringLiteral("Bob")}, {joinedField, QStringLiteral("2010-02-20")}}});
        CloseMadeDatabase();
        return path;
    };
    const QString first = make(QStringLiteral("first.zym"));
    const QString second = make(QStringLiteral("second.zym"));
    ASSERT_TRUE(Start(first) && ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Ann")));
    WhenShown(QStringLiteral("SortForm"), [this](ui::Window& w) {
        auto& sort = static_cast<SortForm&>(w);
        ChooseItemOf(sort.SortFieldCombo(0), joinedField);
        uitest::Click(sort.SortOrderCheck(0));
        uitest::Click(sort.SortButt);
    });
    uitest::Click(MainWindow().mnuSort);
    ASSERT_TRUE(WaitFor([] {
        return ListRows().size() == 2 && ListRows()[0].contains(QStringLiteral("Bob"));
    })) << Shown(ListRows());

    OpenAnother(second);
    ASSERT_EQ(Model().DatabaseNow.FilePath, second);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Ann")));
    int32_t offered = -1;
    bool shown = false;
    WhenShown(QStringLiteral("SortForm"), [&](ui::Window& w) {
        auto& sort = static_cast<SortForm&>(w);
        shown = true;
        const int at = sort.SortFieldCombo(0).ListIndex();
        offered = at >= 0 ? sort.SortFieldCombo(0).ItemData(at) : 0;
        uitest::Click(sort.CancelButt);
    });
    uitest::Click(MainWindow().mnuSort);
    ASSERT_TRUE(shown);
    EXPECT_NE(offered, joinedField) << "an order the user chose in the other database";
    ExpectQuietSession();
}
