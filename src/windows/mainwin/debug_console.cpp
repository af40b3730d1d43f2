// The developer panel of the main window and the console of its command button.
#include "windows/dialogs/choosers/pickers.h"
#include "session/database_session.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_open.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/users/users_login.h"
#include "common/number_text.h"
#include "windows/mainwin/database_timers.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "engine/database/storage_doors.h"
#include "windows/render/root_paint.h"
#include "startup/debug_panel.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include "engine/database/serializer.h"
#include "common/number_text_helpers.h"
#include "engine/records/record_element.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "startup/event_report.h"
#include "windows/dialogs/progress_line.h"
#include "windows/render/record_show.h"
#include "windows/startup/file_dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Confirmed(const QString& command)
{
    return ShowMessage(GetText(1472, 1) + command, kMsgYesNo + kMsgQuestion, QString()) == kMsgYes;
}

void EmptyTopFolderSettings()
{
    RootData top;
    LoadRootEl(3, top, 0, false);
    ShowMessage(GetText(1472, 2) + top.Params, kMsgOkOnly, QString());
    top.Params.clear();
    SaveRootEl(3, top, false);
}

void ResetDeliveredOptions()
{
    ProgramOptions& o = Options();
    for (QString& slot : o.RecentFiles)
        slot = QStringLiteral("-");
    o.WindowState = 2;
    o.Width = 0;
    o.Height = 0;
    o.FirstStart.clear();
    o.CharSet = 1;
    o.ReportFont = FontDef{};
    o.ReportFont.Name = QStringLiteral("Times New Roman");
    o.ReportFont.Size = 12;
    o.GridSnap = true;
    o.GridX = 100;
    o.GridY = 100;
    SaveOptionsIni();
}

// Report elements in the old default face take the report font, one size step up.
void ConvertReportFonts()
{
    const FontDef& reportFont = Options().ReportFont;
    ReportTablesState& rt = ReportTables();
    for (int32_t a = 0; a < rt.AreaCount && a < static_cast<int32_t>(rt.Areas.size()); ++a)
        for (ReportElement& e : rt.Areas[static_cast<size_t>(a)].Elements) {
            FontDef font = TextToFont(GetPar(e.Pars, QStringLiteral("font")));
            if (font.Name != QLatin1String("MS Sans Serif"))
                continue;
            font.Name = reportFont.Name;
            font.Size = static_cast<int16_t>(std::floor(font.Size * 1.26));
            SetPar(e.Pars, QStringLiteral("font"), FontToText(font));
        }
}

// The settings, databases and folder head as they are delivered; the program then ends.
void ResetToDelivered()
{
    ResetDeliveredOptions();
    EmptyTopFolderSettings();
    SaveDB();
    CloseDB();
    PrepareNoDatabaseMode();
    CloseSoftware();
}

// The databases delivered in the engine folder are made ready to ship.
void PrepareDeliveredDatabases()
{
    const QString engine = Globals().AppPath + Globals().EngineDir;
    const QString ext = Product().DbExt;
    if (OpenDatabase(engine + QStringLiteral("example") + ext, false, QString(), QString())) {
        Model().DatabaseNow.PaneSize4 = 3000;
        RefreshRootView(false);
        EmptyTopFolderSettings();
    }
    if (OpenDatabase(engine + QStringLiteral("empty") + ext, false, QString(), QString()))
        EmptyTopFolderSettings();
    if (OpenDatabase(engine + QStringLiteral("templates.dat"), false, QString(), QString()))
        EmptyTopFolderSettings();
    ResetToDelivered();
    SaveOptionsIni();
}

// What the panel writes lists a database's contents: only its owner may read it, whatever
// the file held before.
bool WriteOwnerOnlyFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        ok = n > 0;
        done += ok ? n : 0;
    }
    return ::close(fd) == 0 && ok;
}

// The developer's answer of a save chooser, empty when cancelled.
QString AskOutputFile(const QString& start)
{
    const QString path = AskSaveFile(QString(), GetText(9101, 2), start, false);
    return path == QLatin1String("cancel") ? QString() : path;
}

void WriteOrTell(const QString& path, const QString& text)
{
    if (!WriteOwnerOnlyFile(path, text.toUtf8()))
        ShowMessage(ReplaceStar(GetText(9101, 5), path), kMsgExclamation);
}

bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void SaveDatabaseCopy()
{
    const QString open = OpenDatabasePath();
    const QString target = AskOutputFile(open);
    if (target.isEmpty())
        return;
    // A "replace" of the open file would copy the database onto itself.
    if (SameFile(target, open) || SameFile(target, Serializer().DBFilePath)) {
        ShowMessage(GetText(9101, 3), kMsgExclamation);
        return;
    }
    int32_t result = 0;
    ffProMakeCopy(
        target, [](int32_t, int32_t percent) { ShowProgress(QString::number(percent), QString()); }, result);
    ShowProgress(QStringLiteral("200"), QString());
    if (result != 0)
        ShowMessage(ReplaceStar(GetText(9101, 4), target), kMsgExclamation);
}

void GoToRecordByID()
{
    bool ok = false;
    const QString answer = InputText(GetText(9101, 1), QString(), false, ok);
    if (!ok)
        return;
    const double id = ValD(answer);
    if (id >= 1 && id <= 2147483647.0)
        frSetRecord(static_cast<int32_t>(std::nearbyint(id)), false, false, false);
}

QString RecordLines(RecordData& record)
{
    QString text = QStringLiteral("*** ID=%1, Form=%2, Root=%3\r\n")
                       .arg(record.ID)
                       .arg(record.FormID)
                       .arg(record.RootID);
    for (int32_t i = 0; i < record.FieldCount && i < static_cast<int32_t>(record.FieldIDs.size()); ++i)
        text += QString::number(record.FieldIDs[static_cast<size_t>(i)]) + QLatin1Char('=') +
                record.Value(static_cast<size_t>(i)) + QStringLiteral("\r\n");
    return text + QStringLiteral("\r\n");
}

}  // namespace

void DebugButtClick(int index)
{
    if (!DebugPanelAllowed())
        return;
    switch (index) {
    case 0:
        SaveDatabaseCopy();
        break;
    case 1:
        GoToRecordByID();
        break;
    case 2:
        AskDebugCommand();
        break;
    case 3:
        RestoreDBToText();
        break;
    default:
        break;
    }
}

void DebugRestoreButt_Click()
{
    SetDebugPanelMinimized(false);
    MainForm& w = MainWindow();
    w.DebugFrame.Move((w.ScaleWidth() - w.DebugFrame.Width()) / 2,
                      (w.ScaleHeight() - w.DebugFrame.Height()) / 2);
    w.DebugFrame.ZOrder(0);
}

void DebugDragLab_MouseDown(int, int, double x, double y)
{
    if (DebugPanel().DebugPanelMinimized)
        SetDebugPanelMinimized(false);
    MainForm& w = MainWindow();
    w.DebugDragX = static_cast<int32_t>(std::lround(x));
    w.DebugDragY = static_cast<int32_t>(std::lround(y));
    w.DebugFrame.ZOrder(0);
}

void DebugDragLab_MouseMove(int button, int, double x, double y)
{
    if (!(button & ui::vbLeftButton))
        return;
    MainForm& w = MainWindow();
    w.DebugFrame.Move(w.DebugFrame.Left() + x - w.DebugDragX, w.DebugFrame.Top() + y - w.DebugDragY);
}

void lssNewGroup(QString& text, const QString& name)
{
    text += QStringLiteral("\r\n\r\n[") + name + QLatin1Char(']');
}

void lssNewLine(QString& text, int64_t number, const QString& value)
{
    text += QStringLiteral("\r\n") + QString::number(number).leftJustified(10, QLatin1Char(' ')) + value;
}

QString FormsExportText()
{
    ModelState& m = Model();
    QString text;
    for (int32_t i = 0; i < m.DatabaseNow.FormCount; ++i) {
        const FormDef& form = m.Forms[i];
        lssNewGroup(text, QStringLiteral("form") + QString::number(form.ID));
        lssNewLine(text, 0, form.Name);
        for (int32_t k = 0; k < form.ElementCount && k < static_cast<int32_t>(form.Elements.size()); ++k) {
            const ElementDef& e = form.Elements[static_cast<size_t>(k)];
            if (GetElementDataType(form, e, false) == kTypeNone)
                lssNewLine(text, e.ID, e.Name);
        }
    }
    return text;
}

void ExportFormsText()
{
    if (!DebugPanelAllowed())
        return;
    const QString path = AskOutputFile(QStringLiteral("out.txt"));
    if (!path.isEmpty())
        WriteOrTell(path, FormsExportText());
}

void RestoreDBToText()
{
    if (!DebugPanelAllowed())
        return;
    if (!Globals().NoDatabase) {
        ShowMessage(GetText(9101, 0), kMsgOkOnly);
        return;
    }
    const QString source = AskOpenFile(QString(), QString(), false, QString());
    if (source.isEmpty() || source == QLatin1String("cancel"))
        return;
    const QString target =
        AskOutputFile(QFileInfo(source).absolutePath() + QStringLiteral("/zym_restored.txt"));
    if (target.isEmpty())
        return;
    DllOpenFile(source);
    int32_t count = 0;
    ffProGetElN(count);
    ReportEvent(QStringLiteral("El N=") + QString::number(count), QStringLiteral("debug"));
    QString text;
    for (int32_t id = 1; id < count; ++id) {
        int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
        ffProGetLayoutEl(id, size, spare, freeSlot, freeKind, present);
        if (!present || freeSlot)
            continue;
        int32_t tag = 0;
        ffProGetElType(id, tag);
        if (tag != kRecordTag)
            continue;
        int32_t state = 0;
        BeginSerialize(true);
        ffReadRecBegin(id, state, 0, 0);
        if (state == 2) {
            int32_t first = 0;
            ffIn4(first);
            RecordData record;
            InitRecordData(record);
            // A body the reader refuses gives no lines; the walk goes on.
            if (SerializeRecord(true, record, 0) && !SerializeDamaged())
                text += RecordLines(record);
        }
        ffReadElEnd();
    }
    ffClose();
    WriteOrTell(target, text);
}

bool DebugPanelAllowed()
{
    // The panel's commands rewrite databases and settings: only for a user with full access,
    // and only where the developer tools are switched on.
    return DeveloperToolsOn() && CheckFullAccess(false);
}

void ShowDebugPanel(bool show)
{
    if (show && !DebugPanelAllowed())
        show = false;
    Globals().DebugMode = show;
    MainForm& w = MainWindow();
    w.DebugFrame.SetVisible(show);
    w.DebugFrame.ZOrder(0);
}

void SetDebugPanelMinimized(bool minimized)
{
    DebugPanel().DebugPanelMinimized = minimized;
    MainForm& w = MainWindow();
    w.DebugMinButt.SetVisible(!minimized);
    w.DebugRestoreButt.SetVisible(minimized);
    w.DebugFrame.SetHeight(minimized ? kDebugPanelMinimizedHeight : kDebugPanelRestoredHeight);
    PlaceDebugPanel();
}

void PlaceDebugPanel()
{
    if (!DebugPanel().DebugPanelMinimized)
        return;
    MainForm& w = MainWindow();
    w.DebugFrame.Move((w.ScaleWidth() - w.DebugFrame.Width()) / 2, w.MainStatus.Top() + Globals().TwipsY);
}

void ShowDebugRecord(RecordData& record)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    DebugPanelState& panel = DebugPanel();
    panel.DebugPanelFilling = true;
    w.DebugLab(0).SetCaption(QStringLiteral("RecordNow ID=") + QString::number(record.ID));
    w.DebugLab(2).SetCaption(QStringLiteral("Form ID=") + QString::number(record.FormID));
    w.DebugCheck(0).SetValue(
        GetParLong(zqGetData(record, kFieldRecordParams), QStringLiteral("debug_save_in_empty")) == 1 ? 1
                                                                                                      : 0);
    w.DebugCheck(0).SetVisible(true);
    panel.DebugPanelFilling = false;
}

void ShowDebugRoot(int32_t rootID, bool saveInEmpty, bool pageView)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    DebugPanelState& panel = DebugPanel();
    panel.DebugPanelFilling = true;
    w.DebugLab(1).SetCaption(QStringLiteral("RootNow ID=") + QString::number(rootID));
    w.DebugCheck(1).SetValue(saveInEmpty ? 1 : 0);
    // A folder page shows no record to mark.
    if (pageView)
        w.DebugCheck(0).SetVisible(false);
    panel.DebugPanelFilling = false;
}

void DebugCheckClick(int index)
{
    if (DebugPanel().DebugPanelFilling || !MainWindowLoaded())
        return;
    ModelState& m = Model();
    const QString value = QString::number(MainWindow().DebugCheck(index).Value() == 1 ? 1 : 0);
    if (index == 0 && m.RecordNow.ID > 0) {
        QString params = zqGetData(m.RecordNow, kFieldRecordParams);
        SetPar(params, QStringLiteral("debug_save_in_empty"), value);
        SetFieldData(m.RecordNow, kFieldRecordParams, params, true, false);
        SaveRecord(m.RecordNow, false, false);
    } else if (index == 1 && m.RootNow.ID > 0) {
        SetPar(m.RootNow.Params, QStringLiteral("debug_save_in_empty"), value);
        SaveRootEl(m.RootNow.ID, m.RootNow, false);
    } else if (index == 2) {
        DebugPanel().NoMailing = value == u"1";
    } else if (index == 3) {
        DatabaseTimers().NoTimersChecked = value == u"1";
    }
}

void AskDebugCommand()
{
    if (!DebugPanelAllowed())
        return;
    bool ok = false;
    const QString command = InputText(GetText(1472, 3), QString(), false, ok);
    if (ok && !command.isEmpty())
        RunDebugCommand(command);
}

void RunDebugCommand(const QString& text)
{
    if (!DebugPanelAllowed())
        return;
    const QString command = text.trimmed().toLower();
    if (command == QLatin1String("write file type")) {
        if (!Confirmed(command))
            return;
        int32_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
        ReadHeadNumbers(b1, b2, b3, b4);
        bool ok = false;
        const QString answer = InputText(GetText(1472, 4), QString::number(b3), false, ok);
        if (!ok)
            return;
        WriteHeadNumbers(b1, b2, ClampedInt32(std::nearbyint(ValD(answer))), b4);
    } else if (command == QLatin1String("new database")) {
        bool ok = false;
        QString path = InputText(GetText(1472, 5), QStringLiteral("newdb") + Product().DbExt, false, ok);
        if (ok && !path.isEmpty())
            CreateNewDB(path);
    } else if (command == QLatin1String("font")) {
        ConvertReportFonts();
    } else if (command == QLatin1String("release")) {
        if (Confirmed(command))
            PrepareDeliveredDatabases();
    } else if (command == QLatin1String("nopdb")) {
        if (Confirmed(command))
            EmptyTopFolderSettings();
    } else if (command == QLatin1String("nop")) {
        if (Confirmed(command))
            ResetToDelivered();
    } else {
        ShowMessage(GetText(1472, 0), kMsgOkOnly, QString());
    }
}
