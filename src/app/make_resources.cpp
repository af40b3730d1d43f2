// Builds the program's generated resource files from their readable sources:
//   zym_make_resources main_dat <source.txt> <main.dat>     the product definition stream
//   zym_make_resources options  <source.txt> <options.ini>  the default options file
//   zym_make_resources icon     <size> <file.png>           the program's window icon
//   zym_make_resources wizard   <width> <file.bmp>          the wizards' side picture
//   zym_make_resources logo     <width> <file.bmp>          the splash and about window's logo
//   zym_make_resources choice   <0|1>   <file.gif>          the new-database choice picture
//   zym_make_resources chart    <0..3>  <file.gif>          the chart wizard's type picture
//   zym_make_resources parser   <0..4>  <file.gif>          the text-import wizard's action picture
//   zym_make_resources welcome  top|sel <file>              the start page's banner or marker
//   zym_make_resources basics   <index.html> <basics.pdf>   the printable basics
// A source holds one "key = value" a line; lines starting with "#" and blank lines are skipped.
#include "common/param_string.h"
#include "platform/draw/picture.h"
#include "platform/vb/vb_fs.h"
#include "startup/product_definition.h"
#include "startup/text_services.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {
bool ReadSettings(const QString& path, QString& pars)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            std::fprintf(stderr, "%s:%d: expected key = value\n", path.toUtf8().constData(), lineNumber);
            return false;
        }
        SetPar(pars, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return true;
}

// A blue tile with a white Z, drawn with lines only so no font is needed at build time.
QImage MakeIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    QPen pen(Qt::white, size / 8.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    const double a = size * 0.28;
    const double b = size * 0.72;
    const QPointF zig[] = {{a, a}, {b, a}, {a, b}, {b, b}};
    p.drawPolyline(zig, 4);
    p.end();
    return image;
}

// The wizards' side picture, twice as high as wide: the icon on a blue fade.
QImage MakeWizardPicture(int width)
{
    QImage image(width, 2 * width, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fade(0, 0, 0, image.height());
    fade.setColorAt(0, QColor(40, 90, 170));
    fade.setColorAt(1, QColor(215, 228, 245));
    p.fillRect(image.rect(), fade);
    const int side = width / 2;
    p.drawImage(QPoint((width - side) / 2, side / 2), MakeIcon(side));
    p.end();
    return image;
}

// The splash and about window's logo, 8 by 5: a light fade with the icon at the left, below
// the product name that the window writes at the top; the right half stays calm for the
// information panel.
QImage MakeLogo(int width)
{
    QImage image(width, width * 5 / 8, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fade(0, 0, image.width(), image.height());
    fade.setColorAt(0, QColor(236, 242, 250));
    fade.setColorAt(1, QColor(176, 198, 228));
    p.fillRect(image.rect(), fade);
    const int side = width / 5;
    p.drawImage(QPoint(width / 12, image.height() - side - width / 10), MakeIcon(side));
    p.end();
    return image;
}

// The picture beside the new-database choice, as large as its box (144 x 176 pixels): an
// empty sheet for an empty database (0), a sheet with labelled fields for one made from a
// form (1). Lines and boxes only, so no font is needed at build time.
QImage MakeChoicePicture(int n)
{
    QImage image(144, 176, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QColor blue(40, 90, 170);
    const QRect sheet(24, 16, 96, 136);
    p.fillRect(sheet.translated(4, 4), QColor(200, 200, 200));
    p.fillRect(sheet, QColor(245, 248, 252));
    p.setPen(QPen(blue, 2));
    p.drawRect(sheet);
    if (n == 1) {
        for (int row = 0; row < 5; ++row) {
            const int y = sheet.top() + 18 + row * 22;
            p.fillRect(QRect(sheet.left() + 10, y + 3, 22, 4), blue);
            p.setPen(QPen(QColor(120, 120, 120), 1));
            p.drawRect(QRect(sheet.left() + 38, y - 2, 48, 14));
        }
    }
    p.end();
    return image;
}

// The pictures of the query wizard's ways, as large as their box (208 x 92 pixels): a list of
// its own (0), the main window's list beside the folders (1), no window, only records chosen (2).
QImage MakeQueryPicture(int n)
{
    QImage image(208, 92, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QColor blue(40, 90, 170), grey(150, 150, 150);
    const QRect window(8, 6, 192, 80);
    if (n == 2) {
        p.setPen(QPen(grey, 1, Qt::DashLine));
        p.drawRect(window);
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRect(window.left() + 40 + i * 44, window.top() + 34, 24, 12), blue);
        p.end();
        return image;
    }
    p.fillRect(window.translated(3, 3), QColor(210, 210, 210));
    p.fillRect(window, QColor(245, 248, 252));
    p.setPen(QPen(blue, 2));
    p.drawRect(window);
    p.fillRect(QRect(window.left(), window.top(), window.width(), 10), blue);
    int listLeft = window.left() + 6;
    if (n == 1) {
        const QRect tree(window.left() + 6, window.top() + 16, 50, window.height() - 22);
        p.setPen(QPen(grey, 1));
        p.drawRect(tree);
        for (int row = 0; row < 4; ++row)
            p.drawLine(tree.left() + 6 + (row % 2) * 8, tree.top() + 10 + row * 14, tree.left() + 40,
                       tree.top() + 10 + row * 14);
        listLeft = tree.right() + 8;
    }
    const QRect list(listLeft, window.top() + 16, window.right() - 6 - listLeft, window.height() - 22);
    p.setPen(QPen(grey, 1));
    p.drawRect(list);
    p.fillRect(QRect(list.left() + 1, list.top() + 1, list.width() - 1, 10), QColor(220, 226, 236));
    for (int row = 1; row < 5; ++row)
        p.drawLine(list.left(), list.top() + 11 + row * 11, list.right(), list.top() + 11 + row * 11);
    for (int col = 1; col < 3; ++col)
        p.drawLine(list.left() + col * list.width() / 3, list.top(), list.left() + col * list.width() / 3,
                   list.bottom());
    p.end();
    return image;
}

// The pictures of what the text-import wizard does with a text: a text
// (left) cut into several records (0), one record (1), a given record filled (2), the whole
// text into one variable (3), the text into variables (4), and a script run for 3 and 4;
// drawn at three quarters, as large as the box (120 x 84 pixels). Shapes only, no font.
QImage MakeParserPicture(int n)
{
    QImage image(120, 84, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(0.75, 0.75);
    const QColor blue(40, 90, 170), grey(150, 150, 150), green(90, 160, 80);
    const QRect text(8, 10, 52, 92);
    p.setPen(QPen(grey, 1));
    p.drawRect(text);
    for (int row = 0; row < 7; ++row)
        p.drawLine(text.left() + 6, text.top() + 10 + row * 12, text.right() - 6 - (row % 3) * 8,
                   text.top() + 10 + row * 12);
    p.setPen(QPen(blue, 3));
    p.drawLine(66, 56, 86, 56);
    p.drawLine(80, 50, 86, 56);
    p.drawLine(80, 62, 86, 56);
    const auto card = [&](int top, const QColor& colour) {
        const QRect r(96, top, 56, 24);
        p.fillRect(r.translated(2, 2), QColor(210, 210, 210));
        p.fillRect(r, QColor(245, 248, 252));
        p.setPen(QPen(colour, 2));
        p.drawRect(r);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 6), colour);
    };
    if (n == 0) {
        for (int i = 0; i < 3; ++i)
            card(14 + i * 30, blue);
    } else if (n == 1) {
        card(44, blue);
    } else if (n == 2) {
        card(44, green);
        p.setPen(QPen(green, 2));
        p.drawLine(104, 58, 112, 64);
        p.drawLine(112, 64, 126, 52);
    } else {
        const int boxes = n == 3 ? 1 : 3;
        p.setPen(QPen(blue, 2));
        for (int i = 0; i < boxes; ++i)
            p.drawEllipse(QRect(100, 16 + i * 22 + (n == 3 ? 22 : 0), 44, 16));
        p.setPen(QPen(green, 2));
        const QRect script(100, 86, 44, 18);
        p.drawRect(script);
        p.drawLine(script.left() + 6, script.top() + 9, script.right() - 6, script.top() + 9);
    }
    p.end();
    return image;
}

// The picture of a chart type, as large as its box (160 pixels square): vertical bars (0),
// horizontal bars (1), a line (2), a pie (3), on axes. Shapes only, no font.
QImage MakeChartPicture(int n)
{
    constexpr int side = 160;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(40, 90, 170), QColor(200, 80, 60), QColor(90, 160, 80),
                              QColor(230, 180, 60)};
    const int values[] = {70, 110, 50, 90};
    if (n == 3) {
        const QRectF pie(20, 20, 120, 120);
        int start = 90 * 16;
        const int spans[] = {140, 90, 80, 50};
        p.setPen(QPen(Qt::white, 2));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.drawPie(pie, start, spans[i] * 16);
            start += spans[i] * 16;
        }
        p.end();
        return image;
    }
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawLine(20, 140, 145, 140);
    p.drawLine(20, 140, 20, 15);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        if (n == 0)
            p.drawRect(QRectF(30 + i * 28, 138 - values[i], 20, values[i]));
        else if (n == 1)
            p.drawRect(QRectF(22, 24 + i * 28, values[i], 20));
    }
    if (n == 2) {
        p.setPen(QPen(colours[0], 3));
        const QPointF line[] = {{30, 138.0 - values[0]},
                                {65, 138.0 - values[1]},
                                {100, 138.0 - values[2]},
                                {135, 138.0 - values[3]}};
        p.drawPolyline(line, 4);
    }
    p.end();
    return image;
}

// Qt reads GIF but cannot write it. One global colour table of 256 entries; the LZW codes
// stay 9 bits wide because a clear code comes before the table would need a tenth bit, so
// the data is the pixels themselves, uncompressed.
QByteArray EncodeGif(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QByteArray out("GIF87a");
    auto word = [&out](int v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    };
    word(image.width());
    word(image.height());
    out.append(static_cast<char>(0xF7));  // global table of 2^8 entries, 8 bits a colour
    out.append('\0');
    out.append('\0');
    const QList<QRgb> colours = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out.append(',');
    word(0);
    word(0);
    word(image.width());
    word(image.height());
    out.append('\0');
    out.append(static_cast<char>(8));  // minimum code size

    QByteArray data;
    uint32_t bits = 0;
    int bitCount = 0;
    auto code = [&](int c) {
        bits |= static_cast<uint32_t>(c) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            data.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kRun = 250;  // literals after a clear while the next free code stays below 512
    int sinceClear = kRun;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == kRun) {
                code(kClear);
                sinceClear = 0;
            }
            code(line[x]);
            ++sinceClear;
        }
    }
    code(kEnd);
    if (bitCount > 0)
        data.append(static_cast<char>(bits & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out.append(static_cast<char>(n));
        out.append(data.mid(at, n));
    }
    out.append('\0');
    out.append(';');
    return out;
}

// Whole or not at all: a file cut short by a full disk would be taken by the build as made.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return vb::WriteFileWhole(bytes, path);
}

// The start page's banner (760 x 60 pixels: a fade with the icon at the left) and its
// selection marker (a small wedge pointing at the panel).
QImage MakeWelcomePicture(bool banner)
{
    if (!banner) {
        QImage image(10, 36, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 150, 150));
        const QPointF wedge[] = {{10, 8}, {0, 18}, {10, 28}};
        p.drawPolygon(wedge, 3);
        p.end();
        return image;
    }
    QImage image(760, 60, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient fade(0, 0, image.width(), 0);
    fade.setColorAt(0, QColor(40, 90, 170));
    fade.setColorAt(1, QColor(176, 198, 228));
    p.fillRect(image.rect(), fade);
    p.drawImage(QPoint(12, 6), MakeIcon(48));
    p.end();
    return image;
}

// The help page as a printable document, laid out by Qt's text engine.
bool MakeBasicsPdf(const QString& html, const QString& output)
{
    QFile in(html);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(in.readAll()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(QStringLiteral("The basics"));
        doc.print(&pdf);
    }
    return !bytes.isEmpty() && WriteFile(output, bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(
            stderr,
            "usage: %s main_dat|options <source.txt> <output> | icon|wizard|logo <size> <file> | "
            "choice <0|1> <file> | query <0|1|2> <file> | chart <0..3> <file> | parser <0..4> <file>\n",
            argv[0]);
        return 2;
    }
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString source = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    if (kind == QLatin1String("welcome") || kind == QLatin1String("basics")) {
        // Fonts and the PDF writer need the toolkit's application, without a screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QDir().mkpath(QFileInfo(output).absolutePath());
        const bool made =
            kind == QLatin1String("basics")
                ? MakeBasicsPdf(source, output)
                : (source == QLatin1String("top") || source == QLatin1String("sel")) &&
                      draw::SaveImageWhole(MakeWelcomePicture(source == QLatin1String("top")), output,
                                           source == QLatin1String("top") ? "JPG" : "PNG");
        if (!made) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (kind == QLatin1String("query")) {
        const int n = source.toInt();
        if (source.size() != 1 || n < 0 || n > 2 || !WriteFile(output, EncodeGif(MakeQueryPicture(n)))) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (kind == QLatin1String("choice")) {
        if ((source != QLatin1String("0") && source != QLatin1String("1")) ||
            !WriteFile(output, EncodeGif(MakeChoicePicture(source.toInt())))) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (kind == QLatin1String("parser")) {
        const int n = source.toInt();
        if (source != QString::number(n) || n < 0 || n > 4 ||
            !WriteFile(output, EncodeGif(MakeParserPicture(n)))) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (kind == QLatin1String("chart")) {
        const int n = source.toInt();
        if (source != QString::number(n) || n < 0 || n > 3 ||
            !WriteFile(output, EncodeGif(MakeChartPicture(n)))) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (kind == QLatin1String("icon") || kind == QLatin1String("wizard") || kind == QLatin1String("logo")) {
        QDir().mkpath(QFileInfo(output).absolutePath());
        const int size = source.toInt();
        const bool saved = kind == QLatin1String("icon") ? draw::SaveImageWhole(MakeIcon(size), output, "PNG")
                           : kind == QLatin1String("wizard")
                               ? draw::SaveImageWhole(MakeWizardPicture(size), output, "BMP")
                               : draw::SaveImageWhole(MakeLogo(size), output, "BMP");
        if (size < 8 || !saved) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    QString pars;
    if (!ReadSettings(source, pars)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    QByteArray bytes;
    if (kind == QLatin1String("main_dat")) {
        bytes = WriteEngineSettingsStream(pars);
    } else if (kind == QLatin1String("options")) {
        bytes = QByteArray("\"") + EncodeText(pars).toLatin1() + QByteArray("\"\r\n");
    } else {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    if (!WriteFile(output, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
