// Makes the databases delivered in the engine folder, and the test fixtures, through the
// engine itself:
//   zym_make_databases <program folder> <fixtures folder>
// The program folder gets the default icons and picture that new databases take, then
// KRX_QV_ENGINE/ gets "empty", "example" (also as "ex.krx", whose button bar new databases
// take) and "demo" with the database extension, and "templates.dat". The fixtures folder
// gets small databases the tests open: one that asks for a login, and older format versions.
#include "app/install_hooks.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "session/database_session.h"
#include "engine/database/database_builder.h"
#include "engine/model/element_kinds.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "engine/users/users_login.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "engine/model/toolbar_def.h"
#include "engine/report_model/report_model.h"
#include "exchange/text_outputs.h"
#include "grids/table_style_edit.h"
#include "grids/table_styles.h"
#include "windows/grids/chart_setup_form.h"
#include "platform/draw/color.h"
#include "platform/draw/picture.h"
#include "platform/storage/storage_library.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <map>

namespace {

QString g_prog;
QString g_scratch;
// A picture, icon or folder that could not be written: the databases would be delivered short.
bool g_writeFailed = false;

void SaveFolder(int32_t id, RootData& root)
{
    if (!SaveRootEl(id, root, true))
        g_writeFailed = true;
}

// A small picture: a filled tile with a mark, in the given colour.
QImage Tile(int size, QColor colour, int mark)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    const double m = size / 8.0;
    switch (mark) {
    case 0:
        p.drawRect(QRectF(m, 2 * m, size - 2 * m, size - 3 * m));
        break;  // folder
    case 1:
        p.drawRect(QRectF(2 * m, m, size - 4 * m, size - 2 * m));
        break;  // record
    case 2:
        p.drawEllipse(QRectF(m, m, size - 2 * m, size - 2 * m));
        break;  // no icon
    default:
        p.drawRect(QRectF(2 * m, 2 * m, size - 4 * m, size - 2.5 * m));
        break;  // bin
    }
    return image;
}

bool WriteProgramPictures()
{
    QDir().mkpath(g_prog + QStringLiteral("icons/default"));
    QDir().mkpath(g_prog + QStringLiteral("data"));
    const char* names[] = {"root", "record", "noico", "recycle"};
    const QColor colours[] = {QColor(230, 190, 60), QColor(90, 140, 210), QColor(180, 180, 180),
                              QColor(120, 160, 120)};
    for (int i = 0; i < 4; ++i)
        if (!draw::SaveImageWhole(Tile(16, colours[i], i),
                                  g_prog + QStringLiteral("icons/default/") + QLatin1String(names[i]) +
                                      QStringLiteral(".bmp"),
                                  "BMP"))
            return false;
    QImage picture(160, 120, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(230, 240, 250));
    p.fillRect(picture.rect(), sky);
    p.setBrush(QColor(90, 150, 80));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(-40, 80, 240, 100));
    p.end();
    return draw::SaveImageWhole(picture, g_prog + QStringLiteral("data/simple.jpg"), "JPG");
}

int32_t FormID(int f)
{
    return Model().Forms[f].ID;
}

// Adds an element of the kind to form f below the ones it has; its field ID.
int32_t AddElement(int32_t f, int16_t kind, const QString& name, int32_t sheetID = 0)
{
    FormDef& form = Model().Forms[f];
    const int16_t e = form.ElementCount;
    InitFormFields(f, e, kind);
    ElementDef& el = form.Elements[static_cast<size_t>(e)];
    el.Name = name;
    el.SheetID = sheetID;
    el.Top = 200 + 400 * e;
    ++form.ElementCount;
    return el.ID;
}

// A new form after the existing ones, with its default query; its index.
int32_t AddForm(const QString& name, const QString& icon)
{
    ModelState& m = Model();
    int32_t f = m.DatabaseNow.FormCount++;
    CreateDefaultForms(f);
    m.Forms[f].Name = name;
    m.Forms[f].Elements[0].Name = QStringLiteral("Name");
    if (!icon.isEmpty())
        m.Forms[f].Icon = icon;
    int16_t q = m.DatabaseNow.QueryCount++;
    CreateDefaultQuery(m.DatabaseNow, q, m.Forms[f].ID);
    return f;
}

void AddTableStyle(int32_t formID, const QString& name, int32_t firstField)
{
    DatabaseDef& db = Model().DatabaseNow;
    QString style;
    const int32_t id = ++db.NextTableStyleID;
    SetPar(style, QStringLiteral("ts_id"), QString::number(id));
    SetPar(style, QStringLiteral("ts_form_id"), QString::number(formID));
    SetPar(style, QStringLiteral("ts_type"), QStringLiteral("1"));
    SetPar(style, QStringLiteral("ts_name"), name);
    SetPar(style, QStringLiteral("ts_col_n"), QStringLiteral("1"));
    SetPar(style, QStringLiteral("ts_col_id1"), QString::number(firstField));
    db.TableStyles[static_cast<size_t>(db.TableStyleCount++)] = style;
}

void StoreIcon(const QString& name, QColor colour, int mark)
{
    const QString file = g_scratch + QStringLiteral("/icon.bmp");
    const int32_t before = Model().DatabaseNow.IconCount;
    if (!draw::SaveImageWhole(Tile(16, colour, mark), file, "BMP"))
        g_writeFailed = true;
    else
        StorePictureFile(file, name);
    if (Model().DatabaseNow.IconCount != before + 1)
        g_writeFailed = true;
}

std::vector<FieldValues> People(int32_t nameField, int32_t phoneField, int count, int first)
{
    static const char* names[] = {"Ann Baker",  "Bob Carter", "Cleo Dunn",  "Dan Evans",  "Eva Frost",
                                  "Finn Grant", "Gina Hale",  "Hugo Irwin", "Iris Jones", "Jack Kent"};
    std::vector<FieldValues> rows;
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        rows.push_back({{nameField, QString::fromLatin1(names[n % 10]) +
                                        (n >= 10 ? QStringLiteral(" %1").arg(n / 10) : QString())},
                        {phoneField, QStringLiteral("555-%1").arg(1000 + n)}});
    }
    return rows;
}

// Lays form f out as a column of rows, one a field, each with its name as a label at its
// left (a check box carries its own caption), every box tall enough for a line of the
// form's font with its frame on any font set; rows never overlap.
void LayOutLabelledRows(int32_t f)
{
    constexpr int32_t kLabelLeft = 150;
    constexpr int32_t kLabelWidth = 1500;
    constexpr int32_t kFieldLeft = 1750;
    constexpr int32_t kFieldWidth = 3900;
    constexpr int32_t kLineHeight = 420;
    constexpr int32_t kRowGap = 150;
    std::map<int32_t, int32_t> nextTop;  // per sheet
    int32_t bottom = 0;
    const int16_t fields = Model().Forms[f].ElementCount;
    for (int16_t e = 0; e < fields; ++e) {
        ElementDef field = Model().Forms[f].Elements[static_cast<size_t>(e)];
        if (field.Kind == kElementLabel)
            continue;
        const int32_t top = nextTop.try_emplace(field.SheetID, 200).first->second;
        field.Left = kFieldLeft;
        field.Top = top;
        field.Width = kFieldWidth;
        const bool tall = field.Kind == kElementMultiText || field.Kind == kElementRichText;
        field.Height = tall ? 3 * kLineHeight : kLineHeight;
        if (field.Kind == kElementFlag)
            field.Transparent = true;
        Model().Forms[f].Elements[static_cast<size_t>(e)] = field;
        if (field.Kind != kElementFlag) {
            FormDef& form = Model().Forms[f];
            const int16_t l = form.ElementCount;
            InitFormFields(f, l, kElementLabel);
            ElementDef& label = Model().Forms[f].Elements[static_cast<size_t>(l)];
            label.Name = field.Name + QLatin1Char(':');
            label.SheetID = field.SheetID;
            label.Left = kLabelLeft;
            label.Top = top + 45;
            label.Width = kLabelWidth;
            label.Height = kLineHeight;
            label.BackColor = Model().Forms[f].FormBackColor;
            ++Model().Forms[f].ElementCount;
        }
        nextTop[field.SheetID] = top + field.Height + kRowGap;
        bottom = std::max(bottom, top + field.Height);
    }
    FormDef& form = Model().Forms[f];
    form.Width = std::max(form.Width, kFieldLeft + kFieldWidth + 150);
    form.Height = std::max(form.Height, bottom + 200);
}

// The folder lists its records under the style.
void SetFolderStyle(int32_t folderID, int32_t styleID)
{
    RootData folder;
    LoadRootData(folderID, folder);
    folder.TableStyleID = styleID;
    SaveFolder(folderID, folder);
}

// A table style of the form listing the fields; its ID.
int32_t AddListStyle(int32_t formID, const QString& name, const std::vector<int32_t>& fields)
{
    DatabaseDef& db = Model().DatabaseNow;
    QString& style = db.TableStyles[static_cast<size_t>(db.TableStyleCount++)];
    const int32_t id = ++db.NextTableStyleID;
    style.clear();
    InitTableStyle(style, formID, id, 1, name);
    std::vector<int32_t> columns{kPointerColumn};
    columns.insert(columns.end(), fields.begin(), fields.end());
    SetPar(style, QStringLiteral("ts_col_n"), QString::number(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i) {
        SetPar(style, QStringLiteral("ts_col_id") + QString::number(i), QString::number(columns[i]));
        SetTableColumnPars(style, columns[i]);
    }
    return id;
}

// The folder at the top of the tree takes the database's name.
void NameTopFolder(const QString& name)
{
    RootData top;
    LoadRootData(kSingleRootID, top);
    top.Name = name;
    SaveFolder(kSingleRootID, top);
}

// The style's area in the role.
ReportArea& StyleArea(int32_t styleIndex, int role)
{
    ReportTablesState& rt = ReportTables();
    const int32_t id = rt.Styles[static_cast<size_t>(styleIndex)].AreaIDs[static_cast<size_t>(role)];
    return rt.Areas[static_cast<size_t>(FindAreaIndex(id).value_or(0))];
}

// A new element of the area; kind, place and one key.
ReportElement& AddReportElement(ReportArea& area, int16_t kind, int32_t left, int32_t top, int32_t width,
                                const char* key, const QString& value)
{
    AddElement(area, area.ElementCount);
    ReportElement& e = area.Elements[static_cast<size_t>(area.ElementCount++)];
    e.Kind = kind;
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = 300;
    SetPar(e.Pars, QLatin1String(key), value);
    return e;
}

// A report style of form f on A4 paper, with its title (at the top of every page, or once
// before the first record; none when heading is false) and the page number at the foot of
// each page; its index.
int32_t AddReportStyle(int32_t f, const QString& name, bool titleOnEveryPage, bool heading = true)
{
    const int32_t s = CreateRS(FormID(f), name);
    QString& pars = ReportTables().Styles[static_cast<size_t>(s)].Pars;
    for (const auto& [k, v] : {std::pair{"margin0", "900"},
                               {"margin1", "900"},
                               {"margin2", "900"},
                               {"margin3", "900"},
                               {"width", "10000"},
                               {"prn_size", "9"},
                               {"prn_orient", "1"}})
        SetPar(pars, QLatin1String(k), QLatin1String(v));
    ReportArea& title = StyleArea(s, titleOnEveryPage ? kPageHeader : kTitleArea);
    title.Height = 600;
    if (heading)
        AddReportElement(title, kReportText, 0, 0, 8000, "text", name).Height = 450;
    ReportArea& footer = StyleArea(s, kPageFooter);
    footer.Height = 400;
    AddReportElement(footer, kReportSpecial, 7000, 50, 3000, "spec", QStringLiteral("1"));
    return s;
}

// The list style of form f: one line a record, the fields side by side under their names.
void AddListReportStyle(int32_t f, const std::vector<int32_t>& fields)
{
    const int32_t s = AddReportStyle(f, Model().Forms[f].Name + QStringLiteral(" list"), true);
    ReportArea& header = StyleArea(s, kPageHeader);
    ReportArea& records = StyleArea(s, kRecordArea);
    header.Height = 1000;
    records.Height = 350;
    const int32_t width = 10000 / static_cast<int32_t>(fields.size());
    const FormDef& form = Model().Forms[f];
    for (size_t i = 0; i < fields.size(); ++i) {
        const int32_t left = static_cast<int32_t>(i) * width;
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].ID == fields[i])
                AddReportElement(header, kReportText, left, 600, width - 100, "text",
                                 form.Elements[static_cast<size_t>(e)].Name);
        AddReportElement(records, kReportField, left, 0, width - 100, "field", QString::number(fields[i]));
    }
}

// The card style of form f: each record as its form lays it out.
void AddCardReportStyle(int32_t f)
{
    const int32_t s = AddReportStyle(f, Model().Forms[f].Name + QStringLiteral(" cards"), false);
    ReportArea& records = StyleArea(s, kRecordArea);
    CopyFormLayoutToArea(f, records, -2);
    records.Height = Model().Forms[f].Height + 300;
}

// A saved query of form f over the folder and its subfolders: the records whose field
// compares by op with the constant, listed under the columns; it has its entry in the
// Reports menu.
void AddQuery(int32_t f, const QString& name, int32_t folder, int32_t field, int16_t op, const QString& value,
              const std::vector<int32_t>& columns)
{
    DatabaseDef& db = Model().DatabaseNow;
    int16_t slot = db.QueryCount;
    CreateDefaultQuery(db, slot, FormID(f));
    QueryDef& q = db.Queries[static_cast<size_t>(slot)];
    q.Name = name;
    SetPar(q.Params, QStringLiteral("folder"), QString::number(folder));
    SetPar(q.Params, QStringLiteral("ts_col_n"), QString::number(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i) {
        SetPar(q.Params, ColumnKey("ts_col_id", static_cast<int32_t>(i)), QString::number(columns[i]));
        SetTableColumnPars(q.Params, columns[i]);
    }
    RuleSet& set = RuleSetTable().RuleSets[static_cast<size_t>(FindRuleSetIndex(q.RuleSetID))];
    EnsureConditionCapacity(set, 2);
    RuleCondition& c = ConditionAt(set, 1);
    c = RuleCondition();
    c.FieldID = field;
    c.Operator = op;
    c.Value = QStringLiteral("1") + value;  // a constant
    set.Count = 2;
    db.QueryCount = static_cast<int16_t>(slot + 1);
}

// A colour rule of the style's column: the cell takes the colours when the field of its
// record equals the value.
void AddColourRule(QString& style, int32_t formID, int32_t column, int32_t field, const QString& value,
                   draw::ColorRef back, draw::ColorRef fore)
{
    RuleSet rule;
    rule.FormID = formID;
    rule.Count = 2;
    rule.Conditions.resize(3);
    rule.Conditions[1].FieldID = field;
    rule.Conditions[1].Operator = 3;
    rule.Conditions[1].Value = QStringLiteral("1") + value;
    const QString base = QStringLiteral("cr_%1_").arg(column);
    SetPar(style, base + QStringLiteral("n"), QStringLiteral("1"));
    SetPar(style, base + QStringLiteral("rule0"), ConditionsToString(rule));
    SetPar(style, base + QStringLiteral("cola0"), QString::number(back));
    SetPar(style, base + QStringLiteral("colb0"), QString::number(fore));
}

QString& StyleText(int32_t id)
{
    DatabaseDef& db = Model().DatabaseNow;
    return db.TableStyles[static_cast<size_t>(FindTableStyleById(db.TableStyles, id))];
}

// An HTML file of form f's records: a table of the fields.
void AddHtmlOutput(int32_t f, const QString& name, const std::vector<int32_t>& fields)
{
    AddOutputTemplate(static_cast<int16_t>(f), 0);
    FormDef& form = Model().Forms[f];
    TextOutTemplate& t = form.Templates.back();
    t.Name = name;
    QString head = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + name +
                   QStringLiteral("</title></head><body>\n<table border=\"1\" cellpadding=\"4\">\n<tr>");
    QString row = QStringLiteral("<tr>");
    for (const int32_t id : fields)
        for (const ElementDef& e : form.Elements)
            if (e.ID == id) {
                head += QStringLiteral("<th>") + e.Name + QStringLiteral("</th>");
                row += QStringLiteral("<td>[%1#%2]</td>").arg(id).arg(e.Name);
                break;
            }
    t.Areas[0] = head + QStringLiteral("</tr>\n");
    t.Areas[1] = row + QStringLiteral("</tr>\n");
    t.Areas[2] = QStringLiteral("</table>\n</body></html>\n");
}

// A timer, switched off until the user switches it on: on Mondays at nine it shows the text.
void AddWeeklyTimer(const QString& title, const QString& text)
{
    ModelState& m = Model();
    TimerDef t;
    t.ID = m.TimerLastID++;
    t.Title = title;
    t.Enabled = false;
    SetPar(t.Params, QStringLiteral("per"), QStringLiteral("2"));
    SetPar(t.Params, QStringLiteral("per_week"), QStringLiteral("1000000"));
    SetPar(t.Params, QStringLiteral("per_time"), QStringLiteral("09:00"));
    ActionCall show;
    show.Code = QStringLiteral("show");
    show.Params[0] = text;
    show.Params[1] = title;
    t.Script = BuildActionStr(show);
    if (static_cast<int32_t>(m.Timers.size()) <= m.TimerCount)
        m.Timers.resize(static_cast<size_t>(m.TimerCount) + 1);
    m.Timers[static_cast<size_t>(m.TimerCount++)] = t;
}

QString Action(const char* code, const QStringList& pars)
{
    ActionCall call;
    call.Code = QLatin1String(code);
    for (int k = 0; k < pars.size() && k < 5; ++k)
        call.Params[static_cast<size_t>(k)] = pars[k];
    return BuildActionStr(call);
}

// The folder's own button bar, with one button whose script makes a record of form f in
// the folder, gives its field the text and shows it.
void AddNewRecordButton(int32_t folder, int32_t f, const QString& caption, int32_t field, const QString& text)
{
    const QString form = QString::number(FormID(f));
    ScriptLine made{kLineAction, Action("addrec", {form, QStringLiteral("0")}), QString()};
    SetPar(made.Options, QStringLiteral("varname"), QStringLiteral("made"));
    const ScriptLines lines = {
        made,
        {kLineAction, Action("textformula", {QString::number(field) + QLatin1Char(' ') + form, text}),
         QString()},
        {kLineAction, Action("selrec", {QStringLiteral("0"), QStringLiteral("made")}), QString()},
    };
    ToolbarDef bar;
    bar.ButtonCount = 1;
    bar.Buttons[0].Caption = caption;
    bar.Buttons[0].HintText = caption;
    bar.Buttons[0].ActionText =
        Action("script", {BuildScriptText(static_cast<int32_t>(lines.size()), lines)});
    RootData root;
    LoadRootData(folder, root);
    SetPar(root.Params, QStringLiteral("root_toolbar_show"), QStringLiteral("1"));
    SetPar(root.Params, QStringLiteral("root_toolbar"), ToolbarToText(bar));
    SaveFolder(folder, root);
}

// A folder whose content is given by its keys instead of records of its own.
int32_t AddContentFolder(const QString& name, int type, const QString& keys)
{
    const int32_t id = AddFolder(kSingleRootID, name);
    RootData root;
    LoadRootData(id, root);
    SetPar(root.Params, QStringLiteral("root_content_type"), QString::number(type));
    MergePars(keys, root.Params);
    SaveFolder(id, root);
    return id;
}

bool Make(const QString& path, const std::function<void()>& fill)
{
    QFile::remove(path);
    QString p = path;
    CreateNewDB(p);
    if (Globals().NoDatabase)
        return false;
    if (fill)
        fill();
    if (!SaveDB())
        return false;
    return CloseDB();
}

// The contacts of the example, in "Friends" and "Work": the list of each folder shows the
// friends coloured; the form's list and card report styles, the saved query of the friends,
// a table style that groups the contacts with their count, an HTML output, a timer, and a
// button of the folder "Friends" whose script adds a friend.
void FillContacts()
{
    ModelState& m = Model();
    m.Forms[0].Name = QStringLiteral("Contact");
    m.Forms[0].Elements[0].Name = QStringLiteral("Name");
    const int32_t phone = AddElement(0, 2, QStringLiteral("Phone"));
    const int32_t mail = AddElement(0, 3, QStringLiteral("E-mail"));
    SetPar(m.Forms[0].Elements[2].Params, QStringLiteral("doing"), QStringLiteral("0"));
    const int32_t friend_ = AddElement(0, 5, QStringLiteral("Friend"));
    const int32_t notes = AddElement(0, 6, QStringLiteral("Notes"));
    LayOutLabelledRows(0);
    const int32_t contacts =
        AddListStyle(FormID(0), QStringLiteral("Contacts"), {1, phone, mail, friend_, notes});
    AddColourRule(StyleText(contacts), FormID(0), 1, friend_, QStringLiteral("1"), draw::RGB(215, 240, 215),
                  draw::RGB(0, 90, 0));
    const int32_t grouped =
        AddListStyle(FormID(0), QStringLiteral("Contacts by friendship"), {1, phone, mail, friend_});
    QString& byFriend = StyleText(grouped);
    SetPar(byFriend, QStringLiteral("ts_group_id0"), QString::number(friend_));
    SyncSortWithGrouping(byFriend, 0, QStringLiteral("ts_group_id0"), QStringLiteral("ts_sort"), FormID(0));
    SetPar(byFriend, QStringLiteral("ts_grcalc0f0"), QStringLiteral("1"));
    SetPar(byFriend, QStringLiteral("ts_grcalc0o0"), QStringLiteral("2"));  // the count
    SetPar(byFriend, QStringLiteral("ts_grcalc0t0"), QStringLiteral("Contacts:"));
    EnsureGroupDefaults(byFriend);
    MakeDefaultButtonScript(m.DatabaseNow.Toolbar.Buttons[0]);
    m.DatabaseNow.Toolbar.ButtonCount = 1;
    const int32_t friends = AddFolder(kSingleRootID, QStringLiteral("Friends"));
    const int32_t work = AddFolder(kSingleRootID, QStringLiteral("Work"));
    std::vector<FieldValues> close = People(1, phone, 5, 0);
    for (FieldValues& row : close)
        row.push_back({friend_, QStringLiteral("1")});
    AddRecords(friends, FormID(0), close);
    AddRecords(work, FormID(0), People(1, phone, 5, 5));
    SetFolderStyle(friends, contacts);
    SetFolderStyle(work, contacts);
    AddListReportStyle(0, {1, phone, mail});
    AddCardReportStyle(0);
    AddQuery(0, QStringLiteral("Friends"), kSingleRootID, friend_, 3, QStringLiteral("1"), {1, phone, mail});
    AddHtmlOutput(0, QStringLiteral("Contacts as a web page"), {1, phone, mail});
    AddWeeklyTimer(QStringLiteral("Weekly call"), QStringLiteral("Call a friend today."));
    AddNewRecordButton(friends, 0, QStringLiteral("New friend"), 1, QStringLiteral("New friend"));
    // The example opens with its folders in view: the branch that holds them is open.
    m.DatabaseNow.ExpandedRoots[0] = kSingleRootID;
    m.DatabaseNow.ExpandedCount = 1;
}

void FillExample()
{
    FillContacts();
    NameTopFolder(QStringLiteral("Example"));
}

// The example's contacts and forty tasks with rich-text notes: the folder "Tasks" groups them
// by whether they are done, with their hours summed and the done ones coloured; the chart
// "Hours by month" and the calendar "Due dates" over them, the task form's report styles, a
// query of the open tasks, an output, and a button that adds a task.
void FillDemo()
{
    FillContacts();
    NameTopFolder(QStringLiteral("Demo"));
    ModelState& m = Model();
    const int32_t f = AddForm(QStringLiteral("Task"), QString());
    const int32_t due = AddElement(f, 2, QStringLiteral("Due"));
    SetPar(m.Forms[f].Elements[1].Params, QStringLiteral("ttype"), QStringLiteral("3"));
    const int32_t hours = AddElement(f, 2, QStringLiteral("Hours"));
    SetPar(m.Forms[f].Elements[2].Params, QStringLiteral("ttype"), QStringLiteral("2"));
    const int32_t done = AddElement(f, 5, QStringLiteral("Done"));
    AddElement(f, kElementRichText, QStringLiteral("Notes"));
    LayOutLabelledRows(f);
    const int32_t tasks = AddFolder(kSingleRootID, QStringLiteral("Tasks"));
    // The folder lists its tasks under the task form's own columns.
    const int32_t style = AddListStyle(FormID(f), QStringLiteral("Tasks"), {1, due, hours, done});
    QString& list = StyleText(style);
    SetPar(list, QStringLiteral("ts_group_id0"), QString::number(done));
    SyncSortWithGrouping(list, 0, QStringLiteral("ts_group_id0"), QStringLiteral("ts_sort"), FormID(f));
    SetPar(list, QStringLiteral("ts_grcalc0f0"), QString::number(hours));
    SetPar(list, QStringLiteral("ts_grcalc0o0"), QStringLiteral("0"));  // the sum
    SetPar(list, QStringLiteral("ts_grcalc0t0"), QStringLiteral("Hours:"));
    EnsureGroupDefaults(list);
    AddColourRule(list, FormID(f), 1, done, QStringLiteral("1"), draw::RGB(225, 225, 225),
                  draw::RGB(110, 110, 110));
    SetFolderStyle(tasks, style);
    std::vector<FieldValues> rows;
    for (int i = 0; i < 40; ++i) {
        FieldValues row = {{1, QStringLiteral("Task %1").arg(i + 1)},
                           {due, QStringLiteral("2024-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0'))},
                           {hours, QString::number(1 + i % 4)}};
        if (i % 3 == 0)
            row.push_back({done, QStringLiteral("1")});
        rows.push_back(row);
    }
    // The folder keeps them in the order of its grouping: the open tasks, then the done ones.
    std::stable_partition(rows.begin(), rows.end(), [done](const FieldValues& row) {
        return std::none_of(row.begin(), row.end(),
                            [done](const auto& value) { return value.first == done; });
    });
    AddRecords(tasks, FormID(f), rows);
    const QString source = QStringLiteral("09 F %1").arg(tasks);
    QString chart;
    WriteNewChartDefaults(chart);
    for (const auto& [k, v] : {std::pair<const char*, QString>{"cd_type", QStringLiteral("0")},
                               {"cd_ds_form0", QString::number(FormID(f))},
                               {"cd_ds_src0", source},
                               {"cd_ds_arg0", QString::number(due)},
                               {"cd_ds_val0", QString::number(hours)},
                               {"cd_ds_name0", QStringLiteral("Hours")},
                               {"cd_date", QStringLiteral("1")},
                               {"cd_date_interval", QStringLiteral("1")},
                               {"cd_date_intervaln", QStringLiteral("12")},
                               {"cd_axis_titlex", QStringLiteral("Due")},
                               {"cd_legend", QStringLiteral("1")}})
        SetPar(chart, QLatin1String(k), v);
    AddContentFolder(QStringLiteral("Hours by month"), 4, chart);
    QString calendar;
    for (const auto& [k, v] : {std::pair<const char*, QString>{"xcal_form", QString::number(FormID(f))},
                               {"xcal_recs", source},
                               {"xcal_date1", QString::number(due)},
                               {"xcal_subject", QStringLiteral("1")},
                               {"xcal_create_root", QString::number(tasks)},
                               {"xcal_dragmove", QStringLiteral("1")},
                               {"xcal_create", QStringLiteral("1")},
                               {"xcal_defview", QStringLiteral("2")},
                               {"xcal_showdates", QStringLiteral("1")}})
        SetPar(calendar, QLatin1String(k), v);
    // The done tasks in grey, as in the task list.
    AddColourRule(calendar, FormID(f), 1, done, QStringLiteral("1"), draw::RGB(200, 200, 200),
                  draw::RGB(110, 110, 110));
    AddContentFolder(QStringLiteral("Due dates"), 3, calendar);
    AddListReportStyle(f, {1, due, hours, done});
    AddCardReportStyle(f);
    AddQuery(f, QStringLiteral("Open tasks"), tasks, done, -3, QStringLiteral("1"), {1, due, hours});
    AddHtmlOutput(f, QStringLiteral("Tasks as a web page"), {1, due, hours, done});
    AddNewRecordButton(tasks, f, QStringLiteral("New task"), 1, QStringLiteral("New task"));
}

// The preview the report-style wizard shows of a template, as large as its box (200 x 140
// pixels): a header row over lines of columns (table), or framed cards of labelled rows.
// Shapes only, no font.
bool WriteTemplatePreview(int32_t styleID, bool table)
{
    QImage image(200, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QColor ink(90, 90, 90);
    const QColor head(60, 100, 170);
    if (table) {
        p.fillRect(QRect(10, 10, 180, 14), head);
        for (int row = 0; row < 7; ++row) {
            const int y = 32 + row * 14;
            for (int c = 0; c < 4; ++c)
                p.fillRect(QRect(12 + c * 45, y + 3, 30 - (row + c) % 3 * 6, 5), ink);
            p.setPen(QColor(200, 200, 200));
            p.drawLine(10, y + 12, 190, y + 12);
        }
    } else {
        for (int card = 0; card < 2; ++card) {
            const QRect frame(10, 8 + card * 66, 180, 58);
            p.setPen(QPen(head, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(frame);
            for (int row = 0; row < 4; ++row) {
                const int y = frame.top() + 8 + row * 12;
                p.fillRect(QRect(frame.left() + 8, y, 36, 5), head);
                p.fillRect(QRect(frame.left() + 54, y, 70 + row % 2 * 30, 5), ink);
            }
        }
    }
    p.end();
    const QString folder = g_prog + QStringLiteral("icons/rstemplates/");
    QDir().mkpath(folder);
    return draw::SaveImageWhole(
        image, folder + QStringLiteral("rs") + QString::number(styleID) + QStringLiteral(".png"), "PNG");
}

// The report templates the report-style wizard offers: a table and a forms layout, each
// with the prototype elements the wizard copies for every chosen field and then removes.
void AddReportTemplates()
{
    const auto prototype = [](ReportArea& area, int16_t kind, int32_t left, int32_t top, int32_t width,
                              const char* name) {
        AddReportElement(area, kind, left, top, width, "specname", QLatin1String(name));
    };
    const int32_t table = AddReportStyle(0, QStringLiteral("TABL Table with column titles"), true, false);
    SetPar(ReportTables().Styles[static_cast<size_t>(table)].Pars, QStringLiteral("width"),
           QStringLiteral("10040"));
    ReportArea& rows = StyleArea(table, kRecordArea);
    rows.Height = 350;
    prototype(rows, kReportField, 0, 0, 2000, "column_data");
    prototype(rows, kReportField, 0, 0, 4000, "group_header");
    prototype(rows, kReportFormula, 0, 0, 2000, "group_sum");
    prototype(rows, kReportText, 0, 0, 2000, "group_label");
    ReportArea& titles = StyleArea(table, kPageSubHeader);
    titles.Height = 400;
    prototype(titles, kReportText, 0, 0, 2000, "column_title");
    ReportArea& totals = StyleArea(table, kSummaryArea);
    totals.Height = 400;
    prototype(totals, kReportFormula, 0, 50, 2000, "column_total");

    const int32_t cards = AddReportStyle(0, QStringLiteral("FORM Record cards"), false, false);
    SetPar(ReportTables().Styles[static_cast<size_t>(cards)].Pars, QStringLiteral("width"),
           QStringLiteral("10040"));
    ReportArea& blocks = StyleArea(cards, kRecordArea);
    blocks.Height = 3000;
    prototype(blocks, kReportText, 100, 100, 1500, "field_title");
    prototype(blocks, kReportField, 1500, 100, 8400, "field_data");
    prototype(blocks, kReportText, 0, 0, 10040, "box");
    const ReportTablesState& rt = ReportTables();
    if (!WriteTemplatePreview(rt.Styles[static_cast<size_t>(table)].ID, true) ||
        !WriteTemplatePreview(rt.Styles[static_cast<size_t>(cards)].ID, false))
        g_writeFailed = true;
}

void FillTemplates()
{
    ModelState& m = Model();
    struct Template {
        const char* name;
        const char* icon;
        QColor colour;
        std::vector<std::pair<int16_t, const char*>> first, second;  // elements of each sheet
    };
    const std::vector<Template> templates = {
        {"Contact",
         "<ico>contact",
         QColor(90, 140, 210),
         {{2, "Phone"}, {3, "E-mail"}},
         {{6, "Notes"}, {5, "Friend"}}},
        {"Task", "<ico>task", QColor(210, 120, 60), {{2, "Due"}, {5, "Done"}}, {{6, "Details"}}},
        {"Book",
         "<ico>book",
         QColor(110, 170, 90),
         {{2, "Author"}, {4, "Genre"}},
         {{6, "Summary"}, {0, "Cover"}}},
    };
    for (size_t t = 0; t < templates.size(); ++t) {
        const Template& tp = templates[t];
        StoreIcon(QLatin1String(tp.icon), tp.colour, 1);
        const int32_t f = t == 0 ? 0 : AddForm(QLatin1String(tp.name), QLatin1String(tp.icon));
        FormDef& form = m.Forms[f];
        form.Name = QLatin1String(tp.name);
        form.Icon = QLatin1String(tp.icon);
        form.Elements[0].Name = QStringLiteral("Name");
        InitSheetEntry(form, form.SheetCount);
        ++form.SheetCount;
        for (const auto& [kind, name] : tp.first)
            AddElement(f, kind, QLatin1String(name), form.Sheets[0].ID);
        for (const auto& [kind, name] : tp.second)
            AddElement(f, kind, QLatin1String(name), form.Sheets[1].ID);
        AddTableStyle(form.ID, QLatin1String(tp.name) + QStringLiteral(" list"), 1);
        std::vector<int32_t> fields;
        for (int16_t e = 0; e < m.Forms[f].ElementCount && fields.size() < 3; ++e)
            if (m.Forms[f].Elements[static_cast<size_t>(e)].Kind != 0)
                fields.push_back(m.Forms[f].Elements[static_cast<size_t>(e)].ID);
        AddListReportStyle(f, fields);
        AddCardReportStyle(f);
        AddHtmlOutput(f, QLatin1String(tp.name) + QStringLiteral(" as a web page"), fields);
    }
    AddReportTemplates();
}

// The first user needs a password, so opening always asks.
void FillLogin()
{
    ModelState& m = Model();
    SetUserPassword(m.Users[0], QStringLiteral("admin"));
    SetUserPassword(m.Users[1], QStringLiteral("user1"));
    SetPar(m.DatabaseNow.Params, QStringLiteral("login_show_always"), QStringLiteral("1"));
}

bool MakeOlderVersion(const QString& path, int32_t version)
{
    if (!Make(path, FillExample))
        return false;
    DllOpenFile(path);
    const bool written = ffWriteHeadBytes(kHeadSignature1, kHeadSignature2, kFileTypeNew, version);
    ffClose();
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program folder> <fixtures folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine remembers recent files in the user's settings: keep them out of the real ones.
    QTemporaryDir scratch;
    qputenv("XDG_DATA_HOME", (scratch.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_STATE_HOME", (scratch.path() + QStringLiteral("/state")).toUtf8());
    QGuiApplication app(argc, argv);
    InstallAllHooks();
    g_scratch = scratch.path();
    g_prog = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QString fixtures = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    const QString engine = g_prog + QStringLiteral("KRX_QV_ENGINE/");
    QDir().mkpath(engine);
    QDir().mkpath(fixtures);

    Globals().AppPath = g_prog;
    Globals().EngineDir = QStringLiteral("KRX_QV_ENGINE/");
    txtLoad(g_prog + QStringLiteral("Texts/main_eng.txt"), 0);
    bool failed = false;
    MessageBoxes().Show = [&failed](const QString& text, int32_t, const QString&) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        failed = true;
        return static_cast<int32_t>(kMsgCancel);
    };
    // Only what went wrong is worth a line in the build's output.
    EventHooks().AddLine = [](const QString& text, const QString& kind) {
        if (kind == QLatin1String("error"))
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    // This tool has no main window: a database that reaches work mode is open.
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };

    struct Output {
        QString path;
        std::function<bool()> make;
    };
    const std::vector<Output> outputs = {
        // First: every database made after it takes its button bar, the empty one that new
        // databases are copied from among them.
        {engine + QStringLiteral("ex.krx"),
         [&] { return Make(engine + QStringLiteral("ex.krx"), FillExample); }},
        {engine + QStringLiteral("empty.zym"),
         [&] { return Make(engine + QStringLiteral("empty.zym"), nullptr); }},
        {engine + QStringLiteral("example.zym"),
         [&] { return Make(engine + QStringLiteral("example.zym"), FillExample); }},
        {engine + QStringLiteral("demo.zym"),
         [&] { return Make(engine + QStringLiteral("demo.zym"), FillDemo); }},
        {engine + QStringLiteral("templates.dat"),
         [&] { return Make(engine + QStringLiteral("templates.dat"), FillTemplates); }},
        {fixtures + QStringLiteral("login.zym"),
         [&] { return Make(fixtures + QStringLiteral("login.zym"), FillLogin); }},
        {fixtures + QStringLiteral("v110.zym"),
         [&] { return MakeOlderVersion(fixtures + QStringLiteral("v110.zym"), 110); }},
        {fixtures + QStringLiteral("v120.zym"),
         [&] { return MakeOlderVersion(fixtures + QStringLiteral("v120.zym"), 120); }},
    };
    if (!WriteProgramPictures()) {
        std::fprintf(stderr, "cannot write the default pictures into %s\n", g_prog.toUtf8().constData());
        return 1;
    }
    // One left from an earlier build is not what this build makes.
    QFile::remove(engine + QStringLiteral("ex.krx"));
    for (const Output& o : outputs) {
        if (!o.make() || failed || g_writeFailed) {
            std::fprintf(stderr, "cannot make %s\n", o.path.toUtf8().constData());
            return 1;
        }
    }
    return 0;
}
