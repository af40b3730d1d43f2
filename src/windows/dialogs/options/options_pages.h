#pragma once
// The small pages of the properties dialog that other editors borrow: a value format with
// its live sample, the image field's picture settings, a file set, a user function's
// signature, colour rules, a form sheet and the record input dialog's settings. Each page
// is a frame of the dialog; its controls are made with the dialog and filled by its mode.
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class OptionsForm;
struct UserFunction;

struct OptionsPages {
    explicit OptionsPages(OptionsForm& form);

    // The value format "form0".."form5". The frame's Tag holds the current format.
    ui::PictureBox FormatFrame;
    ui::PictureBox FormatPic0, FormatPic1;
    ui::Label FormatLab0, FormatLab1, FormatLab2;
    ui::TextBox FormatText, FTestText, FormatSampleText;
    ui::ListBox FormatExList;
    int32_t FormatFormID = 0;  // the record type of the record-set tab

    // The image field "imf_props". The headings' Tags hold the chosen indexes.
    ui::PictureBox ImageFieldFrame;
    ui::PictureBox ImPic0, ImPic1;
    ui::PictureBox ImGroup0, ImGroup1;
    ui::OptionButton JPEGOption0, JPEGOption1, JPEGOption2;
    ui::OptionButton SizeOption0, SizeOption1, SizeOption2;
    ui::Label ImLabel0;
    ui::TextBox ImSizeText;

    // The file set "fileset".
    ui::PictureBox FilesFrame;
    ui::CommandButton FilesAddButt0, FilesAddButt1, FilesMaskButt, FilesDelButt;
    ui::ListBox FilesList;

    // The user function "ufprops".
    ui::PictureBox UFFrame;
    ui::Label ufLab0, ufLab1, ufLab2, ufLab3;
    ui::TextBox ufNameText;
    ui::Label ufParLab0, ufParLab1, ufParLab2;
    ui::TextBox ufParText0, ufParText1, ufParText2;
    ui::TextBox ufParDescText0, ufParDescText1, ufParDescText2;
    ui::CheckBox ufRetCheck;
    ui::TextBox ufRetText;

    // The colour rules: no tab, the frame covers the page area. Rows are made when first
    // needed and kept.
    ui::PictureBox ColRuleFrame;
    ui::Label ColRuleLab1;
    ui::CommandButton ColRuleAddButt;
    ui::VScrollBar CRScroll;
    ui::ControlArray<ui::Label> ColRuleRLab;
    ui::ControlArray<ui::PictureBox> ColRuleAPic;
    ui::ControlArray<ui::PictureBox> ColRuleBPic;
    ui::ControlArray<ui::CommandButton> ColRuleDelButt;

    // The sheet "sheet_prop": the sheet of the form being designed.
    ui::PictureBox SheetPropFrame;
    ui::CheckBox SheetPropCheck0, SheetPropCheck1;
    ui::Label SheetPropLab0, SheetPropLab1;
    ui::TextBox SheetPropText;
    ui::PictureBox SheetPropPic;
    ui::CommandButton SheetPropButt0, SheetPropButt1;
    int16_t SheetFormIndex = -1;
    int SheetIndex = 0;
    int32_t SheetColor = 0;

    // The record input dialog "inputrec0".."inputrec2".
    ui::PictureBox RecInputFrame0, RecInputFrame1, RecInputFrame2;
    std::vector<ui::CheckBox*> InputRecCheck;      // 0..9
    std::vector<ui::CommandButton*> InputRecButt;  // 0..7
    std::vector<ui::Label*> InputRecLab;           // 0..7
    std::vector<ui::TextBox*> InputRecText;        // 0..2
    ui::ComboBox InputRecCombo;

    // The update package "update0" (title and versions) and "update1" (recorded answers).
    ui::PictureBox UpdateFrame0, UpdateFrame1;
    ui::Label UpdLab0, UpdLab1;
    ui::TextBox UpdText0, UpdText1, UpdText2;
    ui::CheckBox UpdCheck0, UpdCheck1;
    ui::TextBox UpdContentText;

    // Every frame that a tab shows.
    std::vector<ui::PictureBox*> TabFrames();

private:
    std::vector<std::unique_ptr<ui::Control>> m_owned;
};

// Lays the pages out once per loaded dialog: frames into the page area, captions, lists.
void LayOutOptionsPages(OptionsForm& f, double left, double top, double width, double height);
// The frame of a tab key; nullptr when no page has it.
ui::PictureBox* OptionsPageOfKey(OptionsForm& f, const QString& key);
// The page switch's part for the value format: refreshes the tab just selected.
void ShowValueFormatTab(OptionsForm& f, const QString& key);

// --- The file set ---
// The field separator of a file-set entry: 90 blanks and ">".
QString FileSetSeparator();
// The display text of a source (kind "file", "current_rec", "rec_by_id", "recs_by_query").
QString DescribeFileSource(const QString& kind, const QString& value, const QString& mask);
// An entry of the four fields with its display text recomputed. An entry without separator
// is a local file named by the whole entry.
QString FileSetEntry(const QString& entry);
// The entries of a file set as the page lists them; empty entries are left out.
QStringList FileSetEntries(const QString& fileSet);
void FilesSetList(OptionsForm& f, const QString& fileSet);
QString FilesGetFromList(OptionsForm& f);
// Adds the entry unless the list holds it already (then text 2246/0); true when added.
bool AddFileSetEntry(OptionsForm& f, const QString& kind, const QString& value);

// --- The colour rules ---
void SetColRules(OptionsForm& f);
void SetColRulesScroll(OptionsForm& f);
inline constexpr int kMaxColorRules = 16;
// Rows made for a damaged count stop at the highest rule present, and at this many.
inline constexpr int kMaxColorRuleRows = 256;

// --- The record input dialog ---
void TestInputRec(OptionsForm& f, const QString& settings, bool quiet, bool& result);
void InputRecResetFilter(OptionsForm& f);

// --- Launchers ---
// The colour rules under key in params; true and params replaced when confirmed, false and
// params exactly as given after a cancel.
bool EditColorRule(QString& params, const QString& key, int32_t formID, int16_t oneColor);
// The file set after editing; the given one after a cancel.
QString EditFileSet(const QString& fileSet);
// The name and signature of a user function; true and stored back when confirmed.
bool EditUserFunctionProps(UserFunction& function);
// The image element's "imjpeg", "imresize" and "imresizeto"; true and stored when confirmed.
bool EditImageFieldSettings(QString& elementParams);
// The sheet at position sheet of the form at formIndex; true when confirmed.
bool EditSheetProperties(int16_t formIndex, int sheet);
