/*
 * Shows an error with its report in a modal window, can send the report to a configured address,
 * and tells the caller whether the cancel button was used. One window is kept in a slot and used
 * again, so ShowErrorWindow refills it each time before showing it. The buttons and the close box
 * hide it rather than destroy it, which leaves the cancel button's tag readable after Show
 * returns. Sending goes through a replaceable poster function.
 */
#include "windows/startup/error_report_form.h"
#include "startup/event_report.h"

#include "platform/ui/dialogs.h"
#include "platform/vb/late_library.h"
#include "startup/call_trace.h"
#include "startup/http_library.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

namespace {

ui::Window::Slot g_slot;

bool PostReport(const QString& address, const QByteArray& body, QString& reply)
{
    // The library entry is looked up at each call, so the program needs it only when a report is
    // sent. A null entry counts as no answer.
    auto post = reinterpret_cast<HttpPostFormFn>(vb::LateLibraryEntry(kHttpLibrary, kHttpPostForm));
    return post && post(address, body, &reply);
}

ReportPoster g_poster = PostReport;

}  // namespace

ReportPoster& ErrorReportPoster()
{
    // Returned by reference so that a caller can put another poster in place;
    // ResetErrorReportPoster brings back the default.
    return g_poster;
}
void ResetErrorReportPoster()
{
    g_poster = PostReport;
}

ErrHandlerForm::ErrHandlerForm() : ui::Window(QStringLiteral("mErrHandlerForm"))
{
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 8400, 6600);
    SetCaption(GetText(1470, 2));
    Label1.Move(120, 120, 8000, 255);
    Label1.SetCaption(GetText(1470, 3));
    ErrText.SetMultiLine(true);
    ErrText.SetLocked(true);
    ErrText.Move(120, 420, 8040, 720);
    Label2.Move(120, 1260, 8000, 255);
    Label2.SetCaption(GetText(1470, 4));
    LogText.SetMultiLine(true);
    LogText.SetLocked(true);
    LogText.Move(120, 1560, 8040, 3000);
    Label3.SetWordWrap(true);
    Label3.Move(120, 4680, 8040, 600);
    Label3.SetCaption(GetText(1470, 5));
    MoreButt.Move(120, 5460, 1920, 420);
    MoreButt.SetCaption(GetText(1470, 6));
    SendButt.Move(2160, 5460, 1920, 420);
    SendButt.SetCaption(GetText(1470, 7));
    CancelButt.Move(4200, 5460, 1920, 420);
    CancelButt.SetCaption(GetText(1470, 8));
    OkButt.Move(6240, 5460, 1920, 420);
    OkButt.SetCaption(GetText(1470, 9));
    SubmitFrame.Move(2160, 2400, 4080, 900);
    SubmitFrame.SetVisible(false);
    SubmitLab.Move(120, 300, 3840, 300);
    SubmitLab.SetCaption(GetText(1470, 10));
    CancelButt.Click = [this] {
        // The tag must be set before Hide, as ShowErrorWindow reads it once the modal loop ends.
        // The OK button leaves it empty.
        CancelButt.SetTag(QStringLiteral("1"));
        Hide();
    };
    OkButt.Click = [this] { Hide(); };
    SendButt.Click = [this] { SendErrorReport(); };
}

void ErrHandlerForm::Init(const QString& errorText, const QString& report)
{
    ErrText.SetText(errorText);
    LogText.SetText(report);
    // The window is reused, so a "1" left from an earlier cancel would otherwise be reported
    // again.
    CancelButt.SetTag(QString());
}

void ErrHandlerForm::Form_Activate()
{
    // A failure to set the focus is reported here, so it does not escape from the window that is
    // showing another error.
    try {
        SendButt.SetFocus();
    } catch (...) {
        ReportCaughtError(QStringLiteral("error report form"));
    }
}

void ErrHandlerForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Closing by the close box leaves the tag empty, so the caller gets false, as after OK.
    if (unloadMode == ui::vbFormControlMenu) {
        cancel = 1;
        Hide();
    }
}

void ErrHandlerForm::SendErrorReport()
{
    SubmitFrame.SetVisible(true);
    SubmitFrame.ZOrder(0);
    const QString address = GetEngineRaw(QStringLiteral("error_report_url")).trimmed();
    QString reply;
    // Only an https address receives the report: it holds the program's paths and trace.
    const bool answered =
        IsErrorReportAddress(address) && g_poster(address, ErrorReportBody(LogText.Text()), reply);
    ui::MsgBox(ErrorReportResultText(answered, reply), ui::vbInformation);
    SubmitFrame.SetVisible(false);
}

ErrHandlerForm& ErrHandlerWindow()
{
    // Builds the window on first use and again whenever the slot is empty.
    if (!g_slot.window) {
        auto* w = new ErrHandlerForm();
        w->AdoptBy(&g_slot);
        g_slot.window = w;
        w->Load();
    }
    return *static_cast<ErrHandlerForm*>(g_slot.window);
}

bool ShowErrorWindow(const QString& errorText, const QString& report)
{
    ErrHandlerForm& w = ErrHandlerWindow();
    w.Init(errorText, report);
    w.Show(ui::vbModal);
    return w.CancelButt.Tag() == QLatin1String("1");
}
