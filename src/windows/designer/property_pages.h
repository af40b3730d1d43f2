#pragma once
// The designer's property pages as plain values: what every page control shows for the
// selected element or form, loaded from the form definition in one go and written back in
// one go. The window only copies these values onto its controls and back, so the rules of
// what is shown, greyed and stored are all here and are tested without a window.
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One control of the pages: the members a control of its type uses. An unset member is one
// the fill leaves as the window has it.
struct PageControl {
    std::optional<QString> Text;       // a text box's text
    std::optional<int32_t> ListIndex;  // a list's chosen entry, -1 none
    std::optional<bool> Tick;          // a check box
    std::optional<QString> Tag;        // a setting without a visible control of its own
    std::optional<int32_t> Color;      // a colour box's colour
    std::optional<int32_t> ForeColor;  // a label's text colour
    std::optional<QString> Caption;
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<QStringList> Entries;  // a list's entries, where the pages decide them
    std::optional<int32_t> Width;
    // A list keeps what the fill loaded, so that a list with no entry chosen, or with the
    // entry the fill chose, stores back the stored text and not a position of its own.
    QString Loaded;
    int32_t LoadedIndex = -1;
};

// One row of the property list.
struct PropertyRow {
    QString Key;
    bool Greyed = false;
    std::optional<QString> Caption;
};

// A list of tab pages: row keys, texts, and the control's own state (chosen row, shown).
struct TabPageRows {
    QStringList Keys;
    QStringList Names;
    PageControl Control;
};

// What the element popup menu offers for the selection.
struct PopupMenuState {
    bool FontEnabled = false;
    std::array<bool, 2> MiscEnabled{};  // 0 fore colour, 1 back colour
    bool TextAEnabled = false;
    bool BorderEnabled = false;
    bool AddLabelEnabled = false;
    bool SheetPEnabled = true;
    bool MRVisible = false;
    std::optional<std::array<bool, 3>> TextAChecked;  // unset: left as it was (the form)
    std::array<bool, 3> BorderChecked{};
    QStringList SheetCaptions;  // item 0 every tab page, then one per tab page
    std::vector<bool> SheetChecked;
};

inline constexpr int kPropertyRowCount = 9;
enum PropertyRowIndex : int {
    kRowSpec,
    kRowComm,
    kRowScal,
    kRowPos,
    kRowTabs,
    kRowToolTip,
    kRowOnChange,
    kRowRules,
    kRowSystem,
};
// "spec", "comm", "scal", "pos", "tabs", "tooltiptext", "onchange", "rules", "system".
const QString& PropertyRowKey(int row);
int PropertyRowOfKey(const QString& key);

struct PropertyPages {
    int16_t Kind = -1;  // the selected kind, -1 the form
    int32_t FormIndex = -1;
    int32_t ElementIndex = -1;
    std::array<PropertyRow, kPropertyRowCount> Rows;

    // Name, ID and the look page.
    PageControl NameTxt, WEKedId;
    PageControl BorderLab, BorderCombo, ColLab, ColPic1, ColPic2, TranspCheck, AlignLab, AlignCombo;
    PageControl FontLab, FontButt, FormBackButt, FormDelBack, FormCheck1, FormGrPic;
    std::array<PageControl, 3> GrCombo;
    bool SecondColour = true;
    // Scaling, position, tab pages and tab order.
    std::array<PageControl, 6> ScButt;
    std::array<PageControl, 2> posCombo, EditHelpPic;
    std::array<TabPageRows, 2> tabList2;  // 0 the form's tab pages, 1 the element's choice
    PageControl TabOrdList, tabNameButt, tabDelButt;
    std::array<PageControl, 2> tabMoveButt;
    // Tool tip, label text and the form's popup menu.
    std::array<PageControl, 2> LText1;
    PageControl LLab1;
    bool ToolTipNoteShown = false;
    QStringList FormPopupMenuList;
    // Events.
    std::array<PageControl, 5> ocLab, ocCombo, ocButt;
    PageControl ocNoEventsLab, oc2Butt;  // ocLab item 100
    // Rules and system.
    std::array<PageControl, 2> evCombo, evButt;
    std::array<PageControl, 1> RuleLab;
    bool EditRuleRowShown = false;
    PageControl evSystemCheck;
    std::array<PageControl, 2> SysCombo;
    // The kinds' own pages.
    PageControl ICombo2;
    std::array<PageControl, 1> ImFButt;
    std::array<PageControl, 2> ILab2;
    PageControl TFormatText, TSizeText;
    std::array<PageControl, 3> TFormatButt, TLabel2;
    std::array<PageControl, 2> MathElDisableCheck;
    std::array<PageControl, 1> TMathCombo;
    PageControl bEmptyText, FileExtCombo;
    std::array<PageControl, 5> BLab;
    std::array<PageControl, 7> BButt;
    std::array<PageControl, 1> BText;
    std::array<PageControl, 3> CLab;
    PageControl CCheck1, CEditList, cSortCombo;
    std::array<PageControl, 1> FText;
    PageControl FCheck1, FCheck2, MText1, MTextSpellCombo, PText1, PCheck1;
    std::array<PageControl, 4> RBButt2;
    PageControl RBHideCaptionCheck, RelSetLab, OneWayCheck;
    std::array<PageControl, 1> RBCombo, StImButt, HTMLCombo;
    std::array<PageControl, 3> RTFCombo;
    std::array<PageControl, 2> HTMLText;
    // The form's own page.
    PageControl FormPic, FormFolderButt;
    std::array<PageControl, 2> FolderCheck;

    PopupMenuState Popup;
};

// Every control of the pages with its name and index in its control array (-1 for a single
// control), in the order the fill decides them: the window copies them with this.
void ForEachPageControl(PropertyPages& pages,
                        const std::function<void(const char* name, int index, PageControl& c)>& fn);

// The pages of element elementIndex of form formIndex, or of the form when elementIndex is
// -1. Reads the form model; loads the form's popup menu entries into EdParList.
PropertyPages FillPages(int32_t formIndex, int32_t elementIndex);
// The form's tab page list and its buttons, after the form's tab pages.
void FillFormTabPages(PropertyPages& pages, const FormDef& form);
// Writes the pages into the element or the form they were filled from. A form name with
// refused characters is cleaned (the user is told) and the clean name is put into NameTxt.
void StorePages(PropertyPages& pages);

// The scaling mode of three button states, and the states that show a mode.
int16_t ScalingModeOfButtons(bool first, bool second, bool third);
std::array<bool, 3> ScalingButtonsOfMode(int16_t mode);
// One scaling button's caption and colour after its Tag.
void UpdateScalingPanel(PageControl& button);

// The element popup menu for the pages; several: more than one element is selected.
PopupMenuState ElementPopupMenuState(const PropertyPages& pages, bool several);

// Which panels show the page of a row (Part of the page table): the note for a greyed row,
// the page panels, the kind pages and the name box.
struct PagePanels {
    bool GhFrame = false, PosFrame = false, ScalingFrame = false, TabsFrame = false;
    bool DefaultFrame = false, ColumnSetupButton = false, OnChangeFrame = false, RulesFrame = false;
    bool ToolTipPage = false, FormMenuPage = false, SystemPage = false;
    std::array<bool, 17> PrivateFrame{};  // 0 tab order, 1 the form, 2.. the kinds 0..14
    bool NameShown = false;
    bool TitleShown = false;
    QString Title;
};
PagePanels PagePanelsFor(const QString& rowKey, bool greyed, int16_t kind, bool several,
                         const QString& rowCaption, const QString& objectName);
