// The template editor on templates set up here: what it lists, what the area box writes, the
// field area, delete, clone, sort, the preview's file and the mass replace, driven through
// its controls and the choosers a user answers.
#include "windows/exchange/text_out_form.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "exchange/text_outputs.h"
#include "formula/text_formula_editor.h"
#include "platform/uitest/ui_driver.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/help.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "support/english_texts.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Four templates of two record types are put into the model, and the template editor is opened on
// them with Init, by mode and optionally by record type and template index. The tests click and
// type, then compare the model's templates with what the editor shows. Everything that would wait
// for a person or leave the program is replaced: message boxes take queued answers, field choosers
// are answered by a timer, and addresses to open are only recorded. A window shown modally blocks,
// so its actions are queued before Show.
class TextOutFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        LoadEnglishTexts();
        Globals().AppPath = QStringLiteral(ZYM_PROGRAM_DIR "/");
        Globals().NoDatabase = false;
        LoadOutputTemplates();
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            // An empty queue answers Yes, so a test only has to queue the answers that matter to
            // it.
            const int32_t a = answers_.empty() ? kMsgYes : answers_.front();
            if (!answers_.empty())
                answers_.pop_front();
            return a;
        };
        TextFormulaEditorHooks tf = TextFormulaEditorCalls();
        // The formula service is replaced by a record of the mode and record type ID it was
        // pointed at; the field menu is only counted, so no popup waits for a choice.
        tf.SetTarget = [this](QObject*, int16_t mode, int32_t formID) { targets_.push_back({mode, formID}); };
        tf.PopupFields = [this] {
            ++fieldMenus_;
            return true;
        };
        InstallTextFormulaEditorHooks(tf);
        OpenUrlCall() = [this](const QUrl& url) {
            opened_ << url.toLocalFile();
            return true;
        };
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        for (int f = 0; f < 2; ++f) {
            // The IDs 10 and 11 differ from the indexes 0 and 1, which lets a test see which of
            // the two was passed on.
            m.Forms[f].ID = 10 + f;
            m.Forms[f].Name = f == 0 ? QStringLiteral("People") : QStringLiteral("Shops");
        }
        // Tests address templates by these positions: People holds Page at 0 and Notes at 1, Shops
        // holds Letters at 0 and Shop page at 1. Kinds 0 and 2 are listed in mode 1, kind 8 in
        // mode 3.
        Add(0, 0, "Page");
        Add(0, 2, "Notes");
        Add(1, 8, "Letters");
        Add(1, 0, "Shop page");
    }
    void TearDown() override
    {
        TextOutEditor().Unload();
        ResetAllModuleState();
    }
    static TextOutTemplate& Add(int form, int16_t kind, const char* name)
    {
        AddOutputTemplate(static_cast<int16_t>(form), kind);
        // The new template is appended to its record type, so the last entry is the one just made.
        TextOutTemplate& t = Model().Forms[form].Templates.back();
        t.Name = QLatin1String(name);
        return t;
    }
    static QStringList Items(const ui::ComboBox& combo)
    {
        QStringList out;
        for (int i = 0; i < combo.ListCount(); ++i)
            out << combo.List(i);
        return out;
    }
    // Each chooser shown from now on answered with the next keys, as a user picks them.
    void Choose(std::deque<QString> keys)
    {
        chosen_ = std::move(keys);
        // Nothing happens on a tick until the chooser is visible, so the timer can start before
        // the click that opens it. Each showing uses up one answer, in order; with none left the
        // chooser would stay open.
        chooserTimer_.setInterval(10);
        QObject::connect(&chooserTimer_, &QTimer::timeout, [this] {
            SelectFieldForm& chooser = ui::Default<SelectFieldForm>();
            if (!chooser.Visible() || chosen_.empty())
                return;
            // A pick is handed over as the chooser does it: the keys in the form's tag, the Cancel
            // button's tag emptied, then the form hidden so that its caller goes on.
            chooser.SetTag(chosen_.front());
            chosen_.pop_front();
            chooser.CancelButt.SetTag(QString());
            chooser.Hide();
        });
        chooserTimer_.start();
    }

    std::deque<QString> chosen_;
    QTimer chooserTimer_;
    QStringList messages_;
    std::deque<int32_t> answers_;
    std::vector<std::pair<int16_t, int32_t>> targets_;
    int fieldMenus_ = 0;
    QStringList opened_;
};

TEST_F(TextOutFormTest, TheHtmlModeListsItsKindsOfEveryRecordType)
{
    TextOutForm& w = TextOutEditor();
    // Both indexes at -1 mean no particular template, so the first listed one becomes current.
    w.Init(1, -1, -1);
    EXPECT_EQ(Items(w.TmpCombo), (QStringList{"People::Page", "People::Notes", "Shops::Shop page"}));
    EXPECT_EQ(w.TmpCombo.ListIndex(), 0);
    EXPECT_TRUE(w.Caption().contains(GetText(3650, 1)));
    // The text-formula service points at the area box with the current type's fields.
    ASSERT_FALSE(targets_.empty());
    // The service is given the record type's ID, 10 for People, not its index in the model.
    EXPECT_EQ(targets_.back(), (std::pair<int16_t, int32_t>{0, 10}));
    EXPECT_EQ(w.ArList.NodeCount(), 3);
    EXPECT_TRUE(w.toButt3.Enabled());
    EXPECT_TRUE(w.ReplaceButt.Enabled());

    // Opened on a template: that one is current, in another record type.
    w.Init(1, 1, 1);
    EXPECT_EQ(w.TmpCombo.Text(), QStringLiteral("Shops::Shop page"));
    EXPECT_EQ(targets_.back().second, 11);

    // One listed template: no sort, no mass replace.
    w.Init(3, -1, -1);
    EXPECT_EQ(Items(w.TmpCombo), QStringList{"Shops::Letters"});
    EXPECT_FALSE(w.toButt3.Enabled());
    EXPECT_FALSE(w.ReplaceButt.Enabled());
    EXPECT_EQ(w.ArList.NodeCount(), 6);
}

TEST_F(TextOutFormTest, TheAreaBoxWritesTheAreaShownAndFieldsGoOnlyIntoTheFieldArea)
{
    TextOutForm& w = TextOutEditor();
    w.Init(1, 0, 0);
    // Typing reaches the template at once, with no save step in between.
    uitest::Type(w.ArEditText, QStringLiteral("<h1>Head</h1>"));
    EXPECT_EQ(Model().Forms[0].Templates[0].Areas[0], QStringLiteral("<h1>Head</h1>"));
    // The first area is not the one for fields, so the button answers with a message and the field
    // menu is never opened.
    uitest::Click(w.InsFieldButt);
    EXPECT_EQ(fieldMenus_, 0);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1772, 1));

    // Area keys count from 0, so area1 is the second area. It is still empty, so the box must be
    // cleared of the heading, and later typing must leave area 0 as it was.
    uitest::ClickNode(w.ArList, QStringLiteral("area1"));
    EXPECT_EQ(w.CurArea, 1);
    EXPECT_EQ(w.ArEditText.Text(), QString());
    uitest::Click(w.InsFieldButt);
    EXPECT_EQ(fieldMenus_, 1);
    uitest::Type(w.ArEditText, QStringLiteral("[Name]"));
    EXPECT_EQ(Model().Forms[0].Templates[0].Areas[1], QStringLiteral("[Name]"));
    EXPECT_EQ(Model().Forms[0].Templates[0].Areas[0], QStringLiteral("<h1>Head</h1>"));
}

TEST_F(TextOutFormTest, DeleteAsksAndTheTemplateBehindMovesIn)
{
    TextOutForm& w = TextOutEditor();
    w.Init(1, 0, 0);
    // The No answer comes first to show that the count stays 2. The Yes round's question is
    // therefore the second message, the one checked for the template's name.
    answers_ = {kMsgNo};
    uitest::Click(w.toButt2);
    EXPECT_EQ(Model().Forms[0].TemplateCount, 2);
    answers_ = {kMsgYes};
    uitest::Click(w.toButt2);
    ASSERT_EQ(Model().Forms[0].TemplateCount, 1);
    EXPECT_EQ(Model().Forms[0].Templates[0].Name, QStringLiteral("Notes"));
    EXPECT_EQ(w.TmpCombo.Text(), QStringLiteral("People::Notes"));
    EXPECT_TRUE(messages_[1].contains(QStringLiteral("People::Page")));

    // The last template of a record type: the first item becomes current.
    w.Init(1, 1, 1);
    uitest::Click(w.toButt2);
    EXPECT_EQ(w.TmpCombo.ListIndex(), 0);
}

TEST_F(TextOutFormTest, DeletingTheOnlyListedTemplateHidesTheEditor)
{
    TextOutForm& w = TextOutEditor();
    bool hiddenAfter = false;
    uitest::Later([&] {
        uitest::Click(w.toButt2);
        // Visibility is noted right after the click, because by the time the modal Show returns
        // the window is hidden either way. The Hide below only keeps a failing test from waiting
        // for ever.
        hiddenAfter = !w.Visible();
        if (w.Visible())
            w.Hide();
    });
    w.Init(3, -1, -1);
    w.Show(ui::vbModal);
    EXPECT_TRUE(hiddenAfter);
    EXPECT_EQ(Model().Forms[1].TemplateCount, 1);
}

TEST_F(TextOutFormTest, ACloneTakesTheNameAndBecomesCurrent)
{
    TextOutForm& w = TextOutEditor();
    w.Init(1, 0, 0);
    // An area is filled before cloning so that the test can tell a copy of the contents from an
    // empty template with a new name.
    Model().Forms[0].Templates[0].Areas[1] = QStringLiteral("<p>[Name]</p>");
    // The name dialog is answered by a function: it writes the text and returns true for OK, or
    // false for Cancel.
    SetInputAnswerer([](const QString&, QString& answer) {
        answer = QStringLiteral("Page two");
        return true;
    });
    w.toButt0.ChooseItem(1);
    ASSERT_EQ(Model().Forms[0].TemplateCount, 3);
    const TextOutTemplate& clone = Model().Forms[0].Templates[2];
    EXPECT_EQ(clone.Name, QStringLiteral("Page two"));
    EXPECT_EQ(clone.Areas[1], QStringLiteral("<p>[Name]</p>"));
    EXPECT_EQ(w.TmpCombo.Text(), QStringLiteral("People::Page two"));
    EXPECT_EQ(w.CurTemplateIdx, 2);
    // A cancelled name makes none.
    SetInputAnswerer([](const QString&, QString&) { return false; });
    w.toButt0.ChooseItem(1);
    EXPECT_EQ(Model().Forms[0].TemplateCount, 3);
}

TEST_F(TextOutFormTest, SortOrdersEveryRecordTypeAndKeepsThePosition)
{
    TextOutForm& w = TextOutEditor();
    w.Init(1, 0, 0);
    // ffff0 is the first row of the chooser that asks what to sort by.
    Choose({QStringLiteral("ffff0")});
    uitest::Click(w.toButt3);
    EXPECT_EQ(Model().Forms[0].Templates[0].Name, QStringLiteral("Notes"));
    EXPECT_EQ(Model().Forms[1].Templates[0].Name, QStringLiteral("Letters"));
    // The position is kept, not the template: index 0 held Page before and holds Notes afterwards,
    // so the current template changes with the order.
    EXPECT_EQ(w.TmpCombo.Text(), QStringLiteral("People::Notes"));
}

TEST_F(TextOutFormTest, APreviewIsWrittenAndOpenedOnlyForAPlainExtension)
{
    TextOutForm& w = TextOutEditor();
    w.Init(1, 0, 0);
    TextOutTemplate& t = Model().Forms[0].Templates[0];
    // The three areas are opening, repeated row and closing, and the typed row has to turn up in
    // the written file.
    t.Areas = {QStringLiteral("<ul>"), QStringLiteral("<li>typed</li>"), QStringLiteral("</ul>")};
    uitest::Click(w.PreviewButt);
    ASSERT_EQ(opened_.size(), 1);
    QFile file(opened_[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<li>typed</li>"));
    EXPECT_TRUE(opened_[0].endsWith(QStringLiteral("preview.html")));
    EXPECT_TRUE(opened_[0].startsWith(GetTempFolder()));
    // The preview's own settings never reach the template.
    EXPECT_TRUE(GetPar(t.Settings, QStringLiteral("noopen")).isEmpty());

    // With the extension sh the file is still written, but it is not handed to the system to open;
    // the message tells the user where it lies.
    SetPar(t.Settings, QStringLiteral("ext"), QStringLiteral("sh"));
    uitest::Click(w.PreviewButt);
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_TRUE(QFile::exists(w.LastPreviewPath));
    EXPECT_TRUE(messages_.last().contains(w.LastPreviewPath));

    // An extension holding path separators is turned down before a file is written, so
    // LastPreviewPath keeps the earlier name and the message quotes the extension.
    SetPar(t.Settings, QStringLiteral("ext"), QStringLiteral("../../x"));
    const QString before = w.LastPreviewPath;
    uitest::Click(w.PreviewButt);
    EXPECT_EQ(w.LastPreviewPath, before);
    EXPECT_EQ(messages_.last(), GetText(8200, 1).replace(QStringLiteral("[*]"), QStringLiteral("../../x")));
}

TEST_F(TextOutFormTest, MassReplaceAsksPerValueAndShowsTheNewNames)
{
    TextOutForm& w = TextOutEditor();
    w.Init(1, 0, 0);
    // Page and Shop page chosen, by their list positions, then the property.
    Choose({QStringLiteral("ffff0\r\nffff2"), QStringLiteral("Name")});
    // The two input dialogs are answered in turn: first the text to find, then its replacement.
    std::deque<QString> typed{QStringLiteral("page"), QStringLiteral("Site")};
    SetInputAnswerer([&](const QString&, QString& answer) {
        answer = typed.front();
        typed.pop_front();
        return true;
    });
    answers_ = {kMsgYes};
    uitest::Click(w.ReplaceButt);
    // "Page" holds no "page" of that case; "Shop page" does, and its question is asked.
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(Model().Forms[0].Templates[0].Name, QStringLiteral("Page"));
    EXPECT_EQ(Model().Forms[1].Templates[1].Name, QStringLiteral("Shop Site"));
    // The names in the list must be refreshed too, since the replaced property is the one they are
    // built from.
    EXPECT_EQ(Items(w.TmpCombo)[2], QStringLiteral("Shops::Shop Site"));
}

}  // namespace

namespace {

// A cancel or an empty answer at any step ends the replace before anything changes.
TEST_F(TextOutFormTest, MassReplaceEndsAtACancelOrAnEmptyAnswer)
{
    const struct {
        const char* what;
        std::deque<QString> chosen;
        std::deque<QString> typed;  // "" an empty answer; "cancel" as typed
    } cases[] = {
        {"no template ticked", {QString()}, {}},
        {"no property", {QStringLiteral("ffff2"), QString()}, {}},
        {"empty find text", {QStringLiteral("ffff2"), QStringLiteral("Name")}, {QString()}},
        {"find text cancel", {QStringLiteral("ffff2"), QStringLiteral("Name")}, {QStringLiteral("cancel")}},
        {"empty replacement",
         {QStringLiteral("ffff2"), QStringLiteral("Name")},
         {QStringLiteral("page"), QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextOutForm& w = TextOutEditor();
        w.Init(1, 0, 0);
        Choose(c.chosen);
        std::deque<QString> typed = c.typed;
        SetInputAnswerer([&](const QString&, QString& answer) {
            // Once the listed answers are used up, the function goes on with empty ones, so a
            // further question would not end the test with an access to an empty queue.
            answer = typed.empty() ? QString() : typed.front();
            if (!typed.empty())
                typed.pop_front();
            // It returns true even for an empty text, so it is the emptiness that ends the replace
            // here and not a cancelled dialog.
            return true;
        });
        messages_.clear();
        uitest::Click(w.ReplaceButt);
        // No message means that the run ended before the question asked for each value.
        EXPECT_TRUE(messages_.isEmpty());
        EXPECT_EQ(Model().Forms[1].Templates[1].Name, QStringLiteral("Shop page"));
        chooserTimer_.stop();
        // Choose connects a new handler on each call, so the old one is removed before the next
        // round and a single handler answers the choosers.
        QObject::disconnect(&chooserTimer_, nullptr, nullptr, nullptr);
    }
}

// The close box hides the editor while a database is open; without one it unloads.
TEST_F(TextOutFormTest, TheCloseBoxHidesTheEditorWhileADatabaseIsOpen)
{
    for (const bool open : {true, false}) {
        Globals().NoDatabase = !open;
        TextOutForm& w = TextOutEditor();
        w.Init(1, 0, 0);
        bool stillLoaded = false;
        uitest::Later([&] {
            uitest::CloseBox(w);
            // The form is looked up by name because it may be gone after the close box; the
            // reference w must not be used to find that out.
            stillLoaded = ui::FindForm(QStringLiteral("TextOutForm")) != nullptr;
        });
        w.Show(ui::vbModal);
        EXPECT_EQ(stillLoaded, open) << open;
        // In the round with a database the editor is only hidden, so it is unloaded here and the
        // next round starts with a new one.
        if (ui::Window* left = ui::FindForm(QStringLiteral("TextOutForm")))
            left->Unload();
    }
}

TEST_F(TextOutFormTest, PictureOfTheEditor)
{
    TextOutForm& w = TextOutEditor();
    // The area is filled before Init, so the editor reads it from the template when the node is
    // clicked.
    Model().Forms[0].Templates[0].Areas[1] = QStringLiteral("<tr><td>[Name]</td><td>[Phone]</td></tr>");
    w.Init(1, 0, 0);
    uitest::Later([&] {
        uitest::ClickNode(w.ArList, QStringLiteral("area1"));
        EXPECT_FALSE(uitest::Capture(w, QStringLiteral("text_output_editor_window")).isEmpty());
        // Hiding the window lets the modal Show return and the test end.
        w.Hide();
    });
    w.Show(ui::vbModal);
}

}  // namespace
