#pragma once
// The real arms of the executor, run through it for the codes a test names, on the fixture
// database; the variables "x" ("filled") and "e" (empty) are set, so that "[$x]" and "[$e]" in
// a parameter show which parameters are filled.
#include "actions/action_fixture.h"
#include "actions/view_arm_hooks.h"

class ArmTest : public ActionTest {
protected:
    void LoadCodes(const std::vector<const char*>& codes)
    {
        QByteArray text = "test catalogue\r\n***\r\n";
        for (size_t i = 0; i < codes.size(); ++i)
            text += CatalogueEntry(0, codes[i], "SCR: Arm test") + (i + 1 < codes.size() ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        SetVariable(ctx_, "x", "filled");
        SetVariable(ctx_, "e", "");
    }
    void TearDown() override
    {
        ResetViewArmHooks();
        ResetMessageBoxHooks();
        ResetActionArms();
        ActionTest::TearDown();
    }
    QString RunCode(const QString& code, const QStringList& pars = {}) { return Run(ActStr(code, pars)); }

    // The main window's record history in history_ and position_; showing a record from it
    // and the beep are noted in calls_.
    void WatchHistory()
    {
        ViewArmHooks& h = ViewArmCalls();
        h.IsMainWindow = [this](QWidget*) { return onMain_; };
        h.RecordHistory = [this] { return RecordHistoryRef{history_.data(), 64, &position_}; };
        h.ShowMainRecord = [this](int32_t id) { calls_ << QStringLiteral("show %1").arg(id); };
        MessageBoxes().Beep = [this] { calls_ << "beep"; };
    }

    QStringList calls_;
    bool onMain_ = true;
    std::array<int32_t, 64> history_{};
    int16_t position_ = 0;
};
