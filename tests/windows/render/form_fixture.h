/*
 * The helpers fill the global model and open windows on it, and FormTest keeps the tests apart by
 * resetting the global state around each one. A test makes elements with El, hands them to AddForm
 * for a form index, and gives that index to a host, through frSet or Host.FormFormI. Message boxes
 * are replaced by a recorder, so no test waits for a click and the texts can be checked.
 */
#pragma once
// Forms made in the in-memory model and a window that hosts them: the pieces the tests of
// the form display share.
#include "engine/model/model_types.h"
#include "platform/ui/window.h"
#include "windows/render/element_rules.h"
#include "windows/render/form_host.h"
#include "windows/render/render_hooks.h"
#include "windows/render/sheet_tabs.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "support/param_pairs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace formtest {

using ::Pars;

// Sheet, fit modes and text colour stay at the ElementDef defaults; tests that need others set
// them on the element in the model.
inline ElementDef El(int32_t id, int16_t kind, const QString& name, int32_t left = 0, int32_t top = 0,
                     int32_t width = 1200, int32_t height = 300, const QString& params = QString())
{
    ElementDef e;
    e.ID = id;
    e.Kind = kind;
    e.Name = name;
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = height;
    e.Params = params;
    e.BackColor = 0xFFFFFF;
    return e;
}

// Adds a form to the model; control indexes are set as the element preparation does.
inline int32_t AddForm(std::vector<ElementDef> elements, int32_t width = 6000, int32_t height = 4000,
                       std::vector<SheetDef> sheets = {})
{
    ModelState& m = Model();
    const int32_t index = m.DatabaseNow.FormCount++;
    FormDef& f = m.Forms[index];
    // The slot may hold an earlier form, so it is reset before the fields are filled.
    f = FormDef();
    // The ID differs from the index on purpose of use: form 0 has ID 100, so passing one for the
    // other finds no form.
    f.ID = 100 + index;
    f.Name = QStringLiteral("Form%1").arg(index);
    f.Width = width;
    f.Height = height;
    f.FormBackColor = 0xFFFFFF;
    // Control indexes count separately for each kind: kinds 2, 1, 2 get 0, 0, 1. A kind outside
    // the table is left without a number, since it would index past the array.
    int counts[kElementKindCount] = {};
    for (ElementDef& e : elements)
        if (e.Kind >= 0 && e.Kind < kElementKindCount)
            e.ControlIndex = static_cast<int16_t>(counts[e.Kind]++);
    f.Elements = std::move(elements);
    // The counts are read from the form because the parameter vectors have been moved from by now.
    f.ElementCount = static_cast<int16_t>(f.Elements.size());
    f.Sheets = std::move(sheets);
    f.SheetCount = static_cast<int16_t>(f.Sheets.size());
    return index;
}

class HostWindow : public ui::Window {
public:
    explicit HostWindow(FormHostKind kind = FormHostKind::RecordWindow, const QString& name = "HostWindow")
        : ui::Window(name), Host(this, kind)
    {
        Move(0, 0, 9000, 6000);
        Host.PlaceFormArea(0, 0, 8000, 5000);
        Host.HScroll1.Move(0, 5000, 8000, 255);
        Host.VScroll1.Move(8000, 0, 255, 5000);
    }
    FormHost Host;
};

// A main-window host whose record form the folder layout may leave out.
class MainHost : public FormHost {
public:
    using FormHost::FormHost;
    bool Hidden = false;
    double BarHeight = 0;
    bool RootFormHidden() const override { return Hidden; }
    double RecordBarHeight() const override { return BarHeight; }
};

class MainHostWindow : public ui::Window {
public:
    MainHostWindow() : ui::Window("MainForm"), Host(this, FormHostKind::MainWindow)
    {
        Move(0, 0, 9000, 6000);
        Host.PlaceFormArea(0, 0, 8000, 5000);
        SetMainFormHost(&Host);
    }
    // This body runs before the Host member is destroyed, so the global pointer never outlives the
    // host.
    ~MainHostWindow() override { SetMainFormHost(nullptr); }
    MainHost Host;
};

struct FormTest : ::testing::Test {
    void SetUp() override
    {
        ResetModelState();
        ResetRenderState();
        ResetRenderHooks();
        ResetElementRules();
        ResetSheetTabs();
        ResetGlobals();
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            shown.push_back(text);
            styles.push_back(style);
            return static_cast<int32_t>(kMsgOk);
        };
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so the hook has to go before the fixture does.
        ResetMessageBoxHooks();
        ResetModelState();
        ResetRenderState();
        ResetRenderHooks();
        ResetElementRules();
        ResetSheetTabs();
    }
    QStringList shown;
    std::vector<int32_t> styles;
};

}  // namespace formtest
