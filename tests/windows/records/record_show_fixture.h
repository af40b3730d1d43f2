#pragma once
// A database made through the engine, a form of every element kind laid out on a main
// window's record pane, and records to show on it.
#include "engine/record_db_fixture.h"

#include "common/internal_change.h"
#include "data/element_prep.h"
#include "engine/records/record_cache.h"
#include "windows/records/element_events.h"
#include "windows/render/form_fixture.h"
#include "windows/render/record_access.h"
#include "windows/render/record_show.h"
#include "windows/render/record_titles.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

namespace recordtest {

using formtest::El;
using formtest::Pars;

// Field (element) IDs of the form.
enum : int32_t {
    kImage = 1,
    kLabel,
    kText,
    kNumber,
    kButton,
    kCombo,
    kFlag,
    kMemo,
    kList,
    kAction,
    kRelated,
    kActionText,
    kFrame,
    kPicture,
    kRich,
    kHtml,
    kPassword,
    kCalc,
};

inline std::vector<ElementDef> EveryKind()
{
    auto at = [](int32_t id, int16_t kind, const char* name, int col, int row,
                 const QString& params = QString()) {
        return El(id, kind, QString::fromLatin1(name), 100 + col * 2700, 100 + row * 500, 2500, 400, params);
    };
    return {
        at(kImage, 0, "Photo", 2, 4),
        at(kLabel, 1, "Caption", 0, 0),
        at(kText, 2, "Name", 1, 0),
        at(kNumber, 2, "Amount", 1, 1, Pars({{"ttype", "5"}})),
        at(kButton, 3, "Shown", 1, 2, Pars({{"doing", "7"}, {"noval_text", "(none)"}})),
        at(kCombo, 4, "Colour", 1, 3, Pars({{"liststr", "red\r\ngreen\r\nblue"}, {"list_sort", "2"}})),
        at(kFlag, 5, "Done", 1, 4),
        at(kMemo, 6, "Notes", 1, 5),
        at(kList, 7, "Tags", 1, 6, Pars({{"liststr", "x\r\ny\r\nz"}, {"list_sort", "2"}})),
        at(kAction, 8, "Go", 0, 1),
        at(kRelated, 9, "Lines", 0, 7),
        at(kActionText, 10, "Ask", 0, 2),
        at(kFrame, 11, "Box", 0, 3),
        at(kPicture, 12, "Logo", 0, 4),
        at(kRich, 13, "Styled", 2, 0),
        at(kHtml, 14, "Page", 2, 2, Pars({{"html_type", "1"}, {"html_url", "https://example.org/"}})),
        at(kPassword, 2, "Secret", 2, 1, Pars({{"ttype", "1"}})),
        at(kCalc, 2, "Total", 0, 5, Pars({{"ttype", "2"}, {"mathstatic", "1"}})),
    };
}

// Loads the English texts; every message box is noted in messages and answered with answer.
inline void NoteMessageBoxes(QStringList& messages, const int32_t& answer)
{
    ASSERT_TRUE(LoadEnglishTexts());
    MessageBoxes().Show = [&messages, &answer](const QString& text, int32_t, const QString&) {
        messages << text;
        return answer;
    };
}

// The same, every box answered with 0.
inline void NoteMessageBoxes(QStringList& messages)
{
    static const int32_t none = 0;
    NoteMessageBoxes(messages, none);
}

class RecordShowTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ResetAll();
        InstallRecordShowHooks();
        folder_ = NewFolder();
        Model().RootNow.ID = folder_;
        LogInUser(31, 1, 3);
    }
    void TearDown() override
    {
        window_.reset();
        ResetAll();
        RecordDbTest::TearDown();
    }
    static void ResetAll()
    {
        ResetRenderState();
        ResetRenderHooks();
        ResetElementRules();
        ResetSheetTabs();
        ResetRecordShow();
        ResetRecordShowHooks();
        ResetRecordAccess();
        ResetElementBehaviour();
        ResetRecordBarHooks();
        InternalChange() = false;
    }

    // The form in the model and the main window that shows it; its ID is the records' form.
    int32_t MakeForm(std::vector<ElementDef> elements = EveryKind())
    {
        formIndex_ = formtest::AddForm(std::move(elements), 9000, 5000);
        PrepareAllElements();
        window_ = std::make_unique<formtest::MainHostWindow>();
        RouteElementEvents(Host(), []() -> RecordData& { return Model().RecordNow; });
        return Model().Forms[formIndex_].ID;
    }
    FormHost& Host() { return window_->Host; }
    // The form's element of that field, in the model.
    ElementDef& Def(int32_t id) const
    {
        for (ElementDef& e : Model().Forms[formIndex_].Elements)
            if (e.ID == id)
                return e;
        throw std::out_of_range("no element");
    }
    const ElementDef& ElementOfField(int32_t id) const { return Def(id); }
    int16_t C(int32_t id) const { return ElementOfField(id).ControlIndex; }

    // A fresh model with a user of the given group level, the test's folder current.
    void Restart(int16_t groupLevel)
    {
        ResetModelState();
        ResetAccessLevels();
        ResetEditLocks();
        LogInUser(31, 1, groupLevel);
        Model().RootNow.ID = folder_;
    }
    // Lets go of the shown record without saving it, and of its window.
    void Leave()
    {
        RecordCacheRelease(Model().RecordNow, false, true);
        Model().RecordNow = RecordData();
        window_.reset();
    }

    bool Show(int32_t id) { return frSetRecord(id, false, false, false); }

    // Saves the shown record as leaving it would (the last holder of the cache saves) and
    // reads it back from the file.
    RecordData SaveAndReadBack(int32_t id)
    {
        RecordCacheRelease(Model().RecordNow, false, false);
        Model().RecordNow = RecordData();
        ResetRecordStore();
        RecordData back;
        neLoadZqRec(id, back, true, false);
        return back;
    }

    int32_t folder_ = 0;
    int32_t formIndex_ = -1;
    std::unique_ptr<formtest::MainHostWindow> window_;
};

}  // namespace recordtest
