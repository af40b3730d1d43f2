/*
 * Sets up the controls that every form host starts with and passes their events on. The
 * constructor makes the viewport, the canvas inside it, the bars and one hidden template per
 * element array, then ties scrolling to FormScrolled and the pointer to the sheet bar code. The
 * window-specific answers come through virtual members, so the handlers here work unchanged for a
 * window that overrides them. One host can be registered as the main one, and the record cache
 * reaches any host through the small owner object it holds.
 */
#include "windows/render/form_host.h"

#include "engine/model/model_types.h"
#include "platform/ui/window.h"
#include "windows/render/form_canvas.h"
#include "windows/render/record_show.h"
#include "windows/render/sheet_tabs.h"
#include "startup/globals.h"

namespace {
// Not owned: the destructor of the registered host clears it, so it does not outlive that host.
FormHost* g_mainHost = nullptr;

// Hides the array's design control, which only serves as the pattern for loaded members and is no
// element itself.
template <class T>
void HideTemplate(ui::ControlArray<T>& a)
{
    a.Design().SetVisible(false);
}
}  // namespace

// The parent must not be null, since its window is asked for here. BackPic has to be built before
// MainPic and FormsSwitch, and MainPic before the element arrays, because each takes the address
// of its container; the declaration order in the class guarantees it.
FormHost::FormHost(ui::Container* parent, FormHostKind kind)
    : BackPic(parent, QStringLiteral("BackPic")), HScroll1(parent, QStringLiteral("HScroll1")),
      VScroll1(parent, QStringLiteral("VScroll1")), CornerPic(parent, QStringLiteral("CornerPic")),
      MainPic(&BackPic, QStringLiteral("MainPic")), FormsSwitch(&BackPic, QStringLiteral("FormsSwitch")),
      PlaceHerePic(&MainPic, QStringLiteral("PlaceHerePic")),
      SomeImage(&MainPic, QStringLiteral("SomeImage"), kElementTemplateIndex),
      SomeLabel(&MainPic, QStringLiteral("SomeLabel"), kElementTemplateIndex),
      SomeText(&MainPic, QStringLiteral("SomeText"), kElementTemplateIndex),
      SomeButt(&MainPic, QStringLiteral("SomeButt"), kElementTemplateIndex),
      SomeCombo(&MainPic, QStringLiteral("SomeCombo"), kElementTemplateIndex),
      ComboPic(&MainPic, QStringLiteral("ComboPic"), kElementTemplateIndex),
      SomeFlag(&MainPic, QStringLiteral("SomeFlag"), kElementTemplateIndex),
      SomeTextM(&MainPic, QStringLiteral("SomeTextM"), kElementTemplateIndex),
      SomeP(&MainPic, QStringLiteral("SomeP"), kElementTemplateIndex),
      SomeRB(&MainPic, QStringLiteral("SomeRB"), kElementTemplateIndex),
      SomeMR2(&MainPic, QStringLiteral("SomeMR2"), kElementTemplateIndex),
      SomeAT(&MainPic, QStringLiteral("SomeAT"), kElementTemplateIndex),
      SomeGr(&MainPic, QStringLiteral("SomeGr"), kElementTemplateIndex),
      SomeGrR(&MainPic, QStringLiteral("SomeGrR"), kElementTemplateIndex),
      SomeStIm(&MainPic, QStringLiteral("SomeStIm"), kElementTemplateIndex),
      SomeRTF(&MainPic, QStringLiteral("SomeRTF"), kElementTemplateIndex),
      SomeHTML(&MainPic, QStringLiteral("SomeHTML"), kElementTemplateIndex), m_kind(kind),
      m_window(parent->ParentWindow())
{
    BackPic.SetBorderStyle(0);
    MainPic.SetBorderStyle(0);
    FormsSwitch.SetBorderStyle(0);
    // The mouse handlers below hand x and y on as whole numbers, which in this scale are pixels.
    FormsSwitch.SetScaleMode(ui::vbPixels);
    FormsSwitch.SetVisible(false);
    FormsSwitch.SetTag(QStringLiteral("-1"));
    // The bar and the canvas are siblings in BackPic, so the bar has to be in front to stay
    // visible where they overlap.
    FormsSwitch.ZOrder(0);
    CornerPic.SetVisible(false);
    CornerPic.SetBorderStyle(0);
    HScroll1.SetVisible(false);
    VScroll1.SetVisible(false);
    // The bars' thickness is their design size; the canvas code places them by it.
    constexpr double kScrollBarThickness = 255;  // twips
    VScroll1.SetWidth(kScrollBarThickness);
    HScroll1.SetHeight(kScrollBarThickness);
    PlaceHerePic.SetVisible(false);
    // New text members start low, so that the first fitting never finds one taller than
    // its element and has to make it again.
    SomeText.Design().SetHeight(15);
    SomeTextM.Design().SetMultiLine(true);
    SomeTextM.Design().SetScrollBars(2);
    SomeCombo.Design().SetStyle(ui::vbComboDropdown);
    SomeButt.Design().SetBorderStyle(1);
    // A list element's value is every entry selected, one per line.
    SomeP.Design().SetMultiSelect(ui::vbMultiSelectSimple);
    HideTemplate(SomeImage);
    HideTemplate(SomeLabel);
    HideTemplate(SomeText);
    HideTemplate(SomeButt);
    HideTemplate(SomeCombo);
    HideTemplate(ComboPic);
    HideTemplate(SomeFlag);
    HideTemplate(SomeTextM);
    HideTemplate(SomeP);
    HideTemplate(SomeRB);
    HideTemplate(SomeMR2);
    HideTemplate(SomeAT);
    HideTemplate(SomeGr);
    HideTemplate(SomeGrR);
    HideTemplate(SomeStIm);
    HideTemplate(SomeRTF);
    HideTemplate(SomeHTML);
    // Capturing this is sound because a host can be neither copied nor moved. The call is virtual,
    // so a window's own FormScrolled is reached.
    HScroll1.Change = [this] { FormScrolled(); };
    VScroll1.Change = [this] { FormScrolled(); };
    // The sheet bar follows the pointer and switches sheets on a press.
    FormsSwitch.MouseMove = [this](int, int, double x, double y) {
        UpdateFormsSwitch(*this, ShownRecord(), static_cast<int>(x), static_cast<int>(y), false);
    };
    FormsSwitch.MouseDown = [this](int, int, double x, double y) {
        UpdateFormsSwitch(*this, ShownRecord(), static_cast<int>(x), static_cast<int>(y), true);
    };
}

void FormHost::FormScrolled()
{
    if (IsMainWindow())
        ScrollFormArea();
    else
        SetFormCanvas(*this, IsDesigner());
}

// Gives the shared current record itself, not a copy, so what is written through the reference
// changes the model.
RecordData& FormHost::ShownRecord()
{
    return Model().RecordNow;
}

// Goes through the virtual ShownRecord, so a window that overrides only that one still gets its
// own record shown again.
void FormHost::UpdateFormRecord()
{
    UpdateRecordDisplay(*this, ShownRecord());
}

FormHost* FormHost::OfCacheOwner(RecordCacheHost* owner)
{
    // The cast gives null both for a null owner and for one that is no form host.
    auto* own = dynamic_cast<FormHostCacheOwner*>(owner);
    return own ? &own->Host() : nullptr;
}

int16_t FormHostCacheOwner::FormFormI() const
{
    return m_host.FormFormI;
}

void FormHostCacheOwner::UpdateFormRecord()
{
    m_host.UpdateFormRecord();
}

FormHost::~FormHost()
{
    // Another host, such as a closing record window, leaves the registration alone.
    if (g_mainHost == this)
        g_mainHost = nullptr;
}

long FormHost::hWnd() const
{
    return BackPic.hWnd();
}

void FormHost::PlaceFormArea(double left, double top, double width, double height)
{
    BackPic.Move(left, top, width, height);
    // The bar lies in BackPic, so its place counts from the viewport's corner, not the parent's.
    // Its height is 25 pixels turned into twips: at 15 twips a pixel that is 375.
    FormsSwitch.Move(0, RecordBarHeight(), width, 25.0 * Globals().TwipsY);
}

FormHost* MainFormHost()
{
    return g_mainHost;
}

void SetMainFormHost(FormHost* host)
{
    g_mainHost = host;
}
