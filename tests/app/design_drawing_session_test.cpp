// A user designs on the delivered example database and looks at the surface: a new combo is
// drawn with its drop-down arrow and its whole caption once it is wide enough; the whole form
// band-selected stands in its frame and handles with nothing drawn through its members; a
// kind armed on the palette and clicked onto a field is placed there, and stays armed until
// then or until Escape; the italic style chosen in the font dialog shows on the surface and
// after a restart; the palette's pictures are of a usable size, the property panel is widened
// by its grip and keeps its width, its title and the captions of its rows show whole; every
// row of the page list shows whole, and the event choices show their entries whole.
#include "user_session.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_pages.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/render/element_apply.h"
#include "windows/render/element_controls.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "platform/ui/dialogs.h"
#include "startup/text_table.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QColor>
#include <QFile>
#include <QFontMetrics>
#include <QToolBar>
#include <QAction>
#include <QFontDialog>
#include <QListView>
#include <QImage>
#include <QKeyEvent>
#include <QRectF>

Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

class DesignDrawingSession : public UserSession {
protected:
    QString Example()
    {
        const QString path = dir.filePath(QStringLiteral("example.zym"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // The designer opened from the Design menu on the first form, worked in, then closed.
    void InDesigner(std::function<void(DesignerForm&)> body)
    {
        bool shown = false;
        WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
            shown = true;
            auto& w = static_cast<DesignerForm&>(window);
            uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
            uitest::Pump();
            body(w);
            uitest::Click(w.mnuDBMode);
        });
        uitest::Click(MainWindow().mnuDesigner(0));
        uitest::Pump();
        EXPECT_TRUE(shown);
    }
    static void Arm(DesignerForm& w, const char* key)
    {
        for (int b = 0; b <= 6; ++b)
            if (ui::ToolbarButton* button = w.EditorBar(b).Button(QString::fromLatin1(key))) {
                uitest::Click(*button);
                return;
            }
        ADD_FAILURE() << key;
    }
    static bool Armed(DesignerForm& w)
    {
        for (int b = 0; b <= 6; ++b)
            for (int i = 1; i <= w.EditorBar(b).Count(); ++i)
                if (w.EditorBar(b).Button(i)->Value() == 1)
                    return true;
        return false;
    }
    // A key pressed as the user presses it: the window's shortcuts first.
    static void PressKey(DesignerForm& w, int key)
    {
        w.Widget()->activateWindow();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.Widget();
        if (!qt_sendShortcutOverrideEvent(target, 0, key, Qt::NoModifier)) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        }
        uitest::Pump();
    }
    // A new combo answered as the user answers: a typed list, the name, the list's text.
    static void AnswerNewCombo(const QString& name)
    {
        WhenShown(QStringLiteral("InputForm"), [name](ui::Window& window) {
            auto& in = static_cast<InputForm&>(window);
            AnswerInput(name);
            WhenShown(QStringLiteral("SelectFieldForm"), [](ui::Window& chooser) {
                auto& f = static_cast<SelectFieldForm&>(chooser);
                f.ListText.SetText(QStringLiteral("Norway\r\nPeru"));
                uitest::Click(f.OkButt);
            });
            uitest::Click(in.TValOpt(0));
            uitest::Click(in.OkButt);
        });
    }
    static int16_t IndexOf(const QString& name)
    {
        const FormDef& form = Model().Forms[0];
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].Name == name)
                return e;
        return -1;
    }
    // The form chosen as the user chooses it: a click on the surface beside its elements.
    static void SelectFormByClick(DesignerForm& w)
    {
        const FormDef& form = Model().Forms[0];
        uitest::ClickAt(w.Host.MainPic, form.Width - 100, form.Height - 100);
        uitest::Pump();
    }
    // The right-most column of the image, between x0 and x1, that holds a dark pixel.
    static int LastInkColumn(const QImage& image, int x0, int x1)
    {
        int last = -1;
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (QColor(image.pixel(x, y)).lightness() < 110)
                    last = x;
        return last;
    }
};

TEST_F(DesignDrawingSession, ACombosFaceShowsItsArrowAndItsWholeCaption)
{
    ASSERT_TRUE(Start(Example()));
    const QString caption = QStringLiteral("Country of residence");
    InDesigner([&](DesignerForm& w) {
        const FormDef& form = Model().Forms[0];
        AnswerNewCombo(caption);
        Arm(w, "elmb1");
        uitest::ClickAt(w.Host.MainPic, 300, form.Height - 600);
        uitest::Pump();
        const int16_t e = IndexOf(caption);
        ASSERT_GE(e, 0);
        ASSERT_EQ(Model().Forms[0].Elements[static_cast<size_t>(e)].Kind, kElementCombo);
        auto* pic = dynamic_cast<ui::PictureBox*>(GetElementControl(w.Host, e));
        ASSERT_NE(pic, nullptr);
        const double px = Globals().TwipsX;
        // An editable combo's caption carries a star.
        const QString shown = GetParLong(Model().Forms[0].Elements[static_cast<size_t>(e)].Params,
                                         QStringLiteral("canedit")) == 1
                                  ? caption + QLatin1Char('*')
                                  : caption;
        // Made wide enough for its caption on the Position page.
        const double wide = pic->TextWidth(shown) + DesignerComboButtonWidth(*pic) + 20 * px;
        uitest::ClickCell(w.ElPropList2, kRowPos, 2);
        uitest::Pump(1);
        w.PosSizeText(2).SetText(QString());
        uitest::Type(w.PosSizeText(2), QString::number(std::ceil(wide / 15) * 15, 'f', 0));
        uitest::Pump(1);
        pic = dynamic_cast<ui::PictureBox*>(GetElementControl(w.Host, e));
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(DesignerComboCaption(*pic, shown), shown);
        uitest::Capture(w, QStringLiteral("drawing_combo"));
        const QImage face = pic->Image();
        const int button = static_cast<int>(DesignerComboButtonWidth(*pic) / px);
        const int buttonLeft = face.width() - button;
        // The arrow: dark pixels in the middle of the button.
        EXPECT_GE(LastInkColumn(face, buttonLeft + button / 3, face.width() - button / 3), 0);
        // The caption's ink reaches as far as the whole caption does, short of the button.
        const int ink = LastInkColumn(face, 0, buttonLeft - 1);
        EXPECT_GE(ink, static_cast<int>(pic->TextWidth(shown) / px) - 2);
        EXPECT_LT(ink, buttonLeft);
        // Narrowed again: the caption is cut with dots, the arrow stays at the edge.
        uitest::ClickCell(w.ElPropList2, kRowPos, 2);
        uitest::Pump(1);
        w.PosSizeText(2).SetText(QString());
        uitest::Type(w.PosSizeText(2), QStringLiteral("1200"));
        uitest::Pump(1);
        pic = dynamic_cast<ui::PictureBox*>(GetElementControl(w.Host, e));
        ASSERT_NE(pic, nullptr);
        const QString cut = DesignerComboCaption(*pic, caption);
        EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
        EXPECT_TRUE(caption.startsWith(cut.chopped(1))) << cut.toStdString();
        const QImage narrow = pic->Image();
        const int narrowButton = static_cast<int>(DesignerComboButtonWidth(*pic) / px);
        EXPECT_GE(
            LastInkColumn(narrow, narrow.width() - narrowButton * 2 / 3, narrow.width() - narrowButton / 3),
            0);
        uitest::Capture(w, QStringLiteral("drawing_combo_narrow"));
    });
    ExpectQuietSession();
}

TEST_F(DesignDrawingSession, ASelectedGroupStandsWholeInItsFrameAndHandles)
{
    ASSERT_TRUE(Start(Example()));
    InDesigner([&](DesignerForm& w) {
        const FormDef& form = Model().Forms[0];
        // A band over the whole form.
        uitest::MouseDown(w.Host.MainPic, ui::vbLeftButton, 0, 30, 30);
        uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, 2000, 2000);
        uitest::MouseMove(w.Host.MainPic, ui::vbLeftButton, 0, form.Width - 30, form.Height - 30);
        uitest::MouseUp(w.Host.MainPic, ui::vbLeftButton, 0, form.Width - 30, form.Height - 30);
        uitest::Pump();
        ASSERT_TRUE(w.msSelPic.Visible());
        ASSERT_EQ(w.msList.ListCount(), form.ElementCount);
        uitest::Capture(w, QStringLiteral("drawing_group"));
        const auto expectWhole = [&](const char* when) {
            const QRectF frame(w.msSelPic.Left(), w.msSelPic.Top(), w.msSelPic.Width(), w.msSelPic.Height());
            // Every member inside the frame: its line runs through none of them.
            for (int16_t e = 0; e < form.ElementCount; ++e) {
                const ElementDef& el = form.Elements[static_cast<size_t>(e)];
                EXPECT_TRUE(frame.contains(QRectF(el.Left, el.Top, el.Width, el.Height)))
                    << when << " " << el.Name.toStdString();
            }
            // The handles stand around the frame: top-left and bottom-right.
            const double x0 = w.Host.MainPic.Left() + 20 * w.Host.MainPic.BorderStyle() + frame.left();
            const double y0 = w.Host.MainPic.Top() + 20 * w.Host.MainPic.BorderStyle() + frame.top();
            EXPECT_TRUE(w.SelPic(5).Visible()) << when;
            EXPECT_DOUBLE_EQ(w.SelPic(5).Left(), x0 - 100) << when;
            EXPECT_DOUBLE_EQ(w.SelPic(5).Top(), y0 - 100) << when;
            EXPECT_DOUBLE_EQ(w.SelPic(0).Left(), x0 + frame.width()) << when;
            EXPECT_DOUBLE_EQ(w.SelPic(0).Top(), y0 + frame.height()) << when;
        };
        expectWhole("selected");
        // The frame's top line: blue only where no member is drawn under it.
        const QImage picture = w.msSelPic.Image();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, 0)), QColor(0, 0, 255));
        // A press on a handle of the group resizes nothing.
        const int32_t width = form.Width;
        uitest::MouseDown(w.SelPic(0), ui::vbLeftButton, 0, 50, 50);
        uitest::MouseMove(w.SelPic(0), ui::vbLeftButton, 0, 1000, 1000);
        uitest::MouseUp(w.SelPic(0), ui::vbLeftButton, 0, 1000, 1000);
        EXPECT_EQ(Model().Forms[0].Width, width);
        // Moved by the keys, frame and handles go along.
        PressKey(w, Qt::Key_Right);
        PressKey(w, Qt::Key_Down);
        expectWhole("moved");
        // A click inside the frame, on one member, chooses it alone.
        const int16_t phone = IndexOf(QStringLiteral("Phone"));
        ASSERT_GE(phone, 0);
        const ElementDef& el = form.Elements[static_cast<size_t>(phone)];
        uitest::ClickAt(w.msSelPic, el.Left + 60 - w.msSelPic.Left(), el.Top + 60 - w.msSelPic.Top());
        uitest::Pump();
        EXPECT_FALSE(w.msSelPic.Visible());
        EXPECT_EQ(Designer().EdElementIndexNow, phone);
    });
    ExpectQuietSession();
}

TEST_F(DesignDrawingSession, AnArmedKindStaysArmedUntilPlacedOrEscape)
{
    ASSERT_TRUE(Start(Example()));
    InDesigner([&](DesignerForm& w) {
        const int16_t phone = IndexOf(QStringLiteral("Phone"));
        ASSERT_GE(phone, 0);
        const ElementDef at = Model().Forms[0].Elements[static_cast<size_t>(phone)];
        const int16_t count = Model().Forms[0].ElementCount;
        // Clicked onto the phone field: placed there.
        AnswerInput(QStringLiteral("Mobile"));
        Arm(w, "elma0");
        uitest::ClickAt(w.Host.MainPic, at.Left + 600, at.Top + 120);
        uitest::Pump();
        ASSERT_EQ(Model().Forms[0].ElementCount, count + 1);
        const int16_t mobile = IndexOf(QStringLiteral("Mobile"));
        ASSERT_GE(mobile, 0);
        EXPECT_EQ(Designer().EdElementIndexNow, mobile);
        EXPECT_NEAR(Model().Forms[0].Elements[static_cast<size_t>(mobile)].Left, at.Left + 600, 15);
        EXPECT_FALSE(Armed(w));
        // Armed and taken back with Escape: a click on the field chooses it.
        Arm(w, "elmb4");
        ASSERT_TRUE(Armed(w));
        PressKey(w, Qt::Key_Escape);
        EXPECT_FALSE(Armed(w));
        EXPECT_FALSE(w.Host.PlaceHerePic.Visible());
        uitest::ClickAt(w.Host.MainPic, at.Left + 60, at.Top + 60);
        uitest::Pump();
        EXPECT_EQ(Model().Forms[0].ElementCount, count + 1);
        EXPECT_EQ(Designer().EdElementIndexNow, phone);
    });
    ExpectQuietSession();
}

// The font dialog answered as the user answers it: the style "Italic" chosen in its list of
// styles, then OK.
bool ChooseItalicInTheDialog(QFont& font)
{
    QFontDialog dialog;
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(font);
    bool chosen = false;
    for (QListView* list : dialog.findChildren<QListView*>()) {
        QAbstractItemModel* rows = list->model();
        for (int r = 0; rows && r < rows->rowCount(); ++r)
            if (rows->index(r, 0).data().toString() == QLatin1String("Italic")) {
                list->setCurrentIndex(rows->index(r, 0));
                chosen = true;
            }
    }
    EXPECT_TRUE(chosen) << "the dialog offers no italic style";
    font = dialog.currentFont();
    return true;
}

TEST_F(DesignDrawingSession, TheItalicStyleChosenInTheFontDialogShows)
{
    const QString path = Example();
    ASSERT_TRUE(Start(path));
    ui::SetFontDialogAnswerer(ChooseItalicInTheDialog);
    const QString label = QStringLiteral("Name:");
    InDesigner([&](DesignerForm& w) {
        const int16_t e = IndexOf(label);
        ASSERT_GE(e, 0);
        const ElementDef& el = Model().Forms[0].Elements[static_cast<size_t>(e)];
        uitest::ClickAt(w.Host.MainPic, el.Left + 60, el.Top + 60);
        uitest::Pump();
        ASSERT_EQ(Designer().EdElementIndexNow, e);
        uitest::ClickCell(w.ElPropList2, kRowComm, 2);
        uitest::Pump(1);
        uitest::Click(w.FontButt);
        uitest::Pump();
        EXPECT_TRUE(Model().Forms[0].Elements[static_cast<size_t>(e)].Font.Italic);
        EXPECT_TRUE(w.FontLab.Caption().endsWith(GetText(210, 2))) << w.FontLab.Caption().toStdString();
        ui::Control* c = GetElementControl(w.Host, e);
        ASSERT_TRUE(c && c->Widget());
        EXPECT_TRUE(c->Widget()->font().italic());
        // Another element chosen and this one again: the panel's store keeps the style.
        uitest::ClickAt(w.Host.MainPic, 2000, 900);
        uitest::ClickAt(w.Host.MainPic, el.Left + 60, el.Top + 60);
        uitest::Pump();
        c = GetElementControl(w.Host, e);
        ASSERT_TRUE(c && c->Widget());
        EXPECT_TRUE(c->Widget()->font().italic());
        uitest::Capture(w, QStringLiteral("drawing_italic"));
    });
    ui::SetFontDialogAnswerer({});
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    InDesigner([&](DesignerForm& w) {
        const int16_t e = IndexOf(label);
        ASSERT_GE(e, 0);
        EXPECT_TRUE(Model().Forms[0].Elements[static_cast<size_t>(e)].Font.Italic);
        ui::Control* c = GetElementControl(w.Host, e);
        ASSERT_TRUE(c && c->Widget());
        EXPECT_TRUE(c->Widget()->font().italic());
    });
}

// The caption's width on one line, in twips.
double CaptionWidth(const ui::Label& label)
{
    return QFontMetrics(label.Font()).horizontalAdvance(label.Caption()) * Globals().TwipsX;
}

// What is cut on the shown pages: captions of labels beside their controls longer than their
// boxes.
QStringList CutCaptions(DesignerForm& w)
{
    QStringList cut;
    for (const PageLine& line : w.PageLines()) {
        auto* label = dynamic_cast<ui::Label*>(line.Label);
        if (!line.Beside || !label || !label->Widget() || !label->Widget()->isVisible() ||
            label->Caption().isEmpty())
            continue;
        if (CaptionWidth(*label) > label->Width())
            cut << label->Caption();
    }
    for (int i = 0; i <= 4; ++i)
        if (w.ocLab.Exists(i) && w.ocLab(i).Widget()->isVisible() &&
            CaptionWidth(w.ocLab(i)) > w.ocLab(i).Width())
            cut << w.ocLab(i).Caption();
    return cut;
}

TEST_F(DesignDrawingSession, ThePaletteAndThePanelShowWhole)
{
    const QString path = Example();
    ASSERT_TRUE(Start(path));
    double widened = 0;
    InDesigner([&](DesignerForm& w) {
        // Pictures of 24 pixels, every button of a bar within the bar, every heading whole.
        for (int b = 0; b <= 6; ++b) {
            QToolBar* bar = w.EditorBar(b).Bar();
            ASSERT_NE(bar, nullptr);
            EXPECT_GE(bar->iconSize().width(), 24) << b;
            for (QAction* a : bar->actions()) {
                QWidget* button = bar->widgetForAction(a);
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(button->isVisible()) << b << " " << a->toolTip().toStdString();
                EXPECT_LE(button->geometry().right(), bar->contentsRect().right())
                    << b << " " << a->toolTip().toStdString();
            }
            EXPECT_LE(CaptionWidth(w.EditorLab(b)), w.EditorLab(b).Width())
                << w.EditorLab(b).Caption().toStdString();
        }
        // Every page of the form and of a text field: no caption cut.
        for (const double x : {-1.0, 1800.0}) {
            if (x < 0)
                SelectFormByClick(w);
            else
                uitest::ClickAt(w.Host.MainPic, 1800 + 300, 200 + 120);
            uitest::Pump();
            for (int r = 0; r < kPropertyRowCount; ++r) {
                uitest::ClickCell(w.ElPropList2, r, 2);
                uitest::Pump(1);
                EXPECT_EQ(CutCaptions(w).join(" | ").toStdString(), "") << "row " << r << " at " << x;
            }
        }
        uitest::Capture(w, QStringLiteral("drawing_panel_labels"));
        // A long name: the title strip shows whole inside the panel.
        const int16_t notes = IndexOf(QStringLiteral("Notes"));
        ASSERT_GE(notes, 0);
        const ElementDef& el = Model().Forms[0].Elements[static_cast<size_t>(notes)];
        uitest::ClickAt(w.Host.MainPic, el.Left + 300, el.Top + 300);
        uitest::Pump();
        w.NameTxt.SetText(QString());
        uitest::Type(w.NameTxt, QStringLiteral("Notes on the contact's family and friends"));
        uitest::ClickCell(w.ElPropList2, kRowComm, 2);
        uitest::Pump(1);
        const QString title = w.ElPropTabLab.Caption();
        ASSERT_TRUE(title.contains(QStringLiteral("family and friends"))) << title.toStdString();
        const auto titleInside = [&w](const char* when) {
            EXPECT_LE(CaptionWidth(w.ElPropTabText), w.ElPropTabText.Width()) << when;
            EXPECT_LE(w.ElPropTabText.Left() + w.ElPropTabText.Width(), w.ElPropPic.Width()) << when;
            EXPECT_GE(w.ElPropTabText.Left(), w.NameTxt.Left() + w.NameTxt.Width()) << when;
        };
        // Too long for the panel as designed: cut with dots, whole in its tip.
        titleInside("designed width");
        if (w.ElPropTabText.Caption() != title) {
            EXPECT_TRUE(w.ElPropTabText.Caption().endsWith(QChar(0x2026)));
            EXPECT_EQ(w.ElPropTabText.ToolTipText(), title);
        }
        // The window made wider, the grip widens the panel by a good inch.
        w.Move(w.Left(), w.Top(), 20000, w.Height());
        uitest::Pump();
        const double before = w.ElPropPic.Width();
        uitest::MouseDown(w.PanelGrip, ui::vbLeftButton, 0, 30, 300);
        uitest::MouseMove(w.PanelGrip, ui::vbLeftButton, 0, 930, 300);
        uitest::MouseMove(w.PanelGrip, ui::vbLeftButton, 0,
                          30 + 1500 - (w.PanelGrip.Left() - (w.ElPropPic.Left() + before)), 300);
        uitest::MouseUp(w.PanelGrip, ui::vbLeftButton, 0, 30, 300);
        uitest::Pump();
        EXPECT_NEAR(w.ElPropPic.Width(), before + 1500, 16);
        EXPECT_NEAR(w.PanelGrip.Left(), w.ElPropPic.Left() + w.ElPropPic.Width(), 1);
        titleInside("widened");
        EXPECT_EQ(w.ElPropTabText.Caption(), title);
        widened = w.ElPropPic.Width();
        uitest::Capture(w, QStringLiteral("drawing_panel_widened"));
        // Narrower than designed it does not go.
        uitest::MouseDown(w.PanelGrip, ui::vbLeftButton, 0, 30, 300);
        uitest::MouseMove(w.PanelGrip, ui::vbLeftButton, 0, -20000, 300);
        uitest::MouseUp(w.PanelGrip, ui::vbLeftButton, 0, -20000, 300);
        EXPECT_GE(w.ElPropPic.Width(), before);
        uitest::MouseDown(w.PanelGrip, ui::vbLeftButton, 0, 30, 300);
        uitest::MouseMove(w.PanelGrip, ui::vbLeftButton, 0, 30 + widened - w.ElPropPic.Width(), 300);
        uitest::MouseUp(w.PanelGrip, ui::vbLeftButton, 0, 30 + widened - w.ElPropPic.Width(), 300);
        EXPECT_NEAR(w.ElPropPic.Width(), widened, 16);
        widened = w.ElPropPic.Width();
    });
    // The next start's designer has the panel as wide.
    ASSERT_TRUE(QuitAndStartAgain(path));
    InDesigner([&](DesignerForm& w) {
        w.Move(w.Left(), w.Top(), 20000, w.Height());
        uitest::Pump();
        EXPECT_NEAR(w.ElPropPic.Width(), widened, 1);
        // A narrower window shows it narrower, down to its designed width, the grip at its edge.
        w.Move(w.Left(), w.Top(), 14500, w.Height());
        uitest::Pump();
        EXPECT_LT(w.ElPropPic.Width(), widened);
        EXPECT_LE(w.PanelGrip.Left() + w.PanelGrip.Width(), w.ScaleWidth());
    });
}

TEST_F(DesignDrawingSession, ThePageListAndTheEventChoicesShowWhole)
{
    ASSERT_TRUE(Start(Example()));
    InDesigner([&](DesignerForm& w) {
        // The form and a text field: each with its nine pages, every row inside the list.
        for (const bool form : {true, false}) {
            SCOPED_TRACE(form ? "form" : "text field");
            if (form)
                SelectFormByClick(w);
            else
                uitest::ClickAt(w.Host.MainPic, 1800 + 300, 200 + 120);
            uitest::Pump();
            QTableView* view = w.ElPropList2.View();
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(w.ElPropList2.RowCount(), kPropertyRowCount);
            const QRect inside = view->viewport()->rect();
            for (int r = 0; r < kPropertyRowCount; ++r) {
                const QRect row = view->visualRect(view->model()->index(r, 2));
                EXPECT_TRUE(inside.contains(row)) << "row " << r << ": " << row.top() << ".." << row.bottom()
                                                  << " in 0.." << inside.bottom();
            }
            EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
            // The events page: each choice wide enough for its longest entry.
            uitest::ClickCell(w.ElPropList2, kRowOnChange, 2);
            uitest::Pump(1);
            ASSERT_TRUE(w.OnChangeFrame.Visible());
            int shown = 0;
            for (int i : w.ocCombo.Indexes()) {
                QComboBox* box = w.ocCombo(i).Combo();
                if (!w.ocCombo(i).Visible() || !box->lineEdit())
                    continue;
                ++shown;
                const QFontMetrics metrics(box->lineEdit()->font());
                for (int n = 0; n < box->count(); ++n)
                    EXPECT_GE(box->lineEdit()->width(), metrics.horizontalAdvance(box->itemText(n)) + 4)
                        << i << " " << box->itemText(n).toStdString();
                EXPECT_EQ(box->lineEdit()->cursorPosition(), 0) << i;
            }
            EXPECT_GE(shown, 1);
            uitest::Capture(w, form ? QStringLiteral("drawing_events_form")
                                    : QStringLiteral("drawing_events_text"));
        }
    });
}

}  // namespace
