// A user looks at every property page of every kind of element in the designer: a form with
// one element of each kind and sub-kind, each clicked on the surface and every row of the
// property list chosen. On every page each label stands left of or above its own control and
// covers no other control, and no button is blank.
#include "user_session.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_pages.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"

#include <QAbstractButton>
#include <QWidget>

#include <map>

namespace {

struct Placed {
    int16_t Kind;
    const char* SubKey;  // "ttype" or "doing", or none
    int SubKind;
};

// Every kind, the text and button fields once per sub-kind.
std::vector<Placed> EveryKind()
{
    std::vector<Placed> out;
    for (int16_t kind = 0; kind <= kLastElementKind; ++kind) {
        if (kind == kElementText)
            for (int t = 0; t <= 5; ++t)
                out.push_back({kind, "ttype", t});
        else if (kind == kElementButtonField)
            for (int d = 0; d <= 7; ++d)
                out.push_back({kind, "doing", d});
        else
            out.push_back({kind, nullptr, 0});
    }
    return out;
}

class PropertyLayoutSession : public UserSession {
protected:
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("layout.zym"));
        FormDef& form = Model().Forms[0];
        int32_t first = 0;
        const std::vector<Placed> kinds = EveryKind();
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int16_t e = form.ElementCount;
            InitFormFields(first, e, kinds[i].Kind);
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            el.Name = QStringLiteral("E%1").arg(i);
            el.Left = 120 + static_cast<int32_t>(i % 4) * 2000;
            el.Top = 900 + static_cast<int32_t>(i / 4) * 600;
            el.Width = 1800;
            el.Height = 450;
            if (kinds[i].SubKey)
                SetPar(el.Params, QLatin1String(kinds[i].SubKey), QString::number(kinds[i].SubKind));
            // The list shows records of its own form.
            if (kinds[i].Kind == kElementMultiRecord) {
                SetPar(el.Params, QStringLiteral("rel_rectype"), QString::number(form.ID));
                SetPar(el.Params, QStringLiteral("ts_form_id"), QString::number(form.ID));
            }
            ++form.ElementCount;
            ids.push_back(el.ID);
        }
        form.Width = 8400;
        form.Height = 900 + 7 * 600 + 300;
        CloseMadeDatabase();
        return path;
    }
    std::vector<int32_t> ids;
};

// The rectangle of a control in its page's pixels.
QRect RectOf(const ui::Control& c)
{
    return c.Widget() ? c.Widget()->geometry() : QRect();
}

bool ShownOn(const ui::Control& c, const ui::PictureBox& page)
{
    return c.Widget() && page.Widget() && c.Widget()->isVisibleTo(page.Widget()) &&
           c.Widget()->parentWidget() == page.ClientWidget();
}

// What is wrong with the shown page: labels beside the wrong controls, labels over other
// controls, blank buttons.
QStringList LayoutFaults(DesignerForm& w, ui::PictureBox& page)
{
    QStringList faults;
    std::vector<const PageLine*> lines;
    for (const PageLine& line : w.PageLines())
        if (line.Label && ShownOn(*line.Label, page))
            lines.push_back(&line);
    QList<QWidget*> shown;
    for (QObject* o : page.ClientWidget()->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && c->isVisibleTo(page.Widget()))
            shown << c;
    const auto nameOf = [](const ui::Control& c) {
        return c.Index() >= 0 ? c.Name() + QStringLiteral("(%1)").arg(c.Index()) : c.Name();
    };
    std::map<const ui::Control*, bool> labelled;
    for (const PageLine* line : lines) {
        const QString name = nameOf(*line->Label);
        const QRect label = RectOf(*line->Label);
        labelled.try_emplace(line->Label, false);
        if (ShownOn(*line->Control, page)) {
            labelled[line->Label] = true;
            const QRect control = RectOf(*line->Control);
            if (!(label.right() < control.left() || label.bottom() < control.top()))
                faults << name + QStringLiteral(" is not left of or above ") + nameOf(*line->Control);
        }
        for (QWidget* other : shown)
            if (other != line->Label->Widget() && other->geometry().intersects(label))
                faults << name + QStringLiteral(" covers ") + other->objectName();
    }
    // A label shown without any of its controls stands beside something else; one greyed
    // says that the kind has no such setting.
    for (const auto& [label, withControl] : labelled)
        if (!withControl && label->Enabled())
            faults << nameOf(*label) + QStringLiteral(" without its control");
    for (QWidget* c : shown)
        if (auto* b = qobject_cast<QAbstractButton*>(c);
            b && b->text().trimmed().isEmpty() && b->icon().isNull())
            faults << QStringLiteral("blank button ") + c->objectName();
    return faults;
}

// Every page shown for the row is laid out right.
void ExpectPagesLaidOut(DesignerForm& w, int row)
{
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 200, 201, 210}) {
        ui::PictureBox& page = w.PrivateFrame(k);
        if (page.Visible())
            EXPECT_EQ(LayoutFaults(w, page).join("; ").toStdString(), "") << "page " << k << " row " << row;
    }
    for (ui::PictureBox* page : {&w.PosFrame, &w.ScalingFrame, &w.TabsFrame, &w.DefaultFrame, &w.FormGrPic,
                                 &w.OnChangeFrame, &w.RulesFrame})
        if (page->Visible())
            EXPECT_EQ(LayoutFaults(w, *page).join("; ").toStdString(), "")
                << page->Name().toStdString() << " row " << row;
}

TEST_F(PropertyLayoutSession, EveryLabelStandsBesideItsControlOnEveryPage)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    bool shown = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        shown = true;
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        const std::vector<Placed> kinds = EveryKind();
        // Each element, then the form itself (the last round).
        for (size_t i = 0; i <= kinds.size(); ++i) {
            if (i == kinds.size()) {
                uitest::ClickAt(w.Host.MainPic, Model().Forms[0].Width - 100, Model().Forms[0].Height - 100);
                uitest::Pump(1);
                ASSERT_EQ(Designer().EdKindNow, kElementForm);
                // The form's rows name the pages they show.
                const struct {
                    ui::PictureBox* page;
                    QString caption;
                } forForm[] = {
                    {&w.PrivateFrame1, GetText(140, 1)},   {&w.DefaultFrame, GetText(140, 0)},
                    {&w.PosFrame, GetText(7750, 12)},      {&w.TabsFrame, GetText(130, 2)},
                    {&w.PrivateFrame0, GetText(7750, 11)}, {&w.PrivateFrame201, GetText(4600, 0)},
                    {&w.OnChangeFrame, GetText(130, 4)},
                };
                for (int r = 0; r < kPropertyRowCount; ++r) {
                    uitest::ClickCell(w.ElPropList2, r, 2);
                    uitest::Pump(1);
                    if (r < static_cast<int>(std::size(forForm))) {
                        EXPECT_TRUE(forForm[r].page->Visible()) << r;
                        EXPECT_EQ(w.ElPropList.SelectedItem()->Text(), forForm[r].caption) << r;
                        EXPECT_EQ(uitest::CellText(w.ElPropList2, r, 3), forForm[r].caption) << r;
                    }
                    ExpectPagesLaidOut(w, r);
                    uitest::Capture(w, QStringLiteral("layout_form_%1").arg(PropertyRowKey(r)));
                }
                break;
            }
            SCOPED_TRACE(testing::Message()
                         << "element " << i << " kind " << kinds[i].Kind << " sub-kind " << kinds[i].SubKind);
            const FormDef& form = Model().Forms[0];
            const int16_t e = GetElementIndex(ids[i], form);
            ASSERT_GE(e, 0);
            const ElementDef el = form.Elements[static_cast<size_t>(e)];
            // A click on an image field opens its picture-import page, which the user closes.
            WindowsShownWhile([&] { uitest::ClickAt(w.Host.MainPic, el.Left + 60, el.Top + 60); });
            uitest::Pump(1);
            ASSERT_EQ(Designer().EdKindNow, kinds[i].Kind);
            for (int r = 0; r < kPropertyRowCount; ++r) {
                uitest::ClickCell(w.ElPropList2, r, 2);
                uitest::Pump(1);
                ASSERT_EQ(w.ElPropList.SelectedItem()->Key(), PropertyRowKey(r));
                ExpectPagesLaidOut(w, r);
                if (r == kRowSpec)
                    uitest::Capture(
                        w, QStringLiteral("layout_kind%1_%2").arg(kinds[i].Kind).arg(kinds[i].SubKind));
                if (i == 0 && r != kRowSpec)
                    uitest::Capture(w, QStringLiteral("layout_row_%1").arg(PropertyRowKey(r)));
            }
        }
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(shown);
}

}  // namespace

// The position page shows an element's place and size in twips; a new left and width typed
// there move and widen it on the surface at once, and a drag shows on the page.
TEST_F(PropertyLayoutSession, ThePositionPageMovesAndSizesTheElement)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    bool shown = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        shown = true;
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        const int16_t e = GetElementIndex(ids[0], Model().Forms[0]);
        ASSERT_GE(e, 0);
        // A click on an image field opens its picture-import page, which the user closes.
        WindowsShownWhile([&] { uitest::ClickAt(w.Host.MainPic, 180, 960); });
        uitest::Pump(1);
        ASSERT_EQ(Designer().EdElementIndex, e);
        uitest::ClickCell(w.ElPropList2, kRowPos, 2);
        uitest::Pump(1);
        ASSERT_TRUE(w.PosFrame.Visible());
        EXPECT_EQ(w.PosSizeText(0).Text(), "120");
        EXPECT_EQ(w.PosSizeText(1).Text(), "900");
        EXPECT_EQ(w.PosSizeText(2).Text(), "1800");
        EXPECT_EQ(w.PosSizeText(3).Text(), "450");
        EXPECT_EQ(w.PosUnitLab(0).Caption(), GetText(7750, 8));
        w.PosSizeText(0).SetText(QString());
        uitest::Type(w.PosSizeText(0), QStringLiteral("600"));
        w.PosSizeText(2).SetText(QString());
        uitest::Type(w.PosSizeText(2), QStringLiteral("2400"));
        uitest::Pump(1);
        const ElementDef& el = Model().Forms[0].Elements[static_cast<size_t>(e)];
        EXPECT_EQ(el.Left, 600);
        EXPECT_EQ(el.Width, 2400);
        ui::Control* control = GetElementControl(w.Host, e);
        ASSERT_NE(control, nullptr);
        EXPECT_NEAR(control->Left(), 600, 16);
        EXPECT_NEAR(control->Width(), 2400, 16);
        // A width too small to hold a control is not taken.
        w.PosSizeText(2).SetText(QStringLiteral("10"));
        EXPECT_EQ(el.Width, 2400);
        w.PosSizeText(2).SetText(QStringLiteral("2400"));
        uitest::Capture(w, QStringLiteral("designer_position_page"));
        // The form has no place on this page.
        uitest::ClickAt(w.Host.MainPic, Model().Forms[0].Width - 100, Model().Forms[0].Height - 100);
        uitest::ClickCell(w.ElPropList2, kRowScal, 2);
        uitest::Pump(1);
        EXPECT_FALSE(w.PosSizeText(0).Visible());
        EXPECT_FALSE(w.PosSizeLab(0).Visible());
        EXPECT_TRUE(w.posCombo(1).Visible());
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(shown);
    ExpectQuietSession();
}
