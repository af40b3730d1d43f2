/*
 * Checks what happens when an edited record or grid cell is about to be stored: the form in which
 * cell texts are kept, the mandatory and unique checks, and the confirm and add scripts. Records
 * come from Changed(), which marks them as changed, because an unchanged record passes without
 * being checked. The outcome is read from return values, from the messages collected in `shown`
 * and from the script runs collected in `scripts`. Much of the state is global, so the fixture and
 * the loops reset it between cases.
 */
#include "windows/render/form_fixture.h"

#include "engine/records/record_fields.h"
#include "platform/ui/grid.h"
#include "platform/vb/module_reset.h"
#include "common/number_text_helpers.h"
#include "windows/render/grid_cell_edit.h"
#include "windows/render/record_confirm.h"

#include "data/field_checks.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QDate>

namespace {

using formtest::El;
using formtest::Pars;

class RecordConfirmTest : public formtest::FormTest {
protected:
    void SetUp() override
    {
        formtest::FormTest::SetUp();
        ResetRecordConfirm();
        ResetRecordConfirmHooks();
        ResetGridEdit();
        LoadEnglishTexts();
        // Stands in for the script engine. "refuse" sets "cancel" in the context and "other" sets
        // an unrelated key, which lets a test tell a refusal from a script that merely changed the
        // context.
        RecordConfirmCalls().RunScript = [this](const QString& script, RecordData&, FormHost*,
                                                QString& context) {
            scripts << script + QStringLiteral(" is_ok=") + GetPar(context, QStringLiteral("is_ok"));
            if (script == QStringLiteral("refuse"))
                SetPar(context, QStringLiteral("cancel"), QStringLiteral("1"));
            else if (script == QStringLiteral("other"))
                SetPar(context, QStringLiteral("note"), QStringLiteral("x"));
        };
    }
    void TearDown() override
    {
        ResetAllModuleState();
        formtest::FormTest::TearDown();
    }
    // A changed record of the form with these fields filled.
    RecordData Changed(int32_t formIndex, std::vector<std::pair<int32_t, QString>> values = {})
    {
        // The ID 40 matters: the duplicate-value case names this record in its key "40.1".
        RecordData r;
        r.ID = 40;
        r.FormID = Model().Forms[formIndex].ID;
        for (const auto& [id, v] : values)
            PutFieldData(r, id, v, -1);
        r.Changed = true;
        return r;
    }
    QStringList scripts;
};

// For kind 2 the type decides: 3 is a date and 4 a time, both padded to full width, and text that
// does not fit is stored as empty; types 5 and 0 keep what was typed. For kind 5 the no-words give
// an empty text and other input gives "1". The comparison is case-sensitive, so "false" counts as
// yes while "False" does not.
TEST_F(RecordConfirmTest, CommittedCellTextsAreStoredInTheFieldsForm)
{
    struct Case {
        int16_t kind, ttype;
        QString typed, stored;
    };
    const Case cases[] = {
        {2, 3, "2021-3-7", "2021-03-07"},
        {2, 3, "2021-03-07 10:00", ""},
        {2, 3, "abc", ""},
        {2, 4, "7:5", "07:05:00"},
        {2, 4, "25:00", ""},
        {2, 5, "12,5x", "12,5x"},
        {5, 0, "True", "1"},
        {5, 0, "-1", "1"},
        {5, 0, "Yes", "1"},
        {5, 0, "false", "1"},
        {5, 0, "False", ""},
        {5, 0, "0", ""},
        {5, 0, "No", ""},
        {5, 0, QString::fromUtf8("Нет"), ""},
        {5, 0, "", ""},
        {2, 0, " as typed ", " as typed "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridCellStoredText(c.kind, c.ttype, c.typed), c.stored)
            << c.kind << "/" << c.ttype << " " << c.typed.toStdString();
}

// An invalid QVariant means there is no value to preload. For kind 2, type 3 gives a QDate, or
// nothing when the stored text is empty, types 1 and 4 give the text itself and type 0 gives
// nothing. Kind 5 gets nothing even with type 1.
TEST_F(RecordConfirmTest, CellEditorsStartWithTheStoredValueWhereTheTypeAsks)
{
    EXPECT_EQ(GridCellPreload(2, 3, "2021-03-05"), QVariant(QDate(2021, 3, 5)));
    EXPECT_FALSE(GridCellPreload(2, 3, "").isValid());
    EXPECT_EQ(GridCellPreload(2, 1, "secret"), QVariant("secret"));
    EXPECT_EQ(GridCellPreload(2, 4, "07:05:00"), QVariant("07:05:00"));
    EXPECT_FALSE(GridCellPreload(2, 0, "text").isValid());
    EXPECT_FALSE(GridCellPreload(5, 1, "1").isValid());
}

// Level 1 of sys_mandatory warns and goes on, level 2 refuses. Fields are checked in element
// order, so with A at 1 and B at 2 the warning for A comes first, then the refusal for B, and
// FailedElementID becomes 2. It stays -1 when there are only warnings.
TEST_F(RecordConfirmTest, UniqueAndMandatoryFieldsDecideWhetherTheRecordIsLeft)
{
    auto mand = [](int level) { return Pars({{"sys_mandatory", QString::number(level)}}); };
    const QString warn1 = GetText(5320, 3) + " " + ReplaceStar(GetText(5330, 0), "A");
    const QString warn2 = GetText(5320, 3) + " " + ReplaceStar(GetText(5330, 0), "B");
    const QString failB = GetText(5320, 0) + " " + ReplaceStar(GetText(5330, 0), "B");
    const QString failU = GetText(5320, 0) + " " + ReplaceStar(GetText(5330, 1), "A");
    struct Case {
        const char* name;
        QString parsA, parsB;
        bool changed;
        bool violation;  // A holds a duplicate value
        bool passes;
        QStringList messages;
        int32_t failed;
    };
    const Case cases[] = {
        {"two warnings, saved", mand(1), mand(1), true, false, true, {warn1, warn2}, -1},
        {"a warning, then a refusal", mand(1), mand(2), true, false, false, {warn1, failB}, 2},
        {"duplicate value", Pars({{"sys_unique", "1"}}), QString(), true, true, false, {failU}, 1},
        {"unique without a duplicate", Pars({{"sys_unique", "1"}}), QString(), true, false, true, {}, -1},
        {"unchanged passes at once", mand(2), mand(2), false, false, true, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelState();
        ResetRecordConfirm();
        ResetFieldCheckState();
        shown.clear();
        const int32_t fi = formtest::AddForm(
            {El(1, 2, "A", 0, 0, 1200, 300, c.parsA), El(2, 2, "B", 0, 400, 1200, 300, c.parsB)});
        RecordData r = Changed(fi);
        r.Changed = c.changed;
        // The key is record ID, a dot, then element ID: record 40, element A.
        if (c.violation)
            SetPar(FieldCheckModule().UniqueViolations, "40.1", "1");
        EXPECT_EQ(CheckRecordBeforeSave(nullptr, r), c.passes);
        EXPECT_EQ(shown, c.messages);
        if (c.changed) {
            EXPECT_EQ(RecordConfirm().FailedElementID, c.failed);
        }
    }
}

TEST_F(RecordConfirmTest, RecordWithoutElementsPasses)
{
    const int32_t fi = formtest::AddForm({});
    RecordData r = Changed(fi);
    EXPECT_TRUE(CheckRecordBeforeSave(nullptr, r));
}

// While a grid row is edited, a failing field the grid shows refuses the row; one it does not
// show cannot be mended there and is let through.
TEST_F(RecordConfirmTest, GridRowEditIgnoresFailuresItCannotShow)
{
    const int32_t fi = formtest::AddForm({El(1, 2, "A", 0, 0, 1200, 300, Pars({{"sys_mandatory", "2"}}))});
    formtest::HostWindow window;
    ui::Grid grid(&window, "MainGrid");
    for (bool hasColumn : {false, true}) {
        SCOPED_TRACE(hasColumn);
        grid.RemoveAllColumns();
        grid.AddColumn("0");
        if (hasColumn)
            grid.AddColumn("1");
        // The record under check is the grid's own edit record. Element 1 is empty and mandatory,
        // and the grid shows it when it has a column with the key "1".
        GridEdit().GridEditRecord = Changed(fi);
        GridEdit().GridEditGrid = &grid;
        EXPECT_EQ(CheckRecordBeforeSave(nullptr, GridEdit().GridEditRecord), !hasColumn);
    }
}

// The script runs when onconfirm_use is 1 and the record has changed; otherwise the record passes
// with no run. When it does run, a set "cancel" refuses the record, and other changes to the
// context do not.
TEST_F(RecordConfirmTest, ConfirmScriptRefusesOnlyThroughCancel)
{
    struct Case {
        QString use, script;
        bool changed, passes;
        int runs;
    };
    const Case cases[] = {
        {"1", "refuse", true, false, 1},
        {"1", "other", true, true, 1},
        {"0", "refuse", true, true, 0},
        {"1", "refuse", false, true, 0},
    };
    for (const Case& c : cases) {
        ResetModelState();
        scripts.clear();
        const int32_t fi = formtest::AddForm({El(1, 2, "A")});
        Model().Forms[fi].Params = Pars({{"onconfirm_use", c.use}, {"onconfirm", c.script}});
        RecordData r = Changed(fi);
        r.Changed = c.changed;
        EXPECT_EQ(RunOnConfirm(r, nullptr, "1"), c.passes) << c.script.toStdString();
        EXPECT_EQ(scripts.size(), c.runs);
    }
    EXPECT_TRUE(scripts.isEmpty() || scripts.first().endsWith("is_ok=1"));
}

// RunOnAdd returns true while the form has no add script switched on. Once onadd_use is 1 it
// returns false, even with no script text given.
TEST_F(RecordConfirmTest, AddScriptTakesThePlaceOfTheNewRecord)
{
    const int32_t fi = formtest::AddForm({El(1, 2, "A")});
    EXPECT_TRUE(RunOnAdd(fi, "list"));
    Model().Forms[fi].Params = Pars({{"onadd_use", "1"}});
    EXPECT_FALSE(RunOnAdd(fi, "list")) << "an empty add script still adds nothing";
}

// A list-only view shows no form, but the record it changed is checked all the same.
TEST_F(RecordConfirmTest, HiddenFormPaneDoesNotSkipTheChecks)
{
    formtest::MainHostWindow window;
    window.Host.Hidden = true;
    const int32_t fi = formtest::AddForm({El(1, 2, "A", 0, 0, 1200, 300, Pars({{"sys_mandatory", "2"}}))});
    // The current record has its mandatory field empty, so the commit fails with one message. With
    // Changed cleared the same empty field no longer matters.
    Model().RecordNow = Changed(fi);
    EXPECT_FALSE(CommitCurrentRecord(false, false));
    EXPECT_EQ(shown.size(), 1);
    Model().RecordNow.Changed = false;
    EXPECT_TRUE(CommitCurrentRecord(false, false));
}

}  // namespace
