#include "windows/render/field_events.h"

#include "windows/render/form_fixture.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

struct ElementEvents : FormTest {
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
    }
    // A changed record of a form whose fields have the given options.
    RecordData Changed(int form)
    {
        RecordData r;
        r.ID = 31;
        r.FormID = Model().Forms[form].ID;
        r.Changed = true;
        return r;
    }
};

TEST_F(ElementEvents, ElementEventsRunForOneAndMinusOne)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1", true}, {"-1", true}, {"2", false}, {"", false}};
    for (const auto& [use, runs] : cases) {
        SCOPED_TRACE(use);
        ResetModelState();
        const int form =
            AddForm({El(4, 8, "B", 0, 0, 1200, 300,
                        Pars({{"onevent_use3", QString::fromLatin1(use)}, {"onevent3", "no action"}}))});
        HostWindow w;
        w.Host.FormFormI = static_cast<int16_t>(form);
        RecordData r = Changed(form);
        EXPECT_EQ(RunElementOnEvent(w.Host, r, 4, 3, QString()), runs);
        EXPECT_FALSE(RunElementOnEvent(w.Host, r, 4, 2, QString()));
    }
}

// A list row may show a record of another form than the host's: the element that the row's
// cell shows is the one of the record's own form, even where the host's form has an element
// of the same ID. It was once looked up in the host's form.
TEST_F(ElementEvents, TheElementIsTheOneOfTheRecordsOwnForm)
{
    ResetModelState();
    const int host = AddForm({El(4, 8, "Plain", 0, 0, 1200, 300, QString())});
    const int other =
        AddForm({El(4, 8, "Own", 0, 0, 1200, 300, Pars({{"onevent_use2", "1"}, {"onevent2", "no action"}}))});
    HostWindow w;
    w.Host.FormFormI = static_cast<int16_t>(host);
    RecordData row = Changed(other);
    EXPECT_TRUE(RunElementOnEvent(w.Host, row, 4, 2, QString()));
    RecordData own = Changed(host);
    EXPECT_FALSE(RunElementOnEvent(w.Host, own, 4, 2, QString()));
    // A record of no known form is taken as the host's.
    w.Host.FormFormI = static_cast<int16_t>(other);
    RecordData unknown = Changed(other);
    unknown.FormID = 999;
    EXPECT_TRUE(RunElementOnEvent(w.Host, unknown, 4, 2, QString()));
}

}  // namespace
