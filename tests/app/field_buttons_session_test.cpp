// The buttons of a record's fields as a user presses them in the record pane: a mail field's
// button hands the mail program the address and nothing else, and a stored file that cannot
// be written out to be opened is told to the user.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "startup/help.h"

#include <QUrl>

namespace {

class FieldButtonsSession : public UserSession {
protected:
    void TearDown() override
    {
        OpenUrlCall() = nullptr;
        UserSession::TearDown();
    }
    // A club whose members have a mail field and a file field, each with its button.
    QString MakeClub(const QString& mail, const QString& file)
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        FormDef& form = Model().Forms[0];
        nameElement = form.Elements[0].Name;
        const int32_t nameField = form.Elements[0].ID;
        const auto add = [&](const QString& name, int doing, int32_t top) {
            int32_t first = 0;
            const int16_t e = form.ElementCount;
            InitFormFields(first, e, kElementButtonField);
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            el.Name = name;
            el.Left = 2400;
            el.Top = top;
            el.Width = 1800;
            el.Height = 400;
            SetPar(el.Params, QStringLiteral("doing"), QString::number(doing));
            ++form.ElementCount;
            return el.ID;
        };
        const int32_t mailField = add(QStringLiteral("Mail"), kDoingMail, 1900);
        const int32_t fileField = add(QStringLiteral("Plan"), kDoingFile, 2600);
        form.Width = std::max(form.Width, 6000);
        form.Height = std::max(form.Height, 4200);
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{nameField, QStringLiteral("Ann")}, {mailField, mail}, {fileField, file}}});
        CloseMadeDatabase();
        return path;
    }
    // The field's button clicked, false when the pane shows none.
    static bool ClickButtonOf(const QString& element)
    {
        ui::Control* button = FieldControl(element);
        if (!button)
            return false;
        uitest::Click(*button);
        uitest::Pump();
        return true;
    }
    QString nameElement;
};

TEST_F(FieldButtonsSession, AMailButtonOpensTheAddressAloneAndAFileThatCannotBeWrittenIsTold)
{
    QString file;
    SetPar(file, QStringLiteral("file_id"), QStringLiteral("987654"));
    SetPar(file, QStringLiteral("file_addedfrom"), QStringLiteral("/home/ann/plan.txt"));
    const QString path = MakeClub(QStringLiteral("ann@example.org?attach=/etc/passwd"), file);
    ASSERT_TRUE(Start(path));
    QList<QUrl> opened;
    OpenUrlCall() = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
    uitest::Capture(MainWindow(), QStringLiteral("field_buttons_record"));

    ASSERT_TRUE(ClickButtonOf(QStringLiteral("Mail")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toEncoded(), QByteArray("mailto:ann@example.org%3Fattach=/etc/passwd"));
    EXPECT_FALSE(opened[0].hasQuery());
    EXPECT_TRUE(messages.empty());

    ASSERT_TRUE(ClickButtonOf(QStringLiteral("Plan")));
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("plan.txt"))) << messages[0].Text.toStdString();
    messages.clear();
    ExpectQuietSession();
}

}  // namespace
