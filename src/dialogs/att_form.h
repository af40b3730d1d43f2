#pragma once
// The attachments dialog: the files attached to one record, opened with their programs,
// saved as copies into a folder, or deleted when the user may edit the record. It works on
// its own copy of the record's attachment list, which the opener writes back.
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <functional>

class AttForm : public ui::Window {
public:
    AttForm();

    QString AttPars;
    int32_t RecID = 0;
    bool CanEdit = false;

    ui::Grid AttList2{this, "AttList2"};
    ui::Label TotalLab{this, "TotalLab"};
    ui::OptionButton ViewOpt1{this, "ViewOpt1"};
    ui::OptionButton ViewOpt2{this, "ViewOpt2"};
    ui::CommandButton DelButt{this, "DelButt"};
    ui::PictureBox ButtsPic{this, "ButtsPic"};
    ui::CommandButton OpenButt{&ButtsPic, "OpenButt"};
    ui::CommandButton SaveButt{&ButtsPic, "SaveButt"};
    ui::CommandButton CancelButt{&ButtsPic, "CancelButt"};

    // Lays the window out and fills the list and the total from AttPars.
    void SetAttForm();
    void OpenButt_Click();
    void SaveButt_Click();
    void DelButt_Click();

    // The folder the copies go to: a path (only its folder part counts), or "cancel".
    std::function<QString()> AskSaveTarget;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;

private:
    std::vector<int32_t> SelectedAttachments() const;
};

// Kilobytes of 1024 bytes cut down to tenths, as the list shows them.
QString AttachmentKilobytes(double bytes);
