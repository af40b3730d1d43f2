#pragma once
// The field chooser: the one modal window behind every "pick one item" and "tick several
// items" question. Callers fill three parallel lists (names, keys, icon names) and call
// ShowFieldChooser; the window stays loaded between uses, so only one chooser is open at a
// time. Its cancel mark is the tag of CancelButt ("1" cancelled, "2" nothing to offer).
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// One entry as the window shows it.
struct ChooserRow {
    QString Text;
    QString Key;
    QString Icon;
    int Check = 0;  // check lists: 0 not ticked, 1 ticked
    bool Locked = false;
    int Index = 0;  // the position the entry was given in
};
// A list whose first name begins with character 8 is a check list.
bool IsCheckList(const QStringList& names);
// The entries 0 to count - 1; check-list names lose their two leading characters.
std::vector<ChooserRow> ChooserRows(const QStringList& names, const QStringList& keys,
                                    const QStringList& icons, int count, bool checkList);
// The row made current: the last whose key equals preselect exactly, else the first.
int PreselectedRow(const std::vector<ChooserRow>& rows, const QString& preselect);
// The three lists sized to upper + 1 entries, kept or emptied.
void RedimLists(QStringList& keys, QStringList& names, QStringList& icons, int upper, bool preserve);

class SelectFieldForm : public ui::Window {
public:
    SelectFieldForm();

    ui::Label Label1{this, "Label1"};
    ui::Grid lv2{this, "lv2"};
    ui::Grid ListGrid{this, "ListGrid"};
    ui::TextBox ListText{this, "ListText"};
    ui::PictureBox ActPic{this, "ActPic"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CheckBox SortCheck{this, "SortCheck"};
    ui::TextBox actText{this, "actText"};
    ui::TimerControl DblClickTimer{this, "DblClickTimer"};
    // The target fields of the mapping mode, popped up over the list.
    ui::Menu mnuF{this, "mnuF"};
    ui::MenuArray mnuF2{&mnuF, "mnuF2"};

    // While set, every preparation makes the window the action palette.
    bool UseActionsPalette = false;
    // The palette: the item under the mouse and the chosen one (-1 none), and each item's box
    // in twips (left, top, right, bottom) as last drawn.
    int PaletteHover = -1;
    int PaletteSelected = -1;
    std::vector<std::array<double, 4>> PaletteBoxes;
    const ui::ImageList& Icons() const { return m_icons; }

    void FillList(const std::vector<ChooserRow>& rows, int current);
    void FillCheckList(const std::vector<ChooserRow>& rows);
    void actText_Change();
    void OkButt_Click();
    void CancelButt_Click();
    void SortCheck_Click();

    // The keys of the ticked rows in their present order, joined by CR LF.
    QString TickedKeys() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_MouseMove(int button, int shift, double x, double y) override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void ListDblClick();
    void StartDelayedOk();
    void ToggleCheckRow(int index);
    int IconIndex(const QString& name);
    ui::ImageList m_icons{this, "ChooserIcons"};
    double m_mouseX = 0, m_mouseY = 0;
};

// Shows the chooser and answers the chosen key (several ticked keys joined by CR LF in a
// check list); preselect is the answer when the user cancels. The choice is recorded in the
// dialog-answer log under "list" and taken from it while a log is replayed.
QString ShowFieldChooser(const QStringList& names, QStringList& keys, const QStringList& icons, int count,
                         const QString& preselect, const QString& caption, const QString& prompt);

// The chooser as a multi-line text editor: the text after OK, the given text after a cancel.
QString ShowChooserText(const QString& text, const QString& caption, const QString& prompt, bool& cancelled);

// The chooser's cancel mark after the last question.
QString ChooserCancelMark();
void SetChooserCancelMark(const QString& mark);

// The modes that come with their own choosers: the mapping of one form's fields onto
// another's, and the drawn palette of actions.
void PrepareFormToFormList(SelectFieldForm& form);
void RedrawActions(SelectFieldForm& form);
// The palette's mouse and key handling on ActPic.
void WireActionPalette(SelectFieldForm& form);
