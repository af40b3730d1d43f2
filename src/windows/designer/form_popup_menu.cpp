// The page of the form's popup commands: the list of commands with their caption, one-time
// flag and script, added, deleted and moved through the page's toolbar.
#include "windows/designer/form_popup_menu.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/script_launchers.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/param_list.h"
#include "startup/text_table.h"

namespace {

// These keys name a command's values in the list object. Reading and writing both go through them,
// so a changed key no longer finds the values stored under the old one.
const QString kName = QStringLiteral("name");
const QString kOneTime = QStringLiteral("one_time");
const QString kScript = QStringLiteral("script");

// The page's list box as the list object sees it.
class PopupListBox : public ParListBox {
public:
    void Clear() override { Box().Clear(); }
    void AddItem(const QString& text) override { Box().AddItem(text); }
    void SetItemText(int32_t index, const QString& text) override
    {
        if (index >= 0 && index < Box().ListCount())
            Box().SetList(index, text);
    }
    void SetListIndex(int32_t index) override { Box().SetListIndex(index); }

private:
    // The box is fetched from the window on each call, so the object keeps no pointer to it.
    static ui::ListBox& Box() { return DesignerWindow().FormPopupMenuList; }
};

PopupListBox& ListBoxOfPage()
{
    // The list object receives the address of this box, so it has to outlive the call; being
    // static, it stays valid until UnbindFormPopupList hands over null.
    static PopupListBox box;
    return box;
}

int32_t Selected()
{
    // The marked row doubles as the index into the list object, which works only while both hold
    // the same commands in the same order.
    return DesignerWindow().FormPopupMenuList.ListIndex();
}

}  // namespace

void BindFormPopupList()
{
    EdParList().SetListBox(&ListBoxOfPage());
    // With no commands there is no row to mark, so the handler is called directly to refresh the
    // caption and the flag, which could otherwise still show another form's command.
    if (EdParList().count == 0)
        FormPopupMenuList_Click();
}

void UnbindFormPopupList()
{
    EdParList().SetListBox(nullptr);
}

// The page has three states by count: at 0 only the label shows and only "add" works; at 1 the
// list, its fields and "del" join in; from 2 on "up" and "down" do too, as there is something to
// change places with.
void DesignerForm::FormPopupUpdateFieldsVisiblity()
{
    const int32_t n = EdParList().count;
    FormPopupMenuLabel(0).SetVisible(n == 0);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&FormPopupMenuList, &FormPopupMenuButt(0),
                                                              &FormPopupMenuText, &FormPopupMenuOneTimeCheck})
        c->SetVisible(n >= 1);
    const auto enable = [this](const char* key, bool on) {
        if (ui::ToolbarButton* b = FormPopupButts.Button(QString::fromLatin1(key)))
            b->SetEnabled(on);
    };
    enable("add", true);
    enable("del", n >= 1);
    enable("up", n >= 2);
    enable("down", n >= 2);
}

void FormPopupButts_ButtonClick(const QString& key)
{
    ParSSListClass& list = EdParList();
    DesignerForm& w = DesignerWindow();
    if (key == QLatin1String("add")) {
        // The text handed to the dialog ends with the number the new command would have, 3 when
        // the list holds two.
        const QString caption =
            InputText(GetText(4610, 0), GetText(4610, 1) + QLatin1Char(' ') + QString::number(list.count + 1),
                      false, QString(), false, QString());
        // A result of "1" ends the command here, before the script editor opens, and the list
        // stays as it was.
        if (DialogResults().DialogResult == QLatin1String("1"))
            return;
        const QString script = EditScript(QString(), QStringLiteral("recs"));
        // The command is added only after both dialogs have returned. It goes to the end, so count
        // - 1 is its index when the script is set.
        list.Add(caption);
        list.SetPar(list.count - 1, kScript, script);
    } else if (key == QLatin1String("del")) {
        list.Delete(Selected());
    } else if (key == QLatin1String("up")) {
        list.MoveUp(Selected());
    } else if (key == QLatin1String("down")) {
        list.MoveDown(Selected());
    }
    w.FormPopupUpdateFieldsVisiblity();
}

void FormPopupMenuList_Click()
{
    DesignerForm& w = DesignerWindow();
    const int32_t i = Selected();
    DesignerState& d = Designer();
    // The flag's earlier value is put back at the end instead of false, so a fill already under
    // way around this call stays marked as busy.
    const bool busy = d.EdBusy;
    // Showing the command's values is no edit of them.
    d.EdBusy = true;
    w.FormPopupMenuText.SetText(EdParList().GetPar(i, kName));
    // Any value but 1 shows as unchecked.
    w.FormPopupMenuOneTimeCheck.SetValue(EdParList().GetParL(i, kOneTime) == 1 ? 1 : 0);
    d.EdBusy = busy;
}

void FormPopupMenuText_Change()
{
    if (Designer().EdBusy)
        return;
    EdParList().SetPar(Selected(), kName, DesignerWindow().FormPopupMenuText.Text());
}

void FormPopupMenuOneTimeCheck_Click()
{
    if (Designer().EdBusy)
        return;
    EdParList().SetPar(Selected(), kOneTime,
                       QString::number(DesignerWindow().FormPopupMenuOneTimeCheck.Value()));
}

void FormPopupMenuButt_Click(int index)
{
    // Only button 0 edits a script, and the row is checked first because nothing may be marked.
    const int32_t i = Selected();
    if (index != 0 || i < 0 || i >= EdParList().count)
        return;
    EdParList().SetPar(i, kScript, EditScript(EdParList().GetPar(i, kScript), QStringLiteral("recs")));
}

void ConnectFormPopupPage(DesignerForm& w)
{
    w.FormPopupButts.Move(2640, 120, 3000, 360);
    // The numbers pick the caption and tooltip from text group 4611. The click handler and
    // FormPopupUpdateFieldsVisiblity find a button by its key, so the keys must stay the same in
    // all three places.
    for (const auto& [key, item] :
         {std::pair{"add", 0}, std::pair{"del", 1}, std::pair{"up", 2}, std::pair{"down", 3}}) {
        ui::ToolbarButton* b = w.FormPopupButts.Add(0, QString::fromLatin1(key), GetText(4611, item));
        b->SetToolTipText(GetText(4611, item));
    }
    w.FormPopupMenuText.Move(2640, 1320, 2700, 330);
    w.FormPopupButts.ButtonClick = [](ui::ToolbarButton* b) {
        if (b)
            FormPopupButts_ButtonClick(b->Key());
    };
    w.FormPopupMenuList.Click = [] { FormPopupMenuList_Click(); };
    w.FormPopupMenuText.Change = [] { FormPopupMenuText_Change(); };
    w.FormPopupMenuOneTimeCheck.Click = [] { FormPopupMenuOneTimeCheck_Click(); };
    for (int i : w.FormPopupMenuButt.Indexes())
        w.FormPopupMenuButt(i).Click = [i] { FormPopupMenuButt_Click(i); };
}
