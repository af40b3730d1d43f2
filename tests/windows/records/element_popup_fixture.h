#pragma once
// A form of button fields, an image field and three multi-record lists shown on a main
// window's record pane, with the element popup menu on a window of its own, registered as the
// main window registers its own.
#include "windows/records/record_show_fixture.h"

#include <gtest/gtest.h>

#include "windows/records/element_actions_fixture.h"

#include "actions/action_executor.h"
#include "engine/model/form_lookups.h"
#include "grids/record_grid_rows.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "windows/records/button_values.h"
#include "windows/records/combo_commands.h"
#include "windows/records/element_actions.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QUrl>

namespace recordtest {

// The columns a record list fills: the record's ID, the row's fill state, and a field.
inline void PrepareRecordListColumns(ui::Grid& grid, int32_t fieldID)
{
    grid.RemoveAllColumns();
    for (const QString& key : {QStringLiteral("-1"), QStringLiteral("-5"), QString::number(fieldID)})
        grid.AddColumn(key);
}

class PopupMenuWindow : public ui::Window {
public:
    PopupMenuWindow() : ui::Window("PopupMenuWindow")
    {
        auto writes = [this](const char* prefix) {
            return [this, prefix](int i) { mnuElPopup.SetTag(QLatin1String(prefix) + QString::number(i)); };
        };
        mnuCombo.Click = writes("comb");
        mnuComboN.Click = [this](int) { mnuElPopup.SetTag(QStringLiteral("comb100")); };
        mnuButt.Click = writes("butt");
        mnuMrMove2.Click = writes("move");
        ElementPopup() = {this, &mnuElPopup, &mnuComboN, &mnuCombo, &mnuButt, &mnuMrMove, &mnuMrMove2};
        LoadElementPopupItems(ElementPopup());
    }
    ~PopupMenuWindow() override { ElementPopup() = ElementPopupMenu(); }

    ui::Menu mnuElPopup{this, "mnuElPopup", "Element"};
    ui::MenuArray mnuComboN{&mnuElPopup, "mnuComboN", "New"};
    ui::MenuArray mnuCombo{&mnuElPopup, "mnuCombo", "Cut"};
    ui::MenuArray mnuButt{&mnuElPopup, "mnuButt", "Use"};
    ui::Menu mnuMrMove{&mnuElPopup, "mnuMrMove", "Move"};
    ui::MenuArray mnuMrMove2{&mnuMrMove, "mnuMrMove2", "2nd mmr field"};
};

// Field IDs of the form.
enum : int32_t {
    kMailB = 1,
    kWebB,
    kRelB,
    kLookupB,
    kRecIdB,
    kFolderB,
    kFileB,
    kPhoto,
    kListA,
    kListB,
    kListC,
    kTitle,
};

// The form of the records the lists show: the first form made, its ID 100.
inline constexpr int32_t kListFormID = 100;

inline std::vector<ElementDef> ActionForm(int32_t listFormID = kListFormID)
{
    auto at = [](int32_t id, int16_t kind, const char* name, int col, int row, const QString& params) {
        return El(id, kind, QString::fromLatin1(name), 100 + col * 2700, 100 + row * 500, 2500, 400, params);
    };
    auto button = [&](int32_t id, const char* name, int doing, int row) {
        return at(id, 3, name, 0, row, Pars({{"doing", QString::number(doing)}}));
    };
    const QString list = Pars({{"ts_form_id", QString::number(listFormID)}});
    // Lists tall enough to show a few rows under their heading.
    // Each list shows its own relation set (link_id) of records of the list form.
    auto listAt = [&](int32_t id, const char* name, int n) {
        QString params = list;
        SetPar(params, QStringLiteral("rel_rectype"), QString::number(listFormID));
        SetPar(params, QStringLiteral("link_id"), QString::number(n + 1));
        return El(id, 9, QString::fromLatin1(name), 2800, 100 + n * 2100, 5000, 2000, params);
    };
    return {
        button(kMailB, "Mail", kDoingMail, 0),
        button(kWebB, "Web", kDoingUrl, 1),
        button(kRelB, "Partner", kDoingRelation, 2),
        button(kLookupB, "Partner town", kDoingRelationLookup, 3),
        button(kRecIdB, "Record", kDoingRecordId, 4),
        button(kFolderB, "Folder", kDoingFolderId, 5),
        button(kFileB, "Contract", kDoingFile, 6),
        at(kTitle, 2, "Title", 0, 7, QString()),
        at(kPhoto, 0, "Photo", 0, 8, QString()),
        listAt(kListA, "Orders", 0),
        listAt(kListB, "Returns", 1),
        listAt(kListC, "Quotes", 2),
    };
}

class ElementPopupTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        InstallMarkAction(marks_);
        menus_ = std::make_unique<PopupMenuWindow>();
        ButtonValueCalls& c = ButtonValueHooks();
        c.InputText = [this](const QString&, const QString&, bool, bool& cancelled) {
            ++asked_;
            cancelled = false;
            return answer_;
        };
        c.PickRecord = [this](int32_t, int32_t, int32_t, const QString&, bool& cancelled) {
            ++asked_;
            cancelled = false;
            return answer_;
        };
        c.OpenAddress = [this](const QUrl& url) {
            opened_ << url.toString();
            return true;
        };
    }
    void TearDown() override
    {
        menus_.reset();
        ResetButtonValueHooks();
        ResetComboCommandHooks();
        ResetElementActions();
        ResetActionArms();
        RecordShowTest::TearDown();
    }

    // The form whose lists show records of the list form, and a record of it shown.
    int32_t ShowRecord(const std::vector<std::pair<int32_t, QString>>& fields,
                       std::vector<ElementDef> elements = {})
    {
        if (Model().DatabaseNow.FormCount == 0) {
            const int32_t index = formtest::AddForm({El(kTitle, 2, QStringLiteral("Title"))});
            Model().Forms[index].Name = QStringLiteral("Order");
            listFormID_ = Model().Forms[index].ID;
        }
        const int32_t formID = MakeForm(elements.empty() ? ActionForm(listFormID_) : std::move(elements));
        const int32_t id = NewRecord(folder_, fields, formID);
        EXPECT_TRUE(Show(id));
        for (int32_t list : {kListA, kListB, kListC})
            if (Host().SomeMR2.Exists(C(list)))
                Host().SomeMR2(C(list)).SetTag(Pars({{"ts_form_id", QString::number(listFormID_)}}));
        return id;
    }
    void SetSetting(int32_t id, const char* key, const QString& value)
    {
        SetPar(Def(id).Params, QString::fromLatin1(key), value);
    }
    int16_t Index(int32_t id) const { return GetElementIndex(id, Model().Forms[formIndex_]); }
    QString Value(int32_t id) { return zqGetData(Model().RecordNow, id); }

    // Prepares the menu for a button without showing it.
    void PrepareButton(int32_t id)
    {
        RunElementAction(Index(id), Host(), Model().RecordNow, QStringLiteral("butt"), true, QString());
    }
    ui::Menu& Butt(int i) { return menus_->mnuButt(i); }
    ui::Menu& Combo(int i) { return menus_->mnuCombo(i); }

    std::unique_ptr<PopupMenuWindow> menus_;
    QStringList marks_, opened_;
    QString answer_;
    int asked_ = 0;
    int32_t listFormID_ = kListFormID;
};

}  // namespace recordtest
