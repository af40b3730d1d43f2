#pragma once
// The part of a window that shows designed forms: the viewport with its canvas, scroll bars
// and sheet bar, and one control array per element kind. The main window's record pane, the
// record window and the form designer each own one; any ui::Window (or a frame or picture
// box in it) can be the parent. Only the hidden template (index 32000) of each array exists
// at first; members 0, 1, 2, ... are loaded from it as forms need them.
//
//   class RecordForm : public ui::Window {
//       FormHost Host{this, FormHostKind::RecordWindow};
//   };
//   Host.PlaceFormArea(0, 0, ScaleWidth(), ScaleHeight());
//   frSet(Host, formIndex, designer);
//
// What differs between the three windows is asked through the virtual members below; a
// window overrides those it has. The defaults are a record window's.
#include "engine/model/element_kinds.h"
#include "engine/records/record_cache.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/element_boxes.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/web_view.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

struct RecordData;
struct AttachmentMenus;

enum class FormHostKind { MainWindow, RecordWindow, Designer };

// The texts the fields held when the record was shown, by field: a change action gets its
// field's one as the old value. A form has few fields, so a plain list is quickest.
class OldFieldValues {
public:
    void clear() { m_values.clear(); }
    void Set(int32_t fieldID, const QString& value)
    {
        for (auto& [id, v] : m_values)
            if (id == fieldID) {
                v = value;
                return;
            }
        m_values.emplace_back(fieldID, value);
    }
    QString Get(int32_t fieldID) const
    {
        for (const auto& [id, v] : m_values)
            if (id == fieldID)
                return v;
        return QString();
    }

private:
    std::vector<std::pair<int32_t, QString>> m_values;
};

// The control that shows multi-record lists.
using RelatedRecordsGrid = ui::Grid;

inline constexpr int kElementTemplateIndex = 32000;
inline constexpr int kElementKindCount = kLastElementKind + 1;

class FormHost;

// What a button face was drawn from, and the face's stamp after the drawing: a face to be
// drawn again from the same, and not touched since, shows it already.
struct ButtonFaceDrawn {
    uint64_t Stamp = 0;
    QString Text;
    qint64 Picture = 0;
    QSize Pixels;
    double Width = 0, Height = 0, Twips = 0;
    int ScaleMode = 0, Border = 0, Appearance = 0, Alignment = 0, DrawMode = 0, DrawWidth = 0, FillStyle = 0;
    int Element = -1;
    QFont Font;
    QRgb Back = 0, Fore = 0, Fill = 0;
    bool FontTransparent = false;
    bool operator==(const ButtonFaceDrawn&) const = default;
};

// A host as the holder of the records it shows in the record cache, so that the view
// refresh reaches its controls.
class FormHostCacheOwner : public RecordCacheHost {
public:
    explicit FormHostCacheOwner(FormHost& host) : m_host(host) {}
    int16_t FormFormI() const override;
    void UpdateFormRecord() override;
    FormHost& Host() const { return m_host; }

private:
    FormHost& m_host;
};

class FormHost {
public:
    FormHost(ui::Container* parent, FormHostKind kind);
    virtual ~FormHost();
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    FormHostKind HostKind() const { return m_kind; }
    bool IsDesigner() const { return m_kind == FormHostKind::Designer; }
    bool IsMainWindow() const { return m_kind == FormHostKind::MainWindow; }
    ui::Window* HostWindow() const { return m_window; }
    // An identity usable as a key (the original's window handle of the host).
    long hWnd() const;

    // Puts the viewport at a place of the parent (twips) and the sheet bar at its top.
    void PlaceFormArea(double left, double top, double width, double height);

    // The form laid out here (index in Forms, -1 none), the sheet shown (index in its
    // Sheets), the record shown, and the per-record state that showing a record keeps.
    int16_t FormFormI = -1;
    int16_t FormFormPart = 0;
    int32_t FormRecordID = 0;
    QString FormIsTabSetParSS;
    QString FormTabSetEditParSS;
    OldFieldValues FormOldValues;
    // The fields changed through this host's controls since it began to show its record:
    // another window that shares the record and drops its own changes keeps these.
    std::vector<int32_t> FieldsChangedHere;
    // Each button face's last drawing, by control index.
    std::unordered_map<int16_t, ButtonFaceDrawn> ButtonFacesDrawn;

    // The viewport, and beside it the scroll bars and the box where they meet.
    ui::PictureBox BackPic;
    ui::HScrollBar HScroll1;
    ui::VScrollBar VScroll1;
    ui::PictureBox CornerPic;
    // Inside the viewport: the canvas, whose children are the element controls, and over
    // it the sheet bar (pixels as units).
    ui::PictureBox MainPic;
    ui::PictureBox FormsSwitch;
    // The hint strip along the canvas's bottom (designer only).
    ui::PictureBox PlaceHerePic;

    // The element control arrays, by kind.
    ui::ControlArray<ui::ImageBox> SomeImage;      // 0 image field
    ui::ControlArray<ui::Label> SomeLabel;         // 1 label
    ui::ControlArray<ui::TextBox> SomeText;        // 2 text
    ui::ControlArray<ui::PictureBox> SomeButt;     // 3 function field (a drawn face)
    ui::ControlArray<ui::ComboBox> SomeCombo;      // 4 combo
    ui::ControlArray<ui::PictureBox> ComboPic;     //   laid over each combo
    ui::ControlArray<ui::CheckBox> SomeFlag;       // 5 flag
    ui::ControlArray<ui::TextBox> SomeTextM;       // 6 multi-line text
    ui::ControlArray<ui::ListBox> SomeP;           // 7 list
    ui::ControlArray<ui::IconButton> SomeRB;       // 8 button
    ui::ControlArray<RelatedRecordsGrid> SomeMR2;  // 9 multi-record list
    ui::ControlArray<ui::TextBox> SomeAT;          // 10 action text
    ui::ControlArray<ui::Shape> SomeGr;            // 11 shape
    ui::ControlArray<ui::Shape> SomeGrR;           //   laid over each shape (designer only)
    ui::ControlArray<ui::ImageBox> SomeStIm;       // 12 static image
    ui::ControlArray<ui::RichTextBox> SomeRTF;     // 13 rich text
    ui::ControlArray<ui::WebView> SomeHTML;        // 14 HTML

    // ---- What the window around the form adds.
    // A scroll bar of the form area moved: the main window scrolls through ScrollFormArea,
    // the others place their canvas again.
    virtual void FormScrolled();
    // The record shown (the sheet rules and the sheet bar read it); the current record.
    virtual RecordData& ShownRecord();
    // Main window: the folder layout leaves the record form out, or a query result is shown
    // as a list only.
    virtual bool RootFormHidden() const { return false; }
    // Main window: a query result is shown as a list only (no form at all).
    virtual bool ListOnlyResultMode() const { return false; }
    // Main window: the height of the record bar above the form when it is visible.
    virtual double RecordBarHeight() const { return 0; }
    // Main window, after a form was laid out: reset the status lamp, redraw the folder view.
    virtual void FormLaidOut() {}
    // Main window: the record pane takes each form's own height (twips) when the database
    // asks for it.
    virtual void SetFormPaneHeight(int32_t /*height*/) {}
    // Designer: the selection handles 0..7 (nullptr elsewhere), the selected element (-1
    // none), and the designer's own steps of a layout and of a sheet change.
    virtual ui::PictureBox* SelPic(int /*k*/) { return nullptr; }
    virtual int SelectedElement() const { return -1; }
    virtual void SelectFormNode(int /*formIndex*/) {}
    virtual void MakeNoElPrepared() {}
    virtual void PlaceSelectionFrame() {}
    virtual void DrawDesignerGrid() {}
    virtual void FillFormTitleCombo(int /*formIndex*/) {}
    virtual void LoadFormToDesigner() {}
    virtual void SelectSheetRow(int /*sheet*/) {}
    // Designer: the list of the tab order (TabOrdList).
    virtual void ClearTabOrderList() {}
    virtual void AddTabOrderLine(const QString& /*text*/, int /*elementIndex*/) {}
    // Record window: its own attachment and link menus for the record shown.
    virtual void ShowAttachmentMenus(const AttachmentMenus& /*menus*/) {}

    // The owner this host passes to RecordCacheGet, and the host of such an owner (null
    // for any other owner).
    RecordCacheHost* CacheOwner() { return &m_cacheOwner; }
    static FormHost* OfCacheOwner(RecordCacheHost* owner);
    // Shows the record again (the view refresh asks for it); the default shows ShownRecord.
    virtual void UpdateFormRecord();

private:
    FormHostKind m_kind;
    ui::Window* m_window;
    FormHostCacheOwner m_cacheOwner{*this};
};

// The main window's record pane, once the main window registered it (nullptr before).
FormHost* MainFormHost();
void SetMainFormHost(FormHost* host);
