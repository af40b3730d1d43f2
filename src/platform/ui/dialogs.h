#pragma once
// Message boxes with the original's style numbers and answers, the common dialogs (open,
// save, font, colour, print) and the clipboard. Each dialog has a seam that a test sets to
// answer it; under the offscreen platform an unanswered box takes its default answer (a
// message box) or is cancelled (the others), so a test never hangs on one.
#include "platform/ui/ui_core.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

// Message box styles: a button set, an icon and the default button, added together.
enum MsgBoxStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
// Answers.
enum MsgBoxAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MessageBoxRequest {
    QString prompt;
    int style = 0;
    QString title;
};
// The answers a style offers, in button order.
std::vector<int> MsgBoxButtons(int style);
// The answer of the style's default button.
int MsgBoxDefaultAnswer(int style);

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {});
using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
namespace detail {
// Shows the box itself, whatever the platform (MsgBox skips it offscreen).
int ShowQtMessageBox(const MessageBoxRequest& request);
}  // namespace detail

// Open and save dialogs. The filter is the original's "Name|*.ext|All|*.*"; several
// patterns of one entry are separated by ";".
enum FileDialogKind { OpenFileDialog = 0, SaveFileDialog = 1 };
struct FileDialogRequest {
    int kind = OpenFileDialog;
    QString title;
    QString filter;
    int filterIndex = 1;  // 1-based, as in the original
    QString initDir;
    QString fileName;
    QString defaultExt;
    bool multiSelect = false;
    bool fileMustExist = false;
    bool overwritePrompt = true;
};
struct FileDialogResult {
    bool cancelled = true;
    QStringList files;
    int filterIndex = 1;
};
// Qt's filter text for the original's filter.
QString QtFilterFromFilter(const QString& filter);
FileDialogResult ShowFileDialog(const FileDialogRequest& request);
// The chosen path, or the text "cancel".
QString ShowOpen(const QString& filter, const QString& title = {}, const QString& initDir = {},
                 const QString& fileName = {});
QString ShowSave(const QString& filter, const QString& title = {}, const QString& initDir = {},
                 const QString& fileName = {}, const QString& defaultExt = {});
using FileDialogAnswerer = std::function<FileDialogResult(const FileDialogRequest&)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

// Font and colour dialogs: true when the user chose, with the value changed in place.
bool ShowFontDialog(QFont& font, const QString& title = {});
bool ShowColorDialog(Color& color, const QString& title = {});
using FontDialogAnswerer = std::function<bool(QFont& font)>;
using ColorDialogAnswerer = std::function<bool(Color& color)>;
void SetFontDialogAnswerer(FontDialogAnswerer answerer);
void SetColorDialogAnswerer(ColorDialogAnswerer answerer);

// The print dialog: which printer, how many copies, which pages; with setupOnly the printer
// set-up (no page range). The settings are in the original's numbers (draw::PrinterSetting);
// 0 leaves the printer's own, and the answer holds what the printer was set to.
struct PrintDialogRequest {
    QString printerName;
    int copies = 1;
    int fromPage = 0, toPage = 0;  // 0: all pages
    int minPage = 1, maxPage = 9999;
    bool printToFile = false;
    QString outputFile;
    bool setupOnly = false;
    int orientation = 0;
    int paperSize = 0;
    int duplex = 0;
    int colorMode = 0;
    int printQuality = 0;  // above 0 the resolution; -1..-4 draft to high, kept as given
    int paperSource = 0;
};
bool ShowPrintDialog(PrintDialogRequest& request);
using PrintDialogAnswerer = std::function<bool(PrintDialogRequest& request)>;
void SetPrintDialogAnswerer(PrintDialogAnswerer answerer);

// The clipboard. Named formats (such as "zym_records") carry bytes of the program's own.
namespace clipboard {
void Clear();
QString GetText();
void SetText(const QString& text);
bool HasText();
QImage GetImage();
void SetImage(const QImage& image);
bool HasImage();
bool HasFormat(const QString& name);
QByteArray GetData(const QString& name);
void SetData(const QString& name, const QByteArray& data);
// The MIME type that stands for a named format.
QString MimeForFormat(const QString& name);
}  // namespace clipboard

}  // namespace ui
