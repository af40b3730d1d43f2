#include "exchange/template_editing.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/users/secret_store.h"
#include "exchange/text_outputs.h"
#include "startup/text_table.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

int16_t TemplateCountOf(const FormDef& form)
{
    return static_cast<int16_t>(
        std::clamp<int>(form.TemplateCount, 0, static_cast<int>(form.Templates.size())));
}

bool IsPassword(const QString& property)
{
    return property == QLatin1String(kPasswordProperty);
}

}  // namespace

int16_t ValidOutputMode(int16_t mode)
{
    return mode >= 0 && mode < kOutputModes ? mode : 0;
}

bool KindListed(int16_t kind, int16_t mode)
{
    return GetText(3655, ValidOutputMode(mode)).contains(QString::number(kind));
}

std::vector<TemplatePlace> ListedTemplates(int16_t mode)
{
    std::vector<TemplatePlace> places;
    const int forms = std::clamp<int>(Model().DatabaseNow.FormCount, 0, kFormSlots - 1);
    // The kinds' texts are read once: the list may hold thousands of templates.
    const QString kinds = GetText(3655, ValidOutputMode(mode));
    for (int f = 0; f < forms; ++f) {
        const FormDef& form = Model().Forms[f];
        const int16_t count = TemplateCountOf(form);
        for (int16_t j = 0; j < count; ++j)
            if (kinds.contains(QString::number(form.Templates[static_cast<size_t>(j)].Kind)))
                places.push_back({static_cast<int16_t>(f), j});
    }
    return places;
}

TextOutTemplate* TemplateAt(const TemplatePlace& place)
{
    if (place.FormIndex < 0 ||
        place.FormIndex >= std::min<int>(Model().DatabaseNow.FormCount, kFormSlots - 1))
        return nullptr;
    FormDef& form = Model().Forms[place.FormIndex];
    if (place.TemplateIndex < 0 || place.TemplateIndex >= TemplateCountOf(form))
        return nullptr;
    return &form.Templates[static_cast<size_t>(place.TemplateIndex)];
}

QString TemplateCaption(const TemplatePlace& place)
{
    const TextOutTemplate* tpl = TemplateAt(place);
    return tpl ? Model().Forms[place.FormIndex].Name + QStringLiteral("::") + tpl->Name : QString();
}

QString TemplateSortText(const TextOutTemplate& tpl, int criterion)
{
    switch (criterion) {
    case 0:
        return tpl.Name;
    case 1:
        return QString::number(tpl.Kind);
    case 2:
        return GetPar(tpl.Settings, QStringLiteral("ext"));
    case 3:
        return GetPar(tpl.Settings, QStringLiteral("smtp_server"));
    case 4:
        return GetPar(tpl.Settings, QStringLiteral("smtp_from"));
    case 5:
        return GetPar(tpl.Settings, QStringLiteral("smtp_login"));
    default:
        return QString();
    }
}

void SortTemplates(int16_t formIndex, int criterion)
{
    if (formIndex < 0 || formIndex >= kFormSlots - 1)
        return;
    FormDef& form = Model().Forms[formIndex];
    const auto count = static_cast<size_t>(TemplateCountOf(form));
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(count);
    for (size_t j = 0; j < count; ++j)
        keys.emplace_back(TemplateSortText(form.Templates[j], criterion), j);
    // QString's < compares UTF-16 code units, the character-code order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TextOutTemplate> sorted;
    sorted.reserve(count);
    for (const auto& k : keys)
        sorted.push_back(std::move(form.Templates[k.second]));
    std::move(sorted.begin(), sorted.end(), form.Templates.begin());
}

int16_t CloneTemplate(const TemplatePlace& place, const QString& name)
{
    const TextOutTemplate* source = TemplateAt(place);
    if (!source || Model().Forms[place.FormIndex].TemplateCount >= kMaxTemplatesPerForm)
        return -1;
    const TextOutTemplate copy = *source;
    AddOutputTemplate(place.FormIndex, copy.Kind);
    FormDef& form = Model().Forms[place.FormIndex];
    TextOutTemplate& clone = form.Templates[static_cast<size_t>(form.TemplateCount - 1)];
    const int32_t id = clone.ID;
    clone = copy;
    clone.ID = id;
    clone.Name = name;
    return static_cast<int16_t>(form.TemplateCount - 1);
}

QStringList ReplaceProperties()
{
    return {QStringLiteral("Text"),
            QStringLiteral("Name"),
            QStringLiteral("mail_bcc_distr_list"),
            QStringLiteral("smtp_server"),
            QStringLiteral("smtp_from"),
            QStringLiteral("smtp_login"),
            QStringLiteral("smtp_password"),
            QStringLiteral("smtp_need_login")};
}

QString ReplaceQuestion(const QString& property, const QString& value, const QString& find,
                        const QString& replacement, const QString& templateName)
{
    // The password's question shows nothing of it, nor what is looked for or put in.
    if (IsPassword(property))
        return ReplaceStar(GetText(8200, 0), templateName);
    return GetText(1777, 4) + find + GetText(1777, 5) + replacement + GetText(1777, 6) +
           QStringLiteral("\r\n") + value;
}

int ReplaceInTemplate(TextOutTemplate& tpl, const QString& property, const QString& find,
                      const QString& replacement, const std::function<bool(const QString& question)>& ask)
{
    const auto offer = [&](QString& value) {
        if (find.isEmpty() || !value.contains(find, Qt::CaseSensitive))
            return false;
        if (!ask(ReplaceQuestion(property, value, find, replacement, tpl.Name)))
            return false;
        ReplaceNoCase(value, find, replacement);
        return true;
    };
    int changed = 0;
    if (property == QLatin1String("Text")) {
        for (QString& area : tpl.Areas)
            changed += offer(area) ? 1 : 0;
        return changed;
    }
    if (property == QLatin1String("Name"))
        return offer(tpl.Name) ? 1 : 0;
    const QString stored = GetPar(tpl.Settings, property);
    QString value = stored;
    if (IsPassword(property) && IsSealedSecret(stored) && !OpenSealedSecret(stored, value))
        return 0;  // sealed for another user: nothing to search
    if (!offer(value))
        return 0;
    SetPar(tpl.Settings, property, value);
    if (IsPassword(property))
        tpl.Settings = SealedMailSettings(tpl.Settings);
    return 1;
}

bool PreviewExtensionValid(const QString& ext)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    return valid.match(ext).hasMatch();
}

bool PreviewOpensExtension(const QString& ext)
{
    static const QStringList opened{QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("txt"),
                                    QStringLiteral("csv"),  QStringLiteral("xml"), QStringLiteral("rtf")};
    return PreviewExtensionValid(ext) && opened.contains(ext.toLower());
}
