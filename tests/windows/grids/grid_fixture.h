/*
 * Builds a known state before each grid test and clears it again afterwards. SetUp resets the grid
 * modules, defines two forms in the model, prepares their elements, makes a folder and only then
 * shows the window with the grid. A test then adds records with Rec, builds a column layout with
 * StyleOf, applies it to grid() and reads the result row by row with CellTexts. The model and the
 * grid modules' state are shared by the whole program, which is why the resets run on both sides
 * of a test.
 */
#pragma once
// A small database for the grid tests: one form (7) with a text title field, a number, a
// password, a kind to group by, a read-only text and a combo, records written through the
// engine, and a window holding the grid the styles are applied to.
#include "engine/record_db_fixture.h"

#include "grids/grid_cells.h"
#include "grids/grid_host.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "data/element_prep.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/text_table.h"
#include "support/param_pairs.h"
#include "support/english_texts.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace gridtest {

using ::Pars;

constexpr int32_t kForm = 7, kOtherForm = 9;
// Element IDs as AddForm assigns them; the columns of a style refer to fields by these numbers.
constexpr int32_t kName = 1, kAmount = 2, kSecret = 3, kKind = 4, kFixed = 5, kChoice = 6;

class GridHostWindow : public ui::Window {
public:
    GridHostWindow() : ui::Window("GridHostWindow")
    {
        Move(0, 0, 9000, 6000);
        G.Move(0, 0, 8800, 3300);
    }
    // Constructed as a child of the window before the constructor's body runs, so the body can
    // already place it.
    ui::Grid G{this, "MainGrid"};
};

class GridDbTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        ResetTableStyleApply();
        ResetColourRules();
        ResetRecordGridRows();
        ResetGridHost();
        ModelState& m = Model();
        // Has to match the number of AddForm calls below.
        m.DatabaseNow.FormCount = 2;
        AddForm(0, kForm);
        AddForm(1, kOtherForm);
        // Comes after both forms are filled, since it works on the elements they hold.
        PrepareAllElements();
        folder_ = NewFolder();
        window.Load();
        window.Show();
        // Lets the events queued by showing the window run before the test starts.
        uitest::Pump();
    }
    void TearDown() override
    {
        // The window is a member and outlives TearDown, so it is unloaded here, before the UI
        // state it belongs to is reset.
        window.Unload();
        ui::ResetUiState();
        ResetTableStyleApply();
        ResetColourRules();
        ResetRecordGridRows();
        ResetGridHost();
        RecordDbTest::TearDown();
    }

    // Both forms get the same six elements, so a field ID is valid in either of them.
    static void AddForm(int index, int32_t id)
    {
        FormDef& form = Model().Forms[index];
        form.ID = id;
        form.Name = QStringLiteral("Form %1").arg(id);
        form.TitleFieldID = kName;
        struct El {
            int32_t id;
            int16_t kind;
            const char* name;
            const char* ttype;
        };
        const El els[] = {{kName, 2, "Name", "0"}, {kAmount, 2, "Amount", "5"}, {kSecret, 2, "Secret", "1"},
                          {kKind, 2, "Kind", "0"}, {kFixed, 2, "Fixed", "2"},   {kChoice, 4, "Choice", "0"}};
        for (const El& e : els) {
            ElementDef def;
            def.ID = e.id;
            def.Kind = e.kind;
            def.Name = QString::fromLatin1(e.name);
            def.Params = Pars({{"ttype", e.ttype}});
            form.Elements.push_back(def);
        }
        form.ElementCount = int16_t(form.Elements.size());
        // One above the highest ID in use, kChoice = 6, so that an element added later cannot
        // collide.
        form.NextElementID = 7;
    }

    // A record of form 7 in the test folder.
    int32_t Rec(const QString& name, const QString& amount = QString(), const QString& kind = QString(),
                int32_t form = kForm)
    {
        // The name is always written. An empty amount or kind is left out altogether, so the
        // record has no such field rather than an empty one.
        std::vector<std::pair<int32_t, QString>> fields{{kName, name}};
        if (!amount.isEmpty())
            fields.push_back({kAmount, amount});
        if (!kind.isEmpty())
            fields.push_back({kKind, kind});
        return NewRecord(folder_, fields, form);
    }

    // A style of form 7 showing the pointer column and the given fields.
    static QString StyleOf(std::initializer_list<int32_t> columns, const QString& extra = QString())
    {
        QString style;
        InitTableStyle(style, kForm, 0, kTableStyleOfForm, QStringLiteral("Test"));
        int i = 0;
        // Column 0 is the pointer column, marked by the ID -3; the fields follow from 1. For
        // {kName, kAmount} the IDs at 0, 1 and 2 are -3, 1 and 2, and ts_col_n becomes 3.
        SetPar(style, QStringLiteral("ts_col_id0"), QStringLiteral("-3"));
        for (int32_t c : columns) {
            ++i;
            SetPar(style, ColumnKey("ts_col_id", i), QString::number(c));
            SetTableColumnPars(style, c);
        }
        SetPar(style, QStringLiteral("ts_col_n"), QString::number(i + 1));
        // Merged in last, after the column keys and the count have been set.
        MergePars(extra, style);
        return style;
    }

    // The texts of the style's columns after the pointer column.
    QStringList CellTexts(int position)
    {
        QStringList out;
        // Grid columns count from 1. The loop starts at the fourth and also skips the pointer
        // column by its key, so that only field texts are returned.
        for (int c = 4; c <= grid().ColumnCount(); ++c)
            if (grid().Column(c).Key != QLatin1String("-3"))
                out << grid().CellText(position, c);
        return out;
    }

    ui::Grid& grid() { return window.G; }
    int32_t folder_ = 0;
    GridHostWindow window;
};

}  // namespace gridtest
