#include "windows/dialogs/wizard/wizard_text_output.h"

#include "actions/record_sources.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/attachments.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "exchange/text_output_kinds.h"
#include "exchange/text_output_write.h"
#include "startup/file_paths.h"
#include "startup/known_folders.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/startup/file_dialogs.h"

#include <cmath>

namespace {

constexpr int kShownPathChars = 30;

bool UsableExtension(const QString& ext)
{
    if (ext.isEmpty() || ext.contains(u'/') || ext.contains(u'\\') || ext.contains(QLatin1String("..")))
        return false;
    for (const QChar c : ext)
        if (c.unicode() < 32)
            return false;
    return true;
}

}  // namespace

QString OutputExtension(const TextOutTemplate& tpl)
{
    if (tpl.Kind == kOutDocumentPerRecord)
        return QStringLiteral("doc");
    const QString ext = GetPar(tpl.Settings, QStringLiteral("ext"));
    return UsableExtension(ext) ? ext : QStringLiteral("txt");
}

bool OutputKindTakesFile(int16_t kind)
{
    return kind != kOutDocument && kind != kOutClipboard && kind != kOutMailPerRecord && kind != kOutOneMail;
}

QString OutputPathFor(const QString& path, const QString& ext)
{
    if (GetFileExt(path) == ext)
        return path;
    return MakeFreeFileName(GetFolder(path) + GetFileTitle(GetFileName(path)) + QLatin1Char('.') + ext);
}

QString OutputFileFilter(const QString& ext)
{
    return GetText(2000, 4) + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext;
}

QString DefaultOutputPath()
{
    return MakeFreeFileName(GetSpecialFolder(5) + QStringLiteral("out.txt"));
}

TextOutputPage::TextOutputPage(WizardForm& form)
    : toFrame(&form, QStringLiteral("toFrame")), toLabel0(&toFrame, QStringLiteral("toLabel"), 0),
      toCombo0(&toFrame, QStringLiteral("toCombo"), 0, ui::vbComboDropdownList),
      toLabel1(&toFrame, QStringLiteral("toLabel"), 1),
      toCombo1(&toFrame, QStringLiteral("toCombo"), 1, ui::vbComboDropdownList),
      toLabel2(&toFrame, QStringLiteral("toLabel"), 2), toFrameIn(&toFrame, QStringLiteral("toFrameIn")),
      toLabel3(&toFrameIn, QStringLiteral("toLabel"), 3),
      toCombo2(&toFrameIn, QStringLiteral("toCombo"), 2, ui::vbComboDropdownList),
      toLabel5(&toFrameIn, QStringLiteral("toLabel"), 5), toText(&toFrameIn, QStringLiteral("toText")),
      toButton2(&toFrameIn, QStringLiteral("toButton"), 2),
      toLabel4(&toFrameIn, QStringLiteral("toLabel"), 4),
      toButton0(&toFrameIn, QStringLiteral("toButton"), 0),
      toButton1(&toFrameIn, QStringLiteral("toButton"), 1), w(form)
{
    ui::ComboBox* combos[] = {&toCombo0, &toCombo1, &toCombo2};
    for (int i = 0; i < 3; ++i)
        combos[i]->Click = [this, i] { toCombo_Click(i); };
    toButton2.Click = [this] { toButton_Click(2); };
    toText.KeyPress = [this](int& key) {
        // The box shows the path; a key asks for another file instead of editing it.
        key = 0;
        ChooseFile();
    };
}

void TextOutputPage::Load()
{
    toFrame.SetBorderStyle(0);
    toFrame.SetVisible(false);
    toFrameIn.SetBorderStyle(0);
    constexpr double width = 5040, row = 315, label = 255;
    toLabel0.Move(120, 120, width, label);
    toCombo0.Move(120, 400, width, row);
    toLabel1.Move(120, 840, width, label);
    toCombo1.Move(120, 1120, 3480, row);
    toLabel2.Move(3720, 1165, 1440, label);
    toFrameIn.Move(0, 1560, 5280, 1740);
    toLabel3.Move(120, 0, width, label);
    toCombo2.Move(120, 280, width, row);
    toLabel5.Move(120, 720, width, label);
    toText.Move(120, 1000, width - 600, row);
    toButton2.Move(width - 360, 1000, 480, row);
    toLabel4.Move(120, 1400, width, label);
    toButton0.Move(120, 1400, 1200, row);
    toButton1.Move(1440, 1400, 1200, row);
    for (ui::ComboBox* c : {&toCombo0, &toCombo1, &toCombo2})
        c->SetStyle(ui::vbComboDropdownList);
    toText.SetLocked(true);
    toLabel0.SetCaption(GetText(2000, 0));
    toLabel1.SetCaption(GetText(2000, 1));
    toLabel3.SetCaption(GetText(2000, 2));
    toLabel5.SetCaption(GetText(2000, 3));
    toLabel4.SetCaption(GetText(1755, 2));
    toButton0.SetCaption(GetText(2001, 1));
    toButton1.SetCaption(GetText(2001, 0));
    toButton2.SetCaption(GetText(2001, 2));
    toButton0.SetVisible(false);
    toButton1.SetVisible(false);
    toLabel4.SetVisible(false);
    toText.SetTag(DefaultOutputPath());
}

void TextOutputPage::SetUp()
{
    toCombo2.SetTag(QString());
    FillRecordSourceList(toCombo0, Model().RecordNow.ID, QString(), QString());
    if (toCombo0.ListCount() > 0)
        toCombo0.SetListIndex(0);
    w.SetWizardTitle(GetText(3650, w.toType));
    toText.SetTag(MakeFreeFileName(toText.Tag()));
    toText.SetText(ShortenPath(toText.Tag(), kShownPathChars));
}

void TextOutputPage::Show()
{
    toFrame.SetVisible(true);
}

void TextOutputPage::toCombo_Click(int index)
{
    const int chosen = toCombo1.ListIndex();
    const int32_t F = chosen < 0 ? 0 : toCombo1.ItemData(chosen);
    if (index == 0) {
        w.FinButt.SetEnabled(false);
        const int source = toCombo0.ListIndex();
        RecordData current = Model().RecordNow;
        const QString code = source < 0 ? QString() : QString::number(toCombo0.ItemData(source));
        toRecs = LoadRecordsOfSource(code, nullptr, current);
        toRecCount = static_cast<int32_t>(toRecs.size());
        FillFormCombo(toCombo1, toRecs, toRecCount);
        toCombo1.SetListIndex(0);
        return;
    }
    if (index == 1) {
        w.FinButt.SetEnabled(false);
        if (F == -1) {
            toLabel2.SetCaption(QString());
        } else {
            toTypeRecs = FilterRecordRefs(F, toRecs);
            toTypeRecCount = static_cast<int32_t>(toTypeRecs.size());
            toLabel2.SetCaption(GetText(340, 5) + QString::number(toTypeRecCount));
            if (std::lround(ValD(toCombo2.Tag())) != F) {
                toCombo2.Clear();
                const int32_t fi = GetFormIndex(F);
                if (fi >= 0)
                    WizardCalls().FillTemplateCombo(toCombo2, static_cast<int16_t>(fi), w.toType, -1, -1);
                // The list now holds this form's templates, even none: choosing the earlier
                // form again must rebuild its list.
                toCombo2.SetTag(QString::number(F));
                if (toCombo2.ListCount() > 0)
                    toCombo2.SetListIndex(0);
                const bool any = toCombo2.ListCount() > 0;
                toCombo2.SetVisible(any);
                toLabel3.SetVisible(any);
            }
            toCombo_Click(2);
        }
        toFrameIn.SetVisible(F != -1);
        return;
    }
    const bool has = toCombo2.ListCount() > 0;
    w.FinButt.SetEnabled(has);
    toLabel4.SetVisible(false);
    bool needFile = false;
    if (has) {
        int16_t f = -1, t = -1;
        WizardCalls().GetComboFieldPair(toCombo2, f, t);
        if (f >= 0 && t >= 0) {
            const TextOutTemplate& tpl =
                Model().Forms[static_cast<size_t>(f)].Templates[static_cast<size_t>(t)];
            if (OutputKindTakesFile(tpl.Kind)) {
                toExt = OutputExtension(tpl);
                toText.SetTag(OutputPathFor(toText.Tag(), toExt));
                toText.SetText(ShortenPath(toText.Tag(), kShownPathChars));
                needFile = true;
            }
        }
    }
    toText.SetVisible(needFile);
    toLabel5.SetVisible(needFile);
    toButton2.SetVisible(needFile);
}

void TextOutputPage::toButton_Click(int index)
{
    if (index == 2)
        ChooseFile();
}

void TextOutputPage::ChooseFile()
{
    const QString tag = toText.Tag();
    const QString p = AskSaveFile(OutputFileFilter(toExt), QString(),
                                  GetFolder(tag) + GetFileTitle(GetFileName(tag)), false);
    if (p == QLatin1String("cancel"))
        return;
    toText.SetTag(p);
    toText.SetText(ShortenPath(p, kShownPathChars));
}

bool TextOutputPage::Finish()
{
    const QString path = toText.Tag();
    if (FileExists(path)) {
        const int32_t answer =
            ShowMessage(ReplaceStar(GetText(515, 0), path), kMsgYesNoCancel + kMsgQuestion, QString());
        if (answer == kMsgNo) {
            ChooseFile();
            if (SaveDialogCancelled())
                return false;
        } else if (answer != kMsgYes) {
            return false;
        }
    }
    int16_t f = -1, t = -1;
    WizardCalls().GetComboFieldPair(toCombo2, f, t);
    if (f < 0 || t < 0)
        return false;
    TextOutTemplate& tpl = Model().Forms[static_cast<size_t>(f)].Templates[static_cast<size_t>(t)];
    WriteOutputFiles(toText.Tag(), toTypeRecs, toTypeRecCount, tpl, nullptr, false);
    return true;
}
