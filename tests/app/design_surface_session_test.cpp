// A user designs a form by mouse: the designer opened from the Editor menu, the form with
// records clicked, the form made larger by its handle, one element of every kind placed by
// palette button and click with each question answered, an element dragged, another resized, the form moved down and up; then the
// designer closed, the program ended and started again: the record pane shows every new
// element where it was designed, and a text typed into the new text field stays.
#include "record_type_answers.h"

#include "common/number_text_helpers.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/surface_mouse.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"

#include <QImage>
#include <QRegularExpression>

#include <array>

namespace {

class DesignSurfaceSession : public RecordTypeAnswers {
protected:
    // The club with a second form, "Orders", of two fields.
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("surface.zym"));
        ModelState& m = Model();
        FormDef& first = m.Forms[0];
        name = first.Elements[0].Name;
        const int32_t nameField = first.Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), first.ID,
                   {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});
        int32_t orders = m.DatabaseNow.FormCount;
        CreateDefaultForms(orders);
        ++m.DatabaseNow.FormCount;
        FormDef& o = m.Forms[orders];
        o.Name = QStringLiteral("Orders");
        o.Elements[0].Name = QStringLiteral("Item");
        InitFormFields(orders, 1, kElementText);
        o.Elements[1].Name = QStringLiteral("Amount");
        o.Elements[1].Top = 900;
        o.ElementCount = 2;
        o.TitleFieldID = o.Elements[0].ID;
        // One picture in the library, for the static image.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(qRgb(200, 60, 60));
        picture.save(dir.filePath(QStringLiteral("red.png")));
        AddPictureToLibrary(dir.filePath(QStringLiteral("red.png")));
        CloseMadeDatabase();
        return path;
    }

    static InputForm* ShownInput()
    {
        for (ui::Window* f : ui::Forms())
            if (f->Name() == QLatin1String("InputForm") && f->Visible())
                return static_cast<InputForm*>(f);
        return nullptr;
    }
    // The three-choice dialog answered with choice i, then what follows.
    static void AnswerChoice(int i, std::function<void()> then)
    {
        WhenShown(QStringLiteral("InputForm"), [i, then](ui::Window& w) {
            auto& in = static_cast<InputForm&>(w);
            ASSERT_TRUE(in.TValFrame.Visible());
            if (then)
                then();
            uitest::Click(in.TValOpt(i));
            uitest::Click(in.OkButt);
        });
    }
    // The field chooser answered with the row that shows the text (the check list as it
    // stands when text is empty), then what follows.
    static void AnswerChooser(const QString& text, std::function<void()> then,
                              const QString& look = QString())
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text, then, look](ui::Window& w) {
            auto& f = static_cast<SelectFieldForm&>(w);
            if (!look.isEmpty())
                uitest::Capture(f, look);
            if (!text.isEmpty()) {
                bool found = false;
                for (int p = 0; p < f.lv2.PositionCount() && !found; ++p)
                    if (uitest::CellText(f.lv2, p, 3) == text) {
                        f.lv2.SelectRow(f.lv2.IndexAt(p));
                        found = true;
                    }
                EXPECT_TRUE(found) << text.toStdString();
            }
            if (then)
                then();
            uitest::Click(f.OkButt);
        });
    }
    // The chooser as a text editor (the list of a new combo): the text typed over, then OK.
    static void AnswerListText(const QString& text)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text](ui::Window& w) {
            auto& f = static_cast<SelectFieldForm&>(w);
            ASSERT_TRUE(f.ListText.Visible());
            f.ListText.SetText(QString());
            uitest::Type(f.ListText, text);
            uitest::Click(f.OkButt);
        });
    }
    static void Press(DesignerForm& w, const char* key)
    {
        for (int b = 0; b <= 6; ++b)
            if (ui::ToolbarButton* button = w.EditorBar(b).Button(QString::fromLatin1(key))) {
                uitest::Click(*button);
                return;
            }
        ADD_FAILURE() << key;
    }
    // The pointer drags handle k by (dx, dy) twips of the screen.
    static void DragHandle(ui::PictureBox& handle, double dx, double dy)
    {
        const double left0 = handle.Left(), top0 = handle.Top();
        uitest::MouseDown(handle, ui::vbLeftButton, 0, 50, 50);
        for (double part : {0.5, 1.0})
            uitest::MouseMove(handle, ui::vbLeftButton, 0, 50 + dx * part - (handle.Left() - left0),
                              50 + dy * part - (handle.Top() - top0));
        uitest::MouseUp(handle, ui::vbLeftButton, 0, 50, 50);
        uitest::Pump();
    }
    static const ElementDef* Named(const FormDef& form, const QString& n)
    {
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].Name == n)
                return &form.Elements[static_cast<size_t>(e)];
        return nullptr;
    }

    // The designer opened from the Editor menu and worked in by design (which closes it); then
    // the session ends quietly and the program starts again on the file, the members shown.
    bool DesignAndStartAgain(const QString& path, std::function<void(DesignerForm&)> design)
    {
        bool shown = false;
        WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
            shown = true;
            design(static_cast<DesignerForm&>(window));
        });
        uitest::Click(MainWindow().mnuDesigner(0));
        uitest::Pump();
        EXPECT_TRUE(shown);
        ExpectQuietSession();
        return shown && QuitAndStartAgain(path) && ClickFolder(QStringLiteral("Members"));
    }

    QString name;
};

struct Placement {
    const char* key;
    const char* name;
    int16_t kind;
    double x, y;
};
// Where each new element goes on the enlarged form (twips), apart from one another.
const Placement kPlacements[] = {
    {"elma0", "Note", kElementText, 300, 1200},
    {"elmb0", "Caption", kElementLabel, 3600, 1200},
    {"elmb1", "Colour", kElementCombo, 6000, 1200},
    {"elmb4", "Paid", kElementFlag, 7500, 1200},
    {"elmb2", "Remarks", kElementMultiText, 300, 1800},
    {"elmb5", "Choices", kElementList, 3600, 1800},
    {"elmb6", "Go", kElementActionButton, 6000, 1800},
    {"elmb11", "", kElementShape, 7800, 1800},
    {"elmb3", "Photo", kElementImage, 300, 2700},
    {"elmc5", "Their orders", kElementMultiRecord, 1605, 2700},
    {"elmb14", "Letter", kElementRichText, 3405, 2700},
    {"elmb7", "Action", kElementActionText, 6600, 2700},
    {"elmb16", "Page", kElementHtml, 300, 4005},
    {"elmc2", "Customer", kElementButtonField, 3600, 4005},
    {"elmc3", "Customer item", kElementButtonField, 3600, 4605},
};

TEST_F(DesignSurfaceSession, AFormIsDesignedByMouseAndShownSoAfterARestart)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));

    const ScriptEditorsLeft scriptsLeft;
    int32_t formID = 0;
    ASSERT_TRUE(DesignAndStartAgain(path, [&](DesignerForm& w) {
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        ASSERT_EQ(w.Host.FormFormI, 0);
        formID = Model().Forms[0].ID;
        // The form grows by its bottom-right handle.
        const FormDef& form = Model().Forms[0];
        ASSERT_EQ(Designer().EdKindNow, kElementForm);
        // The options' grid of 120 twips holds for the handles and moves too.
        DragHandle(w.SelPic(0), 10500 - form.Width, 7500 - form.Height);
        EXPECT_EQ(Model().Forms[0].Width, 10560);
        EXPECT_EQ(Model().Forms[0].Height, 7560);

        for (const Placement& p : kPlacements) {
            const QString n = QString::fromLatin1(p.name);
            const QString key = QString::fromLatin1(p.key);
            if (key == QLatin1String("elmb1")) {
                AnswerChoice(0, [n] {
                    AnswerInput(n);
                    AnswerListText(QStringLiteral("red"));
                });
            } else if (key == QLatin1String("elmc2")) {
                AnswerChooser(
                    QStringLiteral("Orders"), [n] { AnswerInput(n); },
                    QStringLiteral("surface_form_chooser"));
            } else if (key == QLatin1String("elmc5")) {
                AnswerChooser(QStringLiteral("Orders"), [n] {
                    AnswerChooser(
                        QString(), [n] { AnswerInput(n); }, QStringLiteral("surface_column_chooser"));
                });
            } else if (key == QLatin1String("elmc3")) {
                AnswerChooser(QStringLiteral("Customer"), [n] {
                    AnswerChooser(
                        QStringLiteral("Amount"), [n] { AnswerInput(n); },
                        QStringLiteral("surface_lookup_field"));
                });
            } else if (!n.isEmpty()) {
                AnswerInput(n);
            }
            Press(w, p.key);
            if (key == QLatin1String("elma0"))
                uitest::Capture(w, QStringLiteral("surface_palette_pressed"));
            const int16_t before = Model().Forms[0].ElementCount;
            uitest::ClickAt(w.Host.MainPic, p.x, p.y);
            uitest::Pump();
            ASSERT_EQ(Model().Forms[0].ElementCount, before + 1) << p.key;
            const ElementDef& made = Model().Forms[0].Elements[static_cast<size_t>(before)];
            EXPECT_EQ(made.Kind, p.kind) << p.key;
            EXPECT_EQ(made.Left, p.x) << p.key;
            EXPECT_EQ(made.Top, p.y) << p.key;
            if (!n.isEmpty())
                EXPECT_EQ(made.Name, n) << p.key;
            EXPECT_EQ(Designer().EdElementIndexNow, before) << p.key;
        }
        const FormDef& designed = Model().Forms[0];
        const ElementDef* relation = Named(designed, QStringLiteral("Customer"));
        const ElementDef* lookup = Named(designed, QStringLiteral("Customer item"));
        const ElementDef* list = Named(designed, QStringLiteral("Their orders"));
        ASSERT_TRUE(relation && lookup && list);
        const int32_t ordersID = Model().Forms[1].ID;
        EXPECT_EQ(GetParLong(relation->Params, QStringLiteral("rel_rectype")), ordersID);
        EXPECT_EQ(GetParLong(lookup->Params, QStringLiteral("rel2_rel")), relation->ID);
        EXPECT_EQ(GetParLong(lookup->Params, QStringLiteral("rel2_field")), Model().Forms[1].Elements[1].ID);
        EXPECT_EQ(GetParLong(list->Params, QStringLiteral("ts_form_id")), ordersID);
        EXPECT_EQ(GetPar(Named(designed, QStringLiteral("Colour"))->Params, QStringLiteral("liststr")),
                  "red");
        EXPECT_GT(GetParLong(list->Params, QStringLiteral("ts_col_n")), 0);

        // The static image takes the library's picture and asks for no name.
        const int16_t count = designed.ElementCount;
        WhenShown(QStringLiteral("InputIcoForm"), [](ui::Window& w) {
            uitest::Capture(w, QStringLiteral("surface_picture_chooser"));
            uitest::Click(static_cast<InputIcoForm&>(w).OkButt);
        });
        Press(w, "elmb12");
        uitest::ClickAt(w.Host.MainPic, 8010, 4005);
        ASSERT_EQ(Model().Forms[0].ElementCount, count + 1);
        const ElementDef& image = Model().Forms[0].Elements[static_cast<size_t>(count)];
        EXPECT_EQ(image.Kind, kElementStaticImage);
        EXPECT_EQ(image.Left, 8010);
        EXPECT_FALSE(GetPar(image.Params, QStringLiteral("stim_pic")).isEmpty());
        uitest::Capture(w, QStringLiteral("surface_new_elements"));

        // The flag dragged down and right, with the guide lines on the way.
        const ElementDef* flag = Named(Model().Forms[0], QStringLiteral("Paid"));
        ASSERT_TRUE(flag);
        uitest::MouseDown(w.Host.MainPic, ui::vbLeftButton, 0, 7560, 1260);
        uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 7860, 2760);
        uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 8460, 5220);
        EXPECT_TRUE(w.VLinePic(0).Visible());
        uitest::Capture(w, QStringLiteral("surface_drag_lines"));
        uitest::MouseUp(w.Host.MainPic, ui::vbLeftButton, 0, 8460, 5220);
        flag = Named(Model().Forms[0], QStringLiteral("Paid"));
        EXPECT_EQ(flag->Left, 8400);
        EXPECT_EQ(flag->Top, 5160);
        // The button larger by its corner handle.
        uitest::ClickAt(w.Host.MainPic, 6060, 1860);
        ASSERT_EQ(Designer().EdKindNow, kElementActionButton);
        DragHandle(w.SelPic(0), 300, 200);
        const ElementDef* button = Named(Model().Forms[0], QStringLiteral("Go"));
        EXPECT_EQ(button->Width, 1800);
        EXPECT_EQ(button->Height, 600);
        // The form down one place and up again.
        uitest::Click(*w.EditorBar(3).Button(QStringLiteral("fdown")));
        EXPECT_EQ(Model().Forms[1].ID, formID);
        uitest::Click(*w.EditorBar(3).Button(QStringLiteral("fup")));
        EXPECT_EQ(Model().Forms[0].ID, formID);
        uitest::Click(w.mnuDBMode);
    }));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    const FormDef& stored = Model().Forms[0];
    ASSERT_EQ(stored.ID, formID);
    EXPECT_EQ(stored.Width, 10560);
    for (const Placement& p : kPlacements) {
        if (!*p.name)
            continue;
        const ElementDef* el = Named(stored, QString::fromLatin1(p.name));
        ASSERT_TRUE(el) << p.name;
        ui::Control* c = FieldControl(QString::fromLatin1(p.name));
        ASSERT_TRUE(c) << p.name;
        EXPECT_EQ(c->Left(), el->Left) << p.name;
        EXPECT_EQ(c->Top(), el->Top) << p.name;
        EXPECT_EQ(c->Width(), el->Width) << p.name;
    }
    EXPECT_EQ(Named(stored, QStringLiteral("Paid"))->Left, 8400);
    EXPECT_EQ(Named(stored, QStringLiteral("Go"))->Width, 1800);
    Look(QStringLiteral("surface_record_pane"));
    ASSERT_TRUE(TypeInto(QStringLiteral("Note"), QStringLiteral("typed")));
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    EXPECT_EQ(FieldText(QStringLiteral("Note")), "typed");
}

}  // namespace

namespace {

// The whole road of a new record type: a form added from the toolbar and named, three text
// fields and a label placed, the fields band-selected, aligned left and to one width and
// dragged by their group frame, two of them copied and pasted and one copy deleted; the form
// cloned and the clone deleted. After the designer closed and the program started again,
// the Add menu offers the new form, a record added in it shows the fields where they were
// designed, and a value typed into one survives another restart.
TEST_F(DesignSurfaceSession, ANewFormIsAddedFilledClonedAndItsRecordsKept)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));

    int32_t formID = 0;
    std::vector<std::pair<int32_t, std::array<int32_t, 3>>> designed;
    ASSERT_TRUE(DesignAndStartAgain(path, [&](DesignerForm& w) {
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        const int32_t forms = Model().DatabaseNow.FormCount;
        // The new-form button asks the record type wizard: a Task, without a folder.
        TakeTemplate(2);
        Press(w, "fnew");
        uitest::Pump();
        ASSERT_EQ(Model().DatabaseNow.FormCount, forms + 1);
        const int32_t f = forms;
        ASSERT_EQ(w.Host.FormFormI, f);
        ASSERT_EQ(Designer().EdKindNow, kElementForm);
        formID = Model().Forms[f].ID;
        // Named on the form's page; the forms tree follows.
        uitest::Focus(w.NameTxt);
        uitest::PressKey(w.NameTxt, 'A', kCtrl);
        uitest::Type(w.NameTxt, QStringLiteral("Visits"));
        uitest::Pump();
        EXPECT_EQ(Model().Forms[f].Name, "Visits");
        ui::TreeNode* node = w.FormsList.Node(QStringLiteral("form") + QString::number(f));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Text(), "Visits");

        struct Place {
            const char *key, *name;
            double x, y;
        };
        const Place places[] = {{"elma0", "Place", 300, 1500},
                                {"elma0", "Day", 900, 2100},
                                {"elma0", "Notes", 600, 2700},
                                {"elmb0", "Heading", 3600, 1500}};
        for (const Place& p : places) {
            AnswerInput(QString::fromLatin1(p.name));
            Press(w, p.key);
            uitest::ClickAt(w.Host.MainPic, p.x, p.y);
            uitest::Pump();
            ASSERT_NE(Named(Model().Forms[f], QString::fromLatin1(p.name)), nullptr) << p.name;
        }
        const auto el = [f](const char* n) { return *Named(Model().Forms[f], QString::fromLatin1(n)); };
        // A band over the three fields, not the label nor the form's first field.
        uitest::MouseDown(w.Host.MainPic, ui::vbLeftButton, 0, 200, 1400);
        uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 1400, 2400);
        uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 2400, 3100);
        uitest::MouseUp(w.Host.MainPic, ui::vbLeftButton, 0, 2400, 3100);
        uitest::Pump();
        ASSERT_TRUE(w.msSelPic.Visible());
        ASSERT_EQ(w.msList.ListCount(), 3);
        uitest::Click(w.AlignButt2(0));
        uitest::Click(w.AlignButt2(2));
        uitest::Capture(w, QStringLiteral("road_group_page"));
        for (const char* n : {"Place", "Day", "Notes"}) {
            EXPECT_EQ(el(n).Left, 300) << n;
            EXPECT_EQ(el(n).Width, el("Place").Width) << n;
        }
        // The group dragged by its frame, 40 and 24 pixels: 600 and 360 twips, on the grid.
        uitest::MouseDown(w.msSelPic, ui::vbLeftButton, 0, 15, 15);
        uitest::MouseMove(w.msSelPic, ui::vbLeftButton, 0, 315, 195);
        EXPECT_TRUE(w.VLinePic(0).Visible());
        uitest::MouseMove(w.msSelPic, ui::vbLeftButton, 0, 615, 375);
        uitest::MouseUp(w.msSelPic, ui::vbLeftButton, 0, 615, 375);
        uitest::Pump();
        EXPECT_EQ(el("Place").Left, 900);
        EXPECT_EQ(el("Place").Top, 1860);
        EXPECT_EQ(el("Day").Top, 2460);
        EXPECT_EQ(el("Notes").Top, 3060);
        EXPECT_EQ(el("Heading").Left, 3600);

        // Two fields copied and pasted: the copies land 200 right and down, with new IDs.
        const int16_t before = Model().Forms[f].ElementCount;
        uitest::MouseDown(w.Host.MainPic, ui::vbLeftButton, 0, 800, 1800);
        uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 1800, 2200);
        uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 2600, 2500);
        uitest::MouseUp(w.Host.MainPic, ui::vbLeftButton, 0, 2600, 2500);
        uitest::Pump();
        ASSERT_EQ(w.msList.ListCount(), 2);
        Press(w, "copy");
        Press(w, "paste");
        uitest::Pump();
        ASSERT_EQ(Model().Forms[f].ElementCount, before + 2);
        const ElementDef placeCopy = Model().Forms[f].Elements[static_cast<size_t>(before)];
        const ElementDef dayCopy = Model().Forms[f].Elements[static_cast<size_t>(before + 1)];
        EXPECT_EQ(placeCopy.Left, 1100);
        EXPECT_EQ(placeCopy.Top, 2060);
        EXPECT_EQ(dayCopy.Top, 2660);
        EXPECT_NE(placeCopy.ID, el("Place").ID);
        EXPECT_TRUE(w.msSelPic.Visible());
        // The second copy chosen where only it lies, and deleted.
        uitest::ClickAt(w.Host.MainPic, dayCopy.Left + dayCopy.Width - 50, 2900);
        uitest::Pump();
        ASSERT_EQ(Designer().EdElementIndexNow, before + 1);
        Press(w, "del");
        uitest::Pump();
        ASSERT_EQ(Model().Forms[f].ElementCount, before + 1);
        EXPECT_EQ(Model().Forms[f].Elements[static_cast<size_t>(before)].ID, placeCopy.ID);
        messages.clear();
        uitest::Capture(w, QStringLiteral("road_new_form"));
        for (int16_t e = 0; e < Model().Forms[f].ElementCount; ++e) {
            const ElementDef& d = Model().Forms[f].Elements[static_cast<size_t>(e)];
            designed.push_back({d.ID, {d.Left, d.Top, d.Width}});
        }

        // A clone of the form, then the clone deleted (answered Yes).
        Press(w, "fclone");
        uitest::Pump();
        ASSERT_EQ(Model().DatabaseNow.FormCount, forms + 2);
        EXPECT_EQ(Model().Forms[forms + 1].Name, "Visits (copy)");
        EXPECT_EQ(Model().Forms[forms + 1].ElementCount, before + 1);
        EXPECT_EQ(w.Host.FormFormI, forms + 1);
        answers = {kMsgYes};
        Press(w, "fdel");
        uitest::Pump();
        ASSERT_EQ(Model().DatabaseNow.FormCount, forms + 1);
        ASSERT_EQ(messages.size(), 1);
        // The question names the form it deletes.
        EXPECT_EQ(messages[0].Text, ReplaceStar(GetText(553, 0), QStringLiteral("Visits (copy)")));
        messages.clear();
        EXPECT_EQ(Model().Forms[f].Name, "Visits");
        uitest::Click(w.mnuDBMode);
    }));
    MainForm& main = MainWindow();
    int add = -1;
    for (int i : main.mnuAddRec2.Indexes())
        if (main.mnuAddRec2(i).Visible() && main.mnuAddRec2(i).Caption().contains(QLatin1String("Visits")))
            add = i;
    ASSERT_GE(add, 0) << "the Add menu offers the new form";
    uitest::Click(main.mnuAddRec2(add));
    ASSERT_TRUE(WaitFor([] { return FieldControl(QStringLiteral("Notes")) != nullptr; }));
    ASSERT_EQ(Model().Forms[main.Pane.FormFormI].ID, formID);
    const FormDef& stored = Model().Forms[main.Pane.FormFormI];
    ASSERT_EQ(stored.ElementCount, static_cast<int16_t>(designed.size()));
    for (const auto& [id, at] : designed) {
        const int16_t e = GetElementIndex(id, stored);
        ASSERT_GE(e, 0) << id;
        const std::string n = stored.Elements[static_cast<size_t>(e)].Name.toStdString();
        ui::Control* c = GetElementControl(main.Pane, e);
        ASSERT_TRUE(c) << n;
        EXPECT_EQ(c->Left(), at[0]) << n;
        EXPECT_EQ(c->Top(), at[1]) << n;
        EXPECT_EQ(c->Width(), at[2]) << n;
    }
    Look(QStringLiteral("road_record_pane"));
    ASSERT_TRUE(TypeInto(QStringLiteral("Notes"), QStringLiteral("by the harbour")));
    ASSERT_TRUE(TypeInto(QStringLiteral("Day"), QStringLiteral("Monday")));
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    // The list shows the first form's columns: the new record is the row without a name.
    ASSERT_TRUE(WaitFor([] { return ListRows().size() == 3; })) << Shown(ListRows());
    const QStringList rows = ListRows();
    const int row = static_cast<int>(rows.indexOf(QRegularExpression(QStringLiteral("^[^|]*\\|$"))));
    ASSERT_GE(row, 0) << Shown(rows);
    // The main window of the new start.
    ui::Grid& list = MainWindow().MainGrid;
    int column = 1;
    while (column < list.ColumnCount() && (list.Column(column).Hidden || list.ColumnWidth(column) <= 0))
        ++column;
    uitest::ClickCell(list, list.HeaderRows() + row, column);
    ASSERT_TRUE(WaitFor([] { return FieldControl(QStringLiteral("Notes")) != nullptr; })) << Shown(rows);
    EXPECT_EQ(FieldText(QStringLiteral("Notes")), "by the harbour");
    EXPECT_EQ(FieldText(QStringLiteral("Day")), "Monday");
}

}  // namespace
