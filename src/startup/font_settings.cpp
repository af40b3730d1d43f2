#include "startup/font_settings.h"

#include "startup/globals.h"
#include "startup/options_file.h"
#include "formula/number_text.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QFile>
#include <QFont>
#include <QTextStream>
#include <QWidget>

namespace {
bool SystemFontDialog(FontDef& font)
{
    QFont chosen(font.Name, font.Size);
    chosen.setBold(font.Bold);
    chosen.setItalic(font.Italic);
    if (!ui::ShowFontDialog(chosen))
        return false;
    font.Name = chosen.family();
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Size = static_cast<int16_t>(vb::RoundHalfEven(chosen.pointSizeF()));
    return true;
}

bool SystemColourDialog(uint32_t& colour)
{
    ui::Color chosen = colour;
    if (!ui::ShowColorDialog(chosen))
        return false;
    colour = chosen;
    return true;
}

FontSettingsState DefaultState()
{
    FontSettingsState s;
    s.FontDialog = SystemFontDialog;
    s.ColourDialog = SystemColourDialog;
    return s;
}

FontSettingsState& Instance()
{
    static FontSettingsState state = DefaultState();
    return state;
}

// Fonts on this system carry no character set of their own: Qt picks glyphs by Unicode. The
// memo still keeps the bookkeeping so that a target is touched once per face and set.
void GiveCharSet(QFont& font, const void* targetKey)
{
    FontSettingsState& s = Instance();
    const QString marker = QLatin1Char('*') + QString::number(reinterpret_cast<quintptr>(targetKey)) +
                           QLatin1Char(':') + QString::number(Options().CharSet) + QLatin1Char('^') +
                           font.family() + QLatin1Char('*');
    if (s.CharSetMemo.contains(marker))
        return;
    s.CharSetMemo.insert(marker);
    ++s.CharSetApplications;
}
}  // namespace

FontSettingsState& FontSettings()
{
    return Instance();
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
    font.Name.clear();
    font.Size = 0;
    const QStringList fields = text.split(QChar(13));
    font.Bold = fields.value(0) == QLatin1String("True");
    font.Italic = fields.value(1) == QLatin1String("True");
    font.Name = fields.value(2);
    const double size = vb::RoundHalfEven(ValD(fields.value(3)));
    font.Size = (size >= -32768 && size <= 32767) ? static_cast<int16_t>(size) : 0;
    return font;
}

void ApplyFontDescription(const FontDef& font, QFont& target, const void* targetKey)
{
    target.setFamily(font.Name);
    target.setBold(font.Bold);
    target.setItalic(font.Italic);
    if (font.Size > 0)
        target.setPointSize(font.Size);
    GiveCharSet(target, targetKey);
}

void ApplyFontDescription(const FontDef& font, QWidget* target, const QString& /*tag*/)
{
    if (!target)
        return;
    QFont f = target->font();
    ApplyFontDescription(font, f, target);
    target->setFont(f);
}

void ApplyCharSet(QWidget* target)
{
    if (!target)
        return;
    QFont f = target->font();
    GiveCharSet(f, target);
}

void ApplyFontTextCached(const QString& fontText, QFont& target, const void* targetKey, int32_t key)
{
    FontSettingsState& s = Instance();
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

void ApplyFontTextCached(const QString& fontText, QWidget* target, const QString& /*tag*/, int32_t key)
{
    if (!target)
        return;
    QFont f = target->font();
    FontSettingsState& s = Instance();
    const bool skip = fontText == s.LastFontText && key == s.LastFontKey && key >= 0;
    ApplyFontTextCached(fontText, f, target, key);
    if (!skip)
        target->setFont(f);
}

void ApplyFontSettings(bool fontsOnly)
{
    FontSettingsState& s = Instance();
    ProgramOptions& o = Options();
    QWidget* w = s.MainWindow;
    if (w && !fontsOnly && !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        const ScreenTwips screen = ScreenSizeTwips();
        if (o.Left > screen.Width)
            o.Left = screen.Width / 2;
        if (o.Top > screen.Height)
            o.Top = screen.Height / 2;
        const int tx = Globals().TwipsX;
        const int ty = Globals().TwipsY;
        w->setGeometry(o.Left / tx, o.Top / ty, o.Width / tx, o.Height / ty);
        const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
        w->setWindowState(o.WindowState >= 0 && o.WindowState <= 2 ? states[o.WindowState]
                                                                   : Qt::WindowNoState);
    }
    if (s.ApplyMainWindowFonts)
        s.ApplyMainWindowFonts();
}

void LoadCharSetMenu()
{
    FontSettingsState& s = Instance();
    s.CharSetMenu.clear();
    QFile file(Globals().AppPath + QStringLiteral("data/charsets.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString name = in.readLine().trimmed();
        if (in.atEnd() && name.isEmpty())
            break;
        const QString number = in.readLine().trimmed();
        s.CharSetMenu.push_back({name, number, false});
    }
    CheckCharSetMenu();
}

void CheckCharSetMenu()
{
    for (CharSetMenuItem& item : Instance().CharSetMenu)
        item.Checked = static_cast<int>(ValD(item.Tag)) == Options().CharSet;
}

FontDef ChooseFont(const FontDef& font)
{
    FontSettingsState& s = Instance();
    s.FontDialogCancelled.clear();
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
    const bool ok = s.ColourDialog && s.ColourDialog(chosen);
    s.DialogValue = ok ? 0 : -1;
    return ok ? chosen : colour;
}
