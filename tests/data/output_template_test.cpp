#include "data/output_template.h"
#include "common/number_text_helpers.h"

#include "condition_builders.h"
#include "engine/record_db_fixture.h"
#include "data/script_variables.h"
#include "data/condition_eval.h"
#include "data/field_text.h"
#include "data/template_fill.h"
#include "engine/records/stored_files.h"
#include "formula/calc_fields.h"
#include "formula/formula_host.h"
#include "formula/formula_test_host.h"
#include "formula/value_format.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "startup/event_report.h"
#include "startup/text_table.h"
#include "support/full_disk.h"
#include "support/qt_printers.h"
#include "support/param_pairs.h"
#include "support/english_texts.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kForm = 7;
// Fields of form 7.
enum : int32_t { kName = 1, kPrice = 2, kDate = 3, kTime = 4, kFile = 5, kNotes = 6, kCalc = 7 };

class OutputTemplateTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ResetOutputTemplateState();
        ResetFieldTextState();
        ResetCalcFieldState();
        vb::ResetFormatSettings();
        vb::SetClock([] { return QDateTime(QDate(2025, 6, 1), QTime(9, 5, 7)); });
        ASSERT_TRUE(LoadEnglishTexts());
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        form.ID = kForm;
        // Text boxes by their value type; the file field is a function field.
        Add(form, kName, "Name", 2, 0);
        Add(form, kPrice, "Price", 2, 5, QStringLiteral("main 0.00"));
        Add(form, kDate, "Day", 2, 3);
        Add(form, kTime, "Hour", 2, 4);
        Add(form, kFile, "Attachment", 3, -1);
        Add(form, kNotes, "Notes", 2, 0);
        Add(form, kCalc, "Total", 2, 2);
        TestHost().FillTemplate = FillTemplateForCurrentRecord;
        record_ = Record({{kName, "Smith & Co"},
                          {kPrice, "3.5"},
                          {kDate, "2024-02-29"},
                          {kTime, "12:30:00"},
                          {kNotes, "line one\r\nline two"},
                          {kCalc, "99"}});
    }
    void TearDown() override
    {
        vb::SetClock(nullptr);
        ResetFormulaServices();
        ResetOutputTemplateState();
        RecordDbTest::TearDown();
    }

    static void Add(FormDef& form, int32_t id, const char* name, int16_t kind, int16_t type,
                    const QString& format = QString())
    {
        ElementDef el;
        el.ID = id;
        el.Name = QString::fromLatin1(name);
        el.Kind = kind;
        el.Params = type < 0 ? Pars({{"doing", "7"}}) : Pars({{"ttype", QString::number(type)}});
        el.ValueType = std::max<int16_t>(type, 0);
        el.ValueFormat = format;
        form.Elements.push_back(el);
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
    }

    static RecordData Record(const std::vector<std::pair<int32_t, QString>>& fields, int32_t id = 500)
    {
        RecordData r;
        r.ID = id;
        r.FormID = kForm;
        r.RootID = 4;
        for (const auto& [field, value] : fields)
            PutFieldData(r, field, value, -1);
        return r;
    }

    // A file of the given bytes stored in the database; its element ID, 0 when it failed.
    int32_t StoreFile(const char* name, const QByteArray& bytes)
    {
        const QString source = dir_.filePath(QString::fromLatin1(name));
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 0;
        f.close();
        int32_t id = 0;
        return StoreFileEl(kStoreFileAdd, source, id, false) ? id : 0;
    }

    QString Fill(const QString& text, const QString& settings = QString(), bool testMode = false)
    {
        const ActionContext context;
        return FillOutputTemplate(text, record_, QString(), QString(), settings, testMode, false, &context,
                                  false);
    }

    struct Case {
        const char* text;
        QString out;
    };
    void ExpectFills(const std::vector<Case>& cases, const QString& settings = QString(),
                     bool testMode = false)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(Fill(QString::fromUtf8(c.text), settings, testMode), c.out);
        }
        EXPECT_EQ(OutputTemplates().FillDepth, 0);
    }

    RecordData record_;
};

TEST_F(OutputTemplateTest, FieldsFormulasAndTheTextAroundThem)
{
    ExpectFills({
        {"[1#Name]", "Smith & Co"},
        {"[2#Price]", "3.50"},              // the field's own display format
        {"[2#Price#main 0.000]", "3.500"},  // a format of the placeholder, on the raw text
        {"[Price]", "3.50"},                // by name
        {"[ price ^main 0.0]", "3.5"},      // names compare without case and blanks
        {"[3#Day]", "2/29/2024"},           // a date in the short date form
        {"[Day^date dd.mm.yyyy]", "29.02.2024"},
        {"[7#2*3]", "6"},   // a calculated field computes the formula after its ID
        {"[Total]", "99"},  // named, it gives its stored value
        {"[%2*3]", "6"},
        {"[F#2*3]", "6"},
        {"[ f # 2*3 # main 0.0]", "6.0"},
        {"[%[Price]*2]", "7"},  // the inner placeholder first
        {"Dear [Name],[BR]bye[br]", "Dear Smith & Co,\r\nbye\r\n"},
        {"x] and [Name", "x] and [Name"},  // no opening or no closing bracket
        {"[Name] [Name", "Smith & Co [Name"},
        {"a:{:b:}:c:':d:>:e:/\\:f:>>:g", "a[b]c;d->e^f\tg"},  // escapes decoded once, at the end
        {"[Unknown]", ""},
        {"[99999999999#Name]", ""},  // an ID beyond 32 bits names no field
        {"[-99999999999#Name]", ""},
        {"", ""},
    });
}

TEST_F(OutputTemplateTest, CaretBeforeHashMeansTheCaretForm)
{
    PutFieldData(record_, kNotes, QStringLiteral("left#right"), -2);
    ExpectFills({
        {"[Notes^text FROM#]", "right"},  // the "#" is part of the format
        {"[6#Notes#text FROM^]", "left#right"},
    });
}

TEST_F(OutputTemplateTest, FormulaThatDoesNotCompileSaysSo)
{
    const QString out = Fill(QStringLiteral("[%2*]"));
    EXPECT_TRUE(out.startsWith(QStringLiteral("Formula Incorrect ("))) << out.toStdString();
    EXPECT_TRUE(out.endsWith(u')'));
}

TEST_F(OutputTemplateTest, LanguageTextsByGroupAndItem)
{
    QTemporaryDir dir;
    const QString product = dir.filePath(QStringLiteral("soft_eng.txt"));
    QFile f(product);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[product]\n00007  item zero\n       item one\n       <FILE=file_id 3>\n");
    f.close();
    txtLoad(product, -1);
    ExpectFills({
        {"[&7.1]", "item one"},
        {"[&7]", "item zero"},
        {"[& 7.1 ^text UCASE]", "item one"},  // a language text takes no format
        {"[&7.2]", "&lt;FILE=file_id 3>"},    // no text but a stored file's is a file tag
        // Numbers beyond 32 bits name no text (the smallest one cannot even be negated).
        {"[&2147483648]", ""},
        {"[&-2147483648]", ""},
        {"[&7.99999999999]", ""},
    });
}

TEST_F(OutputTemplateTest, InsertedValuesAreNeverReadAgain)
{
    PutFieldData(record_, kNotes, QStringLiteral("[Name]"), -2);
    ExpectFills({
        {"[Notes]", "[Name]"},
        {"[Notes][Name]", "[Name]Smith & Co"},
    });
    // A nested placeholder's content is replaced from its own bracket on, never in what an
    // earlier placeholder inserted.
    PutFieldData(record_, kNotes, QStringLiteral("%[Price]*2"), -2);
    ExpectFills({{"[Notes] = [%[Price]*2]", "%[Price]*2 = 7"}});
}

TEST_F(OutputTemplateTest, HtmlEscapingAndLineBreaks)
{
    PutFieldData(record_, kName, QStringLiteral("<b>\"Tom's\" & Co</b>"), -2);
    const QString html = Pars({{"htmlrep", "1"}, {"brreturn", "1"}, {"brtext", "<BR>"}});
    ExpectFills(
        {
            {"<p>[Name]</p>", "<p>&lt;b&gt;&quot;Tom&#39;s&quot; & Co&lt;/b&gt;</p>"},
            {"[Notes]", "line one<BR>line two"},
        },
        html);
    ExpectFills({{"[Notes]", "line one\r\nline two"}});  // without the settings: as stored
    EXPECT_EQ(HtmlEscapeValue(QStringLiteral("a'.png"), 0, false), QStringLiteral("<img src='a&#39;.png'>"));
    EXPECT_EQ(HtmlEscapeValue(QStringLiteral("a.png"), 0, true), QStringLiteral("a.png"));
    EXPECT_EQ(HtmlEscapeValue(QStringLiteral("a.png"), 2, false), QStringLiteral("a.png"));
    EXPECT_EQ(HtmlEscape(QStringLiteral("&amp; <")), QStringLiteral("&amp; &lt;"));
}

TEST_F(OutputTemplateTest, TestModeShowsSamples)
{
    ExpectFills(
        {
            {"[Name]", "Test Text"},
            {"[Price]", "500"},  // the record's ID
            {"[Day]", "2025-06-01"},
            {"[Hour]", "09:05:07"},
            {"[Name^text UCASE]", "TEST TEXT"},
            {"[%2*3]", "Formula OK"},
            {"[$who]", "who"},
            {"[S#now]", "Test"},
            {"[Attachment]", "Attachment"},  // no sample: the field's name
            {"[Unknown]", "???"},
        },
        QString(), true);
    EXPECT_TRUE(
        Fill(QStringLiteral("[%2*]"), QString(), true).startsWith(QStringLiteral("Formula Incorrect (")));
}

TEST_F(OutputTemplateTest, WithoutARecordFieldsAreEmpty)
{
    record_.ID = -1;
    ExpectFills({{"[Name]|[Price]|[%2*3]", "||6"}});
}

TEST_F(OutputTemplateTest, StoredFilesAreTaggedOrWrittenOut)
{
    const int32_t fileID = StoreFile("photo.jpg", "picture bytes");
    ASSERT_GT(fileID, 0);
    const QString stored = SetFileRecordInfo(QStringLiteral("C:\\pics\\photo.JPG"), fileID);
    PutFieldData(record_, kFile, stored, -2);
    EXPECT_EQ(Fill(QStringLiteral("[Attachment]")), QStringLiteral("<FILE=") + stored + QStringLiteral(">"));

    const ActionContext context;
    const QString disk = dir_.filePath(QStringLiteral("out.files"));
    EXPECT_EQ(FillOutputTemplate(QStringLiteral("<img src='[Attachment]'>"), record_,
                                 QStringLiteral("out.files"), disk, QString(), false, true, &context, false),
              QStringLiteral("<img src='out.files/f%1.JPG'>").arg(fileID));
    QFile written(disk + QStringLiteral("/f%1.JPG").arg(fileID));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("picture bytes"));

    // Files as text, or no record: the display text.
    EXPECT_EQ(FillOutputTemplate(QStringLiteral("[Attachment]"), record_, QString(), QString(), QString(),
                                 false, false, &context, true),
              GetFieldText(record_, kFile, false, true, QString()));
    // A description that names no stored file gives nothing.
    PutFieldData(record_, kFile, SetFileRecordInfo(QStringLiteral("gone.txt"), fileID + 100), -2);
    EXPECT_EQ(Fill(QStringLiteral("[Attachment]")), QString());
}

TEST_F(OutputTemplateTest, AWrittenFileKeepsInsideTheDiskFolder)
{
    const int32_t fileID = StoreFile("doc.txt", "x");
    ASSERT_GT(fileID, 0);
    const QString disk = dir_.filePath(QStringLiteral("files"));
    const struct {
        const char* addedFrom;
        const char* name;
    } cases[] = {
        {"C:\\docs\\report.p/../../d f", "f%1"},  // no dot after the last separator
        {"/home/u/a.b/../../../etc/x.s/h", "f%1"},
        {"C:\\docs\\report.p$d f", "f%1.pdf"},  // letters and digits only
        {"report.tar.gz", "f%1.gz"},
    };
    const ActionContext context;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addedFrom);
        PutFieldData(record_, kFile, SetFileRecordInfo(QString::fromUtf8(c.addedFrom), fileID), -2);
        const QString name = QString::fromLatin1(c.name).arg(fileID);
        EXPECT_EQ(FillOutputTemplate(QStringLiteral("[Attachment]"), record_, QStringLiteral("files"), disk,
                                     QString(), false, true, &context, false),
                  QStringLiteral("files/") + name);
        EXPECT_TRUE(QFile::exists(disk + u'/' + name));
    }
}

// A file of the record that cannot be copied beside the page whole (a full disk) is not left
// short there, and the user learns which one is missing.
TEST_F(OutputTemplateTest, AFileThatCannotBeCopiedWholeIsNamedAndNotLeftShort)
{
    const int32_t fileID = StoreFile("doc.txt", "the whole document");
    ASSERT_GT(fileID, 0);
    PutFieldData(record_, kFile, SetFileRecordInfo(QStringLiteral("doc.txt"), fileID), -2);
    const QString disk = dir_.filePath(QStringLiteral("files"));
    QStringList events;
    EventHooks().AddLine = [&events](const QString& text, const QString& kind) {
        events << kind + ": " + text;
    };
    const ActionContext context;
    QString filled;
    {
        testfiles::FullDisk full;
        filled = FillOutputTemplate(QStringLiteral("[Attachment]"), record_, QStringLiteral("files"), disk,
                                    QString(), false, true, &context, false);
    }
    ResetEventReport();
    const QString copy = disk + QStringLiteral("/f%1.txt").arg(fileID);
    EXPECT_EQ(filled, QStringLiteral("files/f%1.txt").arg(fileID));
    EXPECT_FALSE(QFile::exists(copy));
    ASSERT_EQ(events.size(), 1) << events.join(u'\n').toStdString();
    EXPECT_EQ(events[0], "warning: " + ReplaceStar(GetText(523, 0), copy));
}

TEST_F(OutputTemplateTest, RecordTextNeverBecomesAFileTag)
{
    PutFieldData(record_, kNotes, QStringLiteral("<FILE=file_id 1>"), -2);
    ExpectFills({
        {"[Notes]", "&lt;FILE=file_id 1>"},
        {"[notes^text LCASE]", "&lt;file=file_id 1>"},
    });
}

TEST_F(OutputTemplateTest, AFormatThatFillsItsOwnFieldEnds)
{
    // The number layout fills "[$" templates for the current record, and this one names the
    // field itself again: the field text's own guard ends the circle, the fill depth below
    // is the last line.
    Model().Forms[0].Elements[1].ValueFormat = QStringLiteral("math [$x][Price] 0.00");
    Model().RecordNow = record_;
    const QString out = Fill(QStringLiteral("[Price]"));
    EXPECT_EQ(OutputTemplates().FillDepth, 0);
    EXPECT_FALSE(out.contains(u'[')) << out.toStdString();
}

TEST_F(OutputTemplateTest, DeeperThanTheLimitGivesTheEmptyText)
{
    OutputTemplates().FillDepth = kMaxFillDepth - 1;
    EXPECT_EQ(Fill(QStringLiteral("[Name]")), QStringLiteral("Smith & Co"));
    OutputTemplates().FillDepth = kMaxFillDepth;
    EXPECT_EQ(Fill(QStringLiteral("[Name]")), QString());
    EXPECT_EQ(OutputTemplates().FillDepth, kMaxFillDepth);
    OutputTemplates().FillDepth = 0;
}

TEST_F(OutputTemplateTest, SettingsLayoutsAndConditionsAreFilledForTheRecord)
{
    Model().RecordNow = record_;
    // A mail setting of a template may name the record's fields.
    const QString settings = Pars({{"smtp_from", "[Name] <shop@example.org>"}});
    EXPECT_EQ(GetParTemplate(settings, QStringLiteral("smtp_from"), record_, nullptr),
              QStringLiteral("Smith & Co <shop@example.org>"));
    // The preview of the wizard fills for the current record, files as text.
    EXPECT_EQ(FillTemplateForCurrentRecord(QStringLiteral("[Name]: [Price]")),
              QStringLiteral("Smith & Co: 3.50"));
    // A number layout's template is filled for the current record.
    const QString laid = FormatByFormatString(QStringLiteral("5"), QStringLiteral("math [$x][Name] 0"));
    EXPECT_TRUE(laid.contains(QStringLiteral("Smith & Co"))) << laid.toStdString();
    EXPECT_FALSE(laid.contains(u'['));
    // A condition whose value still names a variable is filled for every tested record.
    RuleSet list = ListOfForm(kForm, {Cond(kName, 3, QStringLiteral("0[$x][Name]"))});
    bool ofThisRecord = false;
    RuleEvalState state = EvalQueryConditions(list, record_, {}, false, nullptr, ofThisRecord);
    RecordData other = Record({{kName, "Jones"}}, 501);
    EXPECT_TRUE(RecordMatchesFilter(record_, state, nullptr));
    EXPECT_TRUE(RecordMatchesFilter(other, state, nullptr));
    // Without a variable the value is filled once, from the current record.
    RuleSet once = ListOfForm(kForm, {Cond(kName, 3, QStringLiteral("0[Name]"))});
    RuleEvalState onceState = EvalQueryConditions(once, record_, {}, false, nullptr, ofThisRecord);
    EXPECT_TRUE(RecordMatchesFilter(record_, onceState, nullptr));
    EXPECT_FALSE(RecordMatchesFilter(other, onceState, nullptr));

    // Without the fill installed in the formula language, a layout keeps its placeholders
    // rather than passing them for values.
    ResetFormulaServices();
    EXPECT_TRUE(
        FormatByFormatString(QStringLiteral("5"), QStringLiteral("math [$x][Name] 0")).contains(u'['));
}

}  // namespace

namespace {

// Settings that must not take a record's values: only the variables are filled.
TEST_F(OutputTemplateTest, OnlyVariablesAreFilledWhereRecordsMayNotReach)
{
    ActionContext context;
    SetVariable(context, QStringLiteral("host"), QStringLiteral("mail.example.org"));
    SetVariable(context, QStringLiteral("port"), QStringLiteral("587"));
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"[$host]:[$port]", "mail.example.org:587"},
        {"[ $host ]", "mail.example.org"},
        {"[Name]@[$host]", "[Name]@mail.example.org"},
        {"[%1+1] [&12.0]", "[%1+1] [&12.0]"},
        {"[$host", "[$host"},
        {"a]b[c", "a]b[c"},
        {"[[$host]]", "[[$host]]"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillTemplateVariables(QLatin1String(c.text), &context), QLatin1String(c.filled)) << c.text;
}

}  // namespace
