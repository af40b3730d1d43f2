#pragma once
// Shows a named parameter-string list in one of the program's list boxes. The window keeps
// this beside its list box and hands it to ParSSListClass::SetListBox.
#include "platform/ui/controls.h"
#include "startup/param_list.h"

class ParListOnListBox : public ParListBox {
public:
    explicit ParListOnListBox(ui::ListBox& box) : box_(box) {}
    void Clear() override { box_.Clear(); }
    void AddItem(const QString& text) override { box_.AddItem(text); }
    void SetItemText(int32_t index, const QString& text) override { box_.SetList(index, text); }
    void SetListIndex(int32_t index) override { box_.SetListIndex(index); }

private:
    ui::ListBox& box_;
};
