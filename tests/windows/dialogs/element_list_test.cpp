/*
 * Fills a combo box from a form of the global model through FillElementList and checks the
 * entries, the chosen index and the clicks raised on the way. The click handler writes down the
 * whole list at the moment of the click, so a choice made before the list was complete would show
 * up as a shorter entry. The cases share one combo box, which is therefore brought back to a
 * single "(kept)" entry before every fill.
 */
#include "windows/dialogs/choosers/element_list.h"

#include "engine/model/model_types.h"
#include "platform/ui/window.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Form 30: a label, the fields Name (5) and Town (7), a system field (8).
class ElementListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        ModelState& m = Model();
        FormDef& f = m.Forms[0];
        f.ID = 30;
        f.Elements = {Element(1, 1, "Caption", false), Element(5, 2, "Name", false),
                      Element(7, 2, "Town", false), Element(8, 2, "Made", true)};
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        m.DatabaseNow.FormCount = 1;
        combo_.Click = [this] { clicks_ << Entries() + u'@' + QString::number(combo_.ListIndex()); };
    }
    void TearDown() override { ResetModelState(); }
    static ElementDef Element(int32_t id, int16_t kind, const char* name, bool system)
    {
        ElementDef e;
        e.ID = id;
        e.Kind = kind;
        e.Name = QString::fromLatin1(name);
        e.IsSystem = system;
        return e;
    }
    // Shows the list as text=data pairs, such as "Name=5,Town=7", so one comparison covers texts,
    // IDs and order.
    QString Entries() const
    {
        QStringList out;
        for (int i = 0; i < combo_.ListCount(); ++i)
            out << combo_.List(i) + u'=' + QString::number(combo_.ItemData(i));
        return out.join(u',');
    }

    // Declared before the combo box, which is built on its address and destroyed before it.
    ui::Window window_{QStringLiteral("ListHost")};
    ui::ComboBox combo_{&window_, QStringLiteral("Combo")};
    QStringList clicks_;
};

TEST_F(ElementListTest, TheFieldsGoInWithTheChosenOneAndItsOneClickAfterTheListIsWhole)
{
    struct Case {
        const char* name;
        bool sorted;
        int32_t form, selected;
        bool hideSystem, clearFirst;
        QString entries;
        int index;
        QStringList clicks;
    };
    // The index follows from the entries: Town is at 1 after clearing, while Name is at 1 when
    // "(kept)" holds place 0. With system fields hidden, the chosen 8 is not in the list, so the
    // index is -1 and no click comes.
    const Case cases[] = {
        {"cleared, one chosen",
         false,
         30,
         7,
         false,
         true,
         "Name=5,Town=7,Made=8",
         1,
         {"Name=5,Town=7,Made=8@1"}},
        {"system fields left out", false, 30, 8, true, true, "Name=5,Town=7", -1, {}},
        {"added after what it holds",
         false,
         30,
         5,
         false,
         false,
         "(kept)=-1,Name=5,Town=7,Made=8",
         1,
         {"(kept)=-1,Name=5,Town=7,Made=8@1"}},
        {"added, nothing chosen keeps the choice",
         false,
         30,
         -1,
         false,
         false,
         "(kept)=-1,Name=5,Town=7,Made=8",
         0,
         {}},
        {"a form that is not there clears", false, 99, 5, false, true, "", -1, {}},
        {"a form that is not there adds nothing", false, 99, 5, false, false, "(kept)=-1", 0, {}},
        {"sorted, chosen where it went",
         true,
         30,
         7,
         false,
         true,
         "Made=8,Name=5,Town=7",
         2,
         {"Made=8,Name=5,Town=7@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is off while the starting state is built, so that choosing "(kept)" cannot
        // count as a click of the fill.
        combo_.Click = nullptr;
        combo_.SetSorted(false);
        combo_.Clear();
        combo_.AddItem(QStringLiteral("(kept)"));
        combo_.SetItemData(0, -1);
        combo_.SetListIndex(0);
        combo_.SetSorted(c.sorted);
        clicks_.clear();
        combo_.Click = [this] { clicks_ << Entries() + u'@' + QString::number(combo_.ListIndex()); };
        FillElementList(combo_, c.form, c.selected, c.hideSystem, c.clearFirst);
        EXPECT_EQ(Entries(), c.entries);
        EXPECT_EQ(combo_.ListIndex(), c.index);
        EXPECT_EQ(clicks_, c.clicks);
    }
}

TEST_F(ElementListTest, FilledAgainWithWhatItHoldsTheChoiceComesAgain)
{
    FillElementList(combo_, 30, 5, false, true);
    // Drops the click of the first fill; the one expected below must come from the second,
    // although the index ends at 0 both times.
    clicks_.clear();
    FillElementList(combo_, 30, 5, false, true);
    EXPECT_EQ(Entries(), QStringLiteral("Name=5,Town=7,Made=8"));
    EXPECT_EQ(combo_.ListIndex(), 0);
    EXPECT_EQ(clicks_, QStringList{"Name=5,Town=7,Made=8@0"});
}

}  // namespace
