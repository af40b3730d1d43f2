// VBScript from the database's own buttons: the user presses a button whose script reads the
// record through DB, sorts it with Select Case, a regular expression and a dictionary, writes
// it back, asks a question and leaves variables for the next action line; another button's
// script fails and says where; others open the report dialog, pause with a progress line and
// save the record. The file keeps what the scripts did.
#include "user_session.h"

#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "grids/record_grid_rows.h"
#include "platform/uitest/ui_driver.h"
#include "support/action_text.h"
#include "support/qt_printers.h"
#include "windows/mainwin/folder_tree.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Reads the name, files the record as short or long, keeps the first word, counts an error it
// expects, and asks whether that is right.
const char* const kSortCode = R"(n = DB.GetValue("Name")
Select Case Len(n)
Case 0: kind = "none"
Case 1 To 5: kind = "short"
Case Else: kind = "long"
End Select
Set re = New RegExp
re.Pattern = "^(\w+) order$"
re.IgnoreCase = True
Set found = re.Execute(n)
If found.Count > 0 Then first = found(0).SubMatches(0)
Set d = CreateObject("Scripting.Dictionary")
d.Add "short", "S"
d.Add "long", "L"
On Error Resume Next
x = 1 / 0
failed = Err.Number
On Error GoTo 0
DB.SetValue "Note", d(kind) & "-" & failed
answer = MsgBox("Filed as " & kind & "?", vbYesNo))";

const char* const kFailingCode = "v = \"x\"\r\n  y = 1 + UCase(v)";

class VbScriptButtons : public UserSession {
protected:
    QString MakeShop()
    {
        const QString path = CreateDatabase();
        ModelState& m = Model();
        int32_t formIndex = 0;
        FormDef& f = m.Forms[0];
        formID_ = f.ID;
        nameID_ = f.Elements[0].ID;
        f.Elements[0].Name = QStringLiteral("Name");
        InitFormFields(formIndex, 1, 2);
        noteID_ = f.Elements[1].ID;
        f.Elements[1].Name = QStringLiteral("Note");
        f.Elements[1].Top = 1000;
        const int buttons = 5;
        for (int i = 0; i < buttons; ++i) {
            InitFormFields(formIndex, static_cast<int16_t>(2 + i), 8);
            f.Elements[static_cast<size_t>(2 + i)].Top = 1500 + 500 * i;
        }
        f.ElementCount = static_cast<int16_t>(2 + buttons);
        folder_ = AddFolder(3, QStringLiteral("Orders"));
        const QString nameRef = QStringLiteral("%1 %2").arg(nameID_).arg(formID_);
        SetPar(f.Elements[2].Params, QStringLiteral("action"),
               ScriptOfActions({Act("var_strn", {"kind", ""}), Act("var_strn", {"first", ""}),
                                Act("var_strn", {"failed", ""}), Act("var_strn", {"answer", ""}),
                                Act("vbscript", {QString::fromLatin1(kSortCode)}),
                                Act("textformula", {nameRef, "[V#first] [V#kind] [V#answer]"})}));
        SetPar(f.Elements[3].Params, QStringLiteral("action"),
               ScriptOfActions({Act("vbscript", {QString::fromLatin1(kFailingCode)})}));
        SetPar(f.Elements[4].Params, QStringLiteral("action"), ScriptOfActions({Act("reporte", {})}));
        SetPar(f.Elements[5].Params, QStringLiteral("action"),
               ScriptOfActions({Act("var_strn", {"kind", "long"}),
                                Act("special", {"pause", "2500", "Pausing for [V#kind]"})}));
        SetPar(f.Elements[6].Params, QStringLiteral("action"),
               ScriptOfActions(
                   {Act("vbscript", {"DB.SetValue \"Note\", \"kept\""}), Act("special", {"saverec"})}));
        record_ = AddRecords(folder_, formID_, {FieldValues{{nameID_, QStringLiteral("Rush order")}}})[0];
        CloseMadeDatabase();
        return path;
    }

    int32_t formID_ = 0;
    int32_t nameID_ = 0;
    int32_t noteID_ = 0;
    int32_t folder_ = 0;
    int32_t record_ = 0;
};

TEST_F(VbScriptButtons, AButtonsScriptChangesTheRecordAndAFailingOneSaysWhere)
{
    const QString path = MakeShop();
    answers = {kMsgYes};  // the database's scripts may run, if it asks
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Orders")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Rush order"), QStringLiteral("Name")));
    MainForm& w = MainWindow();
    ASSERT_EQ(Model().RecordNow.ID, record_);
    ASSERT_TRUE(w.Pane.SomeRB.Exists(1));

    messages.clear();
    answers = {kMsgYes};
    uitest::Click(w.Pane.SomeRB(0));
    uitest::Pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Filed as long?") << messages[0].Text.toStdString();
    EXPECT_EQ(FieldText("Note"), "L-11");
    EXPECT_EQ(FieldText("Name"), "Rush long 6");
    Look(QStringLiteral("vbscript_buttons_sorted"));

    // The failing script's box names the line and column in the designer's code.
    messages.clear();
    uitest::Click(w.Pane.SomeRB(1));
    uitest::Pump();
    ASSERT_EQ(messages.size(), 1u);
    const QString box = messages[0].Text;
    EXPECT_EQ(box, "Error during execution VBScript.\r\n\r\nLine Number: 2\r\n\r\nColumn: 3\r\n\r\n"
                   "Error: Type mismatch\r\n\r\nLine Content:   y = 1 + UCase(v)")
        << box.toStdString();
    EXPECT_EQ(messages[0].Style & kMsgExclamation, kMsgExclamation);
    EXPECT_EQ(FieldText("Note"), "L-11");
    QTimer::singleShot(100, [] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        uitest::CaptureTo(shown, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/vbscript_error_box.png"));
        shown->button(QMessageBox::Ok)->click();
    });
    ui::detail::ShowQtMessageBox({box, messages[0].Style, QString()});

    // The report dialog, opened by the script.
    bool dialog = false;
    WhenShown(QStringLiteral("ReportForm"), [&](ui::Window& f) {
        dialog = true;
        uitest::Capture(f, QStringLiteral("vbscript_buttons_report_dialog"));
        f.Unload(ui::vbFormCode);
    });
    uitest::Click(w.Pane.SomeRB(2));
    uitest::Pump();
    EXPECT_TRUE(dialog);

    // The pause shows its progress line with the script's text while it waits.
    QString line;
    QTimer::singleShot(2200, [&] {
        line = w.PleaseWaitText.Caption();
        uitest::Capture(w, QStringLiteral("vbscript_buttons_pause"));
    });
    uitest::Click(w.Pane.SomeRB(3));
    uitest::Pump();
    EXPECT_TRUE(line.startsWith("Pausing for long")) << line.toStdString();
    EXPECT_FALSE(w.PleaseWaitText.Visible());

    // The script's change is saved by the next line.
    EXPECT_TRUE(IsRecordChanged(Model().RecordNow));
    uitest::Click(w.Pane.SomeRB(4));
    uitest::Pump();
    EXPECT_EQ(FieldText("Note"), "kept");
    EXPECT_FALSE(IsRecordChanged(Model().RecordNow));

    ASSERT_TRUE(QuitAndStartAgain(path));
    RecordData record;
    neLoadZqRec(record_, record, true, false);
    EXPECT_EQ(zqGetData(record, noteID_), "kept");
    EXPECT_EQ(zqGetData(record, nameID_), "Rush long 6");
}

}  // namespace
