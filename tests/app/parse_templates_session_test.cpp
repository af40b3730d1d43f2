// Texts made records through the parse templates, as a user reaches them on the demo database:
// a text dropped on the record list goes through the template that fits it; File > Import
// through a template of web pages asks which template, fetches the page from a web server and
// lists what it found; a template of text files asks for the file. After the program is quit
// and started again the records are in the file.
#include "user_session.h"

#include "actions/action_executor.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "exchange/parse_templates.h"
#include "platform/uitest/ui_driver.h"
#include "support/page_server.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"

#include <QFile>

namespace {

class ParseTemplatesSession : public UserSession {
protected:
    void TearDown() override
    {
        ResetActionArms();
        UserSession::TearDown();
    }

    // A template of the source type that makes a record in the shown folder for each line,
    // its whole line in the text field.
    QString LineTemplate(const QString& name, int type, const QString& url = QString(),
                         const QString& left = QStringLiteral("[BEGIN]"))
    {
        QString t;
        InitParseTemplate(t, form_);
        SetPar(t, QStringLiteral("name"), name);
        SetPar(t, QStringLiteral("src_type"), QString::number(type));
        SetPar(t, QStringLiteral("src_url"), url);
        SetPar(t, QStringLiteral("sep"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_id"), QString::number(folder_));
        AddParseField(t, field_, left, QStringLiteral("[END]"));
        return t;
    }

    // The demo database with its first folder of records shown and a row chosen, and its
    // templates: one for dropped order lines, two for web pages and two for text files.
    QString StartWithTemplates()
    {
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        EXPECT_TRUE(Start(path));
        MainForm& w = MainWindow();
        for (ui::TreeNode* n : w.MainList.Nodes()) {
            uitest::ClickNode(w.MainList, n->Key());
            uitest::Pump();
            if (w.MainGrid.PositionCount() > w.MainGrid.HeaderRows())
                break;
        }
        uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
        uitest::Pump();
        ModelState& m = Model();
        folder_ = m.RootNow.ID;
        form_ = m.RecordNow.FormID;
        folderName_ = m.RootNow.Name;
        const FormDef& form = m.Forms[GetFormIndex(form_)];
        for (int16_t e = 0; e < form.ElementCount && !field_; ++e)
            if (form.Elements[size_t(e)].Kind == kElementText && ListedColumn(form.Elements[size_t(e)].ID))
                field_ = form.Elements[size_t(e)].ID;
        EXPECT_GT(field_, 0);
        QString drop = LineTemplate(QStringLiteral("Order lines"), 0, QString(), QStringLiteral("Order: "));
        SetPar(drop, QStringLiteral("kw_good"), QStringLiteral("Order: "));
        for (QString t : {drop, LineTemplate(QStringLiteral("Price list"), 1, server_.Url("/prices")),
                          LineTemplate(QStringLiteral("Stock list"), 1, server_.Url("/stock")),
                          LineTemplate(QStringLiteral("Notes"), 2, QString()),
                          LineTemplate(QStringLiteral("Old notes"), 2, QString())})
            EXPECT_TRUE(AddParseTemplate(form_, t));
        // The file templates ask for their file each time.
        DatabaseDef& db = m.DatabaseNow;
        for (int i = 3; i < 5; ++i)
            SetPar(db.Parsers[size_t(i)], QStringLiteral("src_ask"), QStringLiteral("1"));
        EXPECT_TRUE(SaveDB());
        return path;
    }

    static bool ListedColumn(int32_t fieldID)
    {
        const ui::Grid& grid = MainWindow().MainGrid;
        return grid.ColumnNumber(QString::number(fieldID)) > 0;
    }

    // The chooser of templates: its look kept, then the row that shows the name and OK.
    static void ChooseTemplate(const QString& name, const QString& look)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [name, look](ui::Window& w) {
            auto& chooser = static_cast<SelectFieldForm&>(w);
            if (!look.isEmpty())
                uitest::Capture(chooser, look);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, name)) << name.toStdString();
            uitest::Click(chooser.OkButt);
        });
    }

    pagetest::PageServer server_;
    int32_t folder_ = 0;
    int32_t form_ = 0;
    int32_t field_ = 0;
    QString folderName_;
};

TEST_F(ParseTemplatesSession, DroppedTextsWebPagesAndFilesBecomeRecordsThatStay)
{
    server_.Replies["/prices"] = pagetest::Reply("Tea 3.50\nCake 2.00\n", "text/plain");
    const QString path = StartWithTemplates();
    MainForm& w = MainWindow();

    // A text dropped on the record list: the order template fits it, and its lines are records.
    ASSERT_TRUE(ClickRowWith(w.MainGrid, QStringLiteral("Bob Carter")));
    ASSERT_GT(Model().RecordNow.ID, 0);
    uitest::DropText(w.MainGrid, QStringLiteral("Order: Scones\r\nOrder: Jam"), 600, 600);
    uitest::Pump();
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Scones")) && Listed(QStringLiteral("Jam")); }))
        << Shown(ListRows());

    // File > Import and export > Import > Web page: the two web templates to choose from.
    EXPECT_EQ((*w.mnuIm2)(3).Caption(), GetText(3703, 0) + QLatin1Char(' ') + GetText(3700, 1) + "...");
    ChooseTemplate(QStringLiteral("Price list"), QStringLiteral("parse_template_chooser"));
    uitest::Click((*w.mnuIm2)(3));
    uitest::Pump();
    ASSERT_EQ(server_.Requests.size(), 1u);
    EXPECT_EQ(server_.Requests[0].Path, "/prices");
    EXPECT_TRUE(WaitFor([] {
        return Listed(QStringLiteral("Tea 3.50")) && Listed(QStringLiteral("Cake 2.00"));
    })) << Shown(ListRows());
    Look(QStringLiteral("parse_templates_imported"));

    // Import > Text file: a template of text files, then the file, read by the file action.
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Call the baker\nOrder flour\n");
    }
    // The file action asks once whether this database may use files.
    answers = {kMsgYes};
    ChooseTemplate(QStringLiteral("Notes"), QString());
    {
        uitest::FileDialogAnswers files({notes});
        uitest::Click((*w.mnuIm2)(4));
        uitest::Pump();
        EXPECT_EQ(files.Asked().size(), 1u);
    }
    EXPECT_TRUE(WaitFor([] {
        return Listed(QStringLiteral("Call the baker")) && Listed(QStringLiteral("Order flour"));
    })) << Shown(ListRows());

    // Quit and start again: the records are in the file.
    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName_));
    for (const char* name : {"Scones", "Jam", "Tea 3.50", "Cake 2.00", "Call the baker", "Order flour"})
        EXPECT_TRUE(Listed(QString::fromLatin1(name))) << name << "\n" << Shown(ListRows());
    EXPECT_EQ(Model().DatabaseNow.ParserCount, 5);
}

}  // namespace
