// Actions that talk to the user and to the rest of the machine: message boxes, sounds,
// opening documents and programs, ending the program, opening another database, marking the
// record windows for rebuilding and copying the open database to a backup.
#include "actions/message_actions.h"

#include "common/hook_table.h"
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "actions/sound_player_library.h"
#include "actions/view_arm_hooks.h"
#include "common/number_text_helpers.h"
#include "actions/view_batch.h"
#include "data/template_fill.h"
#include "engine/database/database_close.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/network_state.h"
#include "engine/database/storage_doors.h"
#include "platform/vb/late_library.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>

#include <memory>

namespace {

bool Begins(const QString& par, const char* prefix)
{
    return par.left(3) == QLatin1String(prefix);
}

QString Expanded(ArmCall& call, size_t index)
{
    return FillTemplateText(call.Pars[index], call.Rec, &call.Ctx, true);
}

// --- "show" ---

int32_t MessageStyle(const QString& kind)
{
    struct Row {
        const char* Kind;
        int32_t Style;
    };
    static const Row rows[] = {{"ok ", 64}, {"okc", 33}, {"occ", 17}, {"ync", 35}, {"ycc", 19},
                               {"cri", 16}, {"exc", 48}, {"ari", 34}, {"arc", 18}};
    if (kind.isEmpty())
        return 64;
    for (const Row& row : rows)
        if (Begins(kind, row.Kind))
            return row.Style;
    return 0;
}

QString AnswerWord(int32_t answer)
{
    switch (answer) {
    case kMsgOk:
        return QStringLiteral("ok");
    case kMsgYes:
        return QStringLiteral("yes");
    case kMsgNo:
        return QStringLiteral("no");
    case kMsgCancel:
        return QStringLiteral("cancel");
    case kMsgIgnore:
        return QStringLiteral("ignore");
    case kMsgAbort:
        return QStringLiteral("abort");
    case kMsgRetry:
        return QStringLiteral("retry");
    default:
        return QStringLiteral("0");
    }
}

void ShowBox(ArmCall& call)
{
    FlushViewBatch();
    const int32_t answer = ShowMessage(Expanded(call, 0), MessageStyle(call.Pars[2]), call.Pars[1], true);
    call.Result = AnswerWord(answer);
}

// --- "sound" ---

std::unique_ptr<SoundPlayer>& Player()
{
    static std::unique_ptr<SoundPlayer> player;
    return player;
}

SoundDeviceHooks QtSoundDevice()
{
    SoundDeviceHooks h;
    h.Open = [](const QString& path) {
        Player().reset();
        const auto make =
            reinterpret_cast<MakeSoundPlayerFn>(vb::LateLibraryEntry(kSoundLibrary, kMakeSoundPlayer));
        if (!make)
            return false;
        Player().reset(make());
        return Player()->Open(path);
    };
    // Each command acts on the open player; without one it does nothing, as a closed device.
    const auto onPlayer = [](void (SoundPlayer::*command)()) {
        return [command] {
            if (SoundPlayer* p = Player().get())
                (p->*command)();
        };
    };
    h.Play = onPlayer(&SoundPlayer::Play);
    h.Stop = onPlayer(&SoundPlayer::Stop);
    h.Pause = onPlayer(&SoundPlayer::Pause);
    h.Resume = onPlayer(&SoundPlayer::Play);
    h.Close = [] { Player().reset(); };
    h.SetVolume = [](int volume) {
        if (SoundPlayer* p = Player().get())
            p->SetVolume(static_cast<float>(std::clamp(volume, 0, 1000)) / 1000.0F);
    };
    return h;
}

HookTable<SoundDeviceHooks>& SoundTable()
{
    static HookTable<SoundDeviceHooks> table(
        "SoundDeviceHooks", QtSoundDevice(),
        {ZYM_HOOK_SEAM(SoundDeviceHooks, Open), ZYM_HOOK_SEAM(SoundDeviceHooks, Play),
         ZYM_HOOK_SEAM(SoundDeviceHooks, Stop), ZYM_HOOK_SEAM(SoundDeviceHooks, Pause),
         ZYM_HOOK_SEAM(SoundDeviceHooks, Resume), ZYM_HOOK_SEAM(SoundDeviceHooks, Close),
         ZYM_HOOK_SEAM(SoundDeviceHooks, SetVolume)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(SoundTable)

void LogIgnoredSoundCommand(const QString& command)
{
    ReportEvent(QStringLiteral("Sound command ignored: ") + command, QStringLiteral("log"));
}

void StopAndClose()
{
    SoundTable().Calls().Stop();
    SoundTable().Calls().Close();
    DatabaseClose().SoundOpen = false;
}

// The device's command strings reduced to what the player does: play, stop, pause, resume,
// close and a volume setting; anything else is only logged.
void SendSoundCommand(const QString& command)
{
    static const QRegularExpression volume(QStringLiteral("\\bvolume\\s+(?:to\\s+)?(\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString verb = command.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    const std::pair<const char*, std::function<void()>*> verbs[] = {
        {"play", &SoundTable().Calls().Play},   {"stop", &SoundTable().Calls().Stop},
        {"pause", &SoundTable().Calls().Pause}, {"resume", &SoundTable().Calls().Resume},
        {"close", &SoundTable().Calls().Close},
    };
    for (const auto& [name, run] : verbs)
        if (verb == QLatin1String(name)) {
            (*run)();
            return;
        }
    if (const QRegularExpressionMatch m = volume.match(command); m.hasMatch()) {
        SoundTable().Calls().SetVolume(m.captured(1).toInt());
        return;
    }
    LogIgnoredSoundCommand(command);
}

void Sound(ArmCall& call)
{
    const QString mode = call.Pars[1].left(3).toLower();
    if (mode.isEmpty() || mode == QLatin1String("asy")) {
        if (DatabaseClose().SoundOpen)
            StopAndClose();
        const QString path = Expanded(call, 0);
        if (!FileExists(path)) {
            ScriptError(QStringLiteral("'") + path + QStringLiteral("' - file not found."));
            return;
        }
        const QString extra = Expanded(call, 2).trimmed();
        if (!extra.isEmpty())
            LogIgnoredSoundCommand(extra);
        if (!SoundTable().Calls().Open(path)) {
            SoundTable().Calls().Close();
            ScriptError(QStringLiteral("'") + path + QStringLiteral("' file can not be played."));
            return;
        }
        SoundTable().Calls().Play();
        DatabaseClose().SoundOpen = true;
    } else if (mode == QLatin1String("sto")) {
        if (DatabaseClose().SoundOpen)
            StopAndClose();
    } else if (mode == QLatin1String("set")) {
        SendSoundCommand(Expanded(call, 2));
    }
}

// --- "execute" ---

DesktopLaunchHooks RealDesktopLaunch()
{
    DesktopLaunchHooks h;
    h.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    h.StartProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return h;
}

HookTable<DesktopLaunchHooks>& LaunchTable()
{
    static HookTable<DesktopLaunchHooks> table(
        "DesktopLaunchHooks", RealDesktopLaunch(),
        {ZYM_HOOK_SEAM(DesktopLaunchHooks, OpenUrl), ZYM_HOOK_SEAM(DesktopLaunchHooks, StartProgram)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(LaunchTable)

bool IsAddress(const QString& target)
{
    // A scheme of two letters or more: "C:" stays a path, "mailto:" and "https:" do not.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

// --- "backup" ---

void Backup(ArmCall& call)
{
    if (!IsNotNetworked(false))
        return;
    QString suffix;
    if (Begins(call.Pars[1], "ndx"))
        suffix = BackupDateSuffix();
    else if (!Begins(call.Pars[1], "nxx"))
        suffix = BackupDateSuffix() + QLatin1Char('_') + BackupTimeSuffix();
    const QString named = Expanded(call, 0);
    const QString folder = GetFolder(named);
    QString target;
    if (!folder.isEmpty() && FolderExists(folder) && !call.Pars[0].isEmpty()) {
        target = InsertBeforeExtension(named, suffix);
        if (FileExists(target) && !Begins(call.Pars[2], "alw") &&
            ShowMessage(ReplaceStar(GetText(502, 1), target), kMsgYesNoCancel + kMsgQuestion) != kMsgYes)
            return;
    } else {
        const QString start =
            InsertBeforeExtension(QDir::home().filePath(QStringLiteral("backup")) + Product().DbExt, suffix);
        target = StartupCalls().AskSaveFile(QStringLiteral("*"), QString(), start, false);
        if (target.isEmpty() || target == QLatin1String("cancel"))
            return;
    }
    if (FileExists(target) && !CheckFileAccess(target, false, true, true))
        return;
    // Copying the file onto itself would destroy the database being copied.
    const QString open = QFileInfo(OpenDatabasePath()).canonicalFilePath();
    if (!open.isEmpty() && QFileInfo(target).canonicalFilePath() == open) {
        ScriptError(ReplaceStar(GetText(511, 1), target));
        return;
    }
    const bool copied = CopyDatabaseFile(target, [](int32_t percent) {
        StartupCalls().ShowProgress(QString::number(percent), GetText(511, 2), false);
    });
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    if (!copied) {
        ScriptError(ReplaceStar(GetText(511, 3), target));
        return;
    }
    if (!Begins(call.Pars[3], "nop"))
        ShowMessage(ReplaceStar(GetText(511, 0), target), kMsgInformation);
}

}  // namespace

SoundDeviceHooks& SoundDevice()
{
    return SoundTable().Calls();
}

void ResetSoundDevice()
{
    Player().reset();
    SoundTable().Reset();
}

void CloseSoundDeviceIfOpen()
{
    if (DatabaseClose().SoundOpen)
        StopAndClose();
}

DesktopLaunchHooks& DesktopLaunch()
{
    return LaunchTable().Calls();
}

void ResetDesktopLaunch()
{
    LaunchTable().Reset();
}

QStringList SplitArguments(const QString& parameters, const std::function<QString(const QString&)>& fill)
{
    // Each placeholder stands in as one mark of characters no command line holds, so that
    // the split sees only the author's own blanks and quotes.
    constexpr char16_t kOpen = 0xE000, kClose = 0xE001;
    if (parameters.contains(QChar(kOpen)) || parameters.contains(QChar(kClose)))
        return {};
    const QStringList pieces = SplitAtPlaceholders(parameters);
    QString marked;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        marked += i % 2 == 0 ? pieces[i] : QChar(kOpen) + QString::number(i) + QChar(kClose);
    QStringList arguments = QProcess::splitCommand(marked);
    for (QString& argument : arguments) {
        QString text;
        qsizetype at = 0;
        for (qsizetype open; (open = argument.indexOf(QChar(kOpen), at)) >= 0;) {
            const qsizetype close = argument.indexOf(QChar(kClose), open);
            text += QStringView(argument).mid(at, open - at);
            text += pieces.value(argument.mid(open + 1, close - open - 1).toInt());
            at = close + 1;
        }
        text += QStringView(argument).mid(at);
        argument = fill(text);
    }
    arguments.removeAll(QString());
    return arguments;
}

void OpenWithDesktop(const QString& target, const QStringList& arguments)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return;
    if (IsAddress(trimmed)) {
        LaunchTable().Calls().OpenUrl(QUrl(trimmed));
        return;
    }
    const QFileInfo file(trimmed);
    QString program;
    if (file.isFile() && file.isExecutable())
        program = file.absoluteFilePath();
    else if (!file.exists() && !trimmed.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(trimmed);
    if (!program.isEmpty())
        LaunchTable().Calls().StartProgram(program, arguments);
    else
        LaunchTable().Calls().OpenUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

QString BackupDateSuffix()
{
    const QDate d = QDate::currentDate();
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString BackupTimeSuffix()
{
    const QTime t = QTime::currentTime();
    return QStringLiteral("%1_%2").arg(t.hour()).arg(t.minute());
}

void RunMessageActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("show")) {
        ShowBox(call);
    } else if (code == QLatin1String("sound")) {
        Sound(call);
    } else if (code == QLatin1String("exit")) {
        ViewArmCalls().CloseMainWindow();
    } else if (code == QLatin1String("execute")) {
        OpenWithDesktop(Expanded(call, 0), SplitArguments(call.Pars[1], [&](const QString& argument) {
                            return FillTemplateText(argument, call.Rec, &call.Ctx, true);
                        }));
    } else if (code == QLatin1String("opendb")) {
        const QString user = Expanded(call, 1);
        const QString password = Expanded(call, 2);
        ViewArmCalls().QueueDatabaseOpen(Expanded(call, 0), user, password);
    } else if (code == QLatin1String("editor")) {
        ViewArmCalls().MarkRecordWindowsRebuild();
        EngineCommand(QStringLiteral("designer"), QStringLiteral("designerPrepareEditMode"));
    } else if (code == QLatin1String("backup")) {
        Backup(call);
    }
}

namespace {
void ResetMessageActionHooks()
{
    ResetSoundDevice();
    ResetDesktopLaunch();
}
}  // namespace

ZYM_REGISTER_RESET(kResetActions, ResetMessageActionHooks)
