/*
 * Turns fonts into text and back, puts them on QFont targets, fills the character-set menu and
 * runs the font and colour choosers. A font text passes through TextToFont to
 * ApplyFontDescription, which ends in GiveCharSet; ApplyFontTextCached sets a one-entry cache
 * before that path. One state object holds the cache, the memo, the menu and the choosers in use,
 * while the hook table keeps the choosers that a reset copies back. A cancelled choice returns the
 * caller's value and is marked in the state.
 */
#include "startup/font_settings.h"

#include "startup/globals.h"
#include "startup/options_file.h"
#include "common/hook_table.h"
#include "common/number_text.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "platform/vb/vb_number.h"

#include <QFile>
#include <QFont>
#include <QTextStream>
#include "platform/vb/module_reset.h"

namespace {
// The choosers are windows; the window half installs them at start.
struct FontChoosers {
    std::function<bool(FontDef& font)> FontDialog;
    std::function<bool(uint32_t& colour)> ColourDialog;
};

// Each default reports that its chooser is missing and returns false, which ChooseFont and
// ChooseColor treat as a cancel, so the caller's value comes back unchanged.
FontChoosers MissingChoosers()
{
    FontChoosers c;
    c.FontDialog = [](FontDef&) {
        ReportMissingHook("The font chooser");
        return false;
    };
    c.ColourDialog = [](uint32_t&) {
        ReportMissingHook("The colour chooser");
        return false;
    };
    return c;
}

HookTable<FontChoosers>& ChooserTable()
{
    static HookTable<FontChoosers> table(
        "FontChoosers", MissingChoosers(),
        {ZYM_HOOK(FontChoosers, FontDialog), ZYM_HOOK(FontChoosers, ColourDialog)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(ChooserTable)

const FontChoosers& InstalledChoosers()
{
    return ChooserTable().Calls();
}

FontSettingsState DefaultState()
{
    FontSettingsState s;
    s.FontDialog = InstalledChoosers().FontDialog;
    s.ColourDialog = InstalledChoosers().ColourDialog;
    return s;
}

FontSettingsState& Instance()
{
    static FontSettingsState state = DefaultState();
    return state;
}

}  // namespace

// Fonts on this system carry no character set of their own: Qt picks glyphs by Unicode. The
// memo still keeps the bookkeeping so that a target is touched once per face and set.
void GiveCharSet(QFont& font, const void* targetKey)
{
    FontSettingsState& s = Instance();
    // Compared as its parts: no text is made for a mark looked up on every font put.
    CharSetMark mark{targetKey, Options().CharSet, font.family()};
    // The target's address serves only as an identity and is not read through. Another face or
    // another character set in the options makes a new mark for the same target.
    if (s.CharSetMemo.contains(mark))
        return;
    s.CharSetMemo.insert(std::move(mark));
    ++s.CharSetApplications;
}

size_t qHash(const CharSetMark& mark, size_t seed) noexcept
{
    // These are the same three members that the equality compares. QSet needs equal marks to have
    // equal hashes, so nothing may be hashed here that the comparison leaves out.
    return qHashMulti(seed, mark.Target, mark.CharSet, mark.Family);
}

FontSettingsState& FontSettings()
{
    return Instance();
}

void InstallFontChoosers(const std::function<bool(FontDef& font)>& fontDialog,
                         const std::function<bool(uint32_t& colour)>& colourDialog)
{
    // The table serves later resets; a state that already exists has its own copies of the
    // choosers, so these are replaced as well.
    ChooserTable().Install({fontDialog, colourDialog});
    Instance().FontDialog = fontDialog;
    Instance().ColourDialog = colourDialog;
}

void ResetFontSettings()
{
    Instance() = DefaultState();
}

QString FontToText(const FontDef& font)
{
    const QChar cr(13);
    return (font.Bold ? QStringLiteral("True") : QStringLiteral("False")) + cr +
           (font.Italic ? QStringLiteral("True") : QStringLiteral("False")) + cr + font.Name + cr +
           QString::number(font.Size);
}

FontDef TextToFont(const QString& text)
{
    if (text.isEmpty())
        return FontDef{};
    FontDef font;
    // Arial 12 stands only for a wholly empty text. Without this clearing, a text with missing
    // fields would take its name from the defaults.
    font.Name.clear();
    font.Size = 0;
    // The first four of the fields between character 13, read in place: a style's fonts are
    // read for every column each time a list is laid out.
    QStringView fields[4];
    const QStringView all(text);
    qsizetype start = 0;
    for (QStringView& field : fields) {
        // A field that ends with the text moves start to size + 1, and the loop stops with the
        // remaining fields empty. A start equal to size is still a field, the empty one after a
        // closing character 13.
        if (start > all.size())
            break;
        qsizetype end = all.indexOf(QChar(13), start);
        if (end < 0)
            end = all.size();
        field = all.sliced(start, end - start);
        start = end + 1;
    }
    // Compared exactly: "true" or "1" reads as not bold.
    font.Bold = fields[0] == QLatin1String("True");
    font.Italic = fields[1] == QLatin1String("True");
    font.Name = fields[2].toString();
    // A half goes to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. The range is tested
    // before the cast, because converting a double that does not fit is undefined; such a size
    // becomes 0.
    const double size = vb::RoundHalfEven(ValD(fields[3].toString()));
    font.Size = (size >= -32768 && size <= 32767) ? static_cast<int16_t>(size) : 0;
    return font;
}

QString FontDisplayText(const FontDef& font, bool plain)
{
    QString name = font.Name;
    if (name.size() > 18)
        name = name.left(16) + QStringLiteral("... ");
    QString text = name + QStringLiteral(", ") + QString::number(font.Size);
    if (!plain)
        text = GetText(210, 0) + QLatin1Char(' ') + text;
    if (font.Bold)
        text += QLatin1Char(' ') + GetText(210, 1);
    if (font.Italic)
        text += QLatin1Char(' ') + GetText(210, 2);
    return text;
}

void ApplyFontDescription(const FontDef& font, QFont& target, const void* targetKey)
{
    target.setFamily(font.Name);
    target.setBold(font.Bold);
    target.setItalic(font.Italic);
    // QFont takes only point sizes above 0, so a font with a missing or unusable size keeps the
    // size the target already has.
    if (font.Size > 0)
        target.setPointSize(font.Size);
    GiveCharSet(target, targetKey);
}

void ApplyFontTextCached(const QString& fontText, QFont& target, const void* targetKey, int32_t key)
{
    FontSettingsState& s = Instance();
    // Only the last text and key are remembered, not the target, so the key has to stand for the
    // target: two targets given the same text and key in a row would leave the second untouched.
    // One text with keys 3, 3, 4 is applied on the first and third call, and a negative key is
    // applied each time.
    if (fontText == s.LastFontText) {
        if (key == s.LastFontKey && key >= 0)
            return;
    } else {
        s.LastFontText = fontText;
    }
    s.LastFont = TextToFont(fontText);
    ApplyFontDescription(s.LastFont, target, targetKey);
    s.LastFontKey = key;
}

void LoadCharSetMenu()
{
    FontSettingsState& s = Instance();
    // Cleared before the file is opened, so an unreadable file leaves an empty list and not the
    // previous one.
    s.CharSetMenu.clear();
    QFile file(Globals().AppPath + QStringLiteral("data/charsets.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // A damaged list never stops the start: a pair without a name or without a number is
    // skipped, and with no usable pair the menu keeps its design-time entry.
    while (!in.atEnd()) {
        // Both lines of a pair are read before either is tested, so a skipped pair does not shift
        // those after it. A name on the last line gets an empty number and is skipped.
        const QString name = in.readLine().trimmed();
        const QString number = in.atEnd() ? QString() : in.readLine().trimmed();
        bool numeric = false;
        number.toInt(&numeric);
        if (name.isEmpty() || !numeric)
            continue;
        // Only the letters after the first are changed: "ARABIC" becomes "Arabic".
        s.CharSetMenu.push_back({name.left(1) + name.mid(1).toLower(), number, false});
    }
    CheckCharSetMenu();
}

void CheckCharSetMenu()
{
    // The marks are a snapshot of the options, so this has to run again after the character set
    // changes.
    for (CharSetMenuItem& item : Instance().CharSetMenu)
        item.Checked = ClampedInt32(ValD(item.Tag)) == Options().CharSet;
}

FontDef ChooseFont(const FontDef& font)
{
    FontSettingsState& s = Instance();
    s.FontDialogCancelled.clear();
    // The chooser works on a copy, so whatever it altered before a cancel is dropped.
    FontDef chosen = font;
    if (s.FontDialog && s.FontDialog(chosen))
        return chosen;
    s.FontDialogCancelled = QStringLiteral("1");
    return font;
}

uint32_t ChooseColor(uint32_t colour)
{
    FontSettingsState& s = Instance();
    uint32_t chosen = colour;
    // An empty chooser counts as a cancel. DialogValue is then -1, and 0 after a choice, which
    // lets a caller tell a cancel from choosing the same colour again.
    const bool ok = s.ColourDialog && s.ColourDialog(chosen);
    s.DialogValue = ok ? 0 : -1;
    return ok ? chosen : colour;
}

ZYM_REGISTER_RESET(kResetStartup, ResetFontSettings)
