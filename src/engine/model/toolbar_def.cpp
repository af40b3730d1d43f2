/*
 * Turns a button bar into one separated string and back. ToolbarToText and ToolbarFromText are the
 * strict pair and raise an error when the count or the fields do not fit; ReadStoredToolbar wraps
 * the reader for stored texts and turns that error into an empty bar. It remembers the texts it
 * has reported in a set that lasts until the engine reset clears it. Writer and reader must keep
 * the same field order, because fields are found by position alone.
 */
#include "engine/model/toolbar_def.h"

#include "engine/database/database_defaults.h"
#include "common/number_text.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <QSet>
#include <QStringList>

namespace {

constexpr QChar kField(5);
constexpr int kMaxButtons = 129;

QString Plain(const QString& s)
{
    QString out = s;
    out.remove(kField);
    return out;
}

int16_t HotKeyOf(const QString& field)
{
    // Caught here, so that a bad hot key costs that key and not the whole bar.
    try {
        return int16_t(vb::CInt(field));
    } catch (const vb::VbError&) {
        return 0;  // not a number
    }
}

// The stored bars already told to be unreadable, so that showing a folder again says nothing.
QSet<QString>& ReportedBars()
{
    static QSet<QString> reported;
    return reported;
}

void ResetReportedBars()
{
    ReportedBars().clear();
}

}  // namespace

QString ToolbarToText(const ToolbarDef& toolbar)
{
    if (toolbar.ButtonCount > kMaxButtons)
        vb::RaiseError(vb::kErrSubscript);
    QString out = QStringLiteral("2") + kField + QString::number(toolbar.ButtonCount) + kField;
    for (int n = 0; n < toolbar.ButtonCount; ++n) {
        const ToolbarButton& b = toolbar.Buttons[size_t(n)];
        // The action text and the parameters are encoded rather than stripped of separators, and
        // DecodeText turns them back on reading.
        out += EncodeText(b.ActionText) + kField;
        out += Plain(b.Caption) + kField;
        out += QString::number(b.HotKey) + kField;
        out += Plain(b.IconName) + kField;
        out += Plain(b.HintText) + kField;
        out += QString::number(b.ItemKind) + kField;
        out += EncodeText(b.ItemParams) + kField;
    }
    return out;
}

ToolbarDef ToolbarFromText(const QString& text)
{
    ToolbarDef bar;
    if (text.isEmpty()) {
        bar.ButtonCount = 1;
        MakeDefaultButtonScript(bar.Buttons[0]);
        return bar;
    }
    const QStringList e = text.split(kField);
    if (e.size() < 2)
        vb::RaiseError(vb::kErrSubscript);
    const int version = vb::CInt(ValD(e.at(0), false));
    const int count = vb::CInt(ValD(e.at(1), false));
    if (count > kMaxButtons)
        vb::RaiseError(vb::kErrSubscript);
    // Only versions 1 and 2 were ever written; any other is read with the current layout.
    const int perButton = version == 1 ? 6 : 7;
    for (int n = 0; n < count; ++n) {
        // Two head fields come first: with seven fields per button, button 1 starts at entry 9 and
        // needs at least 16 entries. The empty entry that split gives after the last separator
        // does no harm, as surplus entries are ignored.
        const qsizetype b = 2 + qsizetype(perButton) * n;
        if (b + perButton > e.size())
            vb::RaiseError(vb::kErrSubscript);
        ToolbarButton& btn = bar.Buttons[size_t(n)];
        btn.ActionText = DecodeText(e.at(b));
        btn.Caption = e.at(b + 1);
        btn.HotKey = HotKeyOf(e.at(b + 2));
        btn.IconName = e.at(b + 3);
        btn.HintText = e.at(b + 4);
        btn.ItemKind = int16_t(vb::CInt(ValD(e.at(b + 5), false)));
        if (perButton == 7)
            btn.ItemParams = DecodeText(e.at(b + 6));
    }
    // A negative count skips the loop and is stored as 0.
    bar.ButtonCount = int16_t(std::max(count, 0));
    return bar;
}

bool ReadStoredToolbar(const QString& text, ToolbarDef& bar)
{
    try {
        bar = ToolbarFromText(text);
        return true;
    } catch (const vb::VbError&) {
        bar = ToolbarDef{};
        if (!ReportedBars().contains(text)) {
            ReportedBars().insert(text);
            ReportEvent(GetText(537, 0), QStringLiteral("error"));
        }
        return false;
    }
}

ZYM_REGISTER_RESET(kResetEngine, ResetReportedBars)
