/*
 * Checks the text of an edit target word by word with a Hunspell dictionary and lets a hook decide
 * about each unknown word. The first check loads the engine and the user's word list; later checks
 * reuse them from one shared state until a reset. CheckSpell splits a snapshot of the text, and
 * each word the engine rejects goes through the hook's answer, which may replace, skip or add it
 * or end the run. Added words reach the engine at once but the disk only through SaveTahSpell.
 */
#include "net/spell_check.h"
#include "common/hook_table.h"

#include "net/spell_engine_library.h"
#include "common/number_text_helpers.h"
#include "engine/model/element_lookups.h"
#include "platform/vb/late_library.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/text_table.h"
#include "platform/vb/vb_fs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct SpellState {
    std::unique_ptr<SpellEngine> Engine;
    QString Encoding;
    // True once loading was tried and the user words were read, even when no engine could be
    // opened.
    bool Ready = false;
    // How much longer the target's text has become than the snapshot being checked; negative when
    // it shrank.
    int Shift = 0;
    // The target of the running check, not owned; null between checks.
    SpellTarget* Control = nullptr;
    // Each skipped word stands between its own pair of line breaks, so that a search finds whole
    // words only.
    QString SkipAll;
    QStringList UserWords;
    bool NoDictionaryTold = false;
};

SpellState& State()
{
    static SpellState state;
    return state;
}

SpellHooks& Hooks()
{
    static HookTable<SpellHooks> table(
        "SpellHooks", SpellHooks{},
        {ZYM_HOOK(SpellHooks, ChooseWord), ZYM_HOOK(SpellHooks, ShowProgress), ZYM_HOOK(SpellHooks, Beep)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Hooks)

void ResetSpellState()
{
    // Drops the engine and any added words not yet saved; the next check loads everything again.
    State() = SpellState();
}

// The program names its languages by three letters; Hunspell by locale.
QStringList LocalesOf(const QString& code)
{
    // One code may name several locales, separated by spaces and tried in that order; an unlisted
    // code falls back to en_US.
    struct Entry {
        const char* code;
        const char* locales;
    };
    static const Entry table[] = {
        {"eng", "en_US en_GB"}, {"ger", "de_DE"},       {"deu", "de_DE"}, {"fra", "fr_FR"}, {"fre", "fr_FR"},
        {"ita", "it_IT"},       {"spa", "es_ES"},       {"rus", "ru_RU"}, {"pol", "pl_PL"}, {"nld", "nl_NL"},
        {"dut", "nl_NL"},       {"por", "pt_PT pt_BR"}, {"ces", "cs_CZ"}, {"cze", "cs_CZ"}, {"hun", "hu_HU"},
        {"swe", "sv_SE"},       {"dan", "da_DK"},       {"fin", "fi_FI"}, {"ukr", "uk_UA"},
    };
    const QString lower = code.toLower();
    for (const Entry& e : table)
        if (lower == QLatin1String(e.code))
            return QString::fromLatin1(e.locales).split(QLatin1Char(' '));
    return {QStringLiteral("en_US")};
}

std::string ToEngine(const QString& word)
{
    // Words must reach the engine in the dictionary's own encoding, so this is only right after
    // OpenEngine has set it. An empty or unsupported encoding name falls back to UTF-8, here and
    // in FromEngine.
    const QString& enc = State().Encoding;
    if (enc.isEmpty() || enc.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return word.toStdString();
    QStringEncoder encoder(enc.toLatin1().constData());
    if (!encoder.isValid())
        return word.toStdString();
    const QByteArray bytes = encoder.encode(word);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString FromEngine(const std::string& text)
{
    const QString& enc = State().Encoding;
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    if (enc.isEmpty() || enc.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(enc.toLatin1().constData());
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
}

QStringList ReadWords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

void OpenEngine()
{
    SpellState& s = State();
    // The first candidate with both its .aff and .dic file wins; a lone half is passed over.
    for (const QString& base : SpellDictionaryCandidates()) {
        const QString aff = base + QStringLiteral(".aff"), dic = base + QStringLiteral(".dic");
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
            continue;
        const auto make =
            reinterpret_cast<MakeSpellEngineFn>(vb::LateLibraryEntry(kSpellLibrary, kMakeSpellEngine));
        // The library entry is the same for every candidate, so trying further dictionaries would
        // not help.
        if (!make)
            break;
        s.Engine.reset(make(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()));
        s.Encoding = QString::fromStdString(s.Engine->Encoding());
        return;
    }
    ReportEvent(QStringLiteral("No spelling dictionary for the language ") + Options().LangCode,
                QStringLiteral("log"));
}

// A missing user dictionary is seeded from the program folder's, or starts empty.
void PrepareUserDictionary(const QString& path)
{
    if (CheckFileAccess(path, true, true, false))
        return;
    const QString seed =
        Globals().AppPath + QStringLiteral("Texts/dict_") + Options().LangCode + QStringLiteral(".txt");
    if (CheckFileAccess(seed, true, true, false) && QFile::copy(seed, path))
        return;
    QFile empty(path);
    if (empty.open(QIODevice::WriteOnly))
        empty.close();
}

void LoadChecker()
{
    SpellState& s = State();
    if (Hooks().ShowProgress)
        Hooks().ShowProgress(QStringLiteral("30"), GetText(587, 0));
    // The engine comes first because ToEngine needs its encoding to add the user words below.
    OpenEngine();
    const QString path = GetDictionaryPath();
    PrepareUserDictionary(path);
    s.UserWords = ReadWords(path);
    if (s.Engine)
        for (const QString& word : s.UserWords)
            s.Engine->Add(ToEngine(word));
    // Set without an engine too, so that a missing dictionary is not searched for again at each
    // check.
    s.Ready = true;
    if (Hooks().ShowProgress)
        Hooks().ShowProgress(QStringLiteral("200"), QString());
}

void SpellReplace(const QString& word, const QString& replacement, int position)
{
    SpellState& s = State();
    SpellTarget& c = *s.Control;
    if (c.Focus)
        c.Focus();
    // Positions come from the snapshot, so earlier replacements must be added in. After a 3-letter
    // word became 5 letters, Shift is 2 and a word found at 10 is selected at 12.
    c.SetSelStart(position + s.Shift);
    c.SetSelLength(int(word.size()));
    c.SetSelText(replacement);
    s.Shift += int(replacement.size()) - int(word.size());
}

void WordNotInDictionary(const QString& word, int position, bool& cancel)
{
    SpellState& s = State();
    // With the surrounding line breaks, a skipped "concatenate" does not also skip "cat". The
    // comparison is case-sensitive.
    if (s.SkipAll.contains(kCrLf + word + kCrLf))
        return;
    try {
        SpellTarget& c = *s.Control;
        c.SetSelStart(position + s.Shift);
        c.SetSelLength(int(word.size()));
        QStringList suggestions;
        for (const std::string& one : s.Engine->Suggest(ToEngine(word)))
            suggestions.append(FromEngine(one));
        // The answer is a command line followed by the chosen word. Without a hook it is empty,
        // matches no command, and the word stays as it is while the check goes on.
        const QString answer =
            Hooks().ChooseWord ? Hooks().ChooseWord(suggestions.join(kCrLf), word) : QString();
        const QStringList lines = answer.split(kCrLf);
        const QString command = lines.value(0);
        const QString chosen = lines.value(1);
        if (command == QLatin1String("cancel")) {
            cancel = true;
        } else if (command == QLatin1String("replace")) {
            SpellReplace(word, chosen, position);
        } else if (command == QLatin1String("replace_all")) {
            SpellReplace(word, chosen, position);
            if (c.ReplaceAll) {
                c.ReplaceAll(word, chosen);
            } else {
                QString text = c.Text();
                ReplaceNoCase(text, word, chosen);
                c.SetText(text);
            }
            c.SetSelStart(position);
            // The whole text may have changed, so the outer run's remaining positions are useless:
            // it is cancelled, and a nested check starts over on the new text with Shift back at
            // 0.
            cancel = true;
            CheckSpell(c);
        } else if (command == QLatin1String("skip_all")) {
            s.SkipAll += kCrLf + word + kCrLf;
        } else if (command == QLatin1String("add")) {
            SpellReplace(word, chosen, position);
            if (!chosen.isEmpty()) {
                // The chosen spelling is what gets added, not the word that was found; the engine
                // accepts it for the rest of this run.
                s.Engine->Add(ToEngine(chosen));
                s.UserWords.append(chosen);
            }
        }
    } catch (...) {
        // A failure in the engine, the hook or the target ends this check instead of reaching the
        // caller.
        ReportCaughtError(QStringLiteral("spell check"));
        if (Hooks().Beep)
            Hooks().Beep();
        cancel = true;
    }
}

}  // namespace

SpellHooks& SpellCalls()
{
    return Hooks();
}

void ResetSpellHooks()
{
    Hooks() = SpellHooks();
}

QStringList SpellDictionaryCandidates()
{
    QStringList out;
    const QStringList locales = LocalesOf(Options().LangCode);
    // Paths without extension, the program's folder before the system's. For "eng" that is
    // Texts/en_US, Texts/en_GB, then the same two under /usr/share/hunspell/.
    for (const QString& folder :
         {Globals().AppPath + QStringLiteral("Texts/"), QStringLiteral("/usr/share/hunspell/")})
        for (const QString& locale : locales)
            out.append(folder + locale);
    return out;
}

std::vector<SpellWord> SpellWords(const QString& text)
{
    std::vector<SpellWord> out;
    const auto apostrophe = [](QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); };
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (!text.at(i).isLetterOrNumber()) {
            ++i;
            continue;
        }
        const int start = i;
        // One digit anywhere drops the whole word. "it's 2nd day" gives "it's" at 0 and "day" at
        // 9.
        bool digits = false;
        while (i < n) {
            const QChar c = text.at(i);
            if (c.isLetterOrNumber() || c.isMark()) {
                digits = digits || c.isDigit();
                // An apostrophe belongs to the word only when a letter follows, so a closing quote
                // stays outside.
                ++i;
            } else if (apostrophe(c) && i + 1 < n && text.at(i + 1).isLetter()) {
                ++i;
            } else {
                break;
            }
        }
        if (!digits)
            out.push_back({text.mid(start, i - start), start});
    }
    return out;
}

void CheckSpell(SpellTarget& target)
{
    SpellState& s = State();
    if (!s.Ready)
        LoadChecker();
    if (!s.Engine) {
        if (!s.NoDictionaryTold) {
            // The message appears once until the state is reset; later checks return silently.
            s.NoDictionaryTold = true;
            ShowMessage(GetText(587, 1));
        }
        return;
    }
    // Replacing all re-enters this function, so the previous target is put back at the end rather
    // than cleared.
    SpellTarget* outer = s.Control;
    s.Control = &target;
    s.Shift = 0;
    const QString text = target.Text();
    bool cancel = false;
    for (const SpellWord& w : SpellWords(text)) {
        if (s.Engine->Spell(ToEngine(w.Word)))
            continue;
        WordNotInDictionary(w.Word, w.Position, cancel);
        if (cancel)
            break;
    }
    s.Control = outer;
}

void SaveTahSpell()
{
    SpellState& s = State();
    // Before loading, the word list is empty, and writing it would wipe the user's dictionary.
    if (!s.Ready)
        return;
    const QString path = GetDictionaryPath();
    if (!vb::SaveTargetUsable(path)) {
        ReportEvent(ReplaceStar(GetText(523, 0), path), QStringLiteral("warning"));
        return;
    }
    // QSaveFile leaves the old dictionary in place until the commit, so a failed write does not
    // truncate it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(s.UserWords.join(QLatin1Char('\n')).toUtf8());
    if (!s.UserWords.isEmpty())
        file.write("\n");
    vb::CommitWhole(file);
}

bool SpellReady()
{
    return State().Ready;
}

QString SpellSkipAll()
{
    return State().SkipAll;
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetSpellState)
ZYM_REGISTER_RESET(kResetSubsystems, ResetSpellHooks)
