#include "startup/dialog_answers.h"

#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <QStringList>

#include <algorithm>
#include "platform/vb/module_reset.h"

namespace {

constexpr QChar kItemBreak(5);

DialogAnswerLog& Instance()
{
    static DialogAnswerLog log;
    return log;
}

// Nothing escapes the item separator in the saved form, so it must not reach an entry.
QString WithoutItemBreaks(QString text)
{
    text.replace(kItemBreak, u' ');
    return text;
}

}  // namespace

DialogAnswerLog& DialogAnswers()
{
    return Instance();
}

void ResetDialogAnswers()
{
    Instance() = DialogAnswerLog();
}

void RecordDialogAnswer(const QString& key, const QString& context, const QString& answer)
{
    DialogAnswerLog& log = Instance();
    log.Entries.resize(static_cast<size_t>(log.Count) + 1);
    if (!log.Recording)
        return;
    log.Entries[static_cast<size_t>(log.Count)] = {WithoutItemBreaks(key), WithoutItemBreaks(context),
                                                   WithoutItemBreaks(answer)};
    ++log.Count;
    log.Entries.resize(static_cast<size_t>(log.Count) + 1);
}

bool ReplayDialogAnswer(const QString& key)
{
    DialogAnswerLog& log = Instance();
    if (!log.Replaying)
        return false;
    const size_t at = static_cast<size_t>(std::max(log.ReplayPosition, 0));
    const QString recorded = at < log.Entries.size() ? log.Entries[at].Key : QString();
    if (at < log.Entries.size() && recorded == key) {
        log.CurrentAnswer = log.Entries[at].Answer;
        ++log.ReplayPosition;
        return true;
    }
    QString warning = GetText(6400, 0);
    ReplaceNoCase(warning, QStringLiteral("[*1]"), recorded);
    ReplaceNoCase(warning, QStringLiteral("[*2]"), key);
    // Off before the box: the box itself must ask, not take the next recorded answer.
    log.Replaying = false;
    ShowMessage(warning, kMsgExclamation);
    return false;
}

QString SaveDialogAnswers()
{
    const DialogAnswerLog& log = Instance();
    QString text = QStringLiteral("1") + kItemBreak + QString::number(log.Count) + kItemBreak;
    for (int32_t i = 0; i < log.Count; ++i) {
        const DialogAnswerEntry& e = log.Entries[static_cast<size_t>(i)];
        text += kItemBreak + e.Answer + kItemBreak + e.Context + kItemBreak + e.Key + kItemBreak;
    }
    return EncodeText(text);
}

void LoadDialogAnswers(const QString& encoded)
{
    const QStringList items = DecodeText(encoded).split(kItemBreak);
    DialogAnswerLog& log = Instance();
    const double stated = items.size() > 1 ? ValD(items[1]) : 0;
    // Entry i needs item 4i + 5: a damaged count never reaches past what the text holds.
    const int32_t held = static_cast<int32_t>(std::max<qsizetype>(items.size() - 2, 0) / 4);
    log.Count = static_cast<int32_t>(std::clamp(stated, 0.0, static_cast<double>(held)));
    log.Entries.assign(static_cast<size_t>(log.Count) + 1, DialogAnswerEntry());
    for (int32_t i = 0; i < log.Count; ++i) {
        DialogAnswerEntry& e = log.Entries[static_cast<size_t>(i)];
        e.Answer = items[4 * i + 3];
        e.Context = items[4 * i + 4];
        e.Key = items[4 * i + 5];
    }
}

ZYM_REGISTER_RESET(kResetStartup, ResetDialogAnswers)
