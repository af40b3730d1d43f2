#pragma once
// The wizard that runs a text output: a record source, one record type among its records, a
// template of that form and the output file; Finish writes the output and keeps the page.
#include "engine/model/model_types.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <cstdint>
#include <vector>

class WizardForm;

// The extension an output of the template takes: "doc" for a document per record, else the
// template's "ext"; an extension that is empty or could leave the folder ("/", "\", "..")
// gives "txt".
QString OutputExtension(const TextOutTemplate& tpl);
// Whether the template's kind writes a file that the page asks for (documents left open,
// the clipboard and mails do not).
bool OutputKindTakesFile(int16_t kind);
// The path for another extension: the same folder and the file name up to its first dot,
// made free of existing files. The path stays when it has the extension already.
QString OutputPathFor(const QString& path, const QString& ext);
// The save dialog's filter for the extension.
QString OutputFileFilter(const QString& ext);
// The first proposed output: "out.txt" in the user's documents folder, a free name.
QString DefaultOutputPath();

class TextOutputPage {
public:
    explicit TextOutputPage(WizardForm& form);

    ui::PictureBox toFrame;
    ui::Label toLabel0;
    ui::ComboBox toCombo0;  // record sources, item data the source code
    ui::Label toLabel1;
    ui::ComboBox toCombo1;  // record types, item data the form ID (-1: no records)
    ui::Label toLabel2;     // the number of records of the chosen type
    ui::PictureBox toFrameIn;
    ui::Label toLabel3;
    ui::ComboBox toCombo2;  // templates, item data form index * 700 + template index
    ui::Label toLabel5;
    ui::TextBox toText;  // its tag holds the full path
    ui::CommandButton toButton2;
    ui::Label toLabel4;
    ui::CommandButton toButton0;
    ui::CommandButton toButton1;

    std::vector<RecordData> toRecs;
    int32_t toRecCount = 0;
    std::vector<RecordData> toTypeRecs;
    int32_t toTypeRecCount = 0;
    QString toExt;

    void Load();
    void SetUp();
    void Show();
    void toCombo_Click(int index);
    void toButton_Click(int index);
    // False when nothing was written.
    bool Finish();

private:
    void ChooseFile();
    WizardForm& w;
};
