// The chooser of import parse templates.
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

namespace {

// The key of the entry that asks for the text-import wizard.
constexpr int32_t kNewTemplateEntry = -11;
constexpr int kTextImportWizard = 19;

}  // namespace

// Returns the ID of the chosen template, 0 when there is nothing to list, and -1 when the wizard
// was opened instead. A sourceType of -1 lists the templates of every source type; otherwise the
// src_type of a template must match.
int32_t ChooseParseTemplate(int32_t sourceType, int32_t currentID, const QString& hint)
{
    const DatabaseDef& db = Model().DatabaseNow;
    QStringList names, keys, icons;
    const int32_t n = std::min<int32_t>(db.ParserCount, static_cast<int32_t>(db.Parsers.size()));
    for (int32_t i = 0; i < n; ++i) {
        const QString& t = db.Parsers[static_cast<size_t>(i)];
        if (sourceType != -1 && GetParLong(t, QStringLiteral("src_type")) != sourceType)
            continue;
        keys.push_back(QStringLiteral("ffff") + QString::number(GetParLong(t, QStringLiteral("id"))));
        names.push_back(GetPar(t, QStringLiteral("name")));
        icons.push_back(QStringLiteral("act_dbi"));
    }
    // The extra row is added before the empty check, so a user who may design parsers gets the
    // chooser even without a template.
    if (DialogMainWindowCalls().OffersParserDesigner()) {
        keys.push_back(QStringLiteral("ffff") + QString::number(kNewTemplateEntry));
        names.push_back(GetText(2085, 0));
        icons.push_back(QStringLiteral("act_dbi"));
    }
    if (keys.isEmpty()) {
        ShowMessage(GetText(1841, 3), kMsgExclamation);
        return 0;
    }
    const QString key =
        ShowFieldChooser(names, keys, icons, static_cast<int>(keys.size()),
                         QStringLiteral("ffff") + QString::number(currentID), GetText(2072, 0), hint);
    // Cutting four characters removes the ffff prefix: "ffff12" gives 12 and "ffff-11" gives the
    // extra row. A template must therefore not have -11 as its ID.
    const int32_t chosen = ClampedInt32(ValD(key.mid(4)));
    if (chosen == kNewTemplateEntry) {
        // The wizard gets the source type asked for. The -1 tells the caller that no existing
        // template was picked, whatever the wizard did.
        ShowWizard(kTextImportWizard, QString::number(sourceType), QString());
        return -1;
    }
    return chosen;
}
