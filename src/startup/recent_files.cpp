#include "startup/recent_files.h"

#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"
#include "platform/vb/module_reset.h"

namespace {
RecentFilesState& Instance()
{
    static RecentFilesState state;
    return state;
}
}  // namespace

RecentFilesState& RecentFiles()
{
    return Instance();
}

void ResetRecentFiles()
{
    Instance() = RecentFilesState{};
}

void AddRecentFile(const QString& path)
{
    if (path.isEmpty())
        return;
    auto& files = Options().RecentFiles;
    // Names on this system differ by case: only the same spelling is the same file.
    int match = -1;
    for (int i = 0; i < 32; ++i) {
        if (files[static_cast<size_t>(i)] == path) {
            match = i;
            break;
        }
    }
    for (int i = 30; i >= 0; --i) {
        if (match < 0 || i < match)
            files[static_cast<size_t>(i + 1)] = files[static_cast<size_t>(i)];
    }
    // Slot 32 is never used.
    files[32].clear();
    files[0] = path;
    RefreshRecentFilesMenu();
    // The file opened last again: the list is as it was, and the options file stays as well.
    if (match != 0)
        SaveOptionsIni();
}

void ClearRecentFiles()
{
    if (ShowMessage(GetText(2965, 1), kMsgYesNoCancel + kMsgQuestion, QString()) != kMsgYes)
        return;
    for (int i = 0; i < 32; ++i)
        Options().RecentFiles[static_cast<size_t>(i)] = QStringLiteral("-");
    RefreshRecentFilesMenu();
}

void RefreshRecentFilesMenu()
{
    RecentFilesState& s = Instance();
    RecentFilesMenu& m = s.Menu;
    for (int i = 0; i < 4; ++i) {
        const QString& entry = Options().RecentFiles[static_cast<size_t>(i)];
        const bool visible = entry != QLatin1String("-") && !Product().EngineMode;
        m.EntryVisible[static_cast<size_t>(i)] = visible;
        m.EntryCaption[static_cast<size_t>(i)] =
            visible ? QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') + ShortenPath(entry, 50)
                    : QString();
    }
    m.Line1Visible = true;
    m.QuitSeparatorVisible = s.Quit0Visible || s.Quit1Visible;
    m.Line2Visible = m.EntryVisible[0];
    if (s.OnMenuChanged)
        s.OnMenuChanged(m);
}

ZYM_REGISTER_RESET(kResetStartup, ResetRecentFiles)
