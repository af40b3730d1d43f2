#pragma once
// The print dialog: which records (record source, record type), which report style, the
// report built behind a wait panel, its pages in a preview that pages, zooms and scrolls,
// the style's template fields, and printing all pages or the page shown, or saving them as
// PDF. One window that stays loaded: Cancel hides it, the close box unloads it. A caller
// fills the three tags and writes a new text into actText; the preparation runs from there.
#include "actions/action_context.h"
#include "engine/model/model_types.h"
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "platform/draw/page_content.h"
#include "reports/report_pages.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class PrinterForm : public ui::Window {
public:
    PrinterForm();

    // Template fields offered at most.
    static constexpr int kMaxTemplateFields = 256;
    // Twips a scroll step of the preview and a template-field row.
    static constexpr double kScrollStep = 500;
    static constexpr double kFieldRow = 600;

    ui::TextBox actText{this, "actText"};

    ui::PictureBox Frame1{this, "Frame1"};
    ui::Label Label7{&Frame1, "Label7"};
    ui::ComboBox WhereCombo{&Frame1, "WhereCombo"};
    ui::Label Label6{&Frame1, "Label6"};
    ui::ComboBox FormCombo{&Frame1, "FormCombo"};
    ui::Label Label5{&Frame1, "Label5"};
    ui::ComboBox TmpCombo{&Frame1, "TmpCombo"};

    ui::PictureBox Frame2{this, "Frame2"};
    ui::ControlArray<ui::OptionButton> PrintOpt{&Frame2, "PrintOpt", 0};
    ui::PictureBox prnInfoPic{&Frame2, "prnInfoPic"};
    ui::CommandButton PrinterButt{&Frame2, "PrinterButt"};
    ui::ControlArray<ui::CommandButton> PrintButt{&Frame2, "PrintButt", 0};
    ui::CommandButton PdfButt{&Frame2, "PdfButt"};
    ui::CommandButton HelpButt{&Frame2, "HelpButt"};
    ui::CommandButton CancelButt{&Frame2, "CancelButt"};

    ui::PictureBox Frame3{this, "Frame3"};
    ui::PictureBox Fr3Pic{&Frame3, "Fr3Pic"};
    ui::ControlArray<ui::Label> addLab{&Fr3Pic, "addLab", 32000};
    ui::ControlArray<ui::TextBox> addText{&Fr3Pic, "addText", 32000};
    ui::CommandButton addUpdateButt{&Fr3Pic, "addUpdateButt"};
    ui::VScrollBar addScroll{&Frame3, "addScroll"};

    ui::PictureBox Frame4{this, "Frame4"};
    ui::CommandButton PageButt1{&Frame4, "PageButt1"};
    ui::CommandButton PageButt2{&Frame4, "PageButt2"};
    ui::Label PageLab{&Frame4, "PageLab"};
    ui::CommandButton PageButt3{&Frame4, "PageButt3"};
    ui::CommandButton PageButt4{&Frame4, "PageButt4"};
    ui::CommandButton ScPlusButt{&Frame4, "ScPlusButt"};
    ui::CommandButton ScMinusButt{&Frame4, "ScMinusButt"};
    ui::CommandButton GroupButt{&Frame4, "GroupButt"};

    ui::PictureBox BackPic{this, "BackPic"};
    ui::Label ShadowX{&BackPic, "ShadowX"};
    ui::Label ShadowY{&BackPic, "ShadowY"};
    ui::PictureBox PageImage{&BackPic, "PageImage"};
    ui::Label AlertLab{&BackPic, "AlertLab"};
    ui::HScrollBar HScroll1{&BackPic, "HScroll1"};
    ui::VScrollBar VScroll1{&BackPic, "VScroll1"};

    ui::PictureBox PWPic{this, "PWPic"};
    ui::Label PWLab{&PWPic, "PWLab"};
    ui::ProgressBar PWBar{&PWPic, "PWBar"};
    ui::Label PWLab2{&PWPic, "PWLab2"};

    // Set by a caller to hide the three lists for the next preparation only.
    bool HideChoiceFrame = false;
    QString RecordSourceText;
    int16_t ZoomLevel = 2;
    std::array<bool, 257> FormHasRecords{};
    int32_t LastStyleId = -1;
    // The request being printed: its context and record (PrintAutomatic's copies).
    ActionContext PrintContext;
    RecordData PrintRecord;
    // Copies given to the printer: 1 at each preparation, then what the set-up confirmed.
    int32_t Copies = 1;

    // The whole preparation from a record source (code, or code;source text), a style ID
    // (-1 none) and the print-at-once switch.
    void Prepare(const QString& source, int32_t styleID, bool printNow);

    void actText_Change();
    void PrintButt_Click(int index);
    void PdfButt_Click();
    void PrinterButt_Click();
    void CancelButt_Click();
    void WhereCombo_Click();
    void FormCombo_Click();
    void TmpCombo_Click();
    void addText_Change(int index);
    void addUpdateButt_Click();
    void PageButt_Click(int which);
    void ScMinusButt_Click();
    void ScPlusButt_Click();
    void GroupButt_Click();

    bool CheckPrinterReady();
    void RenderPreviewPage();
    void ApplyZoom();
    void ShowPreviewControls(bool show);
    void UpdateGroupButton();
    void UpdatePageButtons();
    void UpdatePreviewScrollRange();
    void PositionPreviewPage();
    void PositionPageShadows();
    void FillStyleList();
    // The wait panel (percent below 100 shows it, 100 or more hides it).
    void ShowPrintProgress(int32_t percent);
    bool Working() const { return m_working; }
    // Template fields offered by the last build.
    int TemplateFieldCount() const { return m_fieldCount; }
    // The pages of the last build (none before the first).
    ReportPages* Pages() { return m_pages ? &*m_pages : nullptr; }
    // The page shown and the number of pages.
    int32_t CurrentPage() const;
    int32_t PageCount() const;
    // Shows the first time in a program run over the main window; later where the user put it.
    static bool& CenteredOnce();
    // How many times a page was painted into the preview (for tests of the kept pages).
    int64_t PagesPainted() const { return m_pagesPainted; }
    // The pages kept from before are let go: the next page shown is painted as at a first show.
    void ForgetPaintedPages() { m_kept.clear(); }

    void Form_Resize() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void LayTemplateFields();
    void DrawPrinterInfo();
    QRect ShownPagePart() const;
    void PaintPreviewPage(const draw::Recording& rec, const QRect& part);
    // The pages of the run laid out last, in place of those held.
    void MakePages();
    // Pages first..last of the print range: all pages, or the page shown.
    std::pair<int32_t, int32_t> PrintRange() const;
    // Builds again when a template text was typed since the last build, keeping the page.
    void ApplyTypedTemplates();

    bool m_working = false;
    bool m_typedSinceBuild = false;
    bool m_fillingFields = false;
    int m_fieldCount = 0;
    std::optional<ReportPages> m_pages;
    // Which pages, page and zoom the preview shows painted.
    struct PaintedPage {
        int64_t pages = -1;
        int32_t page = -1;
        int16_t zoom = -1;
        bool operator==(const PaintedPage&) const = default;
    };
    int64_t m_pagesMade = 0;
    PaintedPage m_painted;
    // The page image's size and the part of it that holds the painted page (null: none).
    QSize m_pixels;
    QRect m_paintedPart;
    // Pages painted last, each with all that decides its pixels: a page that comes back the
    // same (a user trying styles in turn, the same report built again) is shown from here.
    struct KeptPage {
        draw::PageContent content;
        int16_t zoom = -1;
        QSize pixels;
        QSize imageSize;
        qint64 palette = 0;
        QImage image;
        QRect part;  // what of the image is painted
        bool SameAs(const KeptPage& o) const
        {
            return zoom == o.zoom && pixels == o.pixels && imageSize == o.imageSize && palette == o.palette &&
                   content == o.content;
        }
    };
    static constexpr size_t kKeptPages = 4;
    std::vector<KeptPage> m_kept;  // used last first
    int64_t m_pagesPainted = 0;
    // What the printer box and the template frame were last drawn for: each build lays the
    // dialog out again, and an unchanged box is not drawn anew.
    QString m_printerInfoDrawn;
    QSizeF m_frame3Drawn;
    double m_pageWidth = 0, m_pageHeight = 0;  // twips, the printer's page the build used
};

// The one print dialog, loaded on first use.
PrinterForm& PrinterFormWindow();
// Whether it is loaded now.
bool PrinterFormLoaded();

// Set while a report is built or printed anywhere in the program: a second print or a
// results refresh started meanwhile (a timer, a network script) would replace the run state
// under the first.
bool ReportBusy();
class ReportBusyScope {
public:
    ReportBusyScope();
    ~ReportBusyScope();
    ReportBusyScope(const ReportBusyScope&) = delete;
    ReportBusyScope& operator=(const ReportBusyScope&) = delete;

private:
    bool m_was;
};
// Refuses with a warning in the event report while a report is busy; what names the caller.
bool RefuseWhileReportBusy(const QString& what);

// How the dialog hands pages to the printer; tests replace it with a failing printer.
using PrintPagesCall = std::function<bool(ReportPages& pages, int32_t first, int32_t last)>;
PrintPagesCall& PrintPagesSeam();
void ResetPrintPagesSeam();
