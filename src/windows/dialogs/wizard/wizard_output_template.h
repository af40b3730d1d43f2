#pragma once
// The wizard that makes a text-output template for a record type: from a built-in style with
// the form's fields ticked and ordered, or empty of a chosen kind.
#include "exchange/text_outputs.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class WizardForm;

// The most templates a form takes from the wizard.
inline constexpr int16_t kMaxFormTemplates = 699;

// The rows 0 .. rowCount-1 whose number, as decimal text, occurs anywhere in the text.
QList<int> OfferedRows(const QString& offer, int rowCount);

// A field the template shows.
struct TemplateField {
    QString Name;
    int16_t ElementKind = 2;
};
// What the style's placeholders become.
struct TemplateTexts {
    QString Title;
    QString MailAddress;
    QString Charset;
};
struct GeneratedAreas {
    std::array<QString, kTemplateAreas> Areas{};
    bool Xml = false;  // an area held "[xml]"
};
// The style's first areaCount areas with the generated texts put in for its placeholders;
// html: the template's kind is an HTML kind.
GeneratedAreas GenerateTemplateAreas(const TextOutFormat& style, int areaCount,
                                     const std::vector<TemplateField>& fields, bool html,
                                     const TemplateTexts& texts);
// The name as an XML attribute name: only letters, digits, "_", "-" and "."; "_" in front of
// one that cannot begin a name.
QString XmlAttributeName(const QString& name);

class OutputTemplatePage {
public:
    explicit OutputTemplatePage(WizardForm& form);

    ui::PictureBox newTOFrame;
    ui::Label newTOLab0;
    ui::ComboBox NewTOCombo;  // styles (built from the form) or kinds (empty)
    ui::Label toNoWizFormsLab;
    ui::ComboBox toNoWizFormsCombo;  // the form of an empty template
    ui::PictureBox newTOSpecPic;
    ui::Label newTOLab1;
    ui::TextBox newTOText0;  // the template's name
    ui::Label newTOLab2;
    ui::TextBox newTOText1;  // its title
    ui::Label newTOLab3;
    ui::ComboBox newToMailCombo;

    void Load();
    void SetUp();
    // The page rule: which pages the steps show.
    void ShowStep();
    void NewTOCombo_Click();
    // The mail address list: the fields of the form chosen on the field page, as placeholders.
    void FillMailList();
    // Next: a step without ticked fields goes back with a message.
    void AfterNext();
    bool Finish();

private:
    bool FromForm() const;
    bool FinishFromForm();
    bool FinishEmpty();
    // Refused with the limit message when the form holds as many templates as it may take.
    bool FormIsFull(int32_t formIndex) const;
    WizardForm& w;
};
