#pragma once
// Rich text as RTF: our reader and writer of the subset that the rich-text fields keep,
// between the RTF source and a QTextDocument. The box, the report renderer and the results
// window all go through these, so a value reads the same wherever it is shown.
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QTextFormat>

class QTextDocument;
class QTextCharFormat;
class QTextBlockFormat;

namespace draw {

// Format properties that Qt has no exact place for, so that values read come back written
// as they were.
enum RTFProperty : int {
    // The character offset in twips (positive above the base line); the shown offset is
    // QTextCharFormat::baselineOffset in per cent of the font height.
    kRTFOffsetTwips = QTextFormat::UserProperty + 0x5210,
    // A picture's own bytes (PNG or JPEG) and its kind ("png", "jpeg").
    kRTFPictureBytes,
    kRTFPictureKind,
    // A picture of a kind not shown here: its whole group, written back as it came.
    kRTFPictureSource,
};

// Limits on what outside text can make the reader do.
inline constexpr int kRTFDepthLimit = 256;                       // groups nested deeper read as flat
inline constexpr qsizetype kRTFPictureLimit = 32 * 1024 * 1024;  // larger pictures are dropped
inline constexpr int kRTFBulletIndentTwips = 150;

// Reads RTF into doc (emptied first). False, with doc left empty, when the text is no RTF.
// Pictures are kept as the document's own resources; nothing is loaded from outside.
bool ReadRTF(QStringView rtf, QTextDocument& doc);
// The same over bytes, as a file or an import holds them: bytes above 127 are in the
// document's code page.
bool ReadRTF(QByteArrayView rtf, QTextDocument& doc);
// The document as RTF, in our one written form.
QString WriteRTF(const QTextDocument& doc);

// The rich part of a value (what follows character 8) that earlier builds stored as HTML.
bool IsRichHtml(QStringView rich);
// HTML nested deeper than this is not read, nor tables in tables deeper than this: each level
// costs the layout several times the one before.
inline constexpr int kRichHtmlNestingLimit = 256;
inline constexpr int kRichHtmlTableNestingLimit = 6;
// Reads HTML of earlier builds into doc without loading what it names: pictures, style
// sheets, files and addresses are left out. False, with doc left empty, for markup nested too
// deep. doc must have no layout yet: a layout would lay it out during the parse.
bool ReadRichHtml(const QString& html, QTextDocument& doc);
// Reads a rich part as RTF or as the HTML of earlier builds. False when it is neither or
// nested too deep, so that the caller shows the plain part.
bool ReadRichPart(QStringView rich, QTextDocument& doc);

// The format fields the toolbar sets, with the exact values the file holds.
void SetOffsetTwips(QTextCharFormat& f, int twips, double pointSize);
int OffsetTwips(const QTextCharFormat& f, double pointSize);
// The line spacing of a paragraph in twentieths of a line (20 single), set as a
// proportional height; 0 when the paragraph has no proportional spacing.
void SetLineSpacingTwentieths(QTextBlockFormat& f, int value);
int LineSpacingTwentieths(const QTextBlockFormat& f);
// Lengths of a paragraph in twips; the document holds them in 96-dpi pixels.
double TwipsToUnits(double twips);
int UnitsToTwips(double units);

}  // namespace draw
