#include "windows/dialogs/wizard/wizard_launcher.h"

#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/vb_date.h"

#include <QRandomGenerator>
#include <QTime>

#include <cmath>

namespace {

int16_t ToInt16(const QString& text)
{
    return static_cast<int16_t>(std::lround(ValD(text)));
}

}  // namespace

QString FreshDialogToken()
{
    return QString::number(vb::Timer()) + QString::number(QRandomGenerator::global()->generateDouble()) +
           QString::number(QTime::currentTime().second());
}

bool ShowWizard(int kindNumber, const QString& text1, const QString& text2)
{
    const auto kind = static_cast<int16_t>(kindNumber);
    if (WizardRequestRefused(kind))
        return false;
    // A kind without pages would show an empty window.
    if (!WizardKindBuilt(kind)) {
        ReportEvent(QStringLiteral("No wizard has the kind ") + QString::number(kind), QStringLiteral("log"));
        return false;
    }

    WizardForm* w = &ui::Default<WizardForm>();
    const bool second = w->Visible();
    if (second)
        w = ui::New<WizardForm>();
    switch (kind) {
    case 13:
        w->psParSS = text1;
        w->psFieldIndex = ToInt16(text2);
        break;
    case 15:
        w->tsGroupLevel = ToInt16(text1);
        break;
    case kWizardTextOutput:
    case kWizardTextOutputTemplate:
        w->toType = ToInt16(text2);
        break;
    case 19:
        w->NewPSSourceType = ToInt16(text1);
        break;
    default:
        break;
    }
    w->actText.SetTag(QString::number(kind));
    w->WizPic.SetTag(text1);
    w->SetTag(text2);
    double left = 0, top = 0;
    TakeWizardPlace(MainFormRect(), w->Width(), w->Height(), left, top);
    w->Move(left, top);
    w->actText.SetText(FreshDialogToken());
    // A form without a template of the output's kinds: the user may make one first. Without
    // records there is no form to make one for: the page says so and offers the other sources.
    const int chosen = kind == kWizardTextOutput ? w->TextOutput->toCombo1.ListIndex() : -1;
    const int32_t chosenForm = chosen < 0 ? -1 : w->TextOutput->toCombo1.ItemData(chosen);
    if (kind == kWizardTextOutput && chosenForm != -1 && w->TextOutput->toCombo2.ListCount() == 0) {
        const QString formID = QString::number(chosenForm);
        const int16_t type = w->toType;
        if (second)
            w->Unload();
        ReleaseWizardPlace();
        const int32_t answer = ShowMessage(ReplaceStar(GetText(3600, 3), GetText(3650, type)),
                                           kMsgYesNoCancel + kMsgQuestion, QString());
        if (answer != kMsgYes || !ShowWizard(kWizardTextOutputTemplate, formID, text2))
            return false;
        return ShowWizard(kWizardTextOutput, text1, text2);
    }
    w->Show(ui::vbModal);
    const bool result = w->CancelButt.Tag() != QLatin1String("1");
    if (second)
        w->Unload();
    ReleaseWizardPlace();
    return result;
}
