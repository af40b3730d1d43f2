// A user formats the text of a rich-text field with the shared box on the main window: types,
// selects a word with the keyboard, makes it bold, picks a size and a colour, centres the
// paragraph and sets bullets; after the program started again the field shows the same, and
// the record keeps the plain text, character 8 and RTF. A locked field ignores the toolbar.
#include "user_session.h"

#include "common/param_string.h"
#include "data/record_operations.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "platform/draw/color.h"
#include "platform/draw/rtf_document.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/rich_text_box.h"
#include "windows/mainwin/main_form.h"
#include "windows/records/record_form.h"
#include "windows/reports/slide_form.h"
#include "windows/records/rtf_toolbar.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <functional>

namespace {

constexpr int kKeyLeft = 37;
constexpr int kShift = 1;

class RichTextSession : public UserSession {
protected:
    void TearDown() override
    {
        ui::SetColorDialogAnswerer(nullptr);
        UserSession::TearDown();
    }
    // The club with a rich-text field "Notes" on its form, added below the name as the form
    // designer adds an element of kind 13.
    QString MakeClubWithNotes(QString& nameElement,
                              std::initializer_list<std::pair<const char*, const char*>> settings = {})
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        FormDef& form = Model().Forms[0];
        nameElement = form.Elements[0].Name;
        const int32_t nameField = form.Elements[0].ID;
        const int16_t e = form.ElementCount;
        int32_t first = 0;
        InitFormFields(first, e, kElementRichText);
        ElementDef& el = form.Elements[static_cast<size_t>(e)];
        el.Name = QStringLiteral("Notes");
        el.Top = 1200;
        el.Height = 1500;
        el.Width = 5000;
        notes = el.ID;
        ++form.ElementCount;
        members = AddFolder(kTopRootID, QStringLiteral("Members"));
        AddRecords(members, form.ID,
                   {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});
        for (const auto& [key, value] : settings)
            SetPar(Model().DatabaseNow.Params, QLatin1String(key), QLatin1String(value));
        CloseMadeDatabase();
        return path;
    }
    static ui::RichTextBox* Notes()
    {
        return dynamic_cast<ui::RichTextBox*>(FieldControl(QStringLiteral("Notes")));
    }
    static ui::ToolbarButton& Button(const char* key)
    {
        MainForm& w = MainWindow();
        ui::ToolbarButton* b = w.RTBoxBar.Button(QString::fromLatin1(key));
        return b ? *b : *w.RTBoxBar2.Button(QString::fromLatin1(key));
    }
    static void ChooseSize(const QString& size)
    {
        ui::ComboBox& list = MainWindow().RTBoxFontSize;
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == size)
                list.SetListIndex(i);
        uitest::Pump();
    }
    // A new member's record window, handed to body once it shows; the record made. The user
    // looks until the window is there: a busy machine may show it later than any fixed wait.
    RecordData InNewMembersWindow(const std::function<void(RecordForm&)>& body)
    {
        LookFor<RecordForm> look(body);
        RecordData made =
            NewRecord(members, Model().Forms[0].ID, Model().UserIndexNow, false, false, QString(), true);
        EXPECT_TRUE(look.Seen());
        return made;
    }
    // The club started on Ann's record, "Hello world" typed into her notes and "world"
    // selected with the keyboard; the box, null when the pane shows none.
    ui::RichTextBox* HelloWorldInAnnsNotes(QString& name, QString& path)
    {
        path = MakeClubWithNotes(name);
        if (!Start(path) || !ClickFolder(QStringLiteral("Members")) ||
            !ShowRecordOf(QStringLiteral("Ann"), name))
            return nullptr;
        ui::RichTextBox* box = Notes();
        if (!box)
            return nullptr;
        uitest::Focus(*box);
        uitest::Type(*box, QStringLiteral("Hello world"));
        for (int i = 0; i < 5; ++i)
            uitest::PressKey(*box, kKeyLeft, kShift);
        uitest::Pump();
        return box;
    }
    int32_t notes = 0;
    int32_t members = 0;
};

TEST_F(RichTextSession, FormatsMadeWithTheToolbarAreKeptAsRtf)
{
    QString name, path;
    // "world" selected with the keyboard, then Ctrl+B.
    ui::RichTextBox* box = HelloWorldInAnnsNotes(name, path);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->SelLength(), 5);
    EXPECT_EQ(RTFModule().RTFTarget.data(), box);
    EXPECT_TRUE(MainWindow().RTBox.Visible());
    uitest::PressKey(*box, 'B', kCtrl);
    EXPECT_EQ(Button("b").Value(), 1);
    ChooseSize(QStringLiteral("18"));
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        c = draw::RGB(0, 0, 200);
        return true;
    });
    uitest::MouseUp(MainWindow().RTBoxCols, ui::vbLeftButton, 0, 60, 100);
    uitest::Click(Button("c"));
    uitest::Click(Button("list"));
    Look(QStringLiteral("rich_text_session_box_over_element"));
    const ui::RichTextSelection made = box->SelFormat();
    EXPECT_EQ(made.Bold, true);
    EXPECT_EQ(made.FontSize, 18);
    EXPECT_EQ(made.Color, int32_t(draw::RGB(0, 0, 200)));
    EXPECT_EQ(made.Alignment, 3);
    EXPECT_EQ(made.Bullet, true);

    // Leaving the record; then the program starts again on the file.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    box = Notes();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Text().trimmed(), QStringLiteral("Hello world"));
    box->SetSelStart(6);
    box->SetSelLength(5);
    const ui::RichTextSelection kept = box->SelFormat();
    EXPECT_EQ(kept.Bold, true);
    EXPECT_EQ(kept.FontSize, 18);
    EXPECT_EQ(kept.Color, int32_t(draw::RGB(0, 0, 200)));
    EXPECT_EQ(kept.Alignment, 3);
    EXPECT_EQ(kept.Bullet, true);
    box->SetSelStart(0);
    box->SetSelLength(5);
    EXPECT_EQ(box->SelFormat().Bold, false);

    // The record holds the plain text, character 8 and RTF that reads back to the document.
    const QString stored = zqGetData(Model().RecordNow, notes);
    const qsizetype mark = stored.indexOf(QChar(8));
    ASSERT_GT(mark, 0) << stored.toStdString();
    EXPECT_EQ(stored.left(mark).trimmed(), QStringLiteral("Hello world"));
    const QString rtf = stored.mid(mark + 1);
    ASSERT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1"))) << rtf.toStdString();
    QTextDocument back;
    back.setDefaultFont(box->Editor()->document()->defaultFont());
    ASSERT_TRUE(draw::ReadRTF(QStringView(rtf), back));
    EXPECT_EQ(draw::WriteRTF(back).toStdString(), box->TextRTF().toStdString());
    ExpectQuietSession();
}

// Edit > Find with the replace line over a rich-text field changes the words and keeps their
// formatting: the bold word stays bold, in the pane and in the file.
TEST_F(RichTextSession, AReplacementKeepsTheFormatting)
{
    QString name, path;
    ui::RichTextBox* box = HelloWorldInAnnsNotes(name, path);
    ASSERT_NE(box, nullptr);
    uitest::PressKey(*box, 'B', kCtrl);
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    ASSERT_TRUE(ReplaceAllWithDialog(QStringLiteral("Hello"), QStringLiteral("Goodbye")));
    ASSERT_EQ(messages.size(), 1u) << "only the question was asked";
    messages.clear();

    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    box = Notes();
    ASSERT_NE(box, nullptr);
    Look(QStringLiteral("rich_text_replaced"));
    EXPECT_EQ(box->Text().trimmed(), QStringLiteral("Goodbye world"));
    box->SetSelStart(8);
    box->SetSelLength(5);
    EXPECT_EQ(box->SelFormat().Bold, true);
    box->SetSelStart(0);
    box->SetSelLength(7);
    EXPECT_EQ(box->SelFormat().Bold, false);
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    const QString stored = zqGetData(Model().RecordNow, notes);
    const qsizetype mark = stored.indexOf(QChar(8));
    ASSERT_GT(mark, 0) << stored.toStdString();
    EXPECT_EQ(stored.left(mark).trimmed(), QStringLiteral("Goodbye world"));
    QTextDocument back;
    ASSERT_TRUE(draw::ReadRTF(QStringView(stored).mid(mark + 1), back));
    EXPECT_EQ(back.toPlainText().trimmed(), QStringLiteral("Goodbye world"));
    QTextCursor word(&back);
    word.setPosition(back.toPlainText().indexOf(QStringLiteral("world")) + 1);
    EXPECT_EQ(word.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(RichTextSession, TheCompactBoxOffersBoldItalicAndUnderlineOnItsFirstBar)
{
    QString name;
    // The database keeps the compact button set.
    const QString path = MakeClubWithNotes(name, {{"rtfbox_butt", "1"}});
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    ui::RichTextBox* box = Notes();
    ASSERT_NE(box, nullptr);
    uitest::Focus(*box);
    uitest::Type(*box, QStringLiteral("Hi"));
    uitest::Pump();
    MainForm& w = MainWindow();
    ASSERT_TRUE(w.RTBox.Visible());
    EXPECT_FALSE(w.RTBoxBar2.Visible());
    QToolBar* bar = w.RTBoxBar.Bar();
    for (const char* key : {"b", "i", "u"}) {
        QWidget* button = bar->widgetForAction(Button(key).Action());
        ASSERT_NE(button, nullptr) << key;
        EXPECT_TRUE(button->isVisible()) << key << " went behind the overflow button";
    }
    Look(QStringLiteral("rich_text_session_main_window_compact"));
    // Underline is reached with a click, as the others.
    uitest::Click(Button("u"));
    EXPECT_EQ(Button("u").Value(), 1);
    ExpectQuietSession();
}

TEST_F(RichTextSession, ARecordWindowFormatsWithItsOwnBox)
{
    QString name;
    const QString path = MakeClubWithNotes(name);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    bool formatted = false;
    const RecordData made = InNewMembersWindow([&](RecordForm& window) {
        RecordForm* r = &window;
        FormHost& host = r->Host;
        const FormDef& form = Model().Forms[host.FormFormI];
        ui::RichTextBox* box = nullptr;
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].Name == QLatin1String("Notes"))
                box = dynamic_cast<ui::RichTextBox*>(GetElementControl(host, e));
        ASSERT_NE(box, nullptr);
        uitest::Focus(*box);
        uitest::Type(*box, QStringLiteral("Dear Cy"));
        for (int i = 0; i < 2; ++i)
            uitest::PressKey(*box, kKeyLeft, kShift);
        uitest::Pump();
        // The window's own box serves it now.
        EXPECT_EQ(RTFModule().RTFHostWindow, r);
        EXPECT_TRUE(r->RTBox.Visible());
        uitest::PressKey(*box, 'B', kCtrl);
        EXPECT_EQ(r->RTBoxBar.Button(QStringLiteral("b"))->Value(), 1);
        uitest::Click(*r->RTBoxBar2.Button(QStringLiteral("c")));
        uitest::Capture(*r, QStringLiteral("rich_text_session_record_window"));
        formatted = true;
        uitest::Click(r->OkButt);
    });
    ASSERT_TRUE(formatted);
    ASSERT_GT(made.ID, 0);
    // Back on the main window, the main window's box serves again once it is active.
    RecordData record = made;
    const QString stored = zqGetData(record, notes);
    const qsizetype mark = stored.indexOf(QChar(8));
    ASSERT_GT(mark, 0) << stored.toStdString();
    QTextDocument doc;
    ASSERT_TRUE(draw::ReadRTF(QStringView(stored.mid(mark + 1)), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Dear Cy"));
    EXPECT_TRUE(doc.begin().blockFormat().alignment() & Qt::AlignHCenter);
    QTextCursor cursor(&doc);
    cursor.setPosition(6);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(2);
    EXPECT_LT(cursor.charFormat().fontWeight(), QFont::Bold);
}

// The database's compact button set and strip on top shape the main window's box from work
// mode on, and a record window's box each time it is prepared, before any field is clicked.
TEST_F(RichTextSession, TheDatabasesButtonSetAndStripShapeEachWindowsBoxFromTheStart)
{
    QString name;
    const QString path = MakeClubWithNotes(name, {{"rtfbox_butt", "1"}, {"rtfbox_pos", "1"}});
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    const auto compact = [](ui::Toolbar& bar, ui::Toolbar& bar2) {
        EXPECT_FALSE(bar2.Visible());
        EXPECT_FALSE(bar.Button(QStringLiteral("up"))->Visible());
        EXPECT_FALSE(bar.Button(QStringLiteral("down"))->Visible());
        EXPECT_EQ(bar.Width(), 1200);
    };
    compact(w.RTBoxBar, w.RTBoxBar2);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    InNewMembersWindow([&](RecordForm& r) {
        compact(r.RTBoxBar, r.RTBoxBar2);
        // The form area begins under the strip.
        EXPECT_EQ(r.Host.BackPic.Top(), r.RTBox.Height());
        uitest::Capture(r, QStringLiteral("rich_text_session_record_window_compact"));
        uitest::Click(r.OkButt);
    });
}

TEST_F(RichTextSession, TheResultsWindowsEditorOfACellUsesTheSharedStrip)
{
    QString name;
    const QString path = MakeClubWithNotes(name);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ui::Grid& grid = MainWindow().MainGrid;
    const int row = RowWith(grid, QStringLiteral("Bob"));
    ASSERT_GE(row, 0);
    int column = 0;
    for (int c = 1; c <= grid.ColumnCount(); ++c)
        if (uitest::CellText(grid, 0, c) == QLatin1String("Notes"))
            column = c;
    ASSERT_GT(column, 0);
    uitest::ClickCell(grid, row, column);
    uitest::Pump();
    bool edited = false;
    WhenShown(QStringLiteral("SlideForm"), [&](ui::Window& w) {
        auto& f = static_cast<SlideForm&>(w);
        EXPECT_TRUE(f.RTBox.Visible());
        EXPECT_EQ(RTFModule().RTFHostWindow, &f);
        uitest::Type(f.SomeRTF, QStringLiteral("Cell note"));
        f.SomeRTF.SetSelStart(5);
        f.SomeRTF.SetSelLength(4);
        uitest::Click(*f.RTBoxBar.Button(QStringLiteral("b")));
        uitest::Click(*f.RTBoxBar2.Button(QStringLiteral("c")));
        edited = true;
        uitest::Click(f.OkButt);
    });
    uitest::PressKey(grid, 13);
    uitest::Pump();
    ASSERT_TRUE(edited);
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    const QString stored = zqGetData(Model().RecordNow, notes);
    const qsizetype mark = stored.indexOf(QChar(8));
    ASSERT_GT(mark, 0) << stored.toStdString();
    QTextDocument doc;
    ASSERT_TRUE(draw::ReadRTF(QStringView(stored.mid(mark + 1)), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Cell note"));
    EXPECT_TRUE(doc.begin().blockFormat().alignment() & Qt::AlignHCenter);
    QTextCursor cursor(&doc);
    cursor.setPosition(7);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    // Back on the main window, its own box serves again.
    MainWindow().Show();
    uitest::Pump();
}

TEST_F(RichTextSession, ALockedFieldIgnoresTheToolbar)
{
    QString name;
    const QString path = MakeClubWithNotes(name);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    ui::RichTextBox* box = Notes();
    ASSERT_NE(box, nullptr);
    uitest::Focus(*box);
    uitest::Type(*box, QStringLiteral("fixed text"));
    box->SetSelStart(0);
    box->SetSelLength(5);
    box->SetLocked(true);
    const QString before = box->TextRTF();
    uitest::PressKey(*box, 'B', kCtrl);
    RTFToolbarClick(QStringLiteral("c"), 1);
    RTFToolbarClick(QStringLiteral("list"), 1);
    ChooseSize(QStringLiteral("36"));
    EXPECT_EQ(box->TextRTF(), before);
    EXPECT_EQ(Button("b").Value(), 0);
}

}  // namespace
