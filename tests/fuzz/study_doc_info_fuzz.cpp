// Any bytes as a study document's "info.txt": the reading never crashes, keeps within its
// limits, and no file it keeps leaves the document's folder.
#include "startup/study_docs.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StudyDoc doc;
    if (!ReadStudyDocInfo(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), doc))
        return 0;
    if (doc.Types.size() > size_t{kMaxStudyDocTypes} || doc.Files.size() > size_t{kMaxStudyDocFiles} ||
        doc.Files.size() != doc.FileTitles.size() || doc.Files.size() != doc.FileCaptions.size() ||
        !doc.Description.endsWith(QLatin1Char(' ')))
        std::abort();
    for (const QString& f : doc.Files) {
        const QString clean = QDir::cleanPath(QString(f).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (f.isEmpty() || f.startsWith(QLatin1Char('/')) || f.contains(QChar(0)) ||
            clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
            std::abort();
    }
    return 0;
}
