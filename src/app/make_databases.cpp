// Makes the databases delivered in the engine folder, and the test fixtures, through the
// engine itself:
//   zym_make_databases <program folder> <fixtures folder>
// The program folder gets the default icons and picture that new databases take, then
// KRX_QV_ENGINE/ gets "empty", "example" (also as "ex.krx", whose button bar new databases
// take) and "demo" with the database extension, and "templates.dat". The fixtures folder
// gets small databases the tests open: one that asks for a login, and older format versions.
#include "app/install_hooks.h"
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
#include "grids/table_styles.h"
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
        if (!Tile(16, colours[i], i)
                 .save(g_prog + QStringLiteral("icons/default/") + QLatin1String(names[i]) +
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
    return picture.save(g_prog + QStringLiteral("data/simple.jpg"), "JPG");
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
    Tile(16, colour, mark).save(file, "BMP");
    StorePictureFile(file, name);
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
        field.Height = field.Kind == kElementMultiText ? 3 * kLineHeight : kLineHeight;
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
    SaveRootEl(folderID, folder, true);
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

void FillExample()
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
    MakeDefaultButtonScript(m.DatabaseNow.Toolbar.Buttons[0]);
    m.DatabaseNow.Toolbar.ButtonCount = 1;
    const int32_t friends = AddFolder(kSingleRootID, QStringLiteral("Friends"));
    const int32_t work = AddFolder(kSingleRootID, QStringLiteral("Work"));
    AddRecords(friends, FormID(0), People(1, phone, 5, 0));
    AddRecords(work, FormID(0), People(1, phone, 5, 5));
    SetFolderStyle(friends, contacts);
    SetFolderStyle(work, contacts);
    // The example opens with its folders in view: the branch that holds them is open.
    m.DatabaseNow.ExpandedRoots[0] = kSingleRootID;
    m.DatabaseNow.ExpandedCount = 1;
}

void FillDemo()
{
    FillExample();
    const int32_t f = AddForm(QStringLiteral("Task"), QString());
    const int32_t due = AddElement(f, 2, QStringLiteral("Due"));
    SetPar(Model().Forms[f].Elements[1].Params, QStringLiteral("ttype"), QStringLiteral("3"));
    const int32_t done = AddElement(f, 5, QStringLiteral("Done"));
    LayOutLabelledRows(f);
    const int32_t tasks = AddFolder(kSingleRootID, QStringLiteral("Tasks"));
    // The folder lists its tasks under the task form's own columns.
    SetFolderStyle(tasks, AddListStyle(FormID(f), QStringLiteral("Tasks"), {1, due, done}));
    std::vector<FieldValues> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({{1, QStringLiteral("Task %1").arg(i + 1)},
                        {due, QStringLiteral("2024-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0'))}});
    AddRecords(tasks, FormID(f), rows);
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
    }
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
    ffWriteHeadBytes(kHeadSignature1, kHeadSignature2, kFileTypeNew, version);
    ffClose();
    return true;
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
        {engine + QStringLiteral("empty.zym"),
         [&] { return Make(engine + QStringLiteral("empty.zym"), nullptr); }},
        {engine + QStringLiteral("example.zym"),
         [&] { return Make(engine + QStringLiteral("example.zym"), FillExample); }},
        {engine + QStringLiteral("ex.krx"),
         [&] { return Make(engine + QStringLiteral("ex.krx"), FillExample); }},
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
    for (const Output& o : outputs) {
        if (!o.make() || failed) {
            std::fprintf(stderr, "cannot make %s\n", o.path.toUtf8().constData());
            return 1;
        }
    }
    return 0;
}
