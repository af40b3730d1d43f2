// Scanning into an image field against SANE's test backend: the source list and the question
// to keep the source, the page stored in the field, and what stores nothing: a closed
// database, a record the user may not change, a device that fails.
#include "windows/records/record_show_fixture.h"

#include "windows/records/image_fields.h"
#include "windows/records/picture_import.h"
#include "windows/records/scanning.h"

#include "common/param_string.h"
#include "engine/records/stored_files.h"
#include "engine/users/access_levels.h"
#include "platform/scan/scan_session.h"
#include "platform/ui/picture_box.h"
#include "platform/uitest/ui_driver.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "support/sane_test_config.h"
#include "windows/dialogs/choosers/field_chooser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

using namespace recordtest;

namespace {

// Runs real scans against the test backend with the dialogs replaced by hooks. StartAndChoose
// begins a scan and answers the source list, WaitForPage drives it to its end, and FileID tells
// whether a page was stored.
class ScanningTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the window and the folder used below are its members.
        RecordShowTest::SetUp();
        NoteMessageBoxes(messages_, answer_);
        PictureImportCalls().ConvertToJpeg = [] { return false; };
        PictureImportCalls().ChooseSize = [](const PictureSizeList&, bool&) {
            return QStringLiteral("rrrr100");
        };
        formID_ = MakeForm();
        strip_ = std::make_unique<ui::PictureBox>(window_.get(), "scanPic");
        strip_->SetVisible(false);
        // Starts from the hooks in place and replaces two of them, so the others keep working.
        ScanningHooks h = ScanningCalls();
        h.ScanStrip = [this] { return strip_.get(); };
        h.AskScanOptions = [this](const QString& source, const scan::ScanChoices& choices, ScanSettings& s) {
            asked_ << source;
            EXPECT_FALSE(choices.Modes.isEmpty());
            s.Mode = QStringLiteral("Color");
            // Read when the options are asked for and not when the hook is installed, so a test
            // can change optionsOk_ between scans.
            return optionsOk_;
        };
        InstallScanningHooks(h);
        record_ = NewRecord(folder_, {{kText, "Ada"}}, formID_);
        ASSERT_TRUE(Show(record_));
    }
    void TearDown() override
    {
        // The scan and the hooks that hand out the strip are reset before the strip is destroyed,
        // so that nothing can reach it afterwards.
        ResetScanning();
        ResetScanningHooks();
        strip_.reset();
        ResetPictureImportCalls();
        ResetMessageBoxHooks();
        RecordShowTest::TearDown();
    }
    RecordData& Rec() { return Model().RecordNow; }
    int32_t FileID() { return GetParLong(zqGetData(Rec(), kImage), "file_id"); }
    // Starts a scan of the image field; chosen (1-based) answers the source list, if it comes.
    void StartAndChoose(int chosen, int& listed)
    {
        // -1 remains if no list appears, which tells "no list" from a list with no rows.
        listed = -1;
        // The answer is queued before StartScan because the list has to be answered while that
        // call is still running. With 0 nothing is queued, for scans that should show no list.
        if (chosen > 0)
            uitest::Later([chosen, &listed] {
                SelectFieldForm& f = ui::Default<SelectFieldForm>();
                if (!f.Visible())
                    return;
                listed = f.lv2.RowCount();
                // Turns the 1-based choice into a 0-based row: 2 picks row 1, which is the source
                // "test:1".
                f.lv2.SelectRow(f.lv2.IndexAt(chosen - 1));
                uitest::Click(f.OkButt);
            });
        StartScan(C(kImage), Host(), record_);
    }
    // Polls as the main window's timer does until the wait ends.
    void WaitForPage(int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        // Running out of time ends the loop without a failure of its own, so callers check the
        // stored file or ScanWaiting afterwards.
        while (Scanning().ScanWaiting && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            FinishScan();
        }
    }
    QStringList messages_, asked_;
    int32_t answer_ = kMsgYes;
    bool optionsOk_ = true;
    int32_t formID_ = 0, record_ = 0;
    std::unique_ptr<ui::PictureBox> strip_;
};

TEST_F(ScanningTest, TheSourceListComesUntilTheUserKeepsASource)
{
    SaneTestConfig sane;
    struct Step {
        const char* what;
        int32_t answer;  // to the question whether to keep the source
        int listed;      // rows of the source list; -1 no list
        bool question;
    } steps[] = {
        {"the first scan asks for the source and then whether to keep it", kMsgNo, 2, true},
        {"answered No: the list comes again, the question not", kMsgYes, 2, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        messages_.clear();
        answer_ = s.answer;
        int listed = -1;
        StartAndChoose(2, listed);
        EXPECT_EQ(listed, s.listed);
        // The strip is shown while a page is awaited and hidden again once the wait is over.
        EXPECT_TRUE(strip_->Visible());
        WaitForPage();
        EXPECT_FALSE(strip_->Visible());
        EXPECT_GT(FileID(), 0) << messages_.join("|").toStdString();
        EXPECT_EQ(messages_.size(), s.question ? 1 : 0) << messages_.join("|").toStdString();
    }
    EXPECT_EQ(asked_, QStringList({"test:1", "test:1"}));
    EXPECT_EQ(Scanning().ScanRememberedSource, 0) << "the question came once, answered No";
    // A file number alone would not prove that a page arrived, so the stored bytes are decoded as
    // a picture.
    const QImage stored = QImage::fromData(GetFileRecordBytes(zqGetData(Rec(), kImage)));
    EXPECT_FALSE(stored.isNull());
}

TEST_F(ScanningTest, WithOneSourceNoListIsShownAndAYesKeepsIt)
{
    SaneTestConfig sane("number_of_devices 1\n");
    int listed = 0;
    StartAndChoose(0, listed);
    WaitForPage();
    EXPECT_GT(FileID(), 0);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("test:0"));
    // The kept source is counted from 1: "test:0" is kept as 1, and 0 means that none is kept, as
    // after the No in the test before.
    EXPECT_EQ(Scanning().ScanRememberedSource, 1);
}

TEST_F(ScanningTest, WhatStoresNothing)
{
    struct Case {
        const char* what;
        QByteArray config;
        bool closeDatabase;
        bool readOnly;
        bool cancelOptions;
        bool message;
    } cases[] = {
        {"the database closed while the page is read",
         "read-limit true\nread-limit-size 16\nread-delay true\nread-delay-duration 20000\n", true, false,
         false, false},
        {"the user may not change the record", "", false, true, false, true},
        {"a jammed device", "read-status-code \"SANE_STATUS_JAMMED\"\n", false, false, false, true},
        {"a device without paper", "read-status-code \"SANE_STATUS_NO_DOCS\"\n", false, false, false, true},
        {"the options cancelled", "", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaneTestConfig sane("number_of_devices 1\n" + c.config);
        messages_.clear();
        answer_ = kMsgNo;
        optionsOk_ = !c.cancelOptions;
        // Marks the question about keeping the source as already asked, so that the message count
        // below holds just the messages about a failure.
        Scanning().ScanSourceAsked = 1;
        const auto level = Model().Groups[0].AccessLevel;
        if (c.readOnly) {
            Model().Groups[0].AccessLevel = 1;
            // Follows the change of the group's level so that the scan works with the new one; the
            // same pair of steps at the end of the row restores the old level.
            ResetAccessLevels();
        }
        int listed = 0;
        StartAndChoose(0, listed);
        if (c.closeDatabase) {
            // The slowed-down device must still be reading at this point, or the row would not
            // test a database closed in the middle of a scan.
            EXPECT_TRUE(Scanning().ScanWaiting);
            Globals().NoDatabase = true;
        }
        // A loaded machine may take its time over the test backend's page.
        WaitForPage(30000);
        // Cleared before the field is read and before the next row, which needs an open database
        // again.
        Globals().NoDatabase = false;
        EXPECT_FALSE(Scanning().ScanWaiting);
        EXPECT_FALSE(strip_->Visible());
        EXPECT_EQ(FileID(), 0);
        // A refused record and a failing device each give one message; a closed database and
        // cancelled options end the scan silently.
        EXPECT_EQ(messages_.size(), c.message ? 1 : 0) << messages_.join("|").toStdString();
        if (c.readOnly) {
            Model().Groups[0].AccessLevel = level;
            ResetAccessLevels();
        }
    }
}

}  // namespace
