#include "startup/program_folders.h"

#include "startup/known_folders.h"
#include "startup/startup_hooks.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "startup/intro_form.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <QTextStream>
#include <QtEndian>

#include <cstdlib>
#include <thread>
#include <utility>
#include "platform/vb/module_reset.h"

namespace {
ProgramFoldersState& Instance()
{
    static ProgramFoldersState state;
    return state;
}

// The examples copied into a new per-user folder: nothing of the start needs them until the
// welcome page lists them, so they are copied beside the start instead of before it. Only
// file copies run on the thread; what failed is told once it is joined.
struct DeliveredCopies {
    std::thread Copier;
    QStringList Failed;  // written by the copier, read after the join
    ~DeliveredCopies()
    {
        if (Copier.joinable())
            Copier.join();
    }
    void Join()
    {
        if (!Copier.joinable())
            return;
        Copier.join();
        for (const QString& source : std::exchange(Failed, {}))
            ReportEvent(QStringLiteral("The example could not be copied: ") + source,
                        QStringLiteral("warning"));
    }
};

DeliveredCopies& Delivered()
{
    static DeliveredCopies copies;
    return copies;
}

void StartDeliveredCopies(const QString& engine, const QString& folder)
{
    DeliveredCopies& d = Delivered();
    d.Join();
    const QString ext = Product().DbExt;
    const QStringList names{QStringLiteral("example") + ext, QStringLiteral("demo") + ext,
                            QStringLiteral("templates.dat")};
    d.Copier = std::thread([&d, engine, folder, names] {
        for (const QString& name : names)
            if (QFileInfo::exists(engine + name) && !QFile::copy(engine + name, folder + name))
                d.Failed.push_back(engine + name);
    });
}

void CopyDefaultOptions(const QString& folder)
{
    const QString source = Globals().AppPath + QStringLiteral("data/options.ini");
    if (!QFile::copy(source, folder + QStringLiteral("options.ini")))
        ReportEvent(QStringLiteral("The default options file could not be copied: ") + source,
                    QStringLiteral("warning"));
}
}  // namespace

ProgramFoldersState& ProgramFolders()
{
    return Instance();
}

void ResetProgramFolders()
{
    Delivered().Join();
    // The run's temp folder is private to it: a fresh start would make another and leave this one.
    RemoveTempFolder();
    Instance() = ProgramFoldersState{};
}

void WaitForDeliveredCopies()
{
    Delivered().Join();
}

QString GetUserDataFolder()
{
    ProgramFoldersState& s = Instance();
    s.ProductName = SoftNamePlain();
    if (s.UserDataFolder.isEmpty()) {
        const QString caption = IntroBuildLabelCaption();
        s.UserDataFolder = GetSpecialFolder(26) + s.ProductName + QLatin1Char(' ') +
                           QString::number(GetParLong(Product().EngineSettings, QStringLiteral("build"))) +
                           QLatin1Char(' ') + caption.mid(1) + QLatin1Char(' ') +
                           GetEngineRaw(QStringLiteral("soft_uid")) + QLatin1Char('/');
    }
    const QString& folder = s.UserDataFolder;
    if (!QFileInfo(folder).isDir()) {
        // The application-data folder itself may not exist yet for a new user.
        if (!QDir().mkpath(folder)) {
            ReportEvent(QStringLiteral("The user data folder could not be created: ") + folder,
                        QStringLiteral("warning"));
            return folder;
        }
        CopyDefaultOptions(folder);
        StartDeliveredCopies(Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/"), folder);
    } else if (!QFileInfo::exists(folder + QStringLiteral("options.ini"))) {
        CopyDefaultOptions(folder);
    }
    return folder;
}

QString DatabaseOpenFolder()
{
    const QString& last = Options().RecentFiles[0];
    // A server address ("host::port") names no folder.
    if (!last.isEmpty() && last != QLatin1String("-") && !last.contains(QLatin1String("::"))) {
        const QFileInfo file(last);
        if (file.absoluteDir().exists())
            return file.absolutePath() + QLatin1Char('/');
    }
    return GetUserDataFolder();
}

QString GetTempFolder()
{
    ProgramFoldersState& s = Instance();
    if (!s.TempFolder.isEmpty())
        return s.TempFolder;
    // mkdtemp picks the name and creates the folder in one step, mode 0700.
    QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zym_tempXXXXXX"));
    if (!mkdtemp(templ.data())) {
        ReportEvent(QStringLiteral("The temp folder could not be created in ") + QDir::tempPath(),
                    QStringLiteral("error"));
        return QString();
    }
    s.TempFolder = QFile::decodeName(templ) + QLatin1Char('/');
    return s.TempFolder;
}

void RemoveTempFolder()
{
    ProgramFoldersState& s = Instance();
    if (s.TempFolder.isEmpty())
        return;
    QDir(s.TempFolder).removeRecursively();
    s.TempFolder.clear();
}

bool OpenNetworkLinkFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString line = in.readLine();
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    file.close();
    if (line.contains(QLatin1String("network")))
        StartupCalls().ShowWizard(6, line, QString());
    else
        ShowMessage(ReplaceStar(GetText(6630, 0), path), kMsgExclamation, QString());
    return false;
}

int32_t GetSystemVolumeSerial()
{
    ProgramFoldersState& s = Instance();
    if (s.VolumeSerial != 0)
        return s.VolumeSerial;
    // The machine id identifies this computer as the system disk's serial did.
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        return 0;
    const QByteArray digest = QCryptographicHash::hash(id, QCryptographicHash::Sha1);
    s.VolumeSerial = qFromLittleEndian<qint32>(digest.constData());
    return s.VolumeSerial;
}

int16_t CountOccurrences(const QString& text, const QString& find)
{
    if (find.isEmpty())
        return 0;
    int16_t count = 0;
    qsizetype at = text.indexOf(find, 0, Qt::CaseSensitive);
    while (at >= 0) {
        ++count;
        at = text.indexOf(find, at + 1, Qt::CaseSensitive);
    }
    return count;
}

ZYM_REGISTER_RESET(kResetStartup, ResetProgramFolders)
