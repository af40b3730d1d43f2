#pragma once
// The study documents that ship with the program: one folder each under the engine folder's
// "docs", described by its "info.txt". Read once at start for the start page.
#include <QByteArray>
#include <QString>

#include <vector>

inline constexpr int kMaxStudyDocs = 129;
inline constexpr int kMaxStudyDocTypes = 6;
inline constexpr int kMaxStudyDocFiles = 17;

struct StudyDoc {
    QString Folder;
    QString Title;
    QString Description;  // the joined lines, ending in one blank
    std::vector<QString> Files;
    std::vector<QString> FileTitles;
    std::vector<QString> FileCaptions;
    std::vector<QString> Types;  // lower case
    // Where the entry stood in the last drawing, in twips of the list.
    double Top = 0;
    double Bottom = 0;
};

// "info.txt" as bytes from outside: LF or CR LF lines, UTF-8 (bad sequences become
// replacement characters). A file line naming a path outside the document's folder is
// skipped; the counts stop at their maximums. False when the text holds no title.
bool ReadStudyDocInfo(const QByteArray& bytes, StudyDoc& doc);
// The documents under the folder (with its closing "/"), in the order of the folder's listing;
// a folder without "info.txt" is skipped.
std::vector<StudyDoc> ReadStudyDocs(const QString& docsFolder);
// The documents' folder of the running program.
QString StudyDocsFolder();
