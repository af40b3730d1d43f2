#pragma once
// The chart setup dialog: one window that edits a chart's settings (the "cd_" keys of a
// parameter string) on its pages (type, data sets, legend, the two axes, plot area and pie,
// order, dates) and shows the chart at once in a preview, recomputing only the data stages a
// change affects. It is made once and kept for the program's run; OK, Cancel and the close box
// only hide it, so its pages and the last page shown stay between openings. After the modal
// show the tag of CancelButt is "1" for a cancel and empty for OK; ChartPars is the result.
#include "grids/chart_data.h"
#include "platform/draw/recording.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The labels of the pages, cdLab(0..47).
inline constexpr int kChartLabels = 48;

class ChartSetupForm : public ui::Window {
public:
    ChartSetupForm();
    ~ChartSetupForm() override;

    // The working copy of the chart's settings; every control writes its key here at once.
    QString ChartPars;
    int16_t CurDS = 0;
    QString AxisSuffix;
    bool Filling = false;
    ChartState PreviewState;
    // A report chart: its records come from the report run, which the dialog cannot make, so
    // the preview draws sample data and says why.
    bool DataFromRun = false;

    // Prepares the dialog for one chart (the empty text: a new chart).
    void Init(const QString& settings, bool dataFromRun = false);
    // Shows data set CurDS on the data-set page.
    void SetCurDS();
    // Recomputes the preview from the stage on and draws it.
    void Redraw(int16_t fromStage);
    // Rebuilds the tabs when the type, the date flag or the time-based box's visibility changed.
    void UpdateMainTab();

    // The preview's last drawing, as primitives.
    const draw::Recording& PreviewRecording() const { return *m_preview; }
    // Every redraw asked for, with its stage, also while Filling (for tests of the stages).
    std::function<void(int16_t fromStage)> RedrawSpy;
    // The colour a colour box shows.
    int32_t BoxColor(int index) const { return m_boxColor[std::size_t(index)]; }

    // The frame.
    ui::TabStrip MainTab{this, "MainTab"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};

    // The pages; cdFrame(4) stays hidden (the y axis shows frame 3).
    std::array<std::unique_ptr<ui::PictureBox>, 8> cdFrame;
    std::unique_ptr<ui::PictureBox> cdPic0, cdPic1;  // the preview and its message panel
    std::unique_ptr<ui::Label> cdPicLab;

    // Controls by family, indexed as their names say.
    std::array<std::unique_ptr<ui::CheckBox>, 19> cdCheck;
    std::array<std::unique_ptr<ui::PictureBox>, 14> cdColPic;
    std::array<std::unique_ptr<ui::CommandButton>, 5> cdFontButt;
    std::array<std::unique_ptr<ui::CommandButton>, 6> cdButt;
    std::array<std::unique_ptr<ui::Label>, kChartLabels> cdLab;
    std::array<std::unique_ptr<ui::ComboBox>, 4> cdSpecCombo;
    std::array<std::unique_ptr<ui::PictureBox>, 2> cdSpecPic;
    std::array<std::unique_ptr<ui::ComboBox>, 2> cdDateCombo;
    std::array<std::unique_ptr<ui::OptionButton>, 2> cdDateOpt;
    std::array<std::unique_ptr<ui::ComboBox>, 2> pieSlider;
    std::unique_ptr<ui::ComboBox> cdBorderCombo0;
    std::unique_ptr<ui::TextBox> cdDateText0;

    std::unique_ptr<ui::ListBox> cdTypeList;
    std::unique_ptr<ui::ComboBox> cd3DSlider;
    std::unique_ptr<ui::TextBox> cdNameText;
    std::unique_ptr<ui::ComboBox> cdArgCombo, cdValCombo, cdOpCombo, cdColTranspCombo;
    std::unique_ptr<ui::PictureBox> NoDSPic;
    std::unique_ptr<ui::ComboBox> cdLegPosCombo;
    std::unique_ptr<ui::TextBox> AxisTitleText;
    std::unique_ptr<ui::ComboBox> axisFormatText, axisAngleCombo, cdMaxLenCombo;
    std::unique_ptr<ui::ComboBox> LabelFormatCombo;
    std::unique_ptr<ui::PictureBox> PiePic;
    std::unique_ptr<ui::ComboBox> pieLocationCombo, PieBackCombo, PieFormatCombo;
    std::unique_ptr<ui::ComboBox> cdOrderCombo, cdMaxValCombo;
    std::unique_ptr<ui::TextBox> cdOtherText;

    void OkButt_Click();
    void CancelButt_Click();
    void MainTab_Click();
    void cdButt_Click(int index);
    void cdCheck_Click(int index);
    void cdColPic_Click(int index);
    void cdFontButt_Click(int index);
    void cdTypeList_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void BuildControls();
    // The steps of Form_Load.
    void SetCaptions();
    void PlacePages();
    void SetListStyles();
    void LayOutTypePage();
    void LayOutDataSetPage();
    void LayOutLegendPage();
    void LayOutAxisPage();
    void LayOutPlotAndPiePages();
    void LayOutOrderPage();
    void LayOutDatesPage();
    void LayOutPreview();
    void FillLists();
    void SetControlTexts();
    // Control i of its array at its place on a page row.
    void PlaceLabel(int i, double left, double top, double width);
    void PlaceCheck(int i, double left, double top, double width);
    void PlaceColor(int i, double left, double top);
    void WireControls();
    void LoadSettings();
    void FillTypeList();
    void FillOrderCombo();
    void SetFilterCaption();
    void ShowColor(int index, int32_t color);
    void ShowFont(int index, const QString& key);
    void ShowTypePanels(int32_t type);
    void ChooseSource();
    void EditFilter();
    void NewDataSet();
    void DeleteDataSet();
    void AskDateQuestion();
    // Writes the key (with SetPar) unless Filling keeps handlers from storing.
    void Store(const QString& key, const QString& value);
    void StoreNumber(const QString& key, int32_t value);
    QString DsKey(const char* stem) const;
    QString AxisKey(const char* stem) const;

    std::array<int32_t, 14> m_boxColor{};
    std::unique_ptr<draw::Recording> m_preview;
};

// The dialog, made at the first use and kept until the program ends.
ChartSetupForm& ChartSetup();
void DiscardChartSetup();

// The dialog on a chart's settings, shown modally: true and settings replaced by the
// dialog's result after OK, false and settings unchanged after a cancel. dataFromRun: the
// chart of a report element, drawn from the records of the report run.
bool EditChartSettings(QString& settings, bool dataFromRun = false);

// True when the settings hold no chart key yet (a new chart gets the defaults).
bool IsNewChart(const QString& settings);
// The 47 settings a new chart starts with, written into pars.
void WriteNewChartDefaults(QString& pars);
// The per-data-set key stems, in the order the dialog shows them.
const std::vector<const char*>& DataSetKeyStems();
