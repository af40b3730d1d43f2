/*
 * Carries out the designer's toolbar commands and places new elements. Pressing a palette button
 * prepares an element: the button stays down, and TryCreateEl later reads the choice back from it
 * when a point on the surface is given. Commands on the form go through the selection first, so
 * that panel values reach the right element. The model is changed before the list and the surface
 * are rebuilt from it.
 */
#include "windows/designer/surface_commands.h"

#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include "common/list_keys.h"
#include "windows/designer/create_element.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/element_clipboard.h"
#include "windows/designer/form_commands.h"
#include "windows/designer/selection.h"
#include "data/element_prep.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QPainter>
#include <QToolBar>

#include <cmath>
#include <utility>

namespace {

constexpr int kCrossPointer = 2;

// Searches bars 0 to 6 in order and returns the first button with the key, so a key used on two
// bars finds the lower bar's. The answer is null when no bar has it.
ui::ToolbarButton* FindButton(DesignerForm& w, const QString& key)
{
    for (int b = 0; b <= 6; ++b)
        if (ui::ToolbarButton* button = w.EditorBar(b).Button(key))
            return button;
    return nullptr;
}

// The marker along the surface's bottom: white to grey 200 from top to bottom, the button's
// picture in both top corners and the hint between them.
void PaintPlacementMarker(DesignerForm& w, const ui::ToolbarButton& button)
{
    ui::PictureBox& marker = w.Host.PlaceHerePic;
    marker.SetBackColor(ui::RGB(255, 255, 255));
    marker.Cls();
    QImage& image = marker.ImageRef();
    if (image.isNull())
        return;
    QPainter p(&image);
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        // The shade falls by 55 over the height: with 100 rows, row 0 is 255, row 50 is 228 and
        // row 99 is 201.
        const int c = static_cast<int>(std::nearbyint(255.0 - 55.0 * y / h));
        p.fillRect(0, y, image.width(), 1, QColor(c, c, c));
    }
    const QImage icon = w.EditorImages.Picture(button.Image());
    // Without a picture the text still keeps clear of a 16-pixel space on both sides.
    const int side = icon.isNull() ? 16 : icon.width();
    if (!icon.isNull()) {
        p.drawImage(5, 5, icon);
        p.drawImage(image.width() - 5 - side, 5, icon);
    }
    p.setPen(QColor(0, 0, 0));
    // With a 16-pixel picture the text starts at 5 + 16 + 4 = 25, and a marker 200 pixels wide
    // leaves 150 for it. The width stops at 0 on a marker too narrow for both pictures.
    p.drawText(QRect(5 + side + 4, 5, std::max(0, image.width() - 2 * (5 + side + 4)), image.height() - 5),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, GetText(178, 1));
    // Painting ends before the canvas is updated, so no painter is still active on the image when
    // it is shown.
    p.end();
    marker.UpdateCanvas();
}

void PrepareElement(DesignerForm& w, ui::ToolbarButton& button)
{
    // The earlier preparation is dropped before this button is set down; the other way round, the
    // new choice could be cleared with the old one.
    w.MakeNoElPrepared();
    button.SetValue(1);
    FormHost& host = w.Host;
    host.PlaceHerePic.SetVisible(true);
    host.PlaceHerePic.ZOrder(0);
    PaintPlacementMarker(w, button);
    host.MainPic.SetMousePointer(kCrossPointer);
    // Labels and static images get the cross as well as the canvas, so the pointer also shows the
    // pending placement over them.
    for (int16_t j = 0; j < frGetObjN(host, kElementLabel); ++j)
        host.SomeLabel(j).SetMousePointer(kCrossPointer);
    for (int16_t j = 0; j < frGetObjN(host, kElementStaticImage); ++j)
        host.SomeStIm(j).SetMousePointer(kCrossPointer);
}

}  // namespace

// Exchanges the current form with the one step places away and keeps it current. With 3 forms,
// moving index 2 by +1 gives 3, which is outside the list, so it beeps and changes nothing; having
// no current form beeps too.
void MoveCurrentForm(int step)
{
    DesignerForm& w = DesignerWindow();
    ModelState& m = Model();
    const int32_t from = m.FormIndexNow;
    const int32_t to = from + step;
    if (from < 0 || to < 0 || to >= m.DatabaseNow.FormCount) {
        QApplication::beep();
        return;
    }
    // The selection leaves any element first: the panel's values are stored into it while its
    // form is still at its place, not into the element of the same ID of the form that takes it.
    SelectElementControl(kElementForm, 0);
    std::swap(m.Forms[from], m.Forms[to]);
    // Both indexes follow the form to its new place before anything is redrawn, because the calls
    // below must find the forms in their new order.
    Designer().EdFormIndex = static_cast<int16_t>(Designer().EdFormIndex + step);
    m.FormIndexNow = static_cast<int16_t>(to);
    w.SetFormsList();
    w.Host.SelectFormNode(to);
    PrepareAllElements();
    frSet(w.Host, to, true);
    SelectElementControl(kElementForm, 0);
}

void EditorBar_ButtonClick(int16_t, const QString& key)
{
    DesignerForm& w = DesignerWindow();
    if (key.left(3) == QLatin1String("elm")) {
        ui::ToolbarButton* button = FindButton(w, key);
        // The button's value is read after the click: 1 means it went down and prepares its
        // element, while a second click that let it up drops the preparation.
        if (button && button->Value() == 1)
            PrepareElement(w, *button);
        else
            w.MakeNoElPrepared();
    } else if (key == QLatin1String("cut")) {
        CutSelectedElements();
    } else if (key == QLatin1String("copy")) {
        CopySelectedElements();
    } else if (key == QLatin1String("paste")) {
        PasteElements();
    } else if (key == QLatin1String("del")) {
        DeleteSelectedElements();
    } else if (key == QLatin1String("fnew")) {
        ShowWizard(kWizardRecordType, QString(), QString());
    } else if (key == QLatin1String("fclone")) {
        CloneCurrentForm();
    } else if (key == QLatin1String("fdel")) {
        DeleteCurrentForm();
    } else if (key == QLatin1String("fprop")) {
        // Selecting the form itself is what brings up its properties.
        SelectElementControl(kElementForm, 0);
    } else if (key == QLatin1String("fup")) {
        MoveCurrentForm(-1);
    } else if (key == QLatin1String("fdown")) {
        MoveCurrentForm(1);
    }
    for (int b = 0; b <= 2; ++b)
        if (QToolBar* bar = w.EditorBar(b).Bar())
            bar->update();
}

void PreparedPaletteButton(QChar& group, int32_t& number)
{
    DesignerForm& w = DesignerWindow();
    // Both answers are reset first, so the caller gets -1 and a null letter when no palette button
    // is down.
    number = -1;
    group = QChar();
    for (int i = 0; i < 5; ++i) {
        // The five rounds read bars 0, 1, 2, 5 and 6: round 3 becomes bar 5 and round 4 bar 6,
        // which leaves out bars 3 and 4.
        ui::Toolbar& bar = w.EditorBar(i < 3 ? i : i + 2);
        // A later pressed button wins.
        for (int j = 1; j <= bar.Count(); ++j) {
            ui::ToolbarButton* button = bar.Button(j);
            // The length test protects the read of the group letter at position 3, right after
            // "elm".
            if (!button || button->Value() != 1 || !button->Key().startsWith(QLatin1String("elm")) ||
                button->Key().size() < 4)
                continue;
            number = KeyToId(button->Key());
            group = button->Key().at(3);
        }
    }
}

void TryCreateEl(double x, double y, bool& created)
{
    created = false;
    QChar group;
    int32_t number = -1;
    // The pressed button is read before the preparation is cleared, since clearing loses the
    // choice. A preparation therefore serves one placement only.
    PreparedPaletteButton(group, number);
    DesignerWindow().MakeNoElPrepared();
    if (number == -1)
        return;
    created = true;
    PaletteEntry entry{};
    if (PaletteEntryOf(group, number, entry))
        AddNewElement(entry.Kind, x, y, entry.Plain, entry.Setting);
}

void AddCaptionLabel()
{
    DesignerForm& w = DesignerWindow();
    const FormHost& host = w.Host;
    const DesignerState& d = Designer();
    if (host.FormFormI < 0 || d.EdKindNow == kElementForm)
        return;
    const FormDef& form = Model().Forms[host.FormFormI];
    if (d.EdElementIndexNow < 0 || d.EdElementIndexNow >= form.ElementCount)
        return;
    const ElementDef& of = form.Elements[static_cast<size_t>(d.EdElementIndexNow)];
    // Name and place are copied out before the label is added: adding can move the form's elements
    // in memory, and the reference must not be used after that.
    const QString name = of.Name + QStringLiteral(":");
    // An element at 2000 gets its label at 500; one at 1000 would give -500 and gets 0.
    const double x = std::max(0, of.Left - 1500);
    const double y = of.Top;
    if (!AddNewElement(kElementLabel, x, y, true, -1))
        return;
    // The name box hands the name to the new label, as typing it would.
    w.NameTxt.SetText(name);
    // The form is looked up again after the addition, and the new label is taken as its last
    // element.
    FormDef& now = Model().Forms[w.Host.FormFormI];
    ElementDef& label = now.Elements[static_cast<size_t>(now.ElementCount - 1)];
    // If the name box did not pass the name on, it is written to the definition and to the visible
    // caption, so the two agree.
    if (label.Name != name) {
        label.Name = name;
        if (w.Host.SomeLabel.Exists(label.ControlIndex))
            w.Host.SomeLabel(label.ControlIndex).SetCaption(name);
    }
}
