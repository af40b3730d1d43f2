#pragma once
// What the pickers and the find dialog ask of the main window, which lies above them: its
// icon list, itself as the owner, whether folders may be added, and the record views.
// The program installs these; unset, each reports that it is not available.
#include "platform/ui/components.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct DialogHostHooks {
    std::function<const ui::ImageList*()> MainIcons;  // nullptr without a main window
    std::function<ui::Window*()> MainOwner;
    std::function<bool()> MayAddFolders;
    std::function<void(int32_t recordID)> ShowRecord;
    std::function<void(int32_t recordID)> OpenRecordInWindow;
    std::function<void(const std::vector<int32_t>& ids, const QString& style, const QString& barText)>
        ShowRecordsInReportList;
};
DialogHostHooks& DialogHost();
void ResetDialogHost();
