#pragma once
// Text outputs of a form (HTML and text files, documents, the clipboard, mails): the output
// kinds and preset templates of the program folder's "textout" data file, and new templates.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct TextOutTemplate;

inline constexpr int kMaxKindAreas = 11;
inline constexpr int kTemplateAreas = 9;

struct TextOutKind {
    QString Name;
    int16_t AreaCount = 0;
    std::array<QString, kMaxKindAreas> AreaNames{};
    int32_t FieldArea = -1;  // the one area the editor inserts fields into; -1 every area
};

struct TextOutFormat {
    QString Name;
    int16_t Kind = 0;
    std::array<QString, kTemplateAreas> Areas{};
};

struct TextOutTables {
    std::vector<TextOutKind> Kinds;      // index = kind number
    std::vector<TextOutFormat> Formats;  // the presets the wizard offers
};
TextOutTables& TextOutputs();
void ResetTextOutTables();

// Reads "data/textout_<language>.dat", else "data/textout.dat". A missing or broken file
// leaves the tables with what could be read (maybe nothing), reported as a warning.
void LoadOutputTemplates();
// The same from the file's bytes; false when the load stopped on a fault.
bool LoadOutputTemplatesFrom(const QByteArray& bytes);

// Appends a template of the kind to the form in slot formIndex, with its kind's defaults.
void AddOutputTemplate(int16_t formIndex, int16_t kind);
void NewTemplateDefaults(int16_t formIndex, TextOutTemplate& entry);
