#include "startup/product_definition.h"

#include "startup/startup_hooks.h"
#include "startup/file_paths.h"
#include "platform/storage/text_stream.h"
#include "common/number_text.h"
#include "common/openable_address.h"
#include "common/url_helpers.h"
#include "startup/globals.h"
#include "startup/help.h"
#include "common/param_string.h"
#include "startup/program_folders.h"
#include "startup/text_services.h"
#include "common/number_text_helpers.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "startup/event_report.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include "platform/vb/module_reset.h"

namespace {
ProductDefinition& Instance()
{
    static ProductDefinition state;
    return state;
}

QString EngineFolder()
{
    return Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/");
}

}  // namespace

ProductDefinition& Product()
{
    return Instance();
}

void ResetProductDefinition()
{
    Instance() = ProductDefinition{};
}

QString SoftNamePlain()
{
    return ScrambleText(Instance().SoftName, kProductTextKey);
}

QString ProductUrlPlain()
{
    return ScrambleText(Instance().ProductUrl, kProductTextKey);
}

QString UpdateAddressPlain()
{
    return ScrambleText(Instance().UpdateAddress, kProductTextKey);
}

QString TutorialsAddressPlain()
{
    return ScrambleText(Instance().TutorialsAddress, kProductTextKey);
}

QString ReadEngineSettingsStream(const QByteArray& bytes)
{
    LoadStreamFromBuffer(bytes);
    QString text;
    InStreamText(text);
    return StreamDamaged() ? QString() : text;
}

QByteArray WriteEngineSettingsStream(const QString& settings)
{
    ClearStream();
    OutStreamText(settings);
    return StreamBytes();
}

void LoadEngineSettings()
{
    ProductDefinition& p = Instance();
    p.ProductMode = true;
    QFile file(EngineFolder() + QStringLiteral("main.dat"));
    QByteArray bytes;
    // A missing file reads as an empty definition: every ability off, no message.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    p.EngineSettings = ReadEngineSettingsStream(bytes);
    p.EngineSettingsCopy = p.EngineSettings;
    const QString& s = p.EngineSettings;
    p.SoftName = ScrambleText(GetPar(s, QStringLiteral("softname")), kProductTextKey);
    p.ProductUrl = ScrambleText(GetPar(s, QStringLiteral("softurl")), kProductTextKey);
    p.UpdateAddress = ScrambleText(GetPar(s, QStringLiteral("softupd")), kProductTextKey);
    p.TutorialsAddress = ScrambleText(GetPar(s, QStringLiteral("softtut")), kProductTextKey);
    p.DbExt = QStringLiteral(".") + GetPar(s, QStringLiteral("db_ext"));
    // A definition of ours may run the program without the product mode: the start page.
    if (GetPar(s, QStringLiteral("product_mode")) == QLatin1String("0"))
        p.ProductMode = false;
    InitGlobals();
    switch (ClampedInt32(ValD(GetPar(s, QStringLiteral("powered_by"))))) {
    case 0:
        p.PoweredByText = QStringLiteral("Vantrel Database");
        break;
    case 1:
        p.PoweredByText = QStringLiteral("Zym Engine");
        break;
    case 2:
        p.PoweredByText.clear();
        break;
    default:
        break;
    }
    for (int i = 0; i < 100; ++i) {
        const QString n = QString::number(i);
        const int32_t on = GetParLong(s, QStringLiteral("ability") + n);
        const int32_t off = GetParLong(s, QStringLiteral("abilityx") + n);
        p.EngineAbilities[static_cast<size_t>(i)] = static_cast<uint8_t>(on * (1 - off));
    }
    // A type that is no number counts as 0.
    if (ValD(GetPar(s, QStringLiteral("softtype"))) > 2) {
        p.ProductLockRecords = p.ProductLockFolders = p.ProductLockFonts = p.ProductLockSaving = true;
    }
    if (p.EngineAbilities[25] != 0)
        p.EngineMode = true;
    p.ShareAllowed = p.EngineAbilities[14] != 0;
    p.AbilityOff21 = p.EngineAbilities[21] == 0;
    p.AbilityOff15 = p.EngineAbilities[15] == 0;
}

QString GetEngineRaw(const QString& key)
{
    return GetPar(Instance().EngineSettings, key);
}

QString GetEngineSetting(const QString& name)
{
    static const char* const kPassed[] = {"soft_uid", "softinfo", "softtype", "dbsize", "lang"};
    for (const char* key : kPassed)
        if (name == QLatin1String(key))
            return GetEngineRaw(name);
    if (name == QLatin1String("options_file"))
        return Globals().AppPath + EngineOptionsFileName(GetEngineRaw(QStringLiteral("softuid")));
    return QString();
}

QString EngineOptionsFileName(const QString& identifier)
{
    return QStringLiteral("krx_qv_engine10_options") + identifier + QStringLiteral(".txt");
}

bool IsKnownHeadCode(int32_t code)
{
    return code == 50 || code == 100 || code == 300;
}

bool IsEngineCommand(const QString& command)
{
    static const QStringList words = {QStringLiteral("newdb"), QStringLiteral("opendb"),
                                      QStringLiteral("help"), QStringLiteral("web")};
    return words.contains(command);
}

QString EngineCommand(const QString& command, const QString& argument)
{
    if (command == QLatin1String("designer")) {
        StartupCalls().ShowDesigner(argument);
        return QString();
    }
    if (command == QLatin1String("help")) {
        const QString name = GetFileName(GetEngineRaw(QStringLiteral("helpfile")));
        const QString path = EngineFolder() + name;
        if (!name.isEmpty() && QFileInfo::exists(path) && !OpenUrlCall()(QUrl::fromLocalFile(path)))
            ReportEvent(ReplaceStar(GetText(4947, 0), path), QStringLiteral("warning"));
        return QString();
    }
    if (command == QLatin1String("web"))
        OpenProductHomePage();
    return QString();
}

bool OpenProductWebAddress()
{
    // The product definition is a file beside the program: what it names is opened only when
    // it is a web or mail address, never a program or a local file.
    const QUrl url = OpenableAddressUrl(ProductUrlPlain());
    return !url.isEmpty() && OpenUrlCall()(url);
}

bool OpenProductHomePage()
{
    if (OpenProductWebAddress())
        return true;
    const QString address = ProductUrlPlain().trimmed();
    ReportEvent(address.isEmpty() ? GetText(4948, 0) : ReplaceStar(GetText(4948, 1), address),
                QStringLiteral("warning"));
    return false;
}

ZYM_REGISTER_RESET(kResetStartup, ResetProductDefinition)
