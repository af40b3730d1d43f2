/*
 * Loads the user's settings from options.ini into one shared state and writes them back. Reading
 * decodes the quoted text into a parameter string, merges the product's own values into it and
 * copies known keys into typed fields, then fills in window placement and language on a first
 * start. Saving puts the fields back into the same string, so keys this code does not know
 * survive. ReadOptionsIni therefore has to run before SaveOptionsIni; otherwise the file is
 * replaced by defaults.
 */
#include "startup/options_file.h"

#include "common/number_text.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_number.h"
#include "startup/date_time_text.h"
#include "startup/event_report.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/text_services.h"

#include <algorithm>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QTextStream>

#include <optional>
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_fs.h"

namespace {
OptionsState& Instance()
{
    static OptionsState state;
    return state;
}

// The position here is the index in Fonts, for reading and for saving. Another order would load
// the fonts of existing files into the wrong slots.
const char* const kFontKeys[4] = {"font1", "font2", "font4", "font5"};

// The text between the first pair of double quotes; nothing when the file is not in that form.
std::optional<QString> ReadQuotedFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString all = QString::fromUtf8(file.readAll());
    const qsizetype open = all.indexOf(QLatin1Char('"'));
    if (open < 0)
        return std::nullopt;
    const qsizetype close = all.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return std::nullopt;
    // A file holding just "" gives an empty string, which counts as readable; a missing file or a
    // missing quote gives nothing and leads to the restore.
    return all.mid(open + 1, close - open - 1);
}

bool ReadBool(const QString& pars, const char* key)
{
    // The match is exact: a missing key, "true" or "1" all read as false. SaveOptionsIni writes
    // the same spelling.
    return GetPar(pars, QString::fromLatin1(key)) == QLatin1String("True");
}

int16_t ToInt16(int32_t v)
{
    // A value out of range becomes 0 instead of wrapping: 40000 gives 0, where a plain cast would
    // give -25536.
    return (v >= -32768 && v <= 32767) ? static_cast<int16_t>(v) : 0;
}

// The language code is the last three characters of the second line, so "lang=ger" gives "ger". A
// missing file or one with a single line gives "".
QString SetupLanguage()
{
    QFile file(Globals().AppPath + QStringLiteral("Texts/setup_lang.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.readLine();
    if (in.atEnd())
        return QString();
    QString line = in.readLine();
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line.right(3);
}
}  // namespace

OptionsState& OptionsModule()
{
    return Instance();
}

ProgramOptions& Options()
{
    return Instance().Options;
}

void ResetOptions()
{
    // Assigns over the static object, so references handed out by Options() and OptionsModule()
    // stay valid and see the defaults.
    Instance() = OptionsState{};
}

// Pixels times twips per pixel; both sizes are 0 when there is no primary screen.
ScreenTwips ScreenSizeTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {screen->size().width() * Globals().TwipsX, screen->size().height() * Globals().TwipsY};
}

QString GetOptionsIniPath()
{
    return GetUserDataFolder() + QStringLiteral("options.ini");
}

void ReadOptionsIni()
{
    OptionsState& s = Instance();
    const QString path = GetOptionsIniPath();
    std::optional<QString> stored = ReadQuotedFile(path);
    if (!stored) {
        ShowMessage(QStringLiteral("INI file is damaged. It will be restored automatically."),
                    kMsgInformation, QString());
        const QString source = Globals().AppPath + QStringLiteral("data/options.ini");
        // QFile::copy does not overwrite an existing file, so the damaged one has to go first.
        QFile::remove(path);
        QFile::copy(source, path);
        // One restore only: when the default file is unreadable too, the built-in defaults serve.
        stored = ReadQuotedFile(path);
    }
    s.OptionsParams = DecodeText(stored.value_or(QString()));
    const QString iniData = GetEngineRaw(QStringLiteral("ini_data"));
    // Merged before the fields are copied out, so that they see the merged string.
    if (!iniData.isEmpty())
        MergePars(DecodeText(iniData), s.OptionsParams);

    const QString& p = s.OptionsParams;
    ProgramOptions& o = s.Options;
    NetOptions& n = s.Net;
    o.LangCode = GetPar(p, QStringLiteral("lang"));
    // Slot 32 of RecentFiles is neither read nor saved.
    for (int i = 0; i < 32; ++i)
        o.RecentFiles[static_cast<size_t>(i)] = GetPar(p, QStringLiteral("file") + QString::number(i));
    o.ShowStatusBar = ReadBool(p, "status");
    o.GridSnap = ReadBool(p, "grid");
    o.GridX = GetParLong(p, QStringLiteral("gridx"));
    o.GridY = GetParLong(p, QStringLiteral("gridy"));
    o.Width = GetParLong(p, QStringLiteral("w"));
    o.Height = GetParLong(p, QStringLiteral("h"));
    o.Left = GetParLong(p, QStringLiteral("x"));
    o.Top = GetParLong(p, QStringLiteral("y"));
    o.FirstStart = GetPar(p, QStringLiteral("firstrun"));
    for (int i = 0; i < 4; ++i)
        o.Fonts[static_cast<size_t>(i)] = TextToFont(GetPar(p, QString::fromLatin1(kFontKeys[i])));
    o.ReportFont = TextToFont(GetPar(p, QStringLiteral("areafont")));
    o.DefaultFont = TextToFont(GetPar(p, QStringLiteral("standfont")));
    o.MeasureUnit = ToInt16(GetParLong(p, QStringLiteral("dim")));
    o.CharSet = ToInt16(GetParLong(p, QStringLiteral("charset")));
    o.ReportGrid = ValD(GetPar(p, QStringLiteral("argrid")));
    o.WindowState = ToInt16(GetParLong(p, QStringLiteral("winstate")));
    o.ReportGridShown = ReadBool(p, "isgrid");
    o.ShortDate = GetPar(p, QStringLiteral("short_date"));
    o.UpdateCheck = ReadBool(p, "update_check");
    SetShortDateForm(o.ShortDate);
    n.NetUser = GetPar(p, QStringLiteral("net_user"));
    // A count from the file is trusted only as far as addresses are stored.
    n.NetAddressCount = static_cast<int16_t>(
        std::clamp<int32_t>(GetParLong(p, QStringLiteral("net_ipn")), 0, kNetAddressesKept));
    for (int i = 0; i < kNetAddressesKept; ++i)
        n.NetAddresses[static_cast<size_t>(i)] = GetPar(p, QStringLiteral("net_ip") + QString::number(i));

    // A window saved minimised comes back in its normal state.
    if (o.WindowState == 1)
        o.WindowState = 0;
    // No valid date in "firstrun" marks a first start. The window gets 80% of the screen with a
    // 10% margin: a screen 28800 twips wide gives Width 23040 and Left 2880. The date set here is
    // saved later, so the next start skips this block.
    if (!vb::IsDate(o.FirstStart)) {
        o.FirstStart = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const ScreenTwips screen = ScreenSizeTwips();
        o.Width = static_cast<int32_t>(vb::RoundHalfEven(screen.Width * 0.8));
        o.Height = static_cast<int32_t>(vb::RoundHalfEven(screen.Height * 0.8));
        o.Left = static_cast<int32_t>(vb::RoundHalfEven(screen.Width * 0.1));
        o.Top = static_cast<int32_t>(vb::RoundHalfEven(screen.Height * 0.1));
        o.WindowState = 2;
        // Drops any language from the file and makes the next block choose one, so this must come
        // before it.
        o.LangCode = QStringLiteral("???");
    }
    if (o.LangCode == QLatin1String("???")) {
        const QString productLang = GetEngineSetting(QStringLiteral("lang"));
        // The setup file is opened only if the product names no language; "eng" is the last
        // resort.
        const QString setupLang = productLang.isEmpty() ? SetupLanguage() : QString();
        o.LangCode = !productLang.isEmpty() ? productLang
                     : !setupLang.isEmpty() ? setupLang
                                            : QStringLiteral("eng");
    }
}

void SaveOptionsIni()
{
    OptionsState& s = Instance();
    QString& p = s.OptionsParams;
    const ProgramOptions& o = s.Options;
    const NetOptions& n = s.Net;
    // Each helper writes into OptionsParams itself through the reference p, so the string in
    // memory is up to date even if writing the file fails.
    auto set = [&p](const QString& key, const QString& value) { SetPar(p, key, value); };
    auto setBool = [&set](const char* key, bool v) {
        set(QString::fromLatin1(key), v ? QStringLiteral("True") : QStringLiteral("False"));
    };
    auto setNum = [&set](const char* key, qint64 v) { set(QString::fromLatin1(key), QString::number(v)); };
    set(QStringLiteral("lang"), o.LangCode);
    for (int i = 0; i < 32; ++i)
        set(QStringLiteral("file") + QString::number(i), o.RecentFiles[static_cast<size_t>(i)]);
    setBool("status", o.ShowStatusBar);
    setBool("grid", o.GridSnap);
    setBool("update_check", o.UpdateCheck);
    setNum("gridx", o.GridX);
    setNum("gridy", o.GridY);
    setNum("w", o.Width);
    setNum("h", o.Height);
    setNum("x", o.Left);
    setNum("y", o.Top);
    setNum("winstate", o.WindowState);
    set(QStringLiteral("firstrun"), o.FirstStart);
    set(QStringLiteral("standfont"), FontToText(o.DefaultFont));
    for (int i = 0; i < 4; ++i)
        set(QString::fromLatin1(kFontKeys[i]), FontToText(o.Fonts[static_cast<size_t>(i)]));
    setNum("dim", o.MeasureUnit);
    setNum("charset", o.CharSet);
    // Written with a point whatever the locale; the reader takes either separator.
    set(QStringLiteral("argrid"), vb::CStr(o.ReportGrid));
    setBool("isgrid", o.ReportGridShown);
    set(QStringLiteral("areafont"), FontToText(o.ReportFont));
    set(QStringLiteral("net_user"), n.NetUser);
    setNum("net_ipn", std::clamp<int16_t>(n.NetAddressCount, 0, kNetAddressesKept));
    for (int i = 0; i < kNetAddressesKept; ++i)
        set(QStringLiteral("net_ip") + QString::number(i), n.NetAddresses[static_cast<size_t>(i)]);

    // Written whole or not at all: a crash while writing never leaves a damaged file behind.
    QSaveFile file(GetOptionsIniPath());
    // ReadQuotedFile takes the text between the first two quotes and reads it as UTF-8, so the
    // encoded string must be plain ASCII with no double quote in it.
    const QByteArray line = QByteArray("\"") + EncodeText(p).toLatin1() + QByteArray("\"\r\n");
    // The steps run in this order and stop at the first failure. Without the commit, QSaveFile
    // leaves the old file in place; the user sees no box, only an event is written.
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !vb::CommitWhole(file))
        ReportEvent(QStringLiteral("The options file could not be written: ") + file.fileName(),
                    QStringLiteral("error"));
}

ZYM_REGISTER_RESET(kResetStartup, ResetOptions)
