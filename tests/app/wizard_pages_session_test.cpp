// A user edits the group totals of a folder's table style from the table-style editor through
// the wizard window; Finish keeps the result in the file, Cancel leaves it as it was.
#include "print_session.h"

#include "common/param_string.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "grids/table_styles.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/grids/ts_form.h"
#include "windows/mainwin/main_form.h"

namespace {

class WizardPagesSession : public PrintSession {
protected:
    QString Copy(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/") + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    static QString FolderStyle()
    {
        const ModelState& m = Model();
        const int32_t slot = FindTableStyleById(m.DatabaseNow.TableStyles, m.RootNow.TableStyleID);
        return slot >= 0 ? m.DatabaseNow.TableStyles[static_cast<size_t>(slot)] : QString();
    }
    static int IndexOf(ui::ComboBox& combo, const QString& text)
    {
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.List(i) == text)
                return i;
        return -1;
    }
    // The editor opened from Folder > Record list > Appearance..., the first level's Summary...
    // pressed; wizard drives the wizard, then the editor takes OK.
    static void EditTotals(const std::function<void(WizardForm&)>& wizard, bool& done)
    {
        WhenShown(QStringLiteral("tsForm"), [wizard, &done](ui::Window& w) {
            auto& f = static_cast<TsForm&>(w);
            // The folder's style is edited without sorting and grouping: the grouping page is
            // not offered there, so its first Summary button is pressed through its handler.
            EXPECT_EQ(f.MainTab.IndexOf(QStringLiteral("ts_sort")), 0);
            WhenShown(QStringLiteral("WizardForm"), [wizard](ui::Window& page) {
                auto& wiz = static_cast<WizardForm&>(page);
                wizard(wiz);
                if (wiz.Visible())
                    uitest::Click(wiz.CancelButt);
            });
            f.GroupSum_Click(0);
            uitest::Capture(f, QStringLiteral("wizard_totals_session_editor"));
            uitest::Click(f.OkButt);
            done = true;
        });
        uitest::Click(MainWindow().mnuTS_Conf(4));
    }
};

TEST_F(WizardPagesSession, TheGroupTotalsOfAFolderStyleAreEditedAndKept)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const QString before = FolderStyle();
    ASSERT_FALSE(before.isEmpty());
    int32_t fieldID = 0;

    // Cancel after edits: the style stays as it was.
    bool done = false;
    EditTotals(
        [&](WizardForm& w) {
            ASSERT_GT(w.Group.GroupFieldCombo(1).ListCount(), 1);
            uitest::ChooseItem(w.Group.GroupFieldCombo(1), 0);
            uitest::Click(w.CancelButt);
        },
        done);
    ASSERT_TRUE(WaitFor([&] { return done && !TableStyleForm().Visible(); }));
    uitest::Pump();
    EXPECT_EQ(GetPar(FolderStyle(), QStringLiteral("ts_grcalc0f1")),
              GetPar(before, QStringLiteral("ts_grcalc0f1")));

    done = false;
    EditTotals(
        [&](WizardForm& w) {
            GroupTotalsControls& g = w.Group;
            EXPECT_TRUE(g.GroupCheck.Visible());
            // The first field of the list, a count of it.
            fieldID = g.GroupFieldCombo(1).ItemData(0);
            uitest::ChooseItem(g.GroupFieldCombo(1), 0);
            uitest::ChooseItem(g.GroupOpCombo(1), 2);
            uitest::Focus(g.GroupTitleText(1));
            uitest::Type(g.GroupTitleText(1), QStringLiteral("Names:"));
            uitest::Click(g.GroupCheck);
            uitest::Capture(w, QStringLiteral("wizard_totals_session_page"));
            uitest::Click(w.FinButt);
        },
        done);
    ASSERT_TRUE(WaitFor([&] { return done && !TableStyleForm().Visible(); }));
    uitest::Pump();
    const auto expectKept = [&](const QString& style) {
        EXPECT_EQ(GetPar(style, QStringLiteral("ts_grcalc0f1")), QString::number(fieldID));
        EXPECT_EQ(GetPar(style, QStringLiteral("ts_grcalc0o1")), QStringLiteral("2"));
        EXPECT_EQ(GetPar(style, QStringLiteral("ts_grcalc0t1")), QStringLiteral("Names:"));
        EXPECT_EQ(GetPar(style, QStringLiteral("ts_gr_no_footer0")), QStringLiteral("1"));
        // The delivered first row stays.
        EXPECT_EQ(GetPar(style, QStringLiteral("ts_grcalc0t0")),
                  GetPar(before, QStringLiteral("ts_grcalc0t0")));
    };
    expectKept(FolderStyle());
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Friends")));
    expectKept(FolderStyle());
}

}  // namespace
