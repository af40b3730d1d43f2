#include "startup/study_docs.h"

#include "startup/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// An "info.txt" larger than this is no description of a document.
constexpr qint64 kMaxInfoBytes = 16 * 1024 * 1024;

QString FileExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return dot > slash ? name.mid(dot + 1) : QString();
}

// A name that stays inside the document's folder: relative, and no ".." that climbs out.
bool InsideFolder(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        return false;
    const QString clean = QDir::cleanPath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../")) &&
           clean != QLatin1String(".");
}

}  // namespace

bool ReadStudyDocInfo(const QByteArray& bytes, StudyDoc& doc)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (lines.isEmpty() || lines[0].trimmed().isEmpty())
        return false;
    doc.Title = lines[0];
    doc.Types.clear();
    if (lines.size() > 1)
        for (const QString& word : lines[1].split(QLatin1Char(' '))) {
            if (static_cast<int>(doc.Types.size()) >= kMaxStudyDocTypes)
                break;
            doc.Types.push_back(word.toLower());
        }
    qsizetype i = 3;
    QString description;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i)
        description += (description.isEmpty() ? QString() : QStringLiteral(" ")) + lines[i];
    doc.Description = description.trimmed() + QLatin1Char(' ');
    doc.Files.clear();
    doc.FileTitles.clear();
    doc.FileCaptions.clear();
    for (++i; i < lines.size() && !lines[i].isEmpty(); ++i) {
        if (static_cast<int>(doc.Files.size()) >= kMaxStudyDocFiles)
            break;
        const QStringList fields = lines[i].trimmed().split(QLatin1Char(','));
        const QString name = fields[0].trimmed();
        if (!InsideFolder(name))
            continue;
        const QString title = fields.size() > 1 ? fields[1].trimmed() : QString();
        const QString caption = fields.size() > 2 ? fields[2].trimmed() : QString();
        doc.Files.push_back(name);
        doc.FileTitles.push_back(title.isEmpty() ? FileExtension(name) : title);
        doc.FileCaptions.push_back(caption.isEmpty() ? name : caption);
    }
    return true;
}

std::vector<StudyDoc> ReadStudyDocs(const QString& docsFolder)
{
    std::vector<StudyDoc> docs;
    const QStringList folders = QDir(docsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& folder : folders) {
        if (static_cast<int>(docs.size()) >= kMaxStudyDocs)
            break;
        QFile file(docsFolder + folder + QStringLiteral("/info.txt"));
        if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        StudyDoc doc;
        doc.Folder = folder;
        if (ReadStudyDocInfo(file.read(kMaxInfoBytes), doc))
            docs.push_back(std::move(doc));
    }
    return docs;
}

QString StudyDocsFolder()
{
    return Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/docs/");
}
