#pragma once
// What the text-output template editor does to the record types' template lists: which
// templates an output mode lists, their sort, a clone, the replace of a text across them, and
// the preview's file.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct TextOutTemplate;

// One listed template, by its record type's index and its index in that type's list; a pair
// rather than one number, so that no number of templates lets one address another's.
struct TemplatePlace {
    int16_t FormIndex = -1;
    int16_t TemplateIndex = -1;
    bool operator==(const TemplatePlace&) const = default;
};

// Output modes 0 (text) to 4 (labels); any other mode lists what mode 0 lists.
inline constexpr int16_t kOutputModes = 5;
int16_t ValidOutputMode(int16_t mode);
// True when the decimal form of the kind occurs in the mode's list of kinds (text 3655/mode).
bool KindListed(int16_t kind, int16_t mode);
// The templates the mode lists: record types in table order, each one's in list order.
std::vector<TemplatePlace> ListedTemplates(int16_t mode);
// The template at the place; nullptr when there is none there.
TextOutTemplate* TemplateAt(const TemplatePlace& place);
// "record type::template", as the list shows it.
QString TemplateCaption(const TemplatePlace& place);

// The sort criteria: name, kind, extension, SMTP server, sender, login.
inline constexpr int kTemplateSortCriteria = 6;
QString TemplateSortText(const TextOutTemplate& tpl, int criterion);
// Orders one record type's templates by the criterion's text, compared by character code;
// templates with equal texts keep their order.
void SortTemplates(int16_t formIndex, int criterion);
// Appends a copy of the template to its record type under a new ID and the name; the
// clone's index, -1 when the record type's list is full.
int16_t CloneTemplate(const TemplatePlace& place, const QString& name);
// A record type holds at most this many templates.
inline constexpr int16_t kMaxTemplatesPerForm = 699;

// The properties a mass replace works on, in the order offered.
QStringList ReplaceProperties();
inline constexpr const char* kPasswordProperty = "smtp_password";
// The question before one value is changed: its texts and the value for most properties;
// for the password one that names the template only.
QString ReplaceQuestion(const QString& property, const QString& value, const QString& find,
                        const QString& replacement, const QString& templateName);
// Replaces in the property of one template: each value that holds the find text (same
// letter case) is offered to ask, and on yes every occurrence, of any letter case, is
// replaced. The number of values changed. A sealed password is opened to be searched and
// sealed again when changed.
int ReplaceInTemplate(TextOutTemplate& tpl, const QString& property, const QString& find,
                      const QString& replacement, const std::function<bool(const QString& question)>& ask);

// A preview's file extension: letters and digits, one to eight of them.
bool PreviewExtensionValid(const QString& ext);
// The extensions whose preview is opened; any other is written and its path shown.
bool PreviewOpensExtension(const QString& ext);
