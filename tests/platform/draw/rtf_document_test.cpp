/*
 * Checks the RTF reader and writer by turning a QTextDocument into one line of text and comparing
 * strings. A fixture's body goes through Expand, which puts in picture bytes, then Doc, which
 * wraps it in a header, then ReadRTF, and Describe renders the result. The same fixtures are
 * written with WriteRTF and read again, and documents built straight from Qt formats make that
 * trip too. Round trips compare effective fonts, so a font written out counts the same as one
 * inherited. The remaining tests cover limits, code pages, picture bytes and HTML input.
 */
#include "platform/draw/rtf_document.h"

#include "platform/vb/vb_codepage.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

using namespace draw;

namespace {

// The mask drops the alpha byte, so opaque red 0xFFFF0000 gives #ff0000. The width of 6 with a
// zero fill keeps leading zeros, which blue needs to come out as #0000ff.
QString Hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// A document as a line of text: paragraphs apart by " | ", each with its paragraph format in
// [..] and its runs each after its character format in <..>. Only what differs from plain
// 12-point text in the fixtures' first font is named; effective names the family and size a
// run takes from the document as well, which is what a round trip has to keep.
std::string Describe(const QTextDocument& doc, bool effective = false)
{
    QString out;
    // A paragraph without text has no fragments and so prints no run brackets at all, which is why
    // the empty_paragraph fixture expects nothing between its two bars.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin())
            out += QStringLiteral(" | ");
        const QTextBlockFormat f = b.blockFormat();
        QStringList para;
        // The mask takes off the vertical alignment bits. Left is the default and gets no name, so
        // the ql fixture expects no paragraph brackets.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            para << QStringLiteral("qc");
        else if (a & Qt::AlignJustify)
            para << QStringLiteral("qj");
        else if (a & Qt::AlignRight)
            para << QStringLiteral("qr");
        // The test is made on the converted value, so a margin that comes to zero twips is left
        // out instead of showing as li=0. Fifteen twips make one unit here: a picture 5 units wide
        // is 75 twips.
        auto length = [&](const char* name, double units) {
            if (UnitsToTwips(units) != 0)
                para << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(UnitsToTwips(units));
        };
        length("li", f.leftMargin());
        length("ri", f.rightMargin());
        length("fi", f.textIndent());
        length("sb", f.topMargin());
        length("sa", f.bottomMargin());
        // The three kinds of line height are spelled apart so that none can pass for another: a
        // percent sign for a multiple, a minus for an exact height and a bare number for a least
        // height. The minus follows RTF, where a negative \sl is exact. Single spacing matches no
        // branch and stays unnamed.
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            para << QStringLiteral("sl=%1%").arg(f.lineHeight());
        else if (f.lineHeightType() == QTextBlockFormat::FixedHeight)
            para << QStringLiteral("sl=-%1").arg(UnitsToTwips(f.lineHeight()));
        else if (f.lineHeightType() == QTextBlockFormat::MinimumHeight)
            para << QStringLiteral("sl=%1").arg(UnitsToTwips(f.lineHeight()));
        // Only a disc counts as a bullet; a list of any other style reads as numbered.
        if (const QTextList* l = b.textList())
            para << (l->format().style() == QTextListFormat::ListDisc ? QStringLiteral("bullet")
                                                                      : QStringLiteral("numbered"));
        if (!para.isEmpty())
            out += QLatin1Char('[') + para.join(QLatin1Char(' ')) + QLatin1Char(']');
        // No attribute list can equal this character, so the first run of a paragraph prints its
        // brackets even when they are empty. Later runs print them only on a change, which makes
        // neighbouring fragments with the same described format read as one run.
        QString lastAttrs = QStringLiteral("\x01");
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat c = fr.charFormat();
            QStringList attrs;
            // Weights above Medium count as bold, so a demibold run is named b as well.
            if (c.fontWeight() > QFont::Medium)
                attrs << QStringLiteral("b");
            if (c.fontItalic())
                attrs << QStringLiteral("i");
            if (c.fontUnderline())
                attrs << QStringLiteral("u");
            const QStringList fam = c.fontFamilies().toStringList();
            // A run without a family of its own shows a question mark, as the font_out_of_range
            // fixture expects. In effective mode it takes the document's default family instead,
            // so an inherited font and the same font written out compare equal.
            const QString family = !fam.isEmpty() ? fam.front()
                                   : effective    ? doc.defaultFont().family()
                                                  : QStringLiteral("?");
            if (family != QLatin1String("Arial") || effective)
                attrs << QStringLiteral("f=") + family;
            // Zero stands for a run without a size. As it differs from 12 it is printed as fs=0,
            // so a missing size cannot pass for the default one.
            const double size = c.hasProperty(QTextFormat::FontPointSize) ? c.fontPointSize()
                                : effective                               ? doc.defaultFont().pointSizeF()
                                                                          : 0;
            if (size != 12 || effective)
                attrs << QStringLiteral("fs=%1").arg(size);
            // The presence of the property is tested, not the colour, so explicit black stays
            // distinct from the automatic colour that \cf0 goes back to.
            if (c.hasProperty(QTextFormat::ForegroundBrush))
                attrs << QStringLiteral("fg=") + Hex(c.foreground().color().rgb());
            if (c.hasProperty(QTextFormat::BackgroundBrush))
                attrs << QStringLiteral("bg=") + Hex(c.background().color().rgb());
            // The file holds offsets in half points.
            const int up = int(std::lround(OffsetTwips(c, c.fontPointSize()) / 10.0));
            // Ten twips make a half point. An offset of 72 twips is 7.2 half points and shows as
            // up=7, the same as the 70 twips a file can hold, so the rounding a round trip brings
            // is not taken for a loss.
            if (up != 0)
                attrs << QStringLiteral("up=%1").arg(up);
            if (c.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                attrs << QStringLiteral("super");
            if (c.verticalAlignment() == QTextCharFormat::AlignSubScript)
                attrs << QStringLiteral("sub");
            const QString joined = attrs.join(QLatin1Char(' '));
            if (joined != lastAttrs)
                out += QLatin1Char('<') + joined + QLatin1Char('>');
            lastAttrs = joined;
            if (c.isImageFormat()) {
                const QTextImageFormat im = c.toImageFormat();
                // A picture that carries its source is named other, whatever its kind property
                // holds. The wmetafile fixtures take this path, the PNG and JPEG ones the next.
                const QString kind = im.hasProperty(kRTFPictureSource)
                                         ? QStringLiteral("other")
                                         : im.property(kRTFPictureKind).toString();
                out += QStringLiteral("[pict %1 %2x%3]")
                           .arg(kind)
                           .arg(UnitsToTwips(im.width()))
                           .arg(UnitsToTwips(im.height()));
                // The fragment's text is only the object replacement character that stands for the
                // picture, so it is not added. The attributes were already stored, so text after
                // the picture in the same format opens no new brackets.
                continue;
            }
            // Tabs and line separators become visible arrows. Qt keeps a line break inside a
            // paragraph as U+2028, which would be hard to see in a failure message.
            QString t = fr.text();
            t.replace(QLatin1Char('\t'), QStringLiteral("⇥"));
            t.replace(QChar::LineSeparator, QStringLiteral("↵"));
            out += t;
        }
    }
    return out.toStdString();
}

// Wraps a body in a header that the fixtures index into. The colour table starts with an empty
// entry, so \cf0 is automatic, \cf1 red and \cf2 blue. Font 1 has charset 204, Cyrillic, which is
// what turns \'c6 into Ж in the fcharset row. No code page is declared, which leaves the ansicpg
// row free to set its own.
QString Doc(const QString& body)
{
    return QStringLiteral(
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Cyr;}{\\f2 Courier;}}"
               "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}") +
           body + QLatin1Char('}');
}

// PNG keeps colours exactly, so tests can compare single pixels with the fill colour after
// decoding.
QByteArray PngBytes(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Replaces the placeholders by freshly encoded pictures in hex, so that the table needs no long
// byte strings. The PNG is 4 by 2 pixels, which at 15 twips a pixel is the 60x30 that
// pict_png_own_size expects when no goal size is given.
QString Expand(QString body)
{
    body.replace(QStringLiteral("%PNG%"), QString::fromLatin1(PngBytes(4, 2).toHex()));
    QImage j(8, 8, QImage::Format_RGB32);
    j.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    j.save(&buffer, "JPEG");
    body.replace(QStringLiteral("%JPEG%"), QString::fromLatin1(jpeg.toHex()));
    return body;
}

// Name becomes part of a test's name, so it has to be unique and made of letters, digits and
// underscores. Body is UTF-8 and may hold the placeholders of Expand. Gives is the output of
// Describe without effective fonts.
struct Fixture {
    const char* Name;
    const char* Body;  // inside the fixtures' header
    const char* Gives;
};

const Fixture kFixtures[] = {
    {"text", "Hello", "<>Hello"},
    {"par", "A\\par B", "<>A | <>B"},
    {"par_at_end", "A\\par ", "<>A"},
    {"empty_paragraph", "A\\par\\par B", "<>A |  | <>B"},
    {"line", "A\\line B", "<>A↵B"},
    {"tab", "A\\tab B", "<>A⇥B"},
    {"bold", "\\b Bold\\b0  not", "<b>Bold<> not"},
    {"italic", "\\i It\\i0 x", "<i>It<>x"},
    {"underline", "\\ul U\\ulnone x\\ul y\\ul0 z", "<u>U<>x<u>y<>z"},
    {"fs", "\\fs40 Big", "<fs=20>Big"},
    {"fs_half", "\\fs21 x", "<fs=10.5>x"},
    {"f", "\\f2 Mono", "<f=Courier>Mono"},
    {"cf", "\\cf1 red\\cf0 auto", "<fg=#ff0000>red<>auto"},
    {"highlight", "\\highlight2 hi\\highlight0 x", "<bg=#0000ff>hi<>x"},
    {"cb", "\\cb1 x", "<bg=#ff0000>x"},
    {"chcbpat", "\\chcbpat2 x", "<bg=#0000ff>x"},
    {"up", "\\up6 x", "<up=6>x"},
    {"dn", "\\dn4 x", "<up=-4>x"},
    {"super", "a\\super 2\\nosupersub b", "<>a<super>2<>b"},
    {"sub", "H\\sub 2\\nosupersub O", "<>H<sub>2<>O"},
    {"plain", "\\b\\i\\fs30 x\\plain y", "<b i fs=15>x<>y"},
    {"group_scope", "{\\b x}y", "<b>x<>y"},
    {"pard", "\\qc A\\par\\pard B", "[qc]<>A | <>B"},
    {"par_keeps_format", "\\qr A\\par B", "[qr]<>A | [qr]<>B"},
    {"qj", "\\qj x", "[qj]<>x"},
    {"ql", "\\qc\\ql x", "<>x"},
    {"li", "\\li720 x", "[li=720]<>x"},
    {"ri", "\\ri360 x", "[ri=360]<>x"},
    {"fi", "\\fi-360\\li720 x", "[li=720 fi=-360]<>x"},
    {"sb_sa", "\\sb120\\sa240 x", "[sb=120 sa=240]<>x"},
    {"sl_mult", "\\sl360\\slmult1 x", "[sl=150%]<>x"},
    {"sl_exact", "\\sl-300\\slmult0 x", "[sl=-300]<>x"},
    {"sl_least", "\\sl300\\slmult0 x", "[sl=300]<>x"},
    {"u", "\\u1046?x", "<>Жx"},
    {"u_negative_pair", "\\u-10179?\\u-8704?", "<>😀"},
    {"uc2", "\\uc2\\u1046\\'3f\\'3fx", "<>Жx"},
    {"uc0", "\\uc0\\u1046 x", "<>Жx"},
    {"hex_1252", "caf\\'e9 \\'80", "<>café €"},
    {"ansicpg", "\\ansicpg1251 \\'c6", "<>Ж"},
    {"fcharset", "\\f1\\'c6", "<f=Cyr>Ж"},
    {"escapes", "\\\\ \\{ \\}\\~x", "<>\\ { }\u00a0x"},
    {"specials", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote", "<>—–•‘’“”"},
    {"pn_bullet", "{\\*\\pn\\pnlvlblt\\pnindent150{\\pntxtb\\'B7}}A\\par B", "[bullet]<>A | [bullet]<>B"},
    {"pn_numbered", "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}A\\par\\pard B", "[numbered]<>A | <>B"},
    {"pntext_skipped", "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt}A", "[bullet]<>A"},
    {"ls",
     "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid5}"
     "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid6}}"
     "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}"
     "{\\listoverride\\listid6\\listoverridecount0\\ls2}}"
     "{\\listtext\\'95\\tab}\\ls1 A\\par\\pard\\ls2 B",
     "[bullet]<>A | [numbered]<>B"},
    {"ls_unknown", "\\ls9 A", "[bullet]<>A"},
    {"pict_png", "a{\\pict\\pngblip\\picw4\\pich2\\picwgoal300\\pichgoal150 %PNG%}b",
     "<>a[pict png 300x150]b"},
    {"pict_png_own_size", "{\\pict\\pngblip %PNG%}", "<>[pict png 60x30]"},
    {"pict_jpeg", "{\\pict\\jpegblip\\picwgoal120\\pichgoal120 %JPEG%}", "<>[pict jpeg 120x120]"},
    {"pict_other", "{\\pict\\wmetafile8\\picw1000\\pich500\\picwgoal600\\pichgoal300 0102ff}",
     "<>[pict other 600x300]"},
    {"shppict",
     "{\\*\\shppict{\\pict\\pngblip\\picwgoal300\\pichgoal150 %PNG%}}{\\nonshppict{\\pict\\wmetafile8 00}}",
     "<>[pict png 300x150]"},
    {"field", "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}", "<>link"},
    {"field_plain_inst", "{\\field{\\fldinst PAGE}{\\fldrslt 3}}", "<>3"},
    {"object", "{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result shown}}", "<>shown"},
    {"shape", "{\\shp{\\*\\shpinst{\\sp{\\sn a}{\\sv b}}}{\\shprslt result}}", "<>result"},
    {"skipped_star", "{\\*\\unknown junk {nested}}x", "<>x"},
    {"skipped_stylesheet", "{\\stylesheet{\\s0 Normal;}}x", "<>x"},
    {"skipped_info", "{\\info{\\title T}}x", "<>x"},
    {"skipped_header_footer", "{\\header H}{\\footer F}{\\headerl L}x", "<>x"},
    {"unknown_word", "\\foo x\\bar42 y", "<>xy"},
    {"table", "\\trowd\\cellx100\\cellx200 a\\cell b\\cell\\row c", "<>a⇥b | <>c"},
    {"table_empty_cell", "\\trowd a\\cell\\cell c\\cell\\row", "<>a⇥⇥c"},
    // Bad input
    {"cf_out_of_range", "\\cf9 x", "<>x"},
    {"font_out_of_range", "\\f9 x", "<f=?>x"},
    {"u_out_of_range", "\\u99999?x", "<>x"},
    {"odd_hex", "\\'4x", "<>x"},
    {"huge_fs", "\\fs99999 x", "<fs=1638>x"},
    {"huge_li", "\\li99999999999 x", "[li=31680]<>x"},
    {"bin_past_end", "{\\pict\\pngblip\\bin999999 ab", ""},
    {"unbalanced_close", "a}}}b", "<>a"},
};

class RtfFixtureTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(RtfFixtureTest, ReadsTheDocumentItMustGive)
{
    QTextDocument doc;
    // Rows of bad input have to be accepted as well: a wrong index, a number out of range or a
    // stray brace costs only the piece it touches, not the whole document.
    ASSERT_TRUE(ReadRTF(Doc(Expand(QString::fromUtf8(GetParam().Body))), doc));
    EXPECT_EQ(Describe(doc), GetParam().Gives);
}

// Compares the second reading with the first and not with Gives, so a failure here is about the
// trip alone. The first result is not asserted because the test above already does that for the
// same row.
TEST_P(RtfFixtureTest, WrittenAndReadAgainGivesTheSame)
{
    QTextDocument first, second;
    ReadRTF(Doc(Expand(QString::fromUtf8(GetParam().Body))), first);
    const QString written = WriteRTF(first);
    ASSERT_TRUE(ReadRTF(written, second)) << written.toStdString();
    EXPECT_EQ(Describe(second, true), Describe(first, true)) << written.toStdString();
}

// Names each case after its row instead of its index, so one row can be picked with a test filter
// and inserting a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(ControlWords, RtfFixtureTest, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RtfReader, TextPastTheDepthLimitIsStillRead)
{
    // Forty groups are opened beyond the limit and the same number closed. The reader has to count
    // the groups it does not keep: otherwise their closing braces would end the outer group early
    // and the last word would be lost, as text after surplus braces is in unbalanced_close.
    QString body = QString(kRTFDepthLimit + 40, QLatin1Char('{')) + QStringLiteral("\\b deep") +
                   QString(kRTFDepthLimit + 40, QLatin1Char('}')) + QStringLiteral(" after");
    QTextDocument doc;
    ASSERT_TRUE(ReadRTF(Doc(body), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("deep after"));
}

TEST(RtfReader, TextThatIsNoRtfIsRefused)
{
    QTextDocument doc;
    // The document starts with text to show that a refused input still empties it, so a caller
    // does not go on with the earlier content.
    doc.setPlainText(QStringLiteral("left over"));
    EXPECT_FALSE(ReadRTF(QStringLiteral("just text"), doc));
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(ReadRTF(QByteArrayView("<html>x</html>"), doc));
}

TEST(RtfReader, BytesAboveAsciiAreInTheDocumentsCodePage)
{
    QTextDocument doc;
    // These are raw bytes, which is why the byte overload is used; a QString would hold characters
    // that are already decoded. The font names no charset, so the document's code page 1251
    // decides: 0xC6 is Ж and 0xE9 is й.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\xc6 \xe9}";
    ASSERT_TRUE(ReadRTF(QByteArrayView(rtf), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Ж й"));
}

TEST(RtfReader, AMultiByteCodePageJoinsItsHexPairs)
{
    // The converter depends on how Qt was built, so the test skips where it is absent.
    if (!vb::IsCodePageAvailable(QStringLiteral("Shift_JIS")))
        GTEST_SKIP() << "no Shift_JIS converter";
    QTextDocument doc;
    // 日本 in Shift_JIS.
    ASSERT_TRUE(ReadRTF(
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\f0 \\'93\\'fa\\'96\\'7b}"), doc));
    // Each character is two bytes, 93 FA and 96 7B, and decoding the hex escapes one at a time
    // would give neither. The last byte is also the ASCII code of an opening brace, so it must be
    // taken as text and not open a group.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("日本"));
}

TEST(RtfReader, APictureLargerThanTheLimitIsDropped)
{
    QString body = QStringLiteral("a{\\pict\\pngblip ");
    // Two hex digits make a byte, so this is kRTFPictureLimit + 2 bytes of data. The text on both
    // sides has to survive, and a picture that was kept would show in the plain text as a
    // replacement character.
    body += QString(kRTFPictureLimit * 2 + 4, QLatin1Char('0'));
    body += QStringLiteral("}b");
    QTextDocument doc;
    ASSERT_TRUE(ReadRTF(Doc(body), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab"));
}

TEST(RtfReader, BinaryPictureDataIsRead)
{
    const QByteArray png = PngBytes(3, 3);
    // \bin gives the number of raw bytes, and the single blank after the number ends the control
    // word and is not data. The bytes may hold braces or backslashes, so only the count tells
    // where they stop.
    QByteArray rtf =
        "{\\rtf1{\\pict\\pngblip\\picwgoal45\\pichgoal45\\bin" + QByteArray::number(png.size()) + " ";
    rtf += png;
    rtf += "}}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRTF(QByteArrayView(rtf), doc));
    // The goal size of 45 twips is 3 pixels of 15. The family is unknown because this document has
    // no font table.
    EXPECT_EQ(Describe(doc), "<f=?>[pict png 45x45]");
}

TEST(RtfReader, ThePicturesOwnBytesAreShownNothingIsLoaded)
{
    QTextDocument doc;
    ReadRTF(Doc(Expand(QStringLiteral("{\\pict\\pngblip %PNG%}"))), doc);
    const QTextImageFormat f = doc.begin().begin().fragment().charFormat().toImageFormat();
    // The image format holds only a name; the pixels come from the document's own resources under
    // that name. Matching size and colour show that they were decoded from the bytes in the RTF.
    const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    ASSERT_EQ(shown.size(), QSize(4, 2));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(10, 200, 30));
}

TEST(RtfWriter, AnOpaquePictureIsWrittenBackByteForByte)
{
    // These three bytes are no real metafile and cannot be drawn or encoded anew, so the group can
    // come back only if its source was kept. The control words must match too, in the same order.
    const QString pict =
        QStringLiteral("{\\pict\\wmetafile8\\picw1000\\pich500\\picwgoal600\\pichgoal300 0102ff}");
    QTextDocument doc;
    ReadRTF(Doc(QStringLiteral("a") + pict + QStringLiteral("b")), doc);
    EXPECT_TRUE(WriteRTF(doc).contains(pict));
}

TEST(RtfWriter, CharactersOutsideAsciiAreHexWhenWindows1252HasThem)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("é€Ж😀{}\\"));
    const QString rtf = WriteRTF(doc);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\'e9\\'80\\u1046?\\u-10179?\\u-8704?\\{\\}\\\\")))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl")));
}

TEST(RtfWriter, ARunNamesOnlyWhatChanged)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // All three runs have the same size, so weight and slant are the only differences the writer
    // can name.
    bold.setFontPointSize(12);
    QTextCharFormat plain;
    plain.setFontPointSize(12);
    c.insertText(QStringLiteral("a"), plain);
    c.insertText(QStringLiteral("b"), bold);
    QTextCharFormat boldItalic = bold;
    boldItalic.setFontItalic(true);
    c.insertText(QStringLiteral("c"), boldItalic);
    const QString rtf = WriteRTF(doc);
    // Bold stays on from b to c, so c adds only \i. The blank after each control word ends it and
    // is not part of the text.
    EXPECT_TRUE(rtf.contains(QStringLiteral(" a\\b b\\i c\\par"))) << rtf.toStdString();
}

// Documents as the box's commands make them: each format alone, and all of them mixed.
struct Made {
    const char* Name;
    // Changes the formats in place. The bullet is a separate flag because a list is made through
    // the cursor and is not a property of either format.
    void (*Apply)(QTextCharFormat& c, QTextBlockFormat& b, bool& bullet);
};

// Every row but the last changes one thing, so the name of a failing test tells what was lost. The
// last row catches formats that disturb each other. The lambdas capture nothing, which lets them
// convert to the plain function pointer.
const Made kMade[] = {
    {"bold", [](QTextCharFormat& c, QTextBlockFormat&, bool&) { c.setFontWeight(QFont::Bold); }},
    {"italic", [](QTextCharFormat& c, QTextBlockFormat&, bool&) { c.setFontItalic(true); }},
    {"underline", [](QTextCharFormat& c, QTextBlockFormat&, bool&) { c.setFontUnderline(true); }},
    {"size", [](QTextCharFormat& c, QTextBlockFormat&, bool&) { c.setFontPointSize(22); }},
    {"font",
     [](QTextCharFormat& c, QTextBlockFormat&, bool&) { c.setFontFamilies({QStringLiteral("Serif X")}); }},
    {"colour", [](QTextCharFormat& c, QTextBlockFormat&, bool&) { c.setForeground(QColor(12, 34, 56)); }},
    {"highlight", [](QTextCharFormat& c, QTextBlockFormat&, bool&) { c.setBackground(QColor(255, 255, 0)); }},
    {"up", [](QTextCharFormat& c, QTextBlockFormat&, bool&) { SetOffsetTwips(c, 72, 12); }},
    {"down", [](QTextCharFormat& c, QTextBlockFormat&, bool&) { SetOffsetTwips(c, -60, 12); }},
    {"centre", [](QTextCharFormat&, QTextBlockFormat& b, bool&) { b.setAlignment(Qt::AlignHCenter); }},
    {"right", [](QTextCharFormat&, QTextBlockFormat& b, bool&) { b.setAlignment(Qt::AlignRight); }},
    {"justify", [](QTextCharFormat&, QTextBlockFormat& b, bool&) { b.setAlignment(Qt::AlignJustify); }},
    {"indent", [](QTextCharFormat&, QTextBlockFormat& b, bool&) { b.setLeftMargin(TwipsToUnits(600)); }},
    {"spacing", [](QTextCharFormat&, QTextBlockFormat& b, bool&) { SetLineSpacingTwentieths(b, 25); }},
    {"bullet", [](QTextCharFormat&, QTextBlockFormat&, bool& bullet) { bullet = true; }},
    {"mixed",
     [](QTextCharFormat& c, QTextBlockFormat& b, bool& bullet) {
         c.setFontWeight(QFont::Bold);
         c.setFontItalic(true);
         c.setFontUnderline(true);
         c.setFontPointSize(9);
         c.setForeground(QColor(200, 0, 0));
         c.setBackground(QColor(0, 200, 0));
         // The last argument repeats the 9 points set on this run, since Describe reads the offset
         // back with the run's own size.
         SetOffsetTwips(c, 54, 9);
         b.setAlignment(Qt::AlignHCenter);
         b.setLeftMargin(TwipsToUnits(300));
         SetLineSpacingTwentieths(b, 30);
         bullet = true;
     }},
};

class RtfMadeTest : public ::testing::TestWithParam<Made> {};

TEST_P(RtfMadeTest, ReadingWhatWasWrittenGivesTheDocument)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // Plain text on both sides of the formatted run shows that its format begins and ends where it
    // should.
    cursor.insertText(QStringLiteral("before "));
    QTextCharFormat c;
    QTextBlockFormat b;
    bool bullet = false;
    GetParam().Apply(c, b, bullet);
    // The text mixes a Cyrillic letter, two characters of Windows-1252 and a tab, so every format
    // is tried across the different ways of writing a character.
    cursor.insertText(QStringLiteral("formatted Жé€\tend"), c);
    cursor.insertText(QStringLiteral(" after"), QTextCharFormat());
    // The paragraph format has to be merged before the next block is inserted, because it applies
    // to the paragraph the cursor is in.
    cursor.mergeBlockFormat(b);
    if (bullet)
        cursor.createList(QTextListFormat::ListDisc);
    // The explicit default formats keep the second paragraph from inheriting the first one's
    // alignment, margins or list. The writer then has to reset them, and a leak would show in the
    // last line.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(QStringLiteral("next line"));
    QTextDocument back;
    const QString rtf = WriteRTF(doc);
    ASSERT_TRUE(ReadRTF(rtf, back));
    EXPECT_EQ(Describe(back, true), Describe(doc, true)) << rtf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, RtfMadeTest, ::testing::ValuesIn(kMade),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RtfWriter, APictureTheProgramInsertedIsWrittenAsPng)
{
    QTextDocument doc;
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(QColor(1, 2, 250));
    // The picture is only a QImage under a name, with none of the data that a picture read from
    // RTF carries, so the writer has to encode it itself.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("inserted:1")), img);
    QTextCursor c(&doc);
    QTextImageFormat f;
    f.setName(QStringLiteral("inserted:1"));
    f.setWidth(5);
    f.setHeight(4);
    c.insertImage(f);
    const QString rtf = WriteRTF(doc);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pngblip"))) << rtf.toStdString();
    QTextDocument back;
    ReadRTF(rtf, back);
    const QTextImageFormat g = back.begin().begin().fragment().charFormat().toImageFormat();
    const QImage shown = back.resource(QTextDocument::ImageResource, QUrl(g.name())).value<QImage>();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(1, 2, 250));
    // 5 units at 15 twips are 75; the displayed size survives the trip along with the pixels.
    EXPECT_EQ(UnitsToTwips(g.width()), 75);
}

TEST(RtfValues, HtmlOfAnEarlierBuildReadsAndComesBackAsRtf)
{
    QTextDocument made;
    QTextCursor c(&made);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Old "), QTextCharFormat());
    c.insertText(QStringLiteral("bold"), bold);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centre);
    const QString html = made.toHtml();
    ASSERT_TRUE(IsRichHtml(html));

    QTextDocument old;
    // The same call takes HTML here and RTF below, so stored values of both kinds can go through
    // one reader.
    ASSERT_TRUE(ReadRichPart(html, old));
    EXPECT_EQ(old.toPlainText(), QStringLiteral("Old bold"));
    const QString rtf = WriteRTF(old);
    ASSERT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    QTextDocument back;
    ASSERT_TRUE(ReadRichPart(rtf, back));
    EXPECT_EQ(Describe(back, true), Describe(old, true));
    EXPECT_NE(Describe(back).find("[qc]"), std::string::npos);
    // The blank after b expects a further attribute in the same brackets, the font or the size.
    EXPECT_NE(Describe(back).find("<b "), std::string::npos) << Describe(back);
}

TEST(RtfValues, HtmlPicturesAreNotLoaded)
{
    QTextDocument doc;
    // A picture left in the document would show as a replacement character between the letters, so
    // the exact text proves that it was dropped.
    ReadRichHtml(QStringLiteral("<html><body>a<img src=\"/etc/hostname\">b</body></html>"), doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab"));
}

TEST(RtfValues, ARichPartThatIsNeitherIsRefused)
{
    QTextDocument doc;
    EXPECT_FALSE(ReadRichPart(QStringLiteral("garbage"), doc));
}

}  // namespace
