// The parser editor on parsers set up here: which parser and pages it shows, what its
// controls write back, the field list's rows, and what OK, Cancel and the close box keep.
#include "windows/exchange/parser_form.h"
#include "windows/dialogs/wizard/wizard_form.h"

#include "actions/param_prompts.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "exchange/parse_templates.h"
#include "platform/uitest/ui_driver.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

// These tests put parsers into the model's list for one record type with one field, open the
// editor for a source type and work its controls. The editor edits a copy, CurParser, and the
// tests compare that copy with the stored entry to tell what has been written back and when. Open
// must come after the parsers are in place, since it picks its list and current parser from them.
// Message boxes are answered from answer_, which a test may change between clicks.
constexpr int32_t kForm = 7;
// Both IDs differ from the positions of the type and the field, which are 0, so code that takes an
// index for an ID would show up here.
constexpr int32_t kName = 11;

class ParserFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        LoadEnglishTexts();
        // The handler reads answer_ at the moment a box is shown, so setting it just before a
        // click decides that click's answer.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return answer_;
        };
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& form = m.Forms[0];
        form.ID = kForm;
        form.Name = QStringLiteral("People");
        ElementDef el;
        el.ID = kName;
        el.Kind = 2;
        el.Name = QStringLiteral("Name");
        form.Elements = {el};
        // The count is kept beside the list and has to match it, as the code under test may go by
        // either.
        form.ElementCount = 1;
    }

    void TearDown() override
    {
        ParserEditor().Hide();
        ResetAllModuleState();
    }

    // A parser of the source type named so, one field per boundary pair given.
    static QString Parser(const QString& name, int type, std::vector<std::pair<QString, QString>> fields = {})
    {
        // The template is filled with its defaults first, and the name, source type and fields are
        // set over them before it is added. The string returned is a separate copy: a test that
        // wants to alter the stored parser writes to the model's Parsers entry.
        QString t;
        InitParseTemplate(t, kForm);
        SetPar(t, QStringLiteral("name"), name);
        SetPar(t, QStringLiteral("src_type"), QString::number(type));
        for (const auto& [l, r] : fields)
            AddParseField(t, kName, l, r);
        EXPECT_TRUE(AddParseTemplate(kForm, t));
        return t;
    }

    static ParserForm& Open(int type)
    {
        ParserForm& f = ParserEditor();
        f.Load();
        // The source type is set after Load and before Init, because Init chooses from it which
        // parsers are listed and which pages appear.
        f.SrcType = static_cast<int16_t>(type);
        f.Init();
        return f;
    }

    static QStringList TabKeys(const ParserForm& f)
    {
        QStringList keys;
        // The tab strip counts from 1, as VB collections do, so the last page is at Count itself.
        for (int t = 1; t <= f.MainTab.Count(); ++t)
            keys << f.MainTab.Key(t);
        return keys;
    }

    QStringList messages_;
    int32_t answer_ = kMsgOk;
};

TEST_F(ParserFormTest, OpensOnTheLastParserOfItsSourceTypeWithItsOwnSample)
{
    Parser(QStringLiteral("A"), 2);
    Parser(QStringLiteral("Web"), 1);
    Parser(QStringLiteral("B"), 2);
    // Parsers are stored in the order added: A at 0, Web at 1, B at 2. Only B gets a sample text.
    SetPar(Model().DatabaseNow.Parsers[2], QStringLiteral("text"), QStringLiteral("sample of B"));
    ParserForm& f = Open(2);
    ASSERT_EQ(f.PsCombo.ListCount(), 2);
    // A list item carries the parser's index in the model, not its place in the list: Web is left
    // out, so the second item stands for index 2.
    EXPECT_EQ(f.PsCombo.ItemData(1), 2);
    EXPECT_EQ(f.CurIndex(), 2);
    EXPECT_EQ(f.NameText.Text(), QStringLiteral("B"));
    EXPECT_EQ(f.IncomeText.Text(), QStringLiteral("sample of B"));
    EXPECT_TRUE(f.Caption().contains(QStringLiteral("People")));
    // Switching to A empties the sample box, since A has none; B's text must not stay behind.
    uitest::ChooseItem(f.PsCombo, 0);
    EXPECT_EQ(f.NameText.Text(), QStringLiteral("A"));
    EXPECT_EQ(f.IncomeText.Text(), QString());
}

// One source type with the keys of the pages it should show, in their order from left to right.
struct TabCase {
    int type;
    QStringList keys;
};

// Joining the fixture with gtest's parameter interface gives each TabCase its own run, with a
// fresh SetUp and TearDown around it.
class ParserFormTabs : public ParserFormTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(ParserFormTabs, PagesFollowTheSourceType)
{
    Parser(QStringLiteral("P"), GetParam().type);
    ParserForm& f = Open(GetParam().type);
    EXPECT_EQ(TabKeys(f), GetParam().keys);
    // The source captions name this type, also when another type was opened before.
    if (GetParam().type != 0)
        EXPECT_TRUE(f.NewPSOpt2(0).Caption().contains(GetText(3710, GetParam().type)));
}

// Type 0 has the keyword page in the place where the others have the source page, and type 4 alone
// adds the outlook page, just before the actions.
INSTANTIATE_TEST_SUITE_P(Types, ParserFormTabs,
                         ::testing::Values(TabCase{0, {"main", "fields", "keyw", "actions"}},
                                           TabCase{1, {"main", "fields", "src", "actions"}},
                                           TabCase{2, {"main", "fields", "src", "actions"}},
                                           TabCase{3, {"main", "fields", "src", "actions"}},
                                           TabCase{4, {"main", "fields", "src", "outlook", "actions"}}));

TEST_F(ParserFormTest, TheMailPageWritesWhichMailsWhereTheyGoAndTheirAttachments)
{
    Parser(QStringLiteral("Orders"), 4);
    Parser(QStringLiteral("Returns"), 4);
    // The second parser gets its subject filter before the editor opens, because the editor starts
    // on the last one. The first thing checked is therefore that stored settings reach the
    // controls.
    SetPar(Model().DatabaseNow.Parsers[1], QStringLiteral("out_subjectf"), QStringLiteral("1"));
    SetPar(Model().DatabaseNow.Parsers[1], QStringLiteral("out_subject"), QStringLiteral("Return*"));
    ParamPromptHooks prompts = ParamPrompts();
    QString offered;
    // The folder chooser is replaced by a fixed answer of two lines. The button shows only the
    // first line, "Done", while the parser stores both, so the caption cannot be used to read the
    // setting back.
    prompts.ChooseMailFolder = [&offered](const QString& value) {
        offered = value;
        return QStringLiteral("Done\r\nmd:.Done");
    };
    InstallParamPromptHooks(prompts);
    ParserForm& f = Open(4);
    EXPECT_EQ(f.outCheck(0).Value(), 1);
    EXPECT_EQ(f.outText.Text(), QStringLiteral("Return*"));
    EXPECT_TRUE(f.outText.Enabled());
    EXPECT_FALSE(f.outButt.Enabled());

    // Orders has no mail settings, so the box and text left by Returns have to be cleared. The
    // filter text opens only after its check box is ticked, which is why the click comes before
    // the typing.
    uitest::ChooseItem(f.PsCombo, 0);
    EXPECT_EQ(f.outCheck(0).Value(), 0);
    EXPECT_FALSE(f.outText.Enabled());
    uitest::Click(f.outCheck(0));
    EXPECT_TRUE(f.outText.Enabled());
    uitest::Type(f.outText, QStringLiteral("Order*|PO?"));
    uitest::Click(f.outCheck(1));
    ASSERT_TRUE(f.outButt.Enabled());
    uitest::Click(f.outButt);
    EXPECT_EQ(offered, QString());
    EXPECT_EQ(f.outButt.Caption(), QStringLiteral("Done"));
    uitest::Click(f.outCheck(2));
    // OK stores the shown parser. The checks after it read the model, and the last one makes sure
    // that nothing typed for Orders reached Returns.
    uitest::Click(f.OkButt);
    const QString& kept = Model().DatabaseNow.Parsers[0];
    EXPECT_EQ(GetPar(kept, QStringLiteral("out_subjectf")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(kept, QStringLiteral("out_subject")), QStringLiteral("Order*|PO?"));
    EXPECT_EQ(GetPar(kept, QStringLiteral("out_movetof")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(kept, QStringLiteral("out_moveto")), QStringLiteral("Done\r\nmd:.Done"));
    EXPECT_EQ(GetPar(kept, QStringLiteral("out_attf")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(Model().DatabaseNow.Parsers[1], QStringLiteral("out_subject")),
              QStringLiteral("Return*"));
}

TEST_F(ParserFormTest, BehaviourZeroUnchecksAndDisablesTheSeparator)
{
    // The reference is taken before the parser is added: the entry is there from the start, and
    // adding the first parser fills it in place.
    QString& stored = Model().DatabaseNow.Parsers[0];
    Parser(QStringLiteral("P"), 2);
    SetPar(stored, QStringLiteral("new_rec"), QStringLiteral("1"));
    SetPar(stored, QStringLiteral("sep"), QStringLiteral("1"));
    ParserForm& f = Open(2);
    EXPECT_TRUE(f.SepText.Enabled());
    // The parser starts with behaviour 1 and the separator on. Choosing 0 has to do both things,
    // write sep as 0 and disable the controls that depend on it, or a hidden 1 would stay in the
    // parser.
    uitest::ChooseItem(f.BehCombo, 0);
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("sep")), QStringLiteral("0"));
    EXPECT_FALSE(f.SepText.Enabled());
    EXPECT_FALSE(f.SkipFirstCheck.Enabled());
    EXPECT_FALSE(f.mnuKw(2).Enabled());
    // Behaviour 2 takes away the choice of record type and target folder.
    uitest::ChooseItem(f.BehCombo, 2);
    EXPECT_FALSE(f.FormCombo.Visible());
    EXPECT_FALSE(f.RootButt.Visible());
}

TEST_F(ParserFormTest, ValuesOutsideAControlsRangeAreKept)
{
    Parser(QStringLiteral("P"), 2);
    QString& stored = Model().DatabaseNow.Parsers[0];
    SetPar(stored, QStringLiteral("new_rec"), QStringLiteral("3"));
    SetPar(stored, QStringLiteral("skip_first"), QStringLiteral("5"));
    SetPar(stored, QStringLiteral("parse_depend"), QStringLiteral("7"));
    ParserForm& f = Open(2);
    // Filling the controls can set off their change handlers. Opening the editor must not let them
    // write a value cut to the control's range over 3, 5 or 7, so the working copy is checked
    // before anything is clicked.
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("new_rec")), QStringLiteral("3"));
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("skip_first")), QStringLiteral("5"));
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("parse_depend")), QStringLiteral("7"));
}

TEST_F(ParserFormTest, FieldRowsNameEmptyBoundariesTargetsAndTheValueFound)
{
    Parser(QStringLiteral("P"), 2, {{QString(), QStringLiteral(",")}, {QString(), QString()}});
    QString& stored = Model().DatabaseNow.Parsers[0];
    SetPar(stored, QStringLiteral("field_id1"), QStringLiteral("999"));
    SetPar(stored, QStringLiteral("parse_depend"), QStringLiteral("1"));
    SetPar(stored, QStringLiteral("text"), QStringLiteral("Smith, John"));
    ParserForm& f = Open(2);
    ASSERT_EQ(f.fieldsList.ListCount(), 2);
    EXPECT_TRUE(f.FieldRowText(0).startsWith(GetText(2075, 0) + u' ' + GetText(3797, 0) + u' '));
    EXPECT_TRUE(f.FieldRowText(0).contains(QStringLiteral(" [Name]")));
    // An empty left boundary on the first field means the start of the text, and the right
    // boundary is the comma, so "Smith, John" gives "Smith".
    EXPECT_TRUE(f.FieldRowText(0).endsWith(GetText(2064, 2) + QStringLiteral(" Smith")));
    // With parse_depend on, each field goes on from the one before, so the second row's empty left
    // boundary is worded differently from the first one's.
    EXPECT_TRUE(f.FieldRowText(1).contains(GetText(2077, 1))) << f.FieldRowText(1).toStdString();
    EXPECT_TRUE(f.FieldRowText(1).contains(QStringLiteral(" to ???")));
    // Parsed independently, every empty left boundary is the start.
    uitest::Click(f.IndependentCheck);
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("parse_depend")), QStringLiteral("0"));
    EXPECT_FALSE(f.FieldRowText(1).contains(GetText(2077, 1)));
}

TEST_F(ParserFormTest, FieldButtonsAddAndRemoveTheCurrentRowWithoutAQuestion)
{
    Parser(QStringLiteral("P"), 2,
           {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}});
    ParserForm& f = Open(2);
    uitest::ChooseItem(f.fieldsList, 0);
    uitest::Click(f.fieldDel);
    EXPECT_EQ(GetParLong(f.CurParser, QStringLiteral("field_n")), 1);
    // Removing row 0 moves the later field down: what was field_bl1, "c", is now field_bl0, and
    // the count field_n falls from 2 to 1.
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("field_bl0")), QStringLiteral("c"));
    EXPECT_TRUE(messages_.isEmpty());
    // The new field goes through the field wizard: kept after Finish, gone again after Cancel.
    for (const bool finish : {true, false}) {
        // The wizard's answer is queued before the click that opens it, because the click does not
        // return until the wizard is closed.
        uitest::Later([finish] {
            WizardForm& w = ui::Default<WizardForm>();
            uitest::Pump();
            EXPECT_TRUE(w.ParserField->psFrame.Visible());
            uitest::Type(w.ParserField->psText0, QStringLiteral("x"));
            uitest::Click(finish ? w.FinButt : w.CancelButt);
        });
        uitest::Click(f.fieldAdd);
        // Both rounds end at 2 for different reasons: the first goes from 1 to 2 and keeps the
        // field, the second goes to 3 and back when the wizard is cancelled.
        EXPECT_EQ(GetParLong(f.CurParser, QStringLiteral("field_n")), 2);
        EXPECT_EQ(f.fieldsList.ListCount(), 2);
    }
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("field_bl1")), QStringLiteral("x"));
}

TEST_F(ParserFormTest, SelectionsBecomeBoundariesAndRepeatedKeywordsAreRefused)
{
    Parser(QStringLiteral("P"), 0, {{QString(), QString()}});
    ParserForm& f = Open(0);
    f.IncomeText.SetText(QStringLiteral("From:\r\nme"));
    f.IncomeText.SetSelStart(0);
    // Seven characters are the five of "From:" and the line break's two. The break is stored as
    // [BR], so the boundary becomes "From:[BR]".
    f.IncomeText.SetSelLength(7);
    uitest::Click(f.mnuFieldB(0));
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("field_bl0")), QStringLiteral("From:[BR]"));
    // The selection is cut to "From:" without the break, and the keyword box receives it with a
    // space added. The second click offers the same word again and is refused with a message.
    f.IncomeText.SetSelLength(5);
    uitest::Click(f.mnuKw(0));
    EXPECT_EQ(f.kwText(0).Text(), QStringLiteral("From: "));
    uitest::Click(f.mnuKw(0));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(2058, 1));
    // An empty selection has its own message, and the next keyword box stays empty.
    f.IncomeText.SetSelLength(0);
    uitest::Click(f.mnuKw(1));
    EXPECT_EQ(messages_.back(), GetText(2058, 0));
    EXPECT_EQ(f.kwText(1).Text(), QString());
}

TEST_F(ParserFormTest, CancelDropsOnlyTheShownParsersEditsAndTheCloseBoxKeepsThem)
{
    Parser(QStringLiteral("A"), 2);
    Parser(QStringLiteral("B"), 2);
    ParserForm& f = Open(2);
    f.NameText.SetText(QStringLiteral("B edited"));
    // Choosing another parser stores the edits of the one being left, so "B edited" is already in
    // the model when Cancel is clicked and only A's new name is lost.
    uitest::ChooseItem(f.PsCombo, 0);
    f.NameText.SetText(QStringLiteral("A edited"));
    uitest::Click(f.CancelButt);
    const DatabaseDef& db = Model().DatabaseNow;
    EXPECT_EQ(GetPar(db.Parsers[1], QStringLiteral("name")), QStringLiteral("B edited"));
    EXPECT_EQ(GetPar(db.Parsers[0], QStringLiteral("name")), QStringLiteral("A"));
    // The tag on the Cancel button tells the caller how the window ended: 1 after Cancel, empty
    // after OK.
    EXPECT_EQ(f.CancelButt.Tag(), QStringLiteral("1"));

    Open(2);
    f.NameText.SetText(QStringLiteral("B again"));
    f.Show(ui::vbModeless);
    // The close box sets the same tag as Cancel and yet keeps the edits, so the tag alone does not
    // tell whether the parser was changed; Saved does.
    uitest::CloseBox(f);
    EXPECT_EQ(GetPar(db.Parsers[1], QStringLiteral("name")), QStringLiteral("B again"));
    EXPECT_EQ(f.CancelButt.Tag(), QStringLiteral("1"));
    EXPECT_TRUE(f.Saved);
}

TEST_F(ParserFormTest, CopyAndDeleteKeepTheListAndItsIDs)
{
    Parser(QStringLiteral("Only"), 2, {{QStringLiteral("x"), QString()}});
    ParserForm& f = Open(2);
    uitest::Click(f.mnuNewItem(1));
    const DatabaseDef& db = Model().DatabaseNow;
    ASSERT_EQ(db.ParserCount, 2);
    EXPECT_EQ(GetPar(db.Parsers[1], QStringLiteral("name")), QStringLiteral("Only") + GetText(13, 0));
    EXPECT_EQ(GetPar(db.Parsers[1], QStringLiteral("field_bl0")), QStringLiteral("x"));
    // The copy takes over the fields but needs an ID of its own, or a lookup by ID could not tell
    // the two apart.
    EXPECT_NE(GetPar(db.Parsers[1], QStringLiteral("id")), GetPar(db.Parsers[0], QStringLiteral("id")));
    EXPECT_EQ(f.CurIndex(), 1);
    // The copy refused on a full list says so and adds nothing.
    Model().DatabaseNow.ParserCount = static_cast<int16_t>(db.Parsers.size());
    uitest::Click(f.mnuNewItem(1));
    EXPECT_EQ(messages_.back(), GetText(2067, 3));
    Model().DatabaseNow.ParserCount = 2;
    answer_ = kMsgYes;
    uitest::Click(f.psButt1);
    // The second click removes the last parser, which leaves the editor nothing to show.
    uitest::Click(f.psButt1);
    EXPECT_EQ(db.ParserCount, 0);
    EXPECT_FALSE(f.Visible());
}

}  // namespace

namespace {

TEST_F(ParserFormTest, EveryPageOfEverySourceTypeIsCaptured)
{
    // All five parsers are added before the first window opens, so each opening also has to pick
    // its own type out of a mixed list.
    for (int type = 0; type <= 4; ++type)
        Parser(QStringLiteral("Parser %1").arg(type), type,
               {{QStringLiteral("Name: "), QStringLiteral("[BR]")}});
    for (int type = 0; type <= 4; ++type) {
        ParserForm& f = Open(type);
        f.IncomeText.SetText(QStringLiteral("Name: Smith\r\nCity: Leeds\r\n"));
        f.Show(ui::vbModeless);
        for (int t = 1; t <= f.MainTab.Count(); ++t) {
            f.MainTab.SetSelectedItem(t);
            // The selection is followed by a direct call of the click handler, so that the page
            // belonging to the tab is on show before the picture is taken.
            f.MainTab.Click();
            uitest::Pump();
            EXPECT_FALSE(
                uitest::Capture(f, QStringLiteral("parser_editor_%1_%2").arg(type).arg(f.MainTab.Key(t)))
                    .isEmpty());
        }
        f.Hide();
    }
}

}  // namespace

namespace {

TEST_F(ParserFormTest, OkOnANewParserAsksFirstAndCancelKeepsTheQuestion)
{
    Parser(QStringLiteral("New"), 2, {{QStringLiteral("Name: "), QString()}});
    SetPar(Model().DatabaseNow.Parsers[0], QStringLiteral("new_rec"), QStringLiteral("2"));
    ParserForm& f = Open(2);
    f.IncomeText.SetText(QStringLiteral("Name: Smith"));
    // The flag is set after Open and makes OK ask its question before saving.
    f.NewParser = true;
    f.Show(ui::vbModeless);
    answer_ = kMsgCancel;
    // Cancel at the question stops the whole OK: the window stays, nothing is stored, and
    // NewParser stays true so that the next OK asks again.
    uitest::Click(f.OkButt);
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.NewParser);
    EXPECT_EQ(GetPar(Model().DatabaseNow.Parsers[0], QStringLiteral("text")), QString());
    // Yes runs it over the sample, then it is saved and the window closes.
    answer_ = kMsgYes;
    uitest::Click(f.OkButt);
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(f.NewParser);
    // The question came again on the second OK.
    ASSERT_GE(messages_.size(), 2);
    EXPECT_EQ(messages_[0], GetText(3754, 0));
    EXPECT_EQ(messages_[1], GetText(3754, 0));
    EXPECT_EQ(GetPar(Model().DatabaseNow.Parsers[0], QStringLiteral("text")), QStringLiteral("Name: Smith"));
    EXPECT_EQ(f.CancelButt.Tag(), QString());
}

TEST_F(ParserFormTest, ASampleHoldingCharacterSevenIsNotStored)
{
    Parser(QStringLiteral("P"), 2);
    ParserForm& f = Open(2);
    f.IncomeText.SetText(QStringLiteral("fine"));
    // The earlier text is stored first, so the check can tell a refused write, which leaves "fine"
    // in place, from one that empties or shortens the value.
    f.IncomeText.SetText(QStringLiteral("bell") + QChar(7));
    EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("text")), QStringLiteral("fine"));
    EXPECT_FALSE(messages_.isEmpty());
}

}  // namespace
