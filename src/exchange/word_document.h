#pragma once
// The word-processor documents of text outputs: a document of our own that typed text with
// formatting tags builds up, saved as ODF; ".doc" files and the reading of documents go
// through LibreOffice's command line where it is installed.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTextDocument;

// One open document and the typing position at its end, like a word processor's selection.
class WordDocument {
public:
    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    QTextDocument& Document();
    void TypeText(const QString& text);
    void TypeParagraph();
    void InsertPageBreak();
    // A picture file in line; false when the file holds no picture.
    bool AddPicture(const QString& path);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetStrike(bool on);
    void SetSize(double points);
    void SetFontName(const QString& name);
    double Size() const;
    QString FontName() const;
    // Writes the document as ODF text; false when the file could not be written.
    bool SaveOdt(const QString& path);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// A new document; never null (the document is ours, so "create" changes nothing).
std::unique_ptr<WordDocument> GetWordApp(bool create);

// Types text with its tags (<B>, <I>, <U>, <STRIKE>, <SIZE=n>, <FONT=name>, <P>, <PAGEBREAK>,
// <FILE=stored file>, and their closing tags) into the document.
void TypeTaggedText(WordDocument& doc, const QString& text);

// Past this many points a size tag is taken as this size.
inline constexpr double kMaxFontPoints = 1638.0;

// LibreOffice's command line, where installed. Run with an argument list (never a shell), its
// own profile in the temp folder and a time-out.
struct OfficeHooks {
    // The path of the "soffice" program; empty when it is not installed.
    std::function<QString()> FindOffice;
    // Runs the program with the arguments; false when it did not end well within the time-out.
    std::function<bool(const QString& program, const QStringList& arguments, int timeoutMs)> Run;
};
OfficeHooks& OfficeCalls();
void InstallOfficeHooks(const OfficeHooks& calls);
void ResetOfficeHooks();

inline constexpr int kOfficeTimeoutMs = 60000;

// Converts an ODF document to Word's ".doc" at target; false (after saying that LibreOffice
// is needed when it is missing) when no such file was made.
bool ConvertToDoc(const QString& odtPath, const QString& target);
// The text of a word-processor document, CR LF between lines; empty when it cannot be read.
QString ReadWordDocumentText(const QString& path);
