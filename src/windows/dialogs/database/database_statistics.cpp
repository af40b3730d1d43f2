#include "windows/dialogs/database/database_statistics.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "startup/text_table.h"
#include "platform/vb/vb_fs.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMaxFolderDepth = 200;

QString Line(int group, int item, const QString& value, int breaks)
{
    return GetText(group, item) + QStringLiteral(": ") + value +
           QString(QStringLiteral("\r\n")).repeated(breaks);
}

void AddFolderTree(int32_t folderID, QString& html, int32_t depth)
{
    RootData root;
    LoadRootEl(folderID, root, 0, false);
    html += HtmlEscaped(root.Name) + QStringLiteral("<ul>");
    // A damaged folder list that leads back to itself must not recurse for ever.
    if (depth < kMaxFolderDepth)
        for (int32_t k = 0; k < root.SubRootCount && k < static_cast<int32_t>(root.SubRootID.size()); ++k) {
            html += QStringLiteral("<li>");
            AddFolderTree(root.SubRootID[static_cast<size_t>(k)], html, depth + 1);
        }
    html += QStringLiteral("</ul>");
}

}  // namespace

void CountElementTag(StatCounts& counts, int32_t tag)
{
    const uint32_t t = static_cast<uint32_t>(tag);
    if (t >= 0x30000001u && t <= 0x30000003u)
        ++counts.Records;
    else if (t == 0x40000001u || t == 0x40000002u)
        ++counts.Folders;
    else if (t == 0x50000001u)
        ++counts.StoredFiles;
}

namespace {

// The slot of one element that is there: this storage frees a slot whole, so every element
// found is in use.
bool CountSlot(StatCounts& counts, int32_t id, int32_t tag,
               const std::function<bool(int32_t, SlotClass)>& onSlot)
{
    ++counts.InUse;
    CountElementTag(counts, tag);
    return !onSlot || onSlot(id, SlotClass::InUse);
}

// One ID at a time, for a file the one pass cannot read.
bool ScanByID(StatCounts& counts, int32_t n, const std::function<bool(int32_t, SlotClass)>& onSlot)
{
    for (int32_t i = 1; i <= n - 1; ++i) {
        int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
        ffProGetLayoutEl(i, size, spare, freeSlot, freeKind, present);
        if (present == 0)
            continue;
        if (freeSlot == 0) {
            int32_t tag = 0;
            ffProGetElType(i, tag);
            if (!CountSlot(counts, i, tag, onSlot))
                return false;
            continue;
        }
        const SlotClass slot = freeKind == 0 ? SlotClass::FreeFirst : SlotClass::FreeSecond;
        ++(freeKind == 0 ? counts.FreeFirst : counts.FreeSecond);
        if (onSlot && !onSlot(i, slot))
            return false;
    }
    return true;
}

}  // namespace

bool ScanCatalogue(StatCounts& counts, const std::function<bool(int32_t id, SlotClass slot)>& onSlot)
{
    counts = StatCounts{};
    int32_t n = 0;
    ffProGetElN(n);
    counts.Slots = n;
    bool stopped = false;
    const bool read = ffProForEachElement([&](int32_t id, int32_t tag) {
        if (id < 1 || id > n - 1)
            return true;
        stopped = !CountSlot(counts, id, tag, onSlot);
        return !stopped;
    });
    if (stopped)
        return false;
    if (!read) {
        counts = StatCounts{};
        counts.Slots = n;
        if (!ScanByID(counts, n, onSlot))
            return false;
    }
    int64_t pages = 0, freePages = 0;
    int32_t pageSize = 0;
    ffProGetPageUse(pages, freePages, pageSize);
    if (pages > 0) {
        counts.FreeSecond += freePages;
        counts.InUse = std::max<int64_t>(0, pages - freePages);
    }
    return true;
}

QString StatVerdict(const StatCounts& c)
{
    if (c.Slots < 100 || c.InUse <= 0)
        return GetText(432, 1);
    const double ratio = (static_cast<double>(c.FreeFirst) * 0.7 + static_cast<double>(c.FreeSecond)) /
                         static_cast<double>(c.InUse);
    return ratio >= 1.0 ? GetText(432, 2) : GetText(432, 1);
}

QString KilobyteText(double bytes)
{
    const double tenths = std::floor(bytes / 102.4);
    return QString::number(tenths / 10.0, 'g', 15);
}

QString StatReport(const StatCounts& c, double fileBytes, const QString& quickCheck)
{
    QString text;
    text += Line(433, 0, StatVerdict(c), 2);
    text += Line(430, 7, KilobyteText(fileBytes) + QStringLiteral(" Kb"), 2);
    text += Line(435, 0, QString::number(c.Records), 1);
    text += Line(435, 1, QString::number(c.Folders), 1);
    text += Line(435, 2, QString::number(c.StoredFiles), 2);
    text += Line(430, 6, QString::number(c.InUse + c.FreeFirst + c.FreeSecond), 1);
    text += Line(430, 4, QString::number(c.FreeFirst), 1);
    text += Line(430, 5, QString::number(c.FreeSecond), 2);
    text += Line(427, 0, QString::number(c.Slots), 1);
    text += Line(427, 1, quickCheck, 0);
    return text;
}

QString HtmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

void StructAddSubFolders(int32_t folderID, QString& html)
{
    AddFolderTree(folderID, html, 0);
}

QString StructureReport()
{
    const ModelState& m = Model();
    QString html =
        QStringLiteral("<html><head><style>\r\nTD {border:1px solid #AAAAAA;padding: 2 10 2 10;}\r\n"
                       "TABLE {border-collapse: collapse;}\r\n</style></head><body><h1>Forms</h1>");
    for (int32_t f = 0; f < m.DatabaseNow.FormCount; ++f) {
        const FormDef& form = m.Forms[f];
        html += QStringLiteral("<a name='form%1'></a><h2>").arg(form.ID) + HtmlEscaped(form.Name) +
                QStringLiteral("</h2><table><tr><td><b>Field</b><td><b>Type</b>");
        for (int16_t e = 0; e < form.ElementCount && e < static_cast<int16_t>(form.Elements.size()); ++e) {
            const ElementDef& el = form.Elements[static_cast<size_t>(e)];
            const QString kind = GetElementKindName(el);
            const int group = ClampedInt32(ValD(kind.left(1)));
            if (group == 0)
                continue;
            html += QStringLiteral("<tr><td>") + HtmlEscaped(el.Name) + QStringLiteral("<td>");
            if (group == 3 || group == 4) {
                const int32_t related =
                    GetFormIndex(ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("rel_rectype")))));
                if (related >= 0) {
                    const FormDef& other = m.Forms[related];
                    html += QStringLiteral("<a href='#form%1'>").arg(other.ID) +
                            (group == 4 ? QStringLiteral("Link to '") : QStringLiteral("List of '")) +
                            QStringLiteral("<b>") + HtmlEscaped(other.Name) + QStringLiteral("</b>'</a>");
                }
            } else {
                html += HtmlEscaped(kind.mid(1));
            }
        }
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<h1>Folders</h1>");
    StructAddSubFolders(kTopRootID, html);
    html += QStringLiteral("</body></html>");
    return html;
}

QString ReportFilePath(const QString& path)
{
    if (path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".html");
}

bool WriteStructureReport(const QString& path)
{
    if (!vb::SaveTargetUsable(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((StructureReport() + QStringLiteral("\r\n")).toUtf8());
    return vb::CommitWhole(file);
}
