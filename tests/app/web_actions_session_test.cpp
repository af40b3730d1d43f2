// Web pages fetched by a form's buttons, as a user reaches them on the demo database: one
// button's script fetches a page that its own JavaScript builds, through the browser, into the
// record's field; another imports a page through a parse template into new records. After the
// program is quit and started again the file holds both.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/parse_templates.h"
#include "platform/uitest/ui_driver.h"
#include "support/action_text.h"
#include "support/page_server.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"

#include <QBuffer>
#include <QImage>

namespace {

class WebActionsSession : public UserSession {
protected:
    // The demo database with a record of its first folder shown; the form's text field that
    // the list shows, and two buttons placed on the form as the designer places them.
    QString StartWithButtons()
    {
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        EXPECT_TRUE(Start(path));
        ShowFirstRecord();
        ModelState& m = Model();
        folder_ = m.RootNow.ID;
        folderName_ = m.RootNow.Name;
        form_ = m.RecordNow.FormID;
        const int16_t formIndex = GetFormIndex(form_);
        FormDef& form = m.Forms[static_cast<size_t>(formIndex)];
        for (int16_t e = 0; e < form.ElementCount && field_.isEmpty(); ++e) {
            const ElementDef& el = form.Elements[size_t(e)];
            if (el.Kind == kElementText && MainWindow().MainGrid.ColumnNumber(QString::number(el.ID)) > 0) {
                field_ = el.Name;
                fieldID_ = el.ID;
            }
        }
        EXPECT_FALSE(field_.isEmpty());
        const QString ref = QStringLiteral("%1 %2").arg(fieldID_).arg(form_);
        AddButton(
            formIndex, QStringLiteral("Fetch page"),
            ScriptAct({Line(Act(QStringLiteral("get_web"), {server_.Url("/built"), "txt", "wb1"}), "page"),
                       Line(Act(QStringLiteral("textformula"), {ref, "[$page]"}))}));
        AddButton(formIndex, QStringLiteral("Import page"),
                  ScriptAct({Line(Act(QStringLiteral("import_web"), {server_.Url("/names"), "", ""}))}));
        AddButton(
            formIndex, QStringLiteral("Look up"),
            ScriptAct({Line(Act(QStringLiteral("get_web"),
                                {server_.Url("/find?q=[") + field_ + QStringLiteral("]&n=1"), "", ""}))}));
        // The template that fits the imported page: a record in the folder for each line.
        QString t;
        InitParseTemplate(t, form_);
        SetPar(t, QStringLiteral("name"), QStringLiteral("Names from the web"));
        SetPar(t, QStringLiteral("kw_good"), QStringLiteral("Name: "));
        SetPar(t, QStringLiteral("sep"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_id"), QString::number(folder_));
        AddParseField(t, fieldID_, QStringLiteral("Name: "), QStringLiteral("[END]"));
        EXPECT_TRUE(AddParseTemplate(form_, t));
        EXPECT_TRUE(SaveDB());
        // Laid out anew with its buttons.
        EXPECT_TRUE(QuitAndStartAgain(path));
        ShowFirstRecord();
        return path;
    }

    // The first image field of the shown record's form (one is placed when the form has none),
    // and a button that loads the picture at the address into it.
    int32_t AddPictureButton(const QString& path, const char* address)
    {
        ModelState& m = Model();
        int32_t formIndex = GetFormIndex(m.RecordNow.FormID);
        FormDef& form = m.Forms[static_cast<size_t>(formIndex)];
        int32_t image = 0;
        for (int16_t e = 0; e < form.ElementCount && image == 0; ++e)
            if (form.Elements[size_t(e)].Kind == kElementImage)
                image = form.Elements[size_t(e)].ID;
        if (image == 0)
            image = AddFormElement(formIndex, kElementImage, QStringLiteral("Web picture"),
                                   QRect(9000, 300, 1500, 1500))
                        .ID;
        AddButton(
            formIndex, QStringLiteral("Picture from the web"),
            ScriptAct({Line(Act(QStringLiteral("fieldimage"),
                                {QStringLiteral("%1 %2").arg(image).arg(form.ID), server_.Url(address)}))}));
        EXPECT_TRUE(SaveDB());
        EXPECT_TRUE(QuitAndStartAgain(path));
        ShowFirstRecord();
        return image;
    }
    static QByteArray PngBytes()
    {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }

    pagetest::PageServer server_;
    int32_t folder_ = 0;
    QString folderName_;
    int32_t form_ = 0;
    QString field_;
    int32_t fieldID_ = 0;
};

TEST_F(WebActionsSession, ButtonsFetchAScriptBuiltPageAndImportAPageThatStayAfterARestart)
{
    server_.Replies["/built"] = pagetest::Reply(
        "<html><head><script>document.addEventListener('DOMContentLoaded', function () {"
        " document.body.innerHTML = '<b>' + ['Fetched', 'by', 'script'].join(' ') + '</b>'; });"
        "</script></head><body>static</body></html>");
    server_.Replies["/names"] =
        pagetest::Reply("Name: Tea from the web\nName: Cake from the web", "text/plain");
    const QString path = StartWithButtons();
    const int32_t record = Model().RecordNow.ID;
    ASSERT_GT(record, 0);

    ASSERT_TRUE(Press(QStringLiteral("Fetch page")));
    EXPECT_TRUE(WaitFor([&] { return FieldText(field_).contains(QStringLiteral("Fetched by script")); }))
        << FieldText(field_).toStdString();
    Look(QStringLiteral("web_actions_fetched"));

    ASSERT_TRUE(Press(QStringLiteral("Import page")));
    EXPECT_TRUE(WaitFor([] {
        return Listed(QStringLiteral("Tea from the web")) && Listed(QStringLiteral("Cake from the web"));
    })) << Shown(ListRows());
    Look(QStringLiteral("web_actions_imported"));
    EXPECT_EQ(Troubles(), QString());

    ASSERT_TRUE(QuitAndStartAgain(path));
    RecordData kept;
    neLoadZqRec(record, kept, true, true);
    EXPECT_EQ(zqGetData(kept, fieldID_).trimmed(), QStringLiteral("Fetched by script"));
    ASSERT_TRUE(ClickFolder(folderName_));
    EXPECT_TRUE(Listed(QStringLiteral("Tea from the web")) && Listed(QStringLiteral("Cake from the web")))
        << Shown(ListRows());
}

TEST_F(WebActionsSession, AValueTypedIntoTheRecordGoesIntoTheAddressAsOneQueryValue)
{
    server_.Replies["/find?q=Tea%20%26%20Cake%3Dyes%23top&n=1"] = pagetest::Reply("Found", "text/plain");
    StartWithButtons();
    ASSERT_TRUE(TypeOver(field_, QStringLiteral("Tea & Cake=yes#top")));
    ASSERT_TRUE(Press(QStringLiteral("Look up")));
    EXPECT_TRUE(WaitFor([&] { return !server_.Requests.empty(); }));
    ASSERT_EQ(server_.Requests.size(), 1u);
    EXPECT_EQ(server_.Requests[0].Path, "/find?q=Tea%20%26%20Cake%3Dyes%23top&n=1");
    EXPECT_EQ(Troubles(), QString());
}

// A web address that answers with nothing is a failed download: the user is told that the
// address gave no file, and the record keeps the picture it had, also after a restart.
TEST_F(WebActionsSession, APictureAddressThatAnswersNothingLeavesTheFieldAsItWas)
{
    server_.Replies["/pic.png"] = pagetest::Reply(PngBytes(), "image/png");
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ShowFirstRecord();
    const int32_t record = Model().RecordNow.ID;
    ASSERT_GT(record, 0);
    const int32_t image = AddPictureButton(path, "/pic.png");
    ASSERT_EQ(Model().RecordNow.ID, record);

    ASSERT_TRUE(Press(QStringLiteral("Picture from the web")));
    EXPECT_TRUE(WaitFor([&] { return GetParLong(zqGetData(Model().RecordNow, image), "file_id") > 0; }));
    const QString stored = zqGetData(Model().RecordNow, image);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(Troubles(), QString());

    // The same address now answers with an empty body.
    server_.Replies["/pic.png"] = pagetest::Reply(QByteArray(), "image/png");
    ASSERT_TRUE(Press(QStringLiteral("Picture from the web")));
    EXPECT_TRUE(WaitFor([&] { return !Troubles().isEmpty(); }));
    Look(QStringLiteral("web_picture_empty_answer"));
    EXPECT_EQ(
        Troubles().toStdString(),
        (QStringLiteral("error: Can not load file from URL: ") + server_.Url("/pic.png")).toStdString());
    EXPECT_EQ(zqGetData(Model().RecordNow, image), stored);

    ASSERT_TRUE(QuitAndStartAgain(path));
    RecordData kept;
    neLoadZqRec(record, kept, true, true);
    EXPECT_EQ(zqGetData(kept, image), stored);
    const int32_t fileID = static_cast<int32_t>(GetParLong(stored, QStringLiteral("file_id")));
    EXPECT_TRUE(IsFileEl(fileID));
}

}  // namespace
