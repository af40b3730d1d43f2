// A user brings a timer and a report style of the delivered example into the demo through
// File > Import: each is picked in the chooser of its kind, and both are there after the
// program was quit and started again.
#include "user_session.h"

#include "engine/report_model/report_model.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/mainwin/main_form.h"

namespace {

class ImportChoosersSession : public UserSession {
protected:
    // The chooser: what it lists noted, the first row that ends with the text chosen.
    void PickRow(const QString& text, QStringList& listed)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text, &listed](ui::Window& w) {
            auto& chooser = static_cast<SelectFieldForm&>(w);
            int row = -1;
            for (int p = 0; p < chooser.lv2.PositionCount(); ++p) {
                listed << uitest::CellText(chooser.lv2, p, 3);
                if (row < 0 && listed.back().endsWith(text))
                    row = p;
            }
            uitest::Capture(chooser, QStringLiteral("chooser_") + text.simplified().replace(' ', '_'));
            ASSERT_GE(row, 0) << text.toStdString();
            uitest::ClickCell(chooser.lv2, row, 3);
            uitest::Click(chooser.OkButt);
        });
    }
};

TEST_F(ImportChoosersSession, ATimerAndAReportStyleComeOverPickedInTheirChoosers)
{
    const QString source = CopyDelivered(QStringLiteral("example.zym"));
    const QString target = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(target));
    const int16_t timers = Model().TimerCount;
    const int32_t styles = ReportTables().StyleCount;
    QStringList timerRows, styleRows;
    bool done = false;
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& window) {
        auto& w = static_cast<WizardForm&>(window);
        ImportPage& page = w.Import;
        {
            uitest::FileDialogAnswers files({source});
            answers = {kMsgYes};
            uitest::Click(page.ImportButt(0));
        }
        ASSERT_EQ(page.ImportDBText.Text(), source);
        PickRow(QStringLiteral("Weekly call"), timerRows);
        uitest::Click(page.ImportButt(5));
        PickRow(QStringLiteral(" cards"), styleRows);
        uitest::Click(page.ImportButt(4));
        done = true;
        uitest::Click(w.FinButt);
    });
    // Whatever of the same ID the demo holds stays; the example's comes as a new one.
    QTimer sameID;
    QObject::connect(&sameID, &QTimer::timeout, [] {
        for (ui::Window* f : ui::Forms())
            if (auto* input = dynamic_cast<InputForm*>(f); input && input->Visible()) {
                uitest::Click(input->TValOpt0);
                uitest::Click(input->OkButt);
            }
    });
    sameID.start(20);
    uitest::Click((*MainWindow().mnuIm2)(0));
    ASSERT_TRUE(WaitFor([&] { return done && !ui::Default<WizardForm>().Visible(); }));
    EXPECT_TRUE(timerRows.contains(QStringLiteral("Weekly call"))) << timerRows.join('|').toStdString();
    EXPECT_FALSE(styleRows.isEmpty());
    ASSERT_EQ(Model().TimerCount, timers + 1);

    ASSERT_TRUE(QuitAndStartAgain(target));
    ASSERT_EQ(Model().TimerCount, timers + 1);
    EXPECT_EQ(Model().Timers[static_cast<size_t>(timers)].Title, QStringLiteral("Weekly call"));
    ASSERT_EQ(ReportTables().StyleCount, styles + 1);
}

}  // namespace
