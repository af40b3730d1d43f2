#pragma once
// The attachments dialog: the files attached to one record, opened with their programs,
// saved as copies into a folder, dragged out as files into other programs, or deleted when
// the user may edit the record. It works on its own copy of the record's attachment list,
// which the opener writes back.
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class AttForm : public ui::Window {
public:
    AttForm();

    QString AttPars;
    int32_t RecID = 0;
    bool CanEdit = false;
    // The stored files of the attachments deleted here, for the opener to delete once the
    // record holds AttPars.
    std::vector<int32_t> DeletedFileIDs;

    // The source of the drag out, covered by the list.
    ui::PictureBox DragPic{this, "DragPic"};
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
    // The drag out: a press (or a move with the left button held) on a selected row starts
    // it; the dragged data are the selected attachments, extracted into the temp folder.
    void AttList2_MouseMove(int button, int shift, double x, double y);
    void AttList2_MouseDown(int button, int shift, double x, double y);
    void AttList2_DblClick();
    void DragPic_OLEStartDrag(ui::DataObject& data, int& allowedEffects);

    // The last mouse position over the list, in the unit of its mouse events.
    double ListMouseX = 0, ListMouseY = 0;

    // The folder the copies go to: a path (only its folder part counts), or "cancel".
    std::function<QString()> AskSaveTarget;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;

private:
    std::vector<int32_t> SelectedAttachments() const;
    // Writes attachment i into the program's temp folder; its path.
    QString ExtractToTemp(int32_t i) const;
    // The row index of the list under a point; 0 outside the rows.
    int ListRowAt(double x, double y) const;
};

// Kilobytes of 1024 bytes cut down to tenths, as the list shows them.
QString AttachmentKilobytes(double bytes);
