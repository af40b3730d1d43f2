#include "startup/text_table.h"

#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"
#include "common/number_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringTokenizer>
#include <QTextStream>

#include <cmath>
#include "platform/vb/module_reset.h"

namespace {
TextTableState& Instance()
{
    static TextTableState state;
    return state;
}

// Language files are our own files: UTF-8, lines ending CR LF or LF.
bool OpenTextForReading(QFile& file, const QString& callerTag)
{
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    ReportEvent(QStringLiteral("Can not open file ") + file.fileName() + QStringLiteral(" (") + callerTag +
                    QStringLiteral(")"),
                QStringLiteral("error"));
    return false;
}

QString ReadLine(QTextStream& in)
{
    QString line = in.readLine();
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}
}  // namespace

TextTableState& TextTables()
{
    return Instance();
}

void ResetTextTable()
{
    Instance() = TextTableState{};
}

QString GetText(int group, int item)
{
    const TextTableState& t = Instance();
    if (group < -kTextGroupLimit || group > kTextGroupLimit)
        return QString();
    const long slot =
        static_cast<long>(t.TextGroupStart[static_cast<size_t>(group + kTextGroupLimit)]) + item;
    if (slot < 0 || slot >= kTextSlots)
        return QString();
    return t.TextTable[static_cast<size_t>(slot)];
}

bool txtLoad(const QString& path, int mode)
{
    TextTableState& t = Instance();
    QFile file(path);
    if (!OpenTextForReading(file, QStringLiteral("txtLoad")))
        return false;
    // Read whole and cut into lines: a stream read line by line costs more than the table.
    QString all = QString::fromUtf8(file.readAll());
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    if (mode == 0)
        t.TextCount = 0;
    // Lines after a group number outside the table, or once the table is full, are not stored;
    // everything stored before them stays.
    bool skipping = false;
    for (QStringView view : QStringTokenizer(all, u'\n')) {
        // A line ends with LF or CR LF; one more CR before it goes as well.
        for (int k = 0; k < 2 && view.endsWith(u'\r'); ++k)
            view.chop(1);
        QString line = view.toString();
        if (line.size() <= 4)
            continue;
        // Most lines have neither mark: a search for one character is cheaper than two for text.
        if (line.contains(QLatin1Char('[')))
            line.replace(QStringLiteral("[br]"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
        if (line.contains(QLatin1Char('#')))
            line.replace(QStringLiteral("##TRANSLATE##"), QString(), Qt::CaseInsensitive);
        if (line.isEmpty())
            continue;
        const QChar first = line.at(0);
        if (first == QLatin1Char('['))
            continue;
        if (first != QLatin1Char(' ')) {
            double value = std::nearbyint(ValD(line.left(5)));
            if (mode == -1)
                value = -value;
            skipping = value < -kTextGroupLimit || value > kTextGroupLimit;
            if (!skipping)
                t.TextGroupStart[static_cast<size_t>(static_cast<int>(value) + kTextGroupLimit)] =
                    t.TextCount;
        }
        if (skipping || t.TextCount >= kTextSlots - 1)
            continue;
        t.TextTable[static_cast<size_t>(t.TextCount)] = line.mid(7);
        ++t.TextCount;
    }
    return true;
}

namespace {
// "main_???.txt", in any case, as a wildcard matches it.
bool IsLanguageFileName(const QString& name)
{
    return name.size() == 12 && name.startsWith(QLatin1String("main_"), Qt::CaseInsensitive) &&
           name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

// The name on the "[lang" line among the first eleven lines, or "???".
QString LanguageNameOf(const QString& path)
{
    QFile file(path);
    if (!OpenTextForReading(file, QStringLiteral("LoadCurrentLang2")))
        return QStringLiteral("???");
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    for (int n = 0; n < 11 && !in.atEnd(); ++n) {
        const QString line = ReadLine(in);
        if (!line.startsWith(QLatin1Char('[')))
            continue;
        const QString trimmed = line.trimmed();
        if (trimmed.left(5).trimmed().toLower() != QLatin1String("[lang"))
            continue;
        return trimmed.mid(6, trimmed.size() - 7).trimmed();
    }
    return QStringLiteral("???");
}
}  // namespace

void LoadCurrentLang()
{
    TextTableState& t = Instance();
    WriteLog(QStringLiteral("LoadCurrentLang"), QString());
    const QString textsDir = Globals().AppPath + QStringLiteral("Texts/");
    // Listed by name so that the first language is the same on every machine. The names are
    // matched here: Qt makes a wildcard into a pattern and compiles it, at every start.
    QStringList files;
    for (const QString& name : QDir(textsDir).entryList(QDir::Files, QDir::Name))
        if (IsLanguageFileName(name))
            files << name;
    QString& code = Options().LangCode;
    for (int i = 0; i < files.size(); ++i) {
        if (static_cast<int>(t.LanguageMenu.size()) <= i)
            t.LanguageMenu.emplace_back();
        LanguageMenuItem& item = t.LanguageMenu[static_cast<size_t>(i)];
        item.Caption = LanguageNameOf(textsDir + files[i]);
        item.Tag = files[i].mid(5, 3);
        item.Checked = code.toLower() == item.Tag;
    }
    if (t.OnLanguageMenuChanged)
        t.OnLanguageMenuChanged(t.LanguageMenu);
    if (!QFileInfo::exists(textsDir + QStringLiteral("main_") + code + QStringLiteral(".txt"))) {
        // No language file at all leaves the table as it was.
        if (t.LanguageMenu.empty())
            return;
        // The language files were found without regard to case: "ENG" is main_eng.txt.
        QString found = t.LanguageMenu.front().Tag;
        for (const LanguageMenuItem& item : t.LanguageMenu)
            if (item.Tag.compare(code, Qt::CaseInsensitive) == 0)
                found = item.Tag;
        code = found;
        // The menu ticks the language that is really loaded.
        for (LanguageMenuItem& item : t.LanguageMenu)
            item.Checked = item.Tag == code;
        if (t.OnLanguageMenuChanged)
            t.OnLanguageMenuChanged(t.LanguageMenu);
    }
    txtLoad(textsDir + QStringLiteral("main_") + code + QStringLiteral(".txt"), 0);
    const QString product =
        Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/soft_") + code + QStringLiteral(".txt");
    if (QFileInfo::exists(product))
        txtLoad(product, -1);
}

QString GetDictionaryPath()
{
    return GetUserDataFolder() + QStringLiteral("dict_") + Options().LangCode + QStringLiteral(".txt");
}

ZYM_REGISTER_RESET(kResetStartup, ResetTextTable)
