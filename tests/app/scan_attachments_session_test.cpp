// A user's work on a record's files and pictures: attachments deleted in the attachments
// window only after a Yes, and the rest kept over the next start; a page scanned into an
// image field from the image menu (SANE's test backend as the only scanner) and kept as a
// JPEG; in the form designer a click on the image field opens its picture-import page.
#include "user_session.h"
#include "support/action_text.h"
#include "support/sane_test_config.h"
#include "support/temp_files.h"

#include "common/param_string.h"
#include "data/element_prep.h"
#include "engine/database/database_defaults.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "engine/model/element_kinds.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/dialogs/att_form.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/model/form_lookups.h"
#include "windows/records/record_form.h"
#include "windows/records/scanning.h"

#include <QFileInfo>
#include <QImage>

namespace {

// Drives the running program through its own windows on a small club database that each test
// builds with MakeClubWithPhoto, which also fills the name and ID fields the test bodies rely on,
// so it has to run before they are read. The database is made in Model(), closed and then opened
// again by Start. Handlers for a window are registered with WhenShown before the click or wait
// that brings it up, and results come back through captured locals. What must last, such as
// attachments, the scanned page or a moved record, is read again after QuitAndStartAgain.
class ScanAttachmentsSession : public UserSession {
protected:
    // The club with an image field "Photo" on its form.
    QString MakeClubWithPhoto(bool askButton = false)
    {
        const QString path = CreateDatabase();
        int32_t first = 0;
        FormDef& form = Model().Forms[first];
        name = form.Elements[0].Name;
        const int32_t nameField = form.Elements[0].ID;
        const int16_t e = form.ElementCount;
        // The old element count is the index of the new slot. The count goes up only after the
        // slot is filled, so with one element before, the photo sits at index 1 and the count
        // becomes 2.
        InitFormFields(first, e, 0);
        ElementDef& photo = form.Elements[static_cast<size_t>(e)];
        photo.Name = QStringLiteral("Photo");
        photo.Left = 300;
        // The offset grows with the elements already there: one element gives 1100, three give
        // 2100.
        photo.Top = 600 + 500 * e;
        photo.Width = 1800;
        photo.Height = 1400;
        photoField = photo.ID;
        ++form.ElementCount;
        if (askButton) {
            // A button whose script asks for a whole record, its name preset, and writes what
            // came back into the shown record's name.
            const QString ref = QStringLiteral("%1 %2").arg(nameField).arg(form.ID);
            // Read after the photo was counted, so the button takes the slot right behind it and
            // becomes the last element.
            const int16_t b = form.ElementCount;
            InitFormFields(first, b, kElementActionButton);
            ElementDef& button = Model().Forms[first].Elements[static_cast<size_t>(b)];
            button.Name = QStringLiteral("Ask");
            button.Left = 4000;
            button.Top = 300;
            // The order of the three lines matters. The preset has to exist before the record is
            // asked for, and the formula can only read the answer afterwards. With "Zoe" typed
            // over "Zed" and OK pressed, "[$p_]:[$p_...]" comes out as "1:Zoe", which goes into
            // the field named by ref, the name field's ID followed by the form's ID.
            SetPar(button.Params, QStringLiteral("action"),
                   ScriptAct({Line(Act(QStringLiteral("var_strn"), {QStringLiteral("p_") + name, "Zed"})),
                              Line(Act(QStringLiteral("var_form"),
                                       {"p_", QString::number(form.ID), QStringLiteral("New member")})),
                              Line(Act(QStringLiteral("textformula"),
                                       {ref, QStringLiteral("[$p_]:[$p_") + name + QStringLiteral("]")}))}));
            ++Model().Forms[first].ElementCount;
        }
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});
        // A second record type to move records to.
        int32_t cards = Model().DatabaseNow.FormCount;
        // As with the elements, the old form count is the index of the new type, and the count is
        // raised once the type is set up.
        CreateDefaultForms(cards);
        Model().Forms[cards].Name = QStringLiteral("Cards");
        // The index in Forms and the form's ID are different numbers. Records carry the ID in
        // FormID, so the ID is what the tests compare with.
        cardsForm = Model().Forms[cards].ID;
        cardsField = Model().Forms[cards].Elements[0].ID;
        ++Model().DatabaseNow.FormCount;
        PrepareAllElements();
        CloseMadeDatabase();
        return path;
    }
    static QStringList AttachmentsRows(AttForm& dialog) { return ListRows(dialog.AttList2); }
    // Record > Files > File manager with body while it is up; closed by its Cancel after.
    void InManager(const std::function<void(AttForm&)>& body)
    {
        // The handler must be in place before the menu click opens the window. An ASSERT that
        // fails in body leaves only body, so the window is still cancelled here; the Visible check
        // covers a body that has closed it itself.
        WhenShown(QStringLiteral("AttForm"), [body](ui::Window& w) {
            auto& dialog = static_cast<AttForm&>(w);
            body(dialog);
            if (dialog.Visible())
                uitest::Click(dialog.CancelButt);
        });
        uitest::Click(MainWindow().mnuAttMan);
    }
    // Reads the record now shown, so a test has to show one first. The value is a parameter string
    // whose file_id names the stored picture.
    QString PhotoValue() { return zqGetData(Model().RecordNow, photoField); }

    // Name of the first form's first element, by which records are found and shown; empty until
    // MakeClubWithPhoto has run.
    QString name;
    int32_t photoField = 0;
    int32_t cardsForm = 0, cardsField = 0;
};

TEST_F(ScanAttachmentsSession, AttachmentsGoOnlyAfterAYesAndTheRestStays)
{
    const QString path = MakeClubWithPhoto();
    const QStringList files = {testfiles::WriteFile(dir, QStringLiteral("keep.txt"), "kept"),
                               testfiles::WriteFile(dir, QStringLiteral("drop.txt"), "gone")};
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    for (const QString& file : files) {
        // The prepared answer lives for one pass of the loop, so each click on the menu item gets
        // its own file.
        uitest::FileDialogAnswers chosen({file});
        uitest::Click(MainWindow().mnuAddFiles);
    }
    // No keeps both; Yes deletes the one selected.
    for (const int answer : {kMsgNo, kMsgYes}) {
        answers = {answer};
        InManager([](AttForm& dialog) {
            // Two rows are right in both passes: the first deletes nothing because of the No, so
            // the second still starts with two. This is also the check that No kept the file.
            ASSERT_EQ(dialog.AttList2.RowCount(), 2);
            const auto [row, column] = CellWith(dialog.AttList2, QStringLiteral("drop.txt"));
            ASSERT_GE(row, 0);
            uitest::ClickCell(dialog.AttList2, row, column);
            uitest::Click(dialog.DelButt);
            uitest::Capture(dialog, QStringLiteral("session_attachments_delete"));
        });
        messages.clear();
    }
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    QStringList rows;
    // Read through the window once more after the restart, so the list comes from the reopened
    // file and not from the earlier session.
    InManager([&rows](AttForm& dialog) { rows = AttachmentsRows(dialog); });
    ASSERT_EQ(rows.size(), 1) << Shown(rows);
    EXPECT_TRUE(rows[0].contains(QStringLiteral("keep.txt"))) << Shown(rows);
}

TEST_F(ScanAttachmentsSession, APageScannedFromTheImageMenuIsKeptInTheField)
{
    // Set up before the program starts and kept to the end of the test, so that the scan finds the
    // test devices.
    SaneTestConfig sane;
    const QString path = MakeClubWithPhoto();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    ui::Control* photo = FieldControl(QStringLiteral("Photo"));
    ASSERT_NE(photo, nullptr);
    bool listed = false, optionsShown = false;
    // The source list: the second device; the options: confirmed as offered.
    WhenShown(QStringLiteral("SelectFieldForm"), [&listed](ui::Window& w) {
        auto& chooser = static_cast<SelectFieldForm&>(w);
        listed = chooser.lv2.RowCount() == 2;
        uitest::Capture(chooser, QStringLiteral("session_scan_sources"));
        // Positions count from 0, so IndexAt(1) is the second device; SelectRow takes the row's
        // index, not its position.
        chooser.lv2.SelectRow(chooser.lv2.IndexAt(1));
        uitest::Click(chooser.OkButt);
    });
    WhenShown(QStringLiteral("ScanOptionsForm"), [&optionsShown](ui::Window& w) {
        auto& options = static_cast<ScanOptionsForm&>(w);
        optionsShown = options.ResCombo.ListCount() > 0 && options.ModeCombo.ListCount() > 0;
        uitest::Capture(options, QStringLiteral("session_scan_options"));
        // The last mode in the list is picked explicitly, so the scan does not depend on which one
        // the window presets.
        uitest::ChooseItem(options.ModeCombo, options.ModeCombo.ListCount() - 1);
        uitest::Click(options.OkButt);
    });
    // Stands in for the user's choice in a popup menu. It answers only for the image menu and
    // stays in force until replaced, which is why it is taken away right after the click.
    ui::SetPopupChooser([](ui::Menu& menu, const QPoint&) -> ui::Menu* {
        return menu.Name() == QLatin1String("mnPic") ? &MainWindow().mnuPicScan : nullptr;
    });
    uitest::ClickAt(*photo, 300, 300, ui::vbRightButton);
    ui::SetPopupChooser(nullptr);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(optionsShown);
    // The strip shows while the scan is under way and has to be gone once the field holds its
    // file.
    EXPECT_TRUE(MainWindow().scanPic.Visible());
    Look(QStringLiteral("session_scan_strip"));
    // The picture's size is asked as for any picture put into the field: kept as it came.
    WhenShown(QStringLiteral("SelectFieldForm"),
              [](ui::Window& w) { uitest::Click(static_cast<SelectFieldForm&>(w).OkButt); });
    // Given before the wait, because the scan ends, and its questions come up, while WaitFor is
    // running.
    answers = {kMsgNo};
    // A file_id above 0 means that the page has been stored and the field refers to it.
    EXPECT_TRUE(WaitFor([this] { return GetParLong(PhotoValue(), QStringLiteral("file_id")) > 0; }, 20000));
    EXPECT_FALSE(MainWindow().scanPic.Visible());
    Look(QStringLiteral("session_scanned"));
    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    const QByteArray bytes = GetFileRecordBytes(PhotoValue());
    EXPECT_TRUE(bytes.startsWith("\xff\xd8")) << "a JPEG";
    // The two leading bytes only mark a JPEG; decoding shows that the stored bytes form a readable
    // picture.
    EXPECT_FALSE(QImage::fromData(bytes).isNull());
}

TEST_F(ScanAttachmentsSession, AClickOnTheImageFieldInTheDesignerOpensItsPictureImportPage)
{
    ASSERT_TRUE(Start(MakeClubWithPhoto()));
    QStringList shown;
    bool designed = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& designer = static_cast<DesignerForm&>(window);
        // Checks inside the handler would simply not run if the designer never opened, so the flag
        // is asserted after the click.
        designed = true;
        // The photo is the last element only because the club was made without the button; with
        // askButton the last one would be the button.
        const ElementDef& photo = Model().Forms[0].Elements.back();
        // A point 210 units inside the photo's top left corner: with Left at 300, x is 510, well
        // within its width of 1800.
        const double x = photo.Left + 210, y = photo.Top + 210;
        shown = WindowsShownWhile([&] {
            uitest::MouseDown(designer.Host.MainPic, ui::vbLeftButton, 0, x, y);
            uitest::MouseUp(designer.Host.MainPic, ui::vbLeftButton, 0, x, y);
        });
        EXPECT_EQ(Designer().EdKindNow, kElementImage);
        uitest::Click(designer.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(designed);
    EXPECT_FALSE(shown.isEmpty()) << "the picture-import settings";
}

TEST_F(ScanAttachmentsSession, RecordsMovedToAnotherTypeTakeTheirValuesThroughTheMapping)
{
    const QString path = MakeClubWithPhoto();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    // The ID is kept because the record is looked up by it after the move and again after the
    // restart, whatever record is shown then.
    const int32_t bob = Model().RecordNow.ID;
    QStringList rows;
    // First the record type to move to, then the mapping of the fields onto its fields.
    WhenShown(QStringLiteral("SelectFieldForm"), [&rows](ui::Window& w) {
        auto& chooser = static_cast<SelectFieldForm&>(w);
        const int cards = RowWith(chooser.lv2, QStringLiteral("Cards"));
        ASSERT_GE(cards, 0);
        // RowWith gives a position in the list while SelectRow wants an index, so RowAt translates
        // between them.
        chooser.lv2.SelectRow(chooser.lv2.RowAt(cards).index);
        // Both windows go by the same name, so the handler for the mapping is registered only once
        // the type chooser is up, and before the OK that leads on to it.
        WhenShown(QStringLiteral("SelectFieldForm"), [&rows](ui::Window& m) {
            auto& mapping = static_cast<SelectFieldForm&>(m);
            mapping.lv2.SelectRow(mapping.lv2.IndexAt(0));
            ui::SetPopupChooser([](ui::Menu& menu, const QPoint&) -> ui::Menu* {
                // The menu belongs to the mapping window, which is reached through the menu's
                // parent. If entry 1 is not there, nothing is chosen.
                auto* form = static_cast<SelectFieldForm*>(menu.ParentWindow());
                return form->mnuF2.Exists(1) ? &form->mnuF2(1) : nullptr;
            });
            const QPointF at = uitest::CellPoint(mapping.lv2, 0, 3);
            uitest::MouseDown(mapping.lv2, ui::vbRightButton, 0, at.x(), at.y());
            uitest::MouseUp(mapping.lv2, ui::vbRightButton, 0, at.x(), at.y());
            ui::SetPopupChooser(nullptr);
            // Taken before OK closes the window. Filling rows also tells the wait in the test body
            // that the mapping was reached.
            rows = ListRows(mapping.lv2);
            uitest::Capture(mapping, QStringLiteral("session_form_mapping"));
            uitest::Click(mapping.OkButt);
        });
        uitest::Click(chooser.OkButt);
    });
    // The command runs from the main window's deferred-command timer.
    uitest::Click(MainWindow().mnuRecOp(2));
    ASSERT_TRUE(WaitFor([&rows] { return !rows.isEmpty(); }));
    EXPECT_FALSE(rows[0].contains(GetText(8700, 2))) << Shown(rows);
    // Loads the record from the store on every try, so the wait ends when the stored record has
    // the new type.
    EXPECT_TRUE(WaitFor([&] {
        RecordData r;
        neLoadZqRec(bob, r, true, true);
        return r.FormID == cardsForm;
    }));
    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    RecordData moved;
    neLoadZqRec(bob, moved, true, true);
    EXPECT_EQ(moved.FormID, cardsForm);
    // The name must have arrived in the first field of the new type, which has an ID of its own.
    EXPECT_EQ(zqGetData(moved, cardsField), "Bob");
}

TEST_F(ScanAttachmentsSession, AButtonsScriptAsksForARecordAndGetsTheTypedTexts)
{
    ASSERT_TRUE(Start(MakeClubWithPhoto(true)));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    QString preset;
    WhenShown(QStringLiteral("RecordForm"), [&preset](ui::Window& w) {
        auto& input = static_cast<RecordForm&>(w);
        EXPECT_EQ(input.Caption(), "New member");
        // The text box of the first form's first element, the name field.
        ui::TextBox& box = input.Host.SomeText(GetElementControlIndex(0, kElementText, 0));
        // Read before the box is emptied, since this is the only moment the script's preset can be
        // seen.
        preset = box.Text();
        box.SetText(QString());
        uitest::Type(box, QStringLiteral("Zoe"));
        uitest::Capture(input, QStringLiteral("session_record_input"));
        uitest::Click(input.OkButt);
    });
    // Gives null both when the field is missing and when its control is not a button, so one check
    // covers both.
    auto* ask = dynamic_cast<ui::CommandButton*>(FieldControl(QStringLiteral("Ask")));
    ASSERT_NE(ask, nullptr);
    uitest::Click(*ask);
    EXPECT_TRUE(WaitFor([this] { return FieldText(name) == QLatin1String("1:Zoe"); }))
        << FieldText(name).toStdString();
    EXPECT_EQ(preset, "Zed");
}

// The picture of the image field saved through its menu to a disk that takes no bytes: the
// user reads that the file could not be written, and the field keeps its picture.
TEST_F(ScanAttachmentsSession, APictureSavedFromTheImageMenuToAFullDiskSaysSo)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    // The image menu asks for scanners: the test's own, not the machine's.
    SaneTestConfig sane;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(file));
    ASSERT_TRUE(Start(MakeClubWithPhoto()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    ui::Control* photo = FieldControl(QStringLiteral("Photo"));
    ASSERT_NE(photo, nullptr);
    // Right-clicks the photo and takes the given item from its menu. The chooser refers to item,
    // so it is removed before the call returns.
    const auto choose = [photo](ui::Menu& item) {
        ui::SetPopupChooser([&item](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            return menu.Name() == QLatin1String("mnPic") ? &item : nullptr;
        });
        uitest::ClickAt(*photo, 300, 300, ui::vbRightButton);
        ui::SetPopupChooser(nullptr);
    };
    {
        uitest::FileDialogAnswers chosen({file});
        answers = {kMsgNo};  // kept as it is, not made a JPEG
        choose(MainWindow().mnuPicChange);
    }
    const QString value = PhotoValue();
    // Without a stored picture the save below would prove nothing, and the later comparison could
    // match two empty values.
    ASSERT_GT(GetParLong(value, QStringLiteral("file_id")), 0) << value.toStdString();
    messages.clear();
    answers = {kMsgYes};  // the file is there: replaced
    {
        // The device can be opened for writing, but each write to it fails as if the disk were
        // full.
        uitest::FileDialogAnswers chosen({QStringLiteral("/dev/full")});
        choose(MainWindow().mnuPicEdit);
    }
    QStringList shown;
    for (const ShownMessage& m : messages)
        shown << m.Text;
    // Exactly one such message: none would leave the user unaware, and two would repeat the same
    // failure.
    EXPECT_TRUE(shown.filter(QStringLiteral("The file /dev/full cannot be written")).size() == 1)
        << shown.join(u'\n').toStdString();
    EXPECT_EQ(PhotoValue(), value);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
    // A save that replaced its target with a new file would leave a regular file here instead of
    // the device.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
    Look(QStringLiteral("session_picture_full_disk"));
}

}  // namespace
