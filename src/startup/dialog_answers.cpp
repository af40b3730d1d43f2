#include "startup/dialog_answers.h"

#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include "platform/vb/module_reset.h"

namespace {

constexpr QChar kItemBreak(5);
// More answers than one import session ever gives.
constexpr int32_t kMaxDialogAnswers = 100000;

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
    // The stated count stands, so that a replay of a damaged package stops at the first entry
    // the text lost (its key is empty) instead of ending early without a word. It is held to
    // what a log can be, so that a damaged count cannot ask for all memory.
    log.Count = static_cast<int32_t>(std::clamp(std::nearbyint(stated), 0.0, double(kMaxDialogAnswers)));
    log.Entries.assign(static_cast<size_t>(log.Count) + 1, DialogAnswerEntry());
    const auto item = [&items](qsizetype at) { return at < items.size() ? items[at] : QString(); };
    for (int32_t i = 0; i < log.Count; ++i) {
        DialogAnswerEntry& e = log.Entries[static_cast<size_t>(i)];
        e.Answer = item(4 * qsizetype(i) + 3);
        e.Context = item(4 * qsizetype(i) + 4);
        e.Key = item(4 * qsizetype(i) + 5);
    }
}

ZYM_REGISTER_RESET(kResetStartup, ResetDialogAnswers)
