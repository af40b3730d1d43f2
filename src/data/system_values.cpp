/*
 * Answers reads of the built-in names with text worked out at the moment of the read. SystemValue
 * is the way in: it handles the two HTML list names first, then matches the name against
 * Globals().BuiltinVarTable and calls the function at the same position in Values(). Those
 * functions read Model(), Globals(), the clock or DataCalls(); a network client gets the server
 * date and time through AskServer instead. The state kept here is g_state, whose QueryDateMode
 * changes how TodayText and ServerDate write a date until ResetSystemValues puts the default back.
 */
#include "data/system_values.h"

#include "data/data_hooks.h"
#include "data/script_variables.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/users/access_levels.h"
#include "engine/database/database_close.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/server_link.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "startup/date_time_text.h"
#include "startup/globals.h"
#include "startup/known_folders.h"
#include "startup/program_folders.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QTime>

#include <array>
#include <functional>

namespace {

SystemValueState g_state;

QString Two(int n)
{
    return PadZeros(QString::number(n), 2);
}

// asNumber is tested first, so it wins over QueryDateMode. The number is written with 'f' and 0
// decimals because the default form keeps six significant digits and would turn a longer number
// into exponent form.
QString TodayText(bool asNumber)
{
    const QDate today = QDate::currentDate();
    if (asNumber)
        return QString::number(MakeDateValue(today.year(), today.month(), today.day()), 'f', 0);
    if (g_state.QueryDateMode)
        return FormatDateParts(QString::number(today.year()), QString::number(today.month()),
                               QString::number(today.day()));
    return vb::CStrDate(vb::Date());
}

QString TimeText()
{
    const QTime now = QTime::currentTime();
    return FormatTimeParts(Two(now.hour()), Two(now.minute()), Two(now.second()));
}

bool IsClient()
{
    return Model().NetMode == kNetClient;
}

// Off a client this machine's clock is the server's clock. On a client the first four characters
// of the answer are dropped, and no answer gives empty text.
QString ServerTime()
{
    if (!IsClient())
        return TimeText();
    const QString answer = AskServer(QStringLiteral("TIME"));
    return answer.isEmpty() ? QString() : answer.mid(4);
}

QString ServerDate(bool asNumber)
{
    if (!IsClient())
        return TodayText(asNumber);
    const QString answer = AskServer(QStringLiteral("DATE"));
    if (answer.isEmpty())
        return QString();
    // Part 0 is skipped, parts 1 to 3 are year, month and day, and the rest is ready-made date
    // text. "X-2024-3-9-09-03-2024" gives 2024, 3 and 9, and joining from part 4 restores
    // "09-03-2024". A missing part reads as empty text.
    const QStringList parts = answer.split(QLatin1Char('-'));
    const auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    if (asNumber)
        return QString::number(MakeDateValue(ValD(part(1)), ValD(part(2)), ValD(part(3))), 'f', 0);
    if (g_state.QueryDateMode)
        return FormatDateParts(part(1), part(2), part(3));
    // The server's own date text may hold "-" itself.
    return parts.mid(4).join(QLatin1Char('-'));
}

// The result points into Model().Users, so use it at once and do not keep it across a change of
// that list. Null means that no valid user is current.
const UserDef* CurrentUser()
{
    const ModelState& m = Model();
    if (m.UserIndexNow < 0 || m.UserIndexNow >= static_cast<int32_t>(m.Users.size()))
        return nullptr;
    return &m.Users[static_cast<size_t>(m.UserIndexNow)];
}

// A valid group index alone is not enough: without a current user the group name is empty too.
QString UserGroupName()
{
    const ModelState& m = Model();
    if (!CurrentUser() || m.GroupIndexNow < 0 || m.GroupIndexNow >= static_cast<int32_t>(m.Groups.size()))
        return QString();
    return m.Groups[static_cast<size_t>(m.GroupIndexNow)].Name;
}

QString AllUsers()
{
    const ModelState& m = Model();
    QStringList names;
    for (int32_t i = 0; i < m.UserCount && i < static_cast<int32_t>(m.Users.size()); ++i)
        names << m.Users[static_cast<size_t>(i)].Login;
    return names.join(QStringLiteral("\r\n"));
}

QString CurFolderPath()
{
    const RootData& now = Model().RootNow;
    // The path grows from the right: for folder C inside B inside A it goes from "C" to "B\C" to
    // "A\B\C". A ParentID of 0 or less ends the climb.
    QString path = now.Name;
    QSet<int32_t> seen{now.ID};
    int32_t id = now.ParentID;
    // A damaged tree may lead back into itself: every folder is passed once.
    while (id > 0 && !seen.contains(id)) {
        seen.insert(id);
        RootData parent;
        LoadRootEl(id, parent, 0, false);
        path = parent.Name + QLatin1Char('\\') + path;
        id = parent.ParentID;
    }
    return path;
}

QString RecWrite()
{
    RecordData& rec = Model().RecordNow;
    return CanEditRecord(rec, true) ? QStringLiteral("1") : QStringLiteral("0");
}

QString CommandLineShown()
{
    QString line = Globals().CommandLine;
    line.remove(QLatin1Char('"'));
    // The text after "-password:" (10 characters) is cut up to the next "#", or to the end without
    // one: "-password:abc#x" is shown as "-password:#x". The quotes are removed before this
    // search, so the positions hold for the shortened line.
    const qsizetype at = line.indexOf(QLatin1String("-password:"), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const qsizetype from = at + 10;
        const qsizetype end = line.indexOf(QLatin1Char('#'), from);
        line.remove(from, (end < 0 ? line.size() : end) - from);
    }
    return line;
}

QString Escaped(const QString& name)
{
    return name.toHtmlEscaped();
}

QString QueriesList()
{
    const DatabaseDef& db = Model().DatabaseNow;
    QString html;
    for (int i = 0; i < db.QueryCount && i < static_cast<int>(db.Queries.size()); ++i) {
        const QueryDef& q = db.Queries[static_cast<size_t>(i)];
        if (GetParLong(q.Params, QStringLiteral("nomenu")) != 0)
            continue;
        // The command carries the numeric ID, while the name is only shown and is escaped so that
        // "<" or "&" in it cannot become markup.
        html += QStringLiteral("<li><!run_query {") + QString::number(q.ID) + QStringLiteral("}!>") +
                Escaped(q.Name) + QStringLiteral("</a>");
    }
    return html;
}

QString SubfoldersList()
{
    const RootData& now = Model().RootNow;
    QString html;
    for (int32_t i = 0; i < now.SubRootCount && i < static_cast<int32_t>(now.SubRootID.size()); ++i) {
        const int32_t id = now.SubRootID[static_cast<size_t>(i)];
        RootData sub;
        LoadRootEl(id, sub, 0, false);
        html += QStringLiteral("<li><!select_root {") + QString::number(id) + QStringLiteral("}!>") +
                Escaped(sub.Name) + QStringLiteral("</a>");
    }
    return html;
}

// The values in the order of the built-in names.
using ValueOf = std::function<QString(bool asNumber)>;
const std::array<ValueOf, 23>& Values()
{
    // The table is built once but holds functions, not results, so each read is fresh. A position
    // here must equal the name's position in BuiltinVarTable: inserting an entry on one side only
    // would shift the values of the names after it.
    static const std::array<ValueOf, 23> table{
        [](bool n) { return TodayText(n); },
        [](bool) { return TimeText(); },
        [](bool) { return ServerTime(); },
        [](bool n) { return ServerDate(n); },
        [](bool) { return CurrentUser() ? CurrentUser()->Login : QString(); },
        [](bool) { return QString(); },  // the password is never given out
        [](bool) { return AllUsers(); },
        [](bool) { return UserGroupName(); },
        [](bool) { return Globals().AppPath + QStringLiteral("KRX_QV_ENGINE"); },
        [](bool) { return OpenDatabasePath(); },
        [](bool) { return Globals().AppPath + QStringLiteral("myfiles"); },
        [](bool) { return GetTempFolder(); },
        [](bool) { return GetSpecialFolder(5); },
        [](bool) { return Model().RootNow.Name; },
        [](bool) { return QString::number(Model().RootNow.ID); },
        [](bool) { return CurFolderPath(); },
        [](bool) { return QString::number(Model().RootNow.ParentID); },
        [](bool) { return RecWrite(); },
        [](bool) { return QLocale().toString(static_cast<float>(vb::Timer())); },
        [](bool) { return DataCalls().FormHostIsMain() ? QStringLiteral("1") : QStringLiteral("0"); },
        [](bool) { return CommandLineShown(); },
        [](bool) { return DataCalls().ClipboardText(); },
        [](bool) { return QString::number(DataCalls().MessageWindowHandle()); },
    };
    return table;
}

}  // namespace

SystemValueState& SystemValues()
{
    return g_state;
}

void ResetSystemValues()
{
    g_state = SystemValueState{};
}

bool SystemValue(const QString& name, bool byKey, bool asNumber, QString& value)
{
    if (name == QLatin1String("_html_queries_list")) {
        value = QueriesList();
        return true;
    }
    if (name == QLatin1String("_html_subfolders_list")) {
        value = SubfoldersList();
        return true;
    }
    // Plain names must begin with "_", which turns ordinary variables away before the table is
    // searched. A formula's key skips this test and is left to EntryMatches.
    if (!byKey && !name.startsWith(QLatin1Char('_')))
        return false;
    StartupGlobals& g = Globals();
    if (g.BuiltinVarTable.empty())
        InitGlobals();
    // The smaller of the two counts is the limit, so a name without a function, or a function
    // without a name, is never indexed.
    const int n = std::min<int>(g.BuiltinVarCount, static_cast<int>(Values().size()));
    for (int i = 0; i < n; ++i)
        if (EntryMatches(g.BuiltinVarTable[static_cast<size_t>(i)], name, byKey)) {
            value = Values()[static_cast<size_t>(i)](asNumber);
            return true;
        }
    return false;
}

ZYM_REGISTER_RESET(kResetData, ResetSystemValues)
