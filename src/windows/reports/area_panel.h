#pragma once
// The style designer's element property panel: the list of property pages and, for the page
// chosen, a frame of controls for the selected element (or for every element of a shown
// multi-selection), beside the page view.
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"

#include <array>
#include <memory>

class AreaForm;

// The panel's column beside the page view, twips.
inline constexpr double kElementPanelWidth = 4400;

struct ElementPanel {
    // parent holds the panel, page the in-place text editor.
    ElementPanel(ui::Container* parent, ui::Container* page);

    ui::PictureBox ElPanelPic;
    ui::Label ArPropLab{&ElPanelPic, "ArPropLab"};
    ui::Grid ElPropList2{&ElPanelPic, "ElPropList2"};

    // "prop0": the element's content.
    ui::PictureBox PubPFrame{&ElPanelPic, "PubPFrame"};
    ui::Label taLabel3{&PubPFrame, "taLabel3"};
    ui::TextBox taTextText{&PubPFrame, "taTextText"};
    ui::CommandButton taFieldButt{&PubPFrame, "taFieldButt"};
    ui::Label taRecLab{&PubPFrame, "taRecLab"};
    ui::ComboBox taRecCombo{&PubPFrame, "taRecCombo"};
    ui::CommandButton taMathButt{&PubPFrame, "taMathButt"};
    ui::ComboBox taSpecCombo{&PubPFrame, "taSpecCombo"};
    ui::Label taLabel3a{&PubPFrame, "taLabel3a"};
    ui::TextBox taSpecText{&PubPFrame, "taSpecText"};
    ui::Label taLabel3b{&PubPFrame, "taLabel3b"};
    ui::TextBox taSpecName{&PubPFrame, "taSpecName"};
    ui::TextBox taVarText{&PubPFrame, "taVarText"};
    ui::CommandButton taVarButt{&PubPFrame, "taVarButt"};
    ui::Label taLabel3f{&PubPFrame, "taLabel3f"};
    ui::TextBox taFormatText{&PubPFrame, "taFormatText"};
    ui::CommandButton taFormatButt{&PubPFrame, "taFormatButt"};
    ui::CommandButton StatIButt{&PubPFrame, "StatIButt"};
    ui::ComboBox taFigCombo{&PubPFrame, "taFigCombo"};
    ui::PictureBox LinePic{&PubPFrame, "LinePic"};
    ui::Label LineLab{&LinePic, "LineLab"};
    ui::CommandButton LinePosButt{&LinePic, "LinePosButt"};
    ui::PictureBox taFigPic{&PubPFrame, "taFigPic"};
    ui::ControlArray<ui::Label> FigLab{&taFigPic, "FigLab", 0};
    ui::Slider RotSlider{&taFigPic, "RotSlider"};
    ui::Slider VertexSlider{&taFigPic, "VertexSlider"};
    ui::Slider StarSlider{&taFigPic, "StarSlider"};
    ui::PictureBox ChartPic{&PubPFrame, "ChartPic"};
    ui::ControlArray<ui::CommandButton> ChartButt{&ChartPic, "ChartButt", 0};
    ui::CommandButton MRConfig{&PubPFrame, "MRConfig"};

    // "prop0" while a multi-selection is shown: the alignment buttons.
    ui::PictureBox MultiElFrame{&ElPanelPic, "MultiElFrame"};
    ui::ControlArray<ui::CommandButton> AlignButt2{&MultiElFrame, "AlignButt2", 0};

    // "prop1": text style.
    ui::PictureBox PubPFrame4{&ElPanelPic, "PubPFrame4"};
    ui::ControlArray<ui::Label> StyleLab{&PubPFrame4, "StyleLab", 0};
    ui::PictureBox taColPic{&PubPFrame4, "taColPic"};
    ui::CommandButton taFontButt{&PubPFrame4, "taFontButt"};
    ui::ComboBox taAlignCombo{&PubPFrame4, "taAlignCombo"};
    ui::TextBox taLineSpace{&PubPFrame4, "taLineSpace"};
    ui::CommandButton taCRButt{&PubPFrame4, "taCRButt"};

    // "prop2": background.
    ui::PictureBox PubPFrame3{&ElPanelPic, "PubPFrame3"};
    ui::ControlArray<ui::Label> BackLab{&PubPFrame3, "BackLab", 0};
    ui::PictureBox taColBkPic{&PubPFrame3, "taColBkPic"};
    ui::CommandButton taBkXButt{&PubPFrame3, "taBkXButt"};
    ui::CommandButton taPicButt{&PubPFrame3, "taPicButt"};
    ui::CommandButton taPicXButt{&PubPFrame3, "taPicXButt"};
    ui::CheckBox taPicCheck{&PubPFrame3, "taPicCheck"};
    ui::Label taLabel9{&PubPFrame3, "taLabel9"};
    ui::Slider taPicXSl{&PubPFrame3, "taPicXSl"};
    ui::Slider taPicYSl{&PubPFrame3, "taPicYSl"};

    // "prop3": border.
    ui::PictureBox PubPFrame5{&ElPanelPic, "PubPFrame5"};
    ui::ControlArray<ui::Label> taLabel2{&PubPFrame5, "taLabel2", 0};
    ui::PictureBox taBorderPic{&PubPFrame5, "taBorderPic"};
    ui::Slider taLineWSlider{&PubPFrame5, "taLineWSlider"};
    ui::ControlArray<ui::PictureBox> BorderPartPic{&PubPFrame5, "BorderPartPic", 0};
    std::array<std::unique_ptr<ui::LineShape>, 4> BorderLine;

    // "prop4": position.
    ui::PictureBox PubPFrame2{&ElPanelPic, "PubPFrame2"};
    ui::CommandButton arPosUp{&PubPFrame2, "arPosUp"};
    ui::CommandButton arPosDown{&PubPFrame2, "arPosDown"};
    ui::CheckBox ElFixPosCheck{&PubPFrame2, "ElFixPosCheck"};
    ui::CheckBox VarXCheck{&PubPFrame2, "VarXCheck"};
    ui::CheckBox VarYCheck{&PubPFrame2, "VarYCheck"};
    ui::CheckBox ElAlignXCheck{&PubPFrame2, "ElAlignXCheck"};
    ui::CheckBox ElAlignYCheck{&PubPFrame2, "ElAlignYCheck"};
    ui::Label NoMultiPosLab{&PubPFrame2, "NoMultiPosLab"};

    // "prop5": inner margins.
    ui::PictureBox PubPFrame6{&ElPanelPic, "PubPFrame6"};
    ui::ControlArray<ui::Label> taMarLab{&PubPFrame6, "taMarLab", 0};
    ui::ControlArray<ui::TextBox> taMarText{&PubPFrame6, "taMarText", 0};

    // Text style or border of an element that has none.
    ui::PictureBox NoTextFrame{&ElPanelPic, "NoTextFrame"};
    ui::Label NoTextLab{&NoTextFrame, "NoTextLab"};
    ui::CommandButton NoTextButt{&NoTextFrame, "NoTextButt"};

    // The in-place editor of a text element, on the page view.
    ui::TextBox EditText;

    // The frames that the page list switches, in page order, then the two alternatives.
    std::array<ui::PictureBox*, 8> Frames()
    {
        return {&PubPFrame,  &PubPFrame4, &PubPFrame3,   &PubPFrame5,
                &PubPFrame2, &PubPFrame6, &MultiElFrame, &NoTextFrame};
    }
};

// Made with the window: the handlers of the panel's controls.
void WirePanel(AreaForm& form);
void WireContentControls(AreaForm& form);
// At load: the lists, captions and page rows from the text table.
void LoadPanel(AreaForm& form);
// At resize: the column right of the page view.
void PlacePanel(AreaForm& form);
