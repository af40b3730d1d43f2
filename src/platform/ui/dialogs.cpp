/*
 * Answers message boxes and file, font, colour and print dialogs, and reads and writes the
 * clipboard. Each dialog call takes the same path: an answerer replies first if one is set, a
 * headless run then gets a fixed reply, and otherwise a modal Qt dialog opens over the active
 * form. The answerers live in one state object that the dialog calls share, so setting or
 * resetting one counts for the whole process. Style numbers and filter strings are turned into
 * Qt's terms by small tables and a parsing function. The clipboard calls go straight to Qt and
 * have no answerer.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/window.h"
#include "platform/print/printer.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ui {
namespace {

// An empty function means that no answerer is set, which is how all five start. The dialog calls
// test for that before they ask Headless(), so an answerer works on a visible platform too.
struct DialogState {
    MessageBoxAnswerer messageBox;
    FileDialogAnswerer fileDialog;
    FontDialogAnswerer fontDialog;
    ColorDialogAnswerer colorDialog;
    PrintDialogAnswerer printDialog;
};
DialogState& S()
{
    static DialogState s;
    return s;
}

// The answers stand in button order, because MsgBoxDefaultAnswer picks one by its place in the
// list.
struct ButtonSetRow {
    int set;
    std::vector<int> answers;
    int escape;  // answer of Escape, 0 when Escape does nothing
};
// The first row is also the fallback of ButtonSet for a number that no row has, so the plain OK
// box must stay first.
const ButtonSetRow kButtonSets[] = {
    {vbOKOnly, {vbOK}, vbOK},
    {vbOKCancel, {vbOK, vbCancel}, vbCancel},
    {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}, 0},
    {vbYesNoCancel, {vbYes, vbNo, vbCancel}, vbCancel},
    {vbYesNo, {vbYes, vbNo}, 0},
    {vbRetryCancel, {vbRetry, vbCancel}, vbCancel},
};

// Read both ways: QtButton turns an answer into the button to show, and ShowQtMessageBox turns the
// clicked button back into an answer. Neither column may therefore hold a value twice.
struct AnswerRow {
    int answer;
    QMessageBox::StandardButton button;
};
const AnswerRow kAnswers[] = {
    {vbOK, QMessageBox::Ok},       {vbCancel, QMessageBox::Cancel}, {vbAbort, QMessageBox::Abort},
    {vbRetry, QMessageBox::Retry}, {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
    {vbNo, QMessageBox::No},
};

struct IconRow {
    int style;
    QMessageBox::Icon icon;
};
const IconRow kIcons[] = {
    {vbCritical, QMessageBox::Critical},
    {vbQuestion, QMessageBox::Question},
    {vbExclamation, QMessageBox::Warning},
    {vbInformation, QMessageBox::Information},
};

// The low three bits name the button set: style 51 (3 + 48) gives 51 & 7 = 3, the Yes, No, Cancel
// row. 6 and 7 match no row and get OK alone.
const ButtonSetRow& ButtonSet(int style)
{
    const int set = style & 7;
    for (const ButtonSetRow& r : kButtonSets)
        if (r.set == set)
            return r;
    return kButtonSets[0];
}

QMessageBox::StandardButton QtButton(int answer)
{
    for (const AnswerRow& r : kAnswers)
        if (r.answer == answer)
            return r.button;
    return QMessageBox::Ok;
}

QWidget* DialogParent()
{
    Window* w = ActiveForm();
    return w ? w->Widget() : nullptr;
}

}  // namespace

std::vector<int> MsgBoxButtons(int style)
{
    return ButtonSet(style).answers;
}

// The bits from 256 up choose a button by its place: style 259 (vbYesNoCancel + vbDefaultButton2)
// gives place 1, so vbNo. A place past the end becomes the last button: 516 (vbYesNo +
// vbDefaultButton3) asks for place 2 of two buttons and gives vbNo as well.
int MsgBoxDefaultAnswer(int style)
{
    const std::vector<int>& answers = ButtonSet(style).answers;
    const size_t which = size_t((style >> 8) & 3);
    return answers[std::min(which, answers.size() - 1)];
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    S().messageBox = std::move(answerer);
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    const MessageBoxRequest request{prompt, style, title};
    if (S().messageBox)
        return S().messageBox(request);
    if (Headless())
        return MsgBoxDefaultAnswer(style);
    return detail::ShowQtMessageBox(request);
}

int detail::ShowQtMessageBox(const MessageBoxRequest& request)
{
    const QString& prompt = request.prompt;
    const QString& title = request.title;
    const int style = request.style;
    QMessageBox box(DialogParent());
    box.setText(prompt);
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    // The icon is a number, not a set of flags: 48 has the bits of both 16 and 32, so the whole
    // field is compared. A value without a row leaves the box without an icon.
    const int iconBits = style & 0x70;
    box.setIcon(QMessageBox::NoIcon);
    for (const IconRow& r : kIcons)
        if (r.style == iconBits)
            box.setIcon(r.icon);
    const ButtonSetRow& set = ButtonSet(style);
    for (int answer : set.answers)
        box.addButton(QtButton(answer));
    // This and the escape button come after the loop above, because Qt looks both up among the
    // buttons the box already has.
    box.setDefaultButton(QtButton(MsgBoxDefaultAnswer(style)));
    if (set.escape)
        box.setEscapeButton(box.button(QtButton(set.escape)));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button the loop matches nothing, and the escape answer or else the default
    // answer is returned.
    for (const AnswerRow& r : kAnswers)
        if (clicked && box.button(r.button) == clicked)
            return r.answer;
    return set.escape ? set.escape : MsgBoxDefaultAnswer(style);
}

// "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)". The pieces are taken in
// pairs of name and patterns.
QString QtFilterFromFilter(const QString& filter)
{
    if (filter.isEmpty())
        return QString();
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString name = parts[i];
        // A name that already shows its patterns keeps them out of Qt's own brackets.
        name.replace(QLatin1Char('('), QLatin1Char('[')).replace(QLatin1Char(')'), QLatin1Char(']'));
        // Both parts go into one arg call, so a "%1" inside a name is not taken for a place to
        // fill.
        out << QStringLiteral("%1 (%2)").arg(name, patterns.simplified());
    }
    // A last name without patterns goes through as it stands: "Text|*.txt|Other" gives "Other" as
    // its second filter.
    if (parts.size() % 2 == 1 && !parts.last().isEmpty())
        out << parts.last();
    return out.join(QLatin1String(";;"));
}

void SetFileDialogAnswerer(FileDialogAnswerer answerer)
{
    S().fileDialog = std::move(answerer);
}

FileDialogResult ShowFileDialog(const FileDialogRequest& request)
{
    if (S().fileDialog)
        return S().fileDialog(request);
    FileDialogResult result;
    // The result starts as cancelled and keeps the asked filter index, so the early returns need
    // to set nothing more.
    result.filterIndex = request.filterIndex;
    if (Headless())
        return result;
    QFileDialog dlg(DialogParent(), request.title);
    const QString qtFilter = QtFilterFromFilter(request.filter);
    if (!qtFilter.isEmpty()) {
        const QStringList filters = qtFilter.split(QLatin1String(";;"));
        dlg.setNameFilters(filters);
        // filterIndex counts from 1; 0 or a number past the list leaves the choice to Qt.
        const int i = request.filterIndex - 1;
        if (i >= 0 && i < filters.size())
            dlg.selectNameFilter(filters[i]);
    }
    if (!request.initDir.isEmpty())
        dlg.setDirectory(request.initDir);
    if (!request.fileName.isEmpty())
        dlg.selectFile(request.fileName);
    if (!request.defaultExt.isEmpty())
        dlg.setDefaultSuffix(request.defaultExt);
    if (request.kind == SaveFileDialog) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!request.overwritePrompt)
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(request.multiSelect
                            ? QFileDialog::ExistingFiles
                            : (request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    }
    if (dlg.exec() != QDialog::Accepted)
        return result;
    result.cancelled = false;
    result.files = dlg.selectedFiles();
    const QStringList filters = dlg.nameFilters();
    // A filter missing from the list gives -1 + 1 = 0, and the asked index is then returned in its
    // place.
    result.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = request.filterIndex;
    return result;
}

QString ShowOpen(const QString& filter, const QString& title, const QString& initDir, const QString& fileName)
{
    FileDialogRequest r;
    r.kind = OpenFileDialog;
    r.filter = filter;
    r.title = title;
    r.initDir = initDir;
    r.fileName = fileName;
    r.fileMustExist = true;
    const FileDialogResult res = ShowFileDialog(r);
    if (res.cancelled || res.files.isEmpty())
        return QStringLiteral("cancel");
    return res.files.first();
}

QString ShowSave(const QString& filter, const QString& title, const QString& initDir, const QString& fileName,
                 const QString& defaultExt)
{
    FileDialogRequest r;
    r.kind = SaveFileDialog;
    r.filter = filter;
    r.title = title;
    r.initDir = initDir;
    r.fileName = fileName;
    r.defaultExt = defaultExt;
    const FileDialogResult res = ShowFileDialog(r);
    if (res.cancelled || res.files.isEmpty())
        return QStringLiteral("cancel");
    QString path = res.files.first();
    // An answerer may return a bare name, so the extension is added here as well: "report" with
    // "txt" becomes "report.txt", while "report.old" stays. defaultExt comes without its dot.
    if (!defaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultExt;
    return path;
}

void SetFontDialogAnswerer(FontDialogAnswerer answerer)
{
    S().fontDialog = std::move(answerer);
}
void SetColorDialogAnswerer(ColorDialogAnswerer answerer)
{
    S().colorDialog = std::move(answerer);
}
void SetPrintDialogAnswerer(PrintDialogAnswerer answerer)
{
    S().printDialog = std::move(answerer);
}

bool ShowFontDialog(QFont& font, const QString& title)
{
    if (S().fontDialog)
        return S().fontDialog(font);
    if (Headless())
        return false;
    bool ok = false;
    // The caller's font is written only after OK; a cancelled dialog leaves it as it was.
    const QFont chosen = QFontDialog::getFont(&ok, font, DialogParent(), title);
    if (ok)
        font = chosen;
    return ok;
}

bool ShowColorDialog(Color& color, const QString& title)
{
    if (S().colorDialog)
        return S().colorDialog(color);
    if (Headless())
        return false;
    const QColor chosen = QColorDialog::getColor(ToQColor(color), DialogParent(), title);
    // Qt reports a cancelled colour dialog as an invalid colour, so this test must come before the
    // conversion.
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

// Works on a local printer object and copies its settings back only after the user accepts, so a
// cancelled dialog leaves the request untouched.
bool ShowPrintDialog(PrintDialogRequest& request)
{
    if (S().printDialog)
        return S().printDialog(request);
    if (Headless())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!request.printerName.isEmpty())
        printer.setPrinterName(request.printerName);
    printer.setCopyCount(request.copies);
    using draw::PrinterSetting;
    const std::pair<PrinterSetting, int> settings[] = {
        {PrinterSetting::Orientation, request.orientation},
        {PrinterSetting::PaperSize, request.paperSize},
        {PrinterSetting::Duplex, request.duplex},
        {PrinterSetting::ColorMode, request.colorMode},
        {PrinterSetting::PrintQuality, request.printQuality},
        {PrinterSetting::PaperBin, request.paperSource},
    };
    for (const auto& [setting, value] : settings)
        if (value != 0)
            draw::SetPrinterSetting(printer, setting, value);
    QPrintDialog dlg(&printer, DialogParent());
    if (request.setupOnly) {
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
        dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    } else {
        dlg.setMinMax(request.minPage, request.maxPage);
        // A first page of 0 stands for all pages, so no range is set on the printer then.
        if (request.fromPage > 0)
            printer.setFromTo(request.fromPage, request.toPage);
    }
    if (dlg.exec() != QDialog::Accepted)
        return false;
    request.printerName = printer.printerName();
    request.copies = printer.copyCount();
    request.fromPage = printer.fromPage();
    request.toPage = printer.toPage();
    request.outputFile = printer.outputFileName();
    request.printToFile = !request.outputFile.isEmpty();
    request.orientation = draw::PrinterSettingOf(printer, PrinterSetting::Orientation);
    request.paperSize = draw::PrinterSettingOf(printer, PrinterSetting::PaperSize);
    request.duplex = draw::PrinterSettingOf(printer, PrinterSetting::Duplex);
    request.colorMode = draw::PrinterSettingOf(printer, PrinterSetting::ColorMode);
    // A quality from -1 to -4 stays as the caller gave it; with 0 or a resolution such as 600 the
    // printer's own number is read back.
    if (request.printQuality >= 0 || request.printQuality < -4)
        request.printQuality = draw::PrinterSettingOf(printer, PrinterSetting::PrintQuality);
    request.paperSource = draw::PrinterSettingOf(printer, PrinterSetting::PaperBin);
    return true;
}

namespace clipboard {

// A name with a slash is taken as a MIME type already, so "image/png" stays, while "zym_records"
// becomes "application/x-zym-zym_records".
QString MimeForFormat(const QString& name)
{
    if (name.contains(QLatin1Char('/')))
        return name;
    return QStringLiteral("application/x-zym-") + name;
}

void Clear()
{
    QGuiApplication::clipboard()->clear();
}

QString GetText()
{
    return QGuiApplication::clipboard()->text();
}

void SetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool HasText()
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText();
}

QImage GetImage()
{
    return QGuiApplication::clipboard()->image();
}

void SetImage(const QImage& image)
{
    QGuiApplication::clipboard()->setImage(image);
}

bool HasImage()
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasImage();
}

bool HasFormat(const QString& name)
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasFormat(MimeForFormat(name));
}

QByteArray GetData(const QString& name)
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m ? m->data(MimeForFormat(name)) : QByteArray();
}

void SetData(const QString& name, const QByteArray& data)
{
    // The program's own format goes beside whatever else is there now, as the original's
    // SetData adds a format to the clipboard's contents.
    auto* mime = new QMimeData;
    // The old formats are copied because setMimeData replaces the whole contents. The new data is
    // set after them, so it wins over an older entry of the same format.
    if (const QMimeData* old = QGuiApplication::clipboard()->mimeData())
        for (const QString& f : old->formats())
            mime->setData(f, old->data(f));
    mime->setData(MimeForFormat(name), data);
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

}  // namespace clipboard

namespace detail {
// Drops all the answerers at once.
void ResetDialogState()
{
    S() = DialogState();
}
}  // namespace detail

}  // namespace ui
