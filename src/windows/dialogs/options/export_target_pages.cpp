/*
 * Edits one text output template through three dialog pages: general properties, mail sending and
 * advanced mail settings. EditTextOutTemplateProps copies the caller's template into a shared
 * working copy, and the controls' handlers write changes there at once; only a confirmed dialog
 * copies it back. LoadExportTargetPages fills the controls from that copy with UserChoice off, so
 * that loading opens no further dialog. RunSmtpTest tries the connection with the settings as they
 * stand in the working copy and blocks the controls that could change them meanwhile. As there is
 * a single working copy, only one template can be edited at a time.
 */
#include "windows/dialogs/options/export_target_pages.h"

#include "actions/param_values.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/users/secret_store.h"
#include "exchange/text_output_mail.h"
#include "net/mail_send.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "windows/common/control_look.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/options/page_frames.h"

#include <algorithm>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// The working copy is created on first use and shared by the handlers, the loading and the
// connection test. References into it see each change a handler makes.
TextOutTemplate& Now()
{
    static TextOutTemplate tpl;
    return tpl;
}
void ResetTextOutTemplateNow()
{
    Now() = TextOutTemplate();
}
// Puts the working copy back to an empty template when the windows group of module state is reset.
ZYM_REGISTER_RESET(kResetWindows, ResetTextOutTemplateNow)

void Put(const char* key, const QString& value)
{
    SetPar(Now().Settings, QLatin1String(key), value);
}

QString BoxText(const ui::CheckBox& box)
{
    return box.Value() == ui::vbChecked ? QStringLiteral("1") : QStringLiteral("0");
}

// These two kinds get the mail pages and the attachment box.
bool IsMailKind(int16_t kind)
{
    return kind == 7 || kind == 8;
}

void ReturnCheckClick(ExportPages& p)
{
    Put("brreturn", BoxText(p.ReturnCheck));
    // The replacement text can be edited only while the check is on; its stored value is kept
    // either way.
    p.BRText.SetEnabled(p.ReturnCheck.Value() == ui::vbChecked);
}

void MailTypeClick(ExportPages& p, int index)
{
    // A click can also reach an option that is off; only the one switched on may store its number.
    if (!p.toMailTypeOpt(index).Value())
        return;
    Put("mail_send_via", QString::number(index));
    // The server settings belong to the third option alone, so the other two hide the whole group.
    p.toMailSepPic1.SetVisible(index == 2);
}

void BCCOptionClick(ExportPages& p, int index)
{
    if (!p.BCCOption(index).Value())
        return;
    // The distribution list is asked for only when the user picks this option. While the page
    // loads UserChoice is false, and the stored list name is used without asking.
    if (index == 2 && p.UserChoice) {
        const QString list = OutlookDistList(GetText(1768, 1));
        Put("mail_bcc_distr_list", list);
        // An empty answer has already cleared the stored name. The choice goes back to the first
        // option, and the return keeps 2 from being stored without a list.
        if (list.isEmpty()) {
            p.BCCOption(0).SetValue(true);
            return;
        }
    }
    Put("mail_bcc_list", QString::number(index));
    p.toMailBCCText.SetEnabled(index == 0);
    const QString listName = GetPar(Now().Settings, QStringLiteral("mail_bcc_distr_list"));
    // The caption shows the list only while its option is chosen: with the name Team it ends in ":
    // Team", in the other cases in "...".
    p.BCCOption2.SetCaption(GetText(1763, 5) + (listName.isEmpty() || index != 2
                                                    ? QStringLiteral("...")
                                                    : QStringLiteral(": ") + listName));
}

// The password box shows the password in clear only to the user who sealed it; what it
// stores is sealed again.
QString ShownPassword(const QString& stored)
{
    QString clear;
    // A sealed value that cannot be opened gives an empty text; a value that is not sealed is
    // shown as it is.
    if (IsSealedSecret(stored))
        return OpenSealedSecret(stored, clear) ? clear : QString();
    return stored;
}

void PasswordChange(ExportPages& p)
{
    const QString typed = p.toSMTP_Text2.Text();
    const QString stored = GetPar(Now().Settings, QLatin1String(kSmtpPasswordKey));
    // Loading a password this user cannot open shows nothing and keeps what is stored.
    if (typed == ShownPassword(stored))
        return;
    // The typed text goes into the settings first, because SealedMailSettings takes the whole
    // settings string and gives back the one to keep.
    Put(kSmtpPasswordKey, typed);
    Now().Settings = SealedMailSettings(Now().Settings);
}

void AttButtClick(ExportPages& p)
{
    const QString set = EditFileSet(GetPar(Now().Settings, QStringLiteral("fileset")));
    Put("fileset", set);
    // The caption has to be renewed here, since nothing else updates it after the page is loaded.
    p.toLab2.SetCaption(DescribeParamValue(160, set));
}

// Selects the option numbered by the stored value and runs its handler; a value without an
// option stays as stored, with none selected.
void SelectIndexed(ui::OptionButton& (ExportPages::*option)(int), void (*handler)(ExportPages&, int),
                   ExportPages& p, double stored)
{
    // All three are switched off first, so that a stored value without an option leaves none
    // selected.
    for (int i = 0; i < 3; ++i)
        (p.*option)(i).SetValue(false);
    // The range is tested before the cast, because converting a double outside the range of int is
    // undefined. 2 selects the third option; 3, -1 and 1.5 select none.
    if (stored < 0 || stored > 2 || stored != static_cast<int>(stored))
        return;
    (p.*option)(static_cast<int>(stored)).SetValue(true);
    // The handlers do nothing for an option that is off, so this call must follow SetValue. It
    // also brings the dependent controls into line when SetValue itself raises no click.
    handler(p, static_cast<int>(stored));
}

}  // namespace

TextOutTemplate& TextOutTemplateNow()
{
    return Now();
}

// The parent given to each control decides what is hidden or disabled with it. The server boxes
// and the test button lie in toMailSepPic1, while the waiting box lies beside it in toMailFrame,
// so its Cancel still works when the server group is disabled. The handlers keep the address of
// this object, which therefore must stay where it is.
ExportPages::ExportPages(OptionsForm& form)
    : toPropFrame(&form, L("toPropFrame")), toLab0(&toPropFrame, L("toLab"), 0),
      toNamText(&toPropFrame, L("toNamText")), FileExtLab(&toPropFrame, L("FileExtLab")),
      ExtText(&toPropFrame, L("ExtText")), ReturnCheck(&toPropFrame, L("ReturnCheck")),
      BRText(&toPropFrame, L("BRText")), HTMLRepCheck(&toPropFrame, L("HTMLRepCheck")),
      NoOpenCheck(&toPropFrame, L("NoOpenCheck")), WordCreateCheck(&toPropFrame, L("WordCreateCheck")),
      toSepPic(&toPropFrame, L("toSepPic")), toMailPic(&toPropFrame, L("toMailPic")),
      toLab1(&toMailPic, L("toLab"), 1), toLab2(&toMailPic, L("toLab"), 2),
      toMailAttButt(&toMailPic, L("toMailAttButt")), toMailFrame(&form, L("toMailFrame")),
      toMailTypeOpt0(&toMailFrame, L("toMailTypeOpt"), 0),
      toMailTypeOpt1(&toMailFrame, L("toMailTypeOpt"), 1),
      toMailTypeOpt2(&toMailFrame, L("toMailTypeOpt"), 2), toMailSepPic1(&toMailFrame, L("toMailSepPic"), 1),
      toMailLab1(&toMailSepPic1, L("toMailLab"), 1), toMailLab2(&toMailSepPic1, L("toMailLab"), 2),
      toMailLab3(&toMailSepPic1, L("toMailLab"), 3), toMailLab4(&toMailSepPic1, L("toMailLab"), 4),
      toSMTP_Text0(&toMailSepPic1, L("toSMTP_Text"), 0), toSMTP_Text1(&toMailSepPic1, L("toSMTP_Text"), 1),
      toSMTP_Text2(&toMailSepPic1, L("toSMTP_Text"), 2), toSMTP_Text3(&toMailSepPic1, L("toSMTP_Text"), 3),
      toSMTPACheck(&toMailSepPic1, L("toSMTPACheck")), toSMTPTest(&toMailSepPic1, L("toSMTPTest")),
      PleaseWaitFrame(&toMailFrame, L("PleaseWaitFrame")),
      PleaseWaitLab(&PleaseWaitFrame, L("PleaseWaitLab")),
      PleaseWaitCancel(&PleaseWaitFrame, L("PleaseWaitCancel")), toMailAdvFrame(&form, L("toMailAdvFrame")),
      toMailSepPic0(&toMailAdvFrame, L("toMailSepPic"), 0),
      toMailSepPic2(&toMailAdvFrame, L("toMailSepPic"), 2),
      toMailCheck0(&toMailAdvFrame, L("toMailCheck"), 0), toMailCheck2(&toMailAdvFrame, L("toMailCheck"), 2),
      BCCOption0(&toMailAdvFrame, L("BCCOption"), 0), BCCOption1(&toMailAdvFrame, L("BCCOption"), 1),
      BCCOption2(&toMailAdvFrame, L("BCCOption"), 2), toMailBCCText(&toMailAdvFrame, L("toMailBCCText"))
{
    ExtText.Change = [this] { Put("ext", ExtText.Text()); };
    ExtText.Click = [this] { Put("ext", ExtText.Text()); };
    BRText.Change = [this] { Put("brtext", BRText.Text()); };
    ReturnCheck.Click = [this] { ReturnCheckClick(*this); };
    HTMLRepCheck.Click = [this] { Put("htmlrep", BoxText(HTMLRepCheck)); };
    NoOpenCheck.Click = [this] { Put("noopen", BoxText(NoOpenCheck)); };
    WordCreateCheck.Click = [this] { Put("wordcreate", BoxText(WordCreateCheck)); };
    toNamText.Change = [this] { Now().Name = toNamText.Text(); };
    toMailAttButt.Click = [this] { AttButtClick(*this); };
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, as the loop variable is gone by the time a click
        // arrives.
        toMailTypeOpt(i).Click = [this, i] { MailTypeClick(*this, i); };
        BCCOption(i).Click = [this, i] { BCCOptionClick(*this, i); };
    }
    toSMTP_Text0.Change = [this] { Put("smtp_server", toSMTP_Text0.Text()); };
    toSMTP_Text1.Change = [this] { Put("smtp_login", toSMTP_Text1.Text()); };
    toSMTP_Text2.Change = [this] { PasswordChange(*this); };
    toSMTP_Text3.Change = [this] { Put("smtp_from", toSMTP_Text3.Text()); };
    toSMTPACheck.Click = [this] { Put("smtp_need_login", BoxText(toSMTPACheck)); };
    toMailCheck0.Click = [this] { Put("mail_recipient_list", BoxText(toMailCheck0)); };
    toMailCheck2.Click = [this] { Put("mail_save_outlook", BoxText(toMailCheck2)); };
    toMailBCCText.Change = [this] { Put("mail_bcc", toMailBCCText.Text()); };
    PleaseWaitCancel.Click = [] { CancelSmtpTest(); };
    toSMTPTest.Click = [&form] { RunSmtpTest(form); };
}

ui::OptionButton& ExportPages::toMailTypeOpt(int i)
{
    ui::OptionButton* o[] = {&toMailTypeOpt0, &toMailTypeOpt1, &toMailTypeOpt2};
    // An index outside 0 to 2 gives the nearest option instead of reading past the array.
    return *o[std::clamp(i, 0, 2)];
}

ui::OptionButton& ExportPages::BCCOption(int i)
{
    ui::OptionButton* o[] = {&BCCOption0, &BCCOption1, &BCCOption2};
    return *o[std::clamp(i, 0, 2)];
}

ui::TextBox& ExportPages::toSMTP_Text(int i)
{
    ui::TextBox* t[] = {&toSMTP_Text0, &toSMTP_Text1, &toSMTP_Text2, &toSMTP_Text3};
    return *t[std::clamp(i, 0, 3)];
}

ui::Label& ExportPages::toMailLab(int i)
{
    ui::Label* l[] = {&toMailLab1, &toMailLab2, &toMailLab3, &toMailLab4};
    // Labels are counted from 1, unlike the text boxes: label 1 stands beside toSMTP_Text(0) and
    // label 4 beside toSMTP_Text(3).
    return *l[std::clamp(i - 1, 0, 3)];
}

std::array<ui::PictureBox*, 3> ExportFrames(OptionsForm& f)
{
    ExportPages& p = f.Export();
    // The order must match the keys in ExportPageOfKey, because a page is found by its position.
    return {&p.toPropFrame, &p.toMailFrame, &p.toMailAdvFrame};
}

ui::PictureBox* ExportPageOfKey(OptionsForm& f, const QString& key)
{
    static const std::array<const char*, 3> keys{"to_props", "to_mail", "to_maila"};
    return FrameWithKey(keys, ExportFrames(f), key);
}

void LayOutExportPages(OptionsForm& f, double left, double top, double width, double height)
{
    ExportPages& p = f.Export();
    for (ui::PictureBox* frame : ExportFrames(f))
        PlacePageFrame(*frame, left, top, width, height);
    // Leaves a margin of 120 on both sides. Widths that subtract more from it are held at zero
    // where a narrow dialog could make them negative.
    const double w = std::max(0.0, width - 240);

    // "to_props"
    p.toLab0.Move(120, 150, 1800, 255);
    p.toNamText.Move(1980, 105, std::max(0.0, w - 1860), 315);
    p.toSepPic.Move(120, 510, w, 315);
    p.FileExtLab.Move(240, 945, 2400, 255);
    p.ExtText.Move(2700, 900, 1500, 315);
    p.ExtText.SetStyle(0);
    for (const char* item : {"html", "txt", "ini"})
        p.ExtText.AddItem(QLatin1String(item));
    p.ReturnCheck.Move(240, 1320, 3300, 255);
    p.BRText.Move(3600, 1275, 1500, 315);
    p.HTMLRepCheck.Move(240, 1650, w - 120, 255);
    p.NoOpenCheck.Move(240, 1980, w - 120, 255);
    // Shares its row with the file extension and the attachment box below. LoadExportTargetPages
    // shows at most one of the three, depending on the template's kind.
    p.WordCreateCheck.Move(240, 945, w - 120, 255);
    p.toMailPic.Move(120, 945, w, 1100);
    p.toMailPic.SetBorderStyle(0);
    PrepareControlBackground(p.toMailPic);
    p.toLab1.Move(120, 360, w - 240, 255);
    p.toLab2.Move(120, 660, w - 1900, 255);
    p.toMailAttButt.Move(std::max(0.0, w - 1700), 600, 1600, 375);

    // "to_mail": the hidden second option leaves its row to the third.
    p.toMailTypeOpt0.Move(120, 120, w, 255);
    p.toMailTypeOpt1.Move(120, 450, w, 255);
    p.toMailTypeOpt2.Move(120, 450, w, 255);
    p.toMailSepPic1.Move(120, 780, w, 2100);
    p.toMailSepPic1.SetBorderStyle(0);
    // Server, account and password, the login check with the test beside it, the sender.
    const double rows[] = {360, 690, 1020, 1680};
    for (int i = 0; i < 4; ++i) {
        p.toMailLab(i + 1).Move(120, rows[i] + 45, 1800, 255);
        p.toSMTP_Text(i).Move(1980, rows[i], std::max(0.0, w - 2100), 315);
    }
    p.toSMTPACheck.Move(1980, 1395, std::max(0.0, w - 3500), 255);
    p.toSMTPTest.Move(std::max(0.0, w - 1380), 1335, 1260, 375);
    p.toSMTP_Text2.SetPasswordChar(QStringLiteral("*"));
    p.PleaseWaitFrame.Move(1200, 900, std::max(0.0, w - 2400), 1100);
    p.PleaseWaitFrame.SetBorderStyle(1);
    p.PleaseWaitFrame.SetVisible(false);
    p.PleaseWaitLab.Move(240, 240, std::max(0.0, w - 2880), 255);
    // Centres the button in the waiting box: with w at 9760 the box is 7360 wide and the button
    // starts at 3050, leaving 3050 on its right as well.
    p.PleaseWaitCancel.Move(std::max(0.0, (w - 2400 - 1260) / 2), 600, 1260, 375);

    // "to_maila"
    p.toMailSepPic0.Move(120, 60, w, 315);
    p.toMailCheck0.Move(240, 450, w - 120, 255);
    p.toMailSepPic2.Move(120, 840, w, 315);
    // Only the first shares its row with the box; the third's caption names the chosen list.
    for (int i = 0; i < 3; ++i)
        p.BCCOption(i).Move(240, 1230 + i * 360, i == 0 ? 2400 : w - 120, 255);
    p.toMailBCCText.Move(2700, 1185, std::max(0.0, w - 2580), 315);
    p.toMailCheck2.Move(240, 2400, w - 120, 255);
}

bool LoadExportTargetPages(OptionsForm& f)
{
    ExportPages& p = f.Export();
    TextOutTemplate& t = Now();
    // Must come before any control is set, as setting one can run its handler; it is switched on
    // again at the very end.
    p.UserChoice = false;
    f.ApplyButt.SetEnabled(false);
    p.toLab0.SetCaption(GetText(1759, 2));
    p.FileExtLab.SetCaption(GetText(1754, 1));
    ApplyControlColors(p.ReturnCheck, GetText(1754, 2));
    ApplyControlColors(p.HTMLRepCheck, GetText(1754, 3));
    ApplyControlColors(p.NoOpenCheck, GetText(1754, 4));
    ApplyControlColors(p.WordCreateCheck, GetText(1756, 1));

    const int16_t kind = t.Kind;
    // Kinds 0 and 1 have the line break and report options, 0 to 3 the file extension, 4 the
    // document option and the mail kinds the attachments. Any other kind shows just the name.
    const bool html = kind == 0 || kind == 1;
    p.HTMLRepCheck.SetVisible(html);
    p.ReturnCheck.SetVisible(html);
    p.BRText.SetVisible(html);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&p.FileExtLab, &p.ExtText, &p.NoOpenCheck})
        c->SetVisible(kind >= 0 && kind <= 3);
    p.WordCreateCheck.SetVisible(kind == 4);
    p.toMailPic.SetVisible(IsMailKind(kind));

    // This is a reference to the working copy, so later reads see what the handlers have written
    // in between.
    const QString& s = t.Settings;
    p.ExtText.SetText(GetPar(s, QStringLiteral("ext")));
    // Values no box can show are written back in the box's own form, as loading always did.
    p.ReturnCheck.SetValue(ValD(GetPar(s, QStringLiteral("brreturn"))) != 0 ? ui::vbChecked
                                                                            : ui::vbUnchecked);
    p.HTMLRepCheck.SetValue(ValD(GetPar(s, QStringLiteral("htmlrep"))) != 0 ? ui::vbChecked
                                                                            : ui::vbUnchecked);
    p.NoOpenCheck.SetValue(ValD(GetPar(s, QStringLiteral("noopen"))) != 0 ? ui::vbChecked : ui::vbUnchecked);
    p.WordCreateCheck.SetValue(ValD(GetPar(s, QStringLiteral("wordcreate"))) != 0 ? ui::vbChecked
                                                                                  : ui::vbUnchecked);
    // Called directly so that the stored value and the state of the text box agree with the check
    // even if setting it raised no click. A stored 5 shows as checked and is written back as 1.
    ReturnCheckClick(p);
    p.BRText.SetText(GetPar(Now().Settings, QStringLiteral("brtext")));

    f.SetCaption(GetText(1759, 0));
    p.toMailAttButt.SetCaption(GetText(1770, 2));
    p.toLab1.SetCaption(GetText(1770, 1));

    if (IsMailKind(kind)) {
        // The two mail pages get a tab only for a mail kind; the general page is not added here.
        f.MainTab.Add(0, QStringLiteral("to_mail"), GetText(1761, 0));
        f.MainTab.Add(0, QStringLiteral("to_maila"), GetText(1761, 1));
        for (int i = 0; i < 3; ++i)
            ApplyControlColors(p.toMailTypeOpt(i), GetText(1762, static_cast<int16_t>(i)));
        PageHeading(p.toMailSepPic0, GetText(1763, 0));
        PageHeading(p.toMailSepPic1, GetText(1765, 0));
        PageHeading(p.toMailSepPic2, GetText(1766, 0));
        for (int i = 1; i <= 4; ++i)
            p.toMailLab(i).SetCaption(GetText(1765, static_cast<int16_t>(i == 4 ? 5 : i)));
        ApplyControlColors(p.toSMTPACheck, GetText(1765, 4));
        p.toSMTPTest.SetCaption(GetText(1765, 6));
        p.PleaseWaitCancel.SetCaption(GetText(1767, 3));

        // A copy, so that what the handlers write while the boxes are filled does not change the
        // values still to be loaded.
        const QString stored = Now().Settings;
        p.toSMTPACheck.SetValue(
            ValD(GetPar(stored, QStringLiteral("smtp_need_login"))) != 0 ? ui::vbChecked : ui::vbUnchecked);
        p.toSMTP_Text0.SetText(GetPar(stored, QStringLiteral("smtp_server")));
        p.toSMTP_Text1.SetText(GetPar(stored, QStringLiteral("smtp_login")));
        p.toSMTP_Text2.SetText(ShownPassword(GetPar(stored, QLatin1String(kSmtpPasswordKey))));
        p.toSMTP_Text3.SetText(GetPar(stored, QStringLiteral("smtp_from")));
        ApplyControlColors(p.toMailCheck0, GetText(1763, 1));
        ApplyControlColors(p.toMailCheck2, GetText(1763, 4));
        ApplyControlColors(p.BCCOption0, GetText(1763, 3));
        ApplyControlColors(p.BCCOption1, GetText(1763, 2));
        // The mail program's own sending and its saved copies have no counterpart here: their
        // options stay hidden, their stored values as they are.
        p.toMailTypeOpt1.SetVisible(false);
        p.toMailCheck2.SetVisible(false);

        // Hidden before the selection, because a stored number without an option runs no handler
        // and would leave the group visible.
        p.toMailSepPic1.SetVisible(false);
        SelectIndexed(&ExportPages::toMailTypeOpt, MailTypeClick, p,
                      ValD(GetPar(stored, QStringLiteral("mail_send_via"))));
        p.toMailCheck0.SetValue(ValD(GetPar(stored, QStringLiteral("mail_recipient_list"))) != 0
                                    ? ui::vbChecked
                                    : ui::vbUnchecked);
        SelectIndexed(&ExportPages::BCCOption, BCCOptionClick, p,
                      ValD(GetPar(stored, QStringLiteral("mail_bcc_list"))));
        p.toMailBCCText.SetText(GetPar(Now().Settings, QStringLiteral("mail_bcc")));
    }
    // Runs for every kind, and before the caption is set, so that the caption describes the file
    // set as it stands after the conversion.
    ConvertMailAttachSettings(Now().Settings);
    p.toNamText.SetText(Now().Name);
    p.toLab2.SetCaption(DescribeParamValue(160, GetPar(Now().Settings, QStringLiteral("fileset"))));
    PageHeading(p.toSepPic, GetText(1759, 3));
    p.UserChoice = true;
    return true;
}

void RunSmtpTest(OptionsForm& f)
{
    ExportPages& p = f.Export();
    // Events are still handled while the connection is tried, so a second start has to be turned
    // away here.
    if (p.Testing)
        return;
    p.Testing = true;
    StartupCalls().ShowProgress(QStringLiteral("50"), GetText(1767, 2), false);
    p.PleaseWaitLab.SetCaption(GetText(1767, 2));
    p.PleaseWaitFrame.SetVisible(true);
    p.PleaseWaitFrame.ZOrder(0);
    // The dialog stays alive for its Cancel; what would change the template waits.
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&p.toMailSepPic1, &f.OkButt, &f.CancelButt, &f.MainTab})
        c->SetEnabled(false);
    // The test uses the working copy, so it tries what the boxes show now, even if the dialog has
    // not been confirmed.
    const bool connected = ConnectMailService(Now().Settings, Model().RecordNow, nullptr, true);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&p.toMailSepPic1, &f.OkButt, &f.CancelButt, &f.MainTab})
        c->SetEnabled(true);
    p.PleaseWaitFrame.SetVisible(false);
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    p.Testing = false;
    // The controls are usable again by now. A cancelled test ends without a message, since its
    // result says nothing about the server.
    if (SmtpTestCancelled())
        return;
    ShowMessage(GetText(1767, connected ? 0 : 1), kMsgInformation, QString());
}

void StopSmtpTest(OptionsForm& f)
{
    // This only asks for the cancellation. RunSmtpTest puts the controls back itself once its
    // connection attempt returns.
    if (f.Export().Testing)
        CancelSmtpTest();
}

bool EditTextOutTemplateProps(TextOutTemplate& tpl)
{
    // The dialog reads the working copy while it loads, so this must come before it is created and
    // shown.
    Now() = tpl;
    OptionsForm* dialog = NewOptionsForm();
    ShowOptionsDialog(*dialog, 10);
    // The answer has to be read before the dialog is released.
    const bool confirmed = !OptionsCancelled(*dialog);
    ReleaseOptionsForm(dialog);
    // On cancel the caller's template stays untouched, although the handlers have been changing
    // the working copy all along.
    if (confirmed)
        tpl = Now();
    // Emptied in both cases, so that nothing of this template remains for the next edit.
    Now() = TextOutTemplate();
    return confirmed;
}
