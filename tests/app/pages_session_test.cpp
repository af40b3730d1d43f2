// The small editors of the properties dialog at work in the running program: a colour rule
// added to a column of the folder's table style colours the rows that meet it, a value format
// set on a field shows in the record pane, and a sheet given a colour keeps it in the file.
#include "user_session.h"

#include "data/data_hooks.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_pages.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "engine/model/element_kinds.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "engine/model/forms_element.h"
#include "grids/table_styles.h"
#include "platform/ui/dialogs.h"
#include "windows/records/picture_import.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The operator the colour rule test gives its condition, so that the rule holds for the row whose
// name equals the value and for no other.
constexpr int16_t kEquals = 3;

// Gives the tests a way to answer a modal properties dialog: InDialog leaves the user's actions
// with WhenShown, and the Edit call that follows opens the dialog, has them played and returns
// once OK or Cancel closes it. InDialog must therefore come before each Edit call. Most tests
// first cancel and compare with the settings before, then accept, save with SaveFormsEl and start
// the program again to read the result from the file.
class PagesSession : public UserSession {
protected:
    void TearDown() override
    {
        // The answerer is set through a free function and outlives the test that set it, so it is
        // emptied here; otherwise a later test's colour dialog would still get this one's colour.
        ui::SetColorDialogAnswerer({});
        UserSession::TearDown();
    }
    static OptionsForm* ShownDialog()
    {
        // The last entry is the dialog opened most recently. The null for an empty list is checked
        // by InDialog before it uses the form.
        const auto& shown = ShownOptionsForms();
        return shown.empty() ? nullptr : shown.back();
    }
    // What the user does in the dialog once it shows, then OK or Cancel.
    static void InDialog(std::function<void(OptionsForm&)> what, bool ok)
    {
        // what and ok are captured by value because the callback runs after InDialog has returned,
        // when its parameters are gone.
        WhenShown(QStringLiteral("OptionsForm"), [what, ok](ui::Window&) {
            OptionsForm* f = ShownDialog();
            ASSERT_NE(f, nullptr);
            what(*f);
            // This click comes last since it closes the dialog and lets the waiting Edit call
            // return; what must leave the dialog open.
            uitest::Click(ok ? f->OkButt : f->CancelButt);
        });
    }
    // The style the folder's list shows and its slot in the database's list.
    static int32_t ShownStyleSlot()
    {
        const ModelState& m = Model();
        // The result is an index into TableStyles and may be negative when the ID is not found, so
        // a caller checks it before casting to size_t.
        return FindTableStyleById(m.DatabaseNow.TableStyles, m.RootNow.TableStyleID);
    }
    static int ColumnOfField(const ui::Grid& grid, int32_t field)
    {
        // Grid columns count from 1, and a field's column carries the field ID as decimal text in
        // its key. A field without a column gives -1, which the first test rules out before using
        // the number.
        for (int c = 1; c <= grid.ColumnCount(); ++c)
            if (grid.Column(c).Key == QString::number(field))
                return c;
        return -1;
    }
    static int32_t BackOf(const ui::Grid& grid, int position, int column)
    {
        // A cell's look is kept by store row and by a column counted from 0, so the shown position
        // is translated through RowAt and the column lowered by one: column 1 asks for index 0. A
        // cell without a look of its own gives -1, which equals no rule colour.
        const ui::GridCellLook* look = grid.CellLook(grid.RowAt(position).storeRow, column - 1);
        return look ? static_cast<int32_t>(look->BackColor) : -1;
    }
};

TEST_F(PagesSession, AColourRuleColoursTheRowsThatMeetIt)
{
    QString name;
    const QString path = MakeClub(name);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    const FormDef& form = Model().Forms[0];
    const int32_t nameField = form.Elements[0].ID;
    ui::Grid& grid = MainWindow().MainGrid;
    const int column = ColumnOfField(grid, nameField);
    ASSERT_GT(column, 0);
    int32_t slot = ShownStyleSlot();
    ASSERT_GE(slot, 0);
    // The condition the user gives in the condition editor: the name is Bob.
    DataCalls().EditRule = [nameField](const RuleCondition& c, int32_t, int16_t&, bool& ok) {
        // The answer starts from the condition handed in, so members not set here keep the
        // dialog's values; ok tells the caller that the condition was accepted.
        RuleCondition r = c;
        r.FieldID = nameField;
        r.Operator = kEquals;
        r.Value = QStringLiteral("1Bob");
        ok = true;
        return r;
    };
    // A copy, not a reference, because the slot itself is overwritten further down. EditColorRule
    // works on the separate string style, and the model changes only when style is put back into
    // the slot.
    const QString before = Model().DatabaseNow.TableStyles[static_cast<size_t>(slot)];
    // Cancel: the style stays as it was, byte for byte.
    QString style = before;
    // The rule is really added before Cancel, so the comparison below would catch a dialog that
    // writes into style before OK.
    InDialog([](OptionsForm& f) { uitest::Click(f.Pages().ColRuleAddButt); }, false);
    EXPECT_FALSE(EditColorRule(style, QString::number(nameField), form.ID, 0));
    EXPECT_EQ(style, before);
    // OK: the rule is kept and the list shows Bob's row in the rule's colours.
    InDialog(
        [](OptionsForm& f) {
            uitest::Click(f.Pages().ColRuleAddButt);
            EXPECT_TRUE(f.Pages().ColRuleRLab(0).Visible());
            uitest::Capture(f, QStringLiteral("pages_colour_rule_added"));
        },
        true);
    ASSERT_TRUE(EditColorRule(style, QString::number(nameField), form.ID, 0));
    Model().DatabaseNow.TableStyles[static_cast<size_t>(slot)] = style;
    SaveFormsEl();
    // The folder is left and entered again so that the list is shown anew with the changed style;
    // the rows are looked up only after that, since their positions belong to the list now shown.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    // The colour as one number, lowest byte first: 255, 255 and 180 give 255 + 65280 + 11796480 =
    // 11862015, which is 0x00B4FFFF.
    const int32_t ruleBack = 255 + 256 * 255 + 65536 * 180;
    const int bob = RowWith(grid, QStringLiteral("Bob"));
    const int ann = RowWith(grid, QStringLiteral("Ann"));
    ASSERT_GE(bob, 0);
    ASSERT_GE(ann, 0);
    EXPECT_EQ(BackOf(grid, bob, column), ruleBack);
    // Ann's cell is in the same column, so this check fails if the rule colours the whole column
    // and not just the rows that meet it.
    EXPECT_NE(BackOf(grid, ann, column), ruleBack);
    Look(QStringLiteral("pages_colour_rule_grid"));
    ExpectQuietSession();

    // Started again, the list still colours Bob's row.
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    // The window, the grid and the column number are all fetched afresh, because those from before
    // belong to the session that has ended.
    ui::Grid& again = MainWindow().MainGrid;
    const int bobAgain = RowWith(again, QStringLiteral("Bob"));
    ASSERT_GE(bobAgain, 0);
    EXPECT_EQ(BackOf(again, bobAgain, ColumnOfField(again, nameField)), ruleBack);
}

TEST_F(PagesSession, AValueFormatShowsInTheRecordPane)
{
    const QString path = CreateDatabase();
    const int32_t amount = AddTextField(QStringLiteral("Amount"), 2);
    const int32_t nameField = Model().Forms[0].Elements[0].ID;
    const QString nameElement = Model().Forms[0].Elements[0].Name;
    AddRecords(AddFolder(kTopRootID, QStringLiteral("Orders")), Model().Forms[0].ID,
               {{{nameField, QStringLiteral("Ann")}, {amount, QStringLiteral("1234.5")}}});
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Orders")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
    EXPECT_EQ(FieldText(QStringLiteral("Amount")), QStringLiteral("1234.5"));
    // Taken only after Start, which loads the model from the file. The form and the element
    // pointer are used for writing into that model and must not be used after the restart below.
    FormDef& form = Model().Forms[0];
    ElementDef* el = nullptr;
    for (int16_t e = 0; e < form.ElementCount; ++e)
        if (form.Elements[static_cast<size_t>(e)].ID == amount)
            el = &form.Elements[static_cast<size_t>(e)];
    ASSERT_NE(el, nullptr);
    const QString given = GetPar(el->Params, QStringLiteral("tformat"));
    // Cancel gives the format back as it was.
    InDialog([](OptionsForm& f) { uitest::ChooseItem(f.Pages().FormatExList, 3); }, false);
    // EditValueFormat returns the format text itself and no success flag, so a cancelled dialog
    // can be told only by getting back the text that was given.
    EXPECT_EQ(EditValueFormat(given, 2), given);
    // The user picks the example with two decimals; the sample follows, OK.
    InDialog(
        [](OptionsForm& f) {
            EXPECT_EQ(f.MainTab.Count(), 6);
            uitest::ChooseItem(f.Pages().FormatExList, 3);
            // Choosing an example fills both the format box and the sample; the sample's two
            // decimals show that the format was applied and not merely copied.
            EXPECT_EQ(f.Pages().FormatText.Text(), QStringLiteral("math 0.00"));
            EXPECT_EQ(f.Pages().FormatSampleText.Text(), QStringLiteral("12345.68"));
            uitest::Capture(f, QStringLiteral("pages_value_format"));
        },
        true);
    const QString format = EditValueFormat(given, 2);
    ASSERT_EQ(format, QStringLiteral("math 0.00"));
    // The format is held twice, in the element's parameters and in ValueFormat, and both are set
    // so that they agree when SaveFormsEl writes the form.
    SetPar(el->Params, QStringLiteral("tformat"), format);
    el->ValueFormat = format;
    SaveFormsEl();
    ExpectQuietSession();

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Orders")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
    // The stored 1234.5 must now read 1234.50. The text is polled, so the check does not depend on
    // the pane being filled the moment ShowRecordOf returns.
    EXPECT_TRUE(WaitFor([] { return FieldText(QStringLiteral("Amount")) == QLatin1String("1234.50"); }))
        << FieldText(QStringLiteral("Amount")).toStdString();
    Look(QStringLiteral("pages_value_format_pane"));
}

TEST_F(PagesSession, ASheetKeepsItsColourAndName)
{
    QString name;
    const QString path = MakeClub(name);
    ASSERT_TRUE(Start(path));
    // Returning true stands for OK in the colour dialog. The answerer stays in force until
    // TearDown, so it has to be set before the click on SheetPropPic.
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        c = 0x00CCEEFF;
        return true;
    });
    const QString params = Model().Forms[0].Params;
    InDialog([](OptionsForm& f) { uitest::Click(f.Pages().SheetPropCheck0); }, false);
    // This editor works on the form in the model and takes no settings string, so the cancelled
    // run is checked against the copy of Params made above.
    EXPECT_FALSE(EditSheetProperties(0, 0));
    EXPECT_EQ(Model().Forms[0].Params, params);
    InDialog(
        [](OptionsForm& f) {
            OptionsPages& p = f.Pages();
            uitest::Click(p.SheetPropCheck0);
            uitest::Click(p.SheetPropPic);
            uitest::Focus(p.SheetPropText);
            // Ctrl+A selects the present sheet name, so the typed text replaces it and is not
            // added to it.
            uitest::PressKey(p.SheetPropText, 'A', kCtrl);
            uitest::Type(p.SheetPropText, QStringLiteral("Main"));
        },
        true);
    EXPECT_TRUE(EditSheetProperties(0, 0));
    SaveFormsEl();
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    const FormDef& form = Model().Forms[0];
    EXPECT_EQ(form.Sheets[0].Name, QStringLiteral("Main"));
    EXPECT_EQ(GetPar(form.Params, QStringLiteral("sheet_col_use0")), QStringLiteral("1"));
    EXPECT_EQ(GetParLong(form.Params, QStringLiteral("sheet_col0")), 0x00CCEEFF);
}

TEST_F(PagesSession, AnImageFieldScalesThePicturesAdded)
{
    QString name;
    ASSERT_TRUE(Start(MakeClub(name)));
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("big.jpg"));
    // Twice as wide as high and larger than either size limit used here, so the result shows both
    // that the picture was scaled and that its proportions were kept.
    QImage big(1000, 500, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    ASSERT_TRUE(big.save(picture, "JPG"));
    QString params;
    SetPar(params, QStringLiteral("imresizeto"), QStringLiteral("300"));
    const QString given = params;
    // Cancel leaves the element's settings as they were.
    InDialog([](OptionsForm& f) { uitest::Click(f.Pages().SizeOption2); }, false);
    EXPECT_FALSE(EditImageFieldSettings(params));
    EXPECT_EQ(params, given);
    InDialog(
        [](OptionsForm& f) {
            OptionsPages& p = f.Pages();
            uitest::Click(p.JPEGOption1);
            uitest::Click(p.SizeOption2);
            uitest::Focus(p.ImSizeText);
            // The box holds 300: the user puts a 2 over its first digit.
            EXPECT_EQ(p.ImSizeText.Text(), QStringLiteral("300"));
            // Key 36 is Home and key 39 with Shift is the right arrow: the caret goes to the
            // front, the 3 is selected, and typing 2 turns 300 into 200.
            uitest::PressKey(p.ImSizeText, 36);
            uitest::PressKey(p.ImSizeText, 39, 1);
            uitest::Type(p.ImSizeText, QStringLiteral("2"));
            EXPECT_EQ(p.ImSizeText.Text(), QStringLiteral("200"));
            uitest::Capture(f, QStringLiteral("pages_image_field"));
        },
        true);
    ASSERT_TRUE(EditImageFieldSettings(params));
    EXPECT_EQ(GetPar(params, QStringLiteral("imresize")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(params, QStringLiteral("imresizeto")), QStringLiteral("200"));
    // A picture added to the field is scaled to 200 pixels on its longer side.
    const PreparedPicture prepared = PreparePictureFile(params, picture);
    ASSERT_TRUE(prepared.Store);
    const QImage stored(prepared.Path);
    // 1000 by 500 scaled to a longer side of 200 is a factor of 0.2, hence 200 by 100. With the
    // old limit of 300 it would have been 300 by 150.
    EXPECT_EQ(stored.width(), 200);
    EXPECT_EQ(stored.height(), 100);
}

// The record input settings of a relation button, edited from the designer's property panel,
// are the ones its record picker opens with in the main window, also after a restart.
TEST_F(PagesSession, AButtonsRecordInputSettingsShowInItsPicker)
{
    const QString path = CreateDatabase(QStringLiteral("partner.zym"));
    FormDef& made = Model().Forms[0];
    const QString nameElement = made.Elements[0].Name;
    const int32_t nameField = made.Elements[0].ID;
    {
        int32_t first = 0;
        const int16_t e = made.ElementCount;
        InitFormFields(first, e, kElementButtonField);
        // The reference is taken after InitFormFields has prepared the slot at index ElementCount;
        // the count is raised only once the element is filled in.
        ElementDef& el = made.Elements[static_cast<size_t>(e)];
        el.Name = QStringLiteral("Partner");
        el.Left = 2400;
        el.Top = 1900;
        el.Width = 1800;
        el.Height = 400;
        SetPar(el.Params, QStringLiteral("doing"), QString::number(kDoingRelation));
        SetPar(el.Params, QStringLiteral("rel_rectype"), QString::number(made.ID));
        ++made.ElementCount;
        // The button reaches to 4200 across and 2300 down, so the form is made large enough to
        // hold it; max keeps a form that is already larger as it is.
        made.Width = std::max(made.Width, 6000);
        made.Height = std::max(made.Height, 4200);
    }
    const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
    // The folder's ID exists only now, so the button, still the last element, gets its rel_root in
    // a second step.
    SetPar(made.Elements[static_cast<size_t>(made.ElementCount - 1)].Params, QStringLiteral("rel_root"),
           QString::number(members));
    AddRecords(members, made.ID,
               {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));

    // Looks the button up by name on every call and returns a copy, so each check reads the model
    // as it stands, also after the designer has changed it. Without a match an empty element comes
    // back.
    const auto partner = [] {
        const FormDef& form = Model().Forms[0];
        for (const ElementDef& el : form.Elements)
            if (el.Name == QLatin1String("Partner"))
                return el;
        return ElementDef();
    };
    // In the designer: the button chosen, its settings button on the panel's page, and in the
    // record input settings a label and a caption typed on their page, OK.
    bool designed = false;
    // Set up before the click that opens the designer. The callback may hold the locals by
    // reference because it runs while this test body is still waiting in that click or the Pump
    // after it.
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        const ElementDef el = partner();
        // The point lies 60 units inside the button's top left corner, at 2460, 1960, so the click
        // hits the button and not its edge.
        uitest::ClickAt(w.Host.MainPic, el.Left + 60, el.Top + 60);
        uitest::Pump(1);
        ASSERT_EQ(Designer().EdKindNow, kElementButtonField);
        uitest::ClickCell(w.ElPropList2, kRowSpec, 2);
        uitest::Pump(1);
        ASSERT_TRUE(w.BButt.Exists(2));
        EXPECT_TRUE(w.BButt(2).Visible());
        // Queued before the settings button is clicked, as that click opens the dialog. designed
        // becomes true only at the end of the inner steps, so the check after the designer fails
        // if either window never showed.
        InDialog(
            [&designed](OptionsForm& f) {
                f.MainTab.SetSelectedItem(f.MainTab.IndexOf(QStringLiteral("inputrec2")));
                uitest::Pump();
                OptionsPages& p = f.Pages();
                // Each box is ticked before its text is typed. Check 5 goes with text 1, which
                // ends up in inputrec_comment, and check 6 with text 2, which ends up in
                // inputrec_title.
                uitest::Click(*p.InputRecCheck[5]);
                uitest::Focus(*p.InputRecText[1]);
                uitest::Type(*p.InputRecText[1], QStringLiteral("Pick a partner"));
                uitest::Click(*p.InputRecCheck[6]);
                uitest::Focus(*p.InputRecText[2]);
                uitest::Type(*p.InputRecText[2], QStringLiteral("Partners"));
                uitest::Capture(f, QStringLiteral("pages_button_input_settings"));
                designed = true;
            },
            true);
        uitest::Click(w.BButt(2));
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(designed);
    EXPECT_EQ(GetPar(partner().Params, QStringLiteral("inputrec_title")), QStringLiteral("Partners"));
    EXPECT_EQ(GetPar(partner().Params, QStringLiteral("inputrec_comment")), QStringLiteral("Pick a partner"));
    EXPECT_EQ(GetPar(partner().Params, QStringLiteral("inputrec_ruleset")), QString());

    // In the main window the button opens the record picker as set up.
    const auto picked = [&](const QString& look) {
        QStringList seen;
        WhenShown(QStringLiteral("SelectRootForm"), [&seen, look](ui::Window& w) {
            auto& picker = static_cast<SelectRootForm&>(w);
            // The entries are in the order of the expected list. A missing row adds an empty text,
            // so the list keeps its five places and a failure shows which record was absent.
            seen << picker.Caption() << picker.CommentLab.Caption()
                 << (picker.CommentLab.Visible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
            // The folder's members, both of them: the settings set up no filter.
            seen << (RowWith(picker.RecordList, QStringLiteral("Ann")) >= 0 ? QStringLiteral("Ann")
                                                                            : QString())
                 << (RowWith(picker.RecordList, QStringLiteral("Bob")) >= 0 ? QStringLiteral("Bob")
                                                                            : QString());
            uitest::Capture(picker, look);
            // Cancel chooses no partner, so the record stays as it was and the same check can run
            // again after the restart.
            uitest::Click(picker.CancelButt);
        });
        ui::Control* button = FieldControl(QStringLiteral("Partner"));
        // The marker text makes the comparison fail with a readable reason when the pane has no
        // such button.
        if (!button)
            return QStringList{QStringLiteral("<no button>")};
        uitest::Click(*button);
        uitest::Pump();
        return seen;
    };
    const QStringList expected = {QStringLiteral("Partners"), QStringLiteral("Pick a partner"),
                                  QStringLiteral("shown"), QStringLiteral("Ann"), QStringLiteral("Bob")};
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
    EXPECT_EQ(picked(QStringLiteral("pages_button_picker")), expected);
    ExpectQuietSession();

    // The first picker shows that the settings work in the running session; the second, after a
    // restart, that they were also written to the file.
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
    EXPECT_EQ(picked(QStringLiteral("pages_button_picker_restarted")), expected);
}

}  // namespace
