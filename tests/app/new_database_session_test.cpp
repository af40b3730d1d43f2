// A user's first own database: made from the welcome page, a folder added in the tree,
// records typed into the form, one edited again; the program closed through File and started
// again on the same file finds every value and the folder.
#include "user_session.h"

#include "windows/dialogs/wizard/wizard_form.h"
#include "engine/records/record_fields.h"
#include "engine/model/root_element.h"
#include "startup/text_table.h"

namespace {

using NewDatabaseSession = UserSession;

TEST_F(NewDatabaseSession, AFolderAndTypedRecordsOfANewDatabaseAreThereAfterTheNextStart)
{
    const QString path = dir.filePath(QStringLiteral("club.zym"));
    uitest::FileDialogAnswers files({path});
    WhenShown(QStringLiteral("WizardForm"), [](ui::Window& w) {
        auto& wizard = static_cast<WizardForm&>(w);
        uitest::Click(wizard.WelcomeOpt0);
        // The picture comes from the program folder's engine folder.
        EXPECT_FALSE(wizard.WizPic.Picture().isNull());
        uitest::Capture(wizard, QStringLiteral("session_new_welcome"));
        uitest::Click(wizard.FinButt);
    });
    ASSERT_TRUE(Start(QString()));
    ASSERT_FALSE(Globals().NoDatabase) << "the new database is open";
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);

    AnswerInput(QStringLiteral("Members"));
    uitest::Click(MainWindow().mnuAddFolder(0));
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Members")) != nullptr; }));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));

    const QString name = Model().Forms[0].Elements[0].Name;
    for (const char* member : {"Ann", "Bob", "Cy"}) {
        uitest::Click(MainWindow().mnuAddRec2(0));
        ASSERT_TRUE(WaitFor([&] { return FieldControl(name) != nullptr; }));
        ASSERT_TRUE(TypeInto(name, QString::fromLatin1(member)));
    }
    Look(QStringLiteral("session_new_typed"));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
    for (const char* member : {"Ann", "Bob"})
        EXPECT_TRUE(Listed(QString::fromLatin1(member))) << member;

    // Bob becomes Bob Jr.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name)) << FieldText(name).toStdString();
    ASSERT_TRUE(TypeInto(name, QStringLiteral(" Jr")));
    ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Ann")));
    Look(QStringLiteral("session_new_edited"));
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bob Jr")); })) << Shown(ListRows());
    for (const char* member : {"Ann", "Cy"})
        EXPECT_TRUE(Listed(QString::fromLatin1(member))) << member;
    EXPECT_EQ(ListRows().size(), 3);
    Look(QStringLiteral("session_new_again"));
}

// The form designer is not built yet, so the record type with a number and a date field is
// made through the engine; everything after that the user does in the windows.
class TypedFieldsSession : public UserSession {
protected:
    QString MakeMembers()
    {
        const QString path = CreateDatabase();
        AddTextField(QStringLiteral("Fee"), 2);
        joined = AddTextField(QStringLiteral("Joined"), 3);
        name = Model().Forms[0].Elements[0].Name;
        AddFolder(kTopRootID, QStringLiteral("Members"));
        CloseMadeDatabase();
        return path;
    }
    QString name;
    int32_t joined = 0;
};

TEST_F(TypedFieldsSession, TextNumberAndDateFieldsTypedIntoTheFormAreThereAfterTheNextStart)
{
    const QString path = MakeMembers();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    struct Member {
        const char *name, *fee, *joined;
    };
    const Member typed[] = {
        {"Ann", "12.5", "2024-03-15"}, {"Bob", "7", "1999-12-31"}, {"Cy", "1000", "2000-02-29"}};
    for (const Member& m : typed) {
        uitest::Click(MainWindow().mnuAddRec2(0));
        ASSERT_TRUE(WaitFor([&] { return FieldControl(QStringLiteral("Joined")) != nullptr; }));
        ASSERT_TRUE(TypeInto(name, QString::fromLatin1(m.name)));
        ASSERT_TRUE(TypeInto(QStringLiteral("Fee"), QString::fromLatin1(m.fee)));
        ASSERT_TRUE(TypeInto(QStringLiteral("Joined"), QString::fromLatin1(m.joined)));
    }
    Look(QStringLiteral("session_fields_typed"));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
    // The list shows what was typed, dates in the program's own form.
    const auto listedTogether = [](const QString& cells) { return ListRows().filter(cells).size() == 1; };
    for (const char* cells : {"|Ann|12.5|15 Mar 2024", "|Bob|7|31 Dec 1999", "|Cy|1000|29 Feb 2000"})
        EXPECT_TRUE(listedTogether(QString::fromLatin1(cells))) << cells << "\n" << Shown(ListRows());

    // Bob's fee goes up to 7.25 and his date moves a day.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    ASSERT_TRUE(TypeInto(QStringLiteral("Fee"), QStringLiteral(".25")));
    ASSERT_TRUE(TypeOver(QStringLiteral("Joined"), QStringLiteral("2000-01-01")));
    ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Ann")));
    EXPECT_TRUE(listedTogether(QStringLiteral("|Bob|7.25|1 Jan 2000"))) << Shown(ListRows());
    Look(QStringLiteral("session_fields_edited"));
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
    for (const char* cells : {"|Ann|12.5|15 Mar 2024", "|Bob|7.25|1 Jan 2000", "|Cy|1000|29 Feb 2000"})
        EXPECT_TRUE(listedTogether(QString::fromLatin1(cells))) << cells << "\n" << Shown(ListRows());
    EXPECT_EQ(ListRows().size(), 3);
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    EXPECT_EQ(FieldText(QStringLiteral("Fee")), QStringLiteral("7.25"));
    EXPECT_EQ(FieldText(QStringLiteral("Joined")), QStringLiteral("1 Jan 2000"));
    Look(QStringLiteral("session_fields_again"));
}

// A mistyped date once turned red and vanished when the field was left, with no word of why.
TEST_F(TypedFieldsSession, AMistypedDateSaysWhyAndStaysToBeCorrected)
{
    const QString path = MakeMembers();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    uitest::Click(MainWindow().mnuAddRec2(0));
    ASSERT_TRUE(WaitFor([&] { return FieldControl(QStringLiteral("Joined")) != nullptr; }));
    ASSERT_TRUE(TypeInto(name, QStringLiteral("Ann")));
    ASSERT_TRUE(TypeInto(QStringLiteral("Joined"), QStringLiteral("2024-13-45")));
    auto* box = dynamic_cast<ui::TextBox*>(FieldControl(QStringLiteral("Joined")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Text(), QStringLiteral("2024-13-45")) << "the typed text stays to be corrected";
    EXPECT_EQ(box->ForeColor(), ui::RGB(255, 0, 0));
    EXPECT_TRUE(box->ToolTipText().startsWith(GetText(538, 0))) << box->ToolTipText().toStdString();
    EXPECT_TRUE(zqGetData(Model().RecordNow, joined).isEmpty());
    Look(QStringLiteral("session_date_mistyped"));
    // Corrected, it is stored and the tip goes.
    ASSERT_TRUE(TypeOver(QStringLiteral("Joined"), QStringLiteral("2024-12-25")));
    EXPECT_NE(box->ForeColor(), ui::RGB(255, 0, 0));
    EXPECT_TRUE(box->ToolTipText().isEmpty()) << box->ToolTipText().toStdString();
    EXPECT_EQ(FieldText(QStringLiteral("Joined")), QStringLiteral("25 Dec 2024"));
}

// A database made by File > New carries the plain list and the search results, and the
// first start gives its record type a list of its own, which its folder names: without the
// plain list every folder fell back to whatever style the load made first.
TEST_F(NewDatabaseSession, FileNewGivesTheNewDatabaseTheBuiltInListsAndOneOfItsRecordType)
{
    WhenShown(QStringLiteral("WizardForm"),
              [](ui::Window& w) { uitest::Click(static_cast<WizardForm&>(w).CancelButt); });
    Start(QString());
    ASSERT_TRUE(Globals().NoDatabase);
    const QString path = dir.filePath(QStringLiteral("fresh.zym"));
    {
        uitest::FileDialogAnswers files({path});
        uitest::Click(MainWindow().mnuFile2(0));
        uitest::Pump();
    }
    ASSERT_FALSE(Globals().NoDatabase) << "the new database is open";
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    const DatabaseDef& db = Model().DatabaseNow;
    const FormDef& form = Model().Forms[0];
    ASSERT_EQ(db.TableStyleCount, 2 + db.FormCount);
    EXPECT_EQ(GetPar(db.TableStyles[0], QStringLiteral("ts_id")), QStringLiteral("1001"));
    EXPECT_EQ(GetPar(db.TableStyles[1], QStringLiteral("ts_id")), QStringLiteral("1002"));
    const QString& own = db.TableStyles[2];
    EXPECT_EQ(GetPar(own, QStringLiteral("ts_form_id")), QString::number(form.ID));
    EXPECT_EQ(GetPar(own, QStringLiteral("ts_col_id1")), QString::number(form.Elements[0].ID))
        << "it lists the record type's field";
    // Its folder names the record type, so it takes that type's first style.
    RootData folder;
    ASSERT_TRUE(LoadRootData(kSingleRootID, folder));
    EXPECT_EQ(folder.TableStyleID, form.ID);
}

}  // namespace
