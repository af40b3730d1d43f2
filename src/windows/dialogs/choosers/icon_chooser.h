#pragma once
// The icon chooser: the database's icon library as a grid of small images, with the icons
// added from image files or deleted again. One window, kept loaded and only hidden.
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

inline constexpr int kIconColumns = 19;

// The grid's rows and scroll bar for the library (the no-icon cell left out of the count).
struct IconGridLayout {
    int32_t MaxIndex = -1;
    int32_t TopRow = 0;
    bool ScrollShown = false;
    int32_t ScrollMax = 0;
};
IconGridLayout LayOutIconGrid(int32_t iconCount, int32_t scrollValue);
// The icon index of the cell at a point (twips in the grid); -1 is the no-icon cell.
int32_t IconCellAt(double x, double y, double cellSize, int32_t topRow, int noIconOffset);
// The selection after a click on the cell.
int32_t IconClickSelection(int32_t cell, int32_t current, int32_t maxIndex, int noIconOffset);
// The selection after an arrow key (37 left, 38 up, 39 right, 40 down).
int32_t IconKeySelection(int32_t current, int keyCode, int32_t maxIndex, int noIconOffset);
// What still uses the icon: folders, forms and user buttons, as one line of names; empty
// when nothing.
QString IconUsers(const QString& iconName);

class InputIcoForm : public ui::Window {
public:
    InputIcoForm();

    ui::PictureBox PanelPic2{this, "PanelPic2"};
    ui::CommandButton AddIconButt{&PanelPic2, "AddIconButt"};
    ui::PictureBox Picture1{this, "Picture1"};
    ui::VScrollBar VScroll1{this, "VScroll1"};
    ui::Shape SelFrame{&Picture1, "SelFrame"};
    ui::PictureBox PreviewPic{this, "PreviewPic"};
    ui::PictureBox NoIconPic{this, "NoIconPic"};
    ui::Label NoIconLab{&NoIconPic, "NoIconLab"};
    ui::TextBox IDText{this, "IDText"};
    ui::PictureBox PanelPic{this, "PanelPic"};
    ui::CommandButton DelIconButt{&PanelPic, "DelIconButt"};
    ui::CommandButton OkButt{&PanelPic, "OkButt"};
    ui::CommandButton CancelButt{&PanelPic, "CancelButt"};
    // The picture library mode: the titles, rename, replace, delete, browse and a preview.
    ui::PictureBox PicPic{this, "PicPic"};
    ui::ComboBox PicCombo{&PicPic, "PicCombo"};
    ui::CommandButton Command1{&PicPic, "Command1"};
    ui::CommandButton Command2{&PicPic, "Command2"};
    ui::CommandButton Command3{&PicPic, "Command3"};
    ui::ControlArray<ui::CommandButton> PicMovePic{&PicPic, "PicMovePic"};

    bool AllowNoIcon = false;
    int NoIconOffset = 0;
    int32_t SelIndex = 0;
    int32_t MaxIndex = -1;
    int32_t TopRow = 0;
    bool Focused = false;

    // Prepares the window for the current name in Tag.
    void Prepare();
    void BuildIconGrid();
    void DrawIconSelection();
    void OkButt_Click();
    void AddIconButt_Click();
    void DelIconButt_Click();
    void ImportLibraryIcons();
    double CellSize() const;
    // Picture mode, chosen by the Tag "1" of PicPic.
    bool PictureMode() const { return PicPic.Tag() == QLatin1String("1"); }
    void PreparePictureMode();
    void FillPictureCombo();
    void ShowPicturePreview();
    void PicCombo_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void PicMovePic_Click(int index);
    void AddPicture(const QString& path);
    // The rectangle the preview's picture covered (pixels of PicPic); empty before one.
    QRect PreviewRect;
    // Elements of the pictures deleted in this showing; they go once the head stops naming them.
    std::vector<int32_t> DeletedPictureIDs;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    double m_downX = 0, m_downY = 0;
};

// The chosen icon's name; "" for no icon; currentName after a cancel. The head is saved after.
QString SelectIcon(const QString& currentName, bool allowNoIcon);
// The chosen picture's name (its key, never its title); currentName after a cancel. The
// pictures added, replaced or deleted on the way stay; the head is saved after.
QString SelectPicture(const QString& currentName);
