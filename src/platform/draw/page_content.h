#pragma once
// Everything one page of a recording paints from, copied out of it: two pages whose contents
// are equal paint the same pixels at the same scale, also when they come from recordings
// made apart (the same report built again). Texts, fonts, shapes and clips are compared by
// value, pictures by their pixels, laid-out documents by which document they are.
#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

class QTextDocument;

namespace draw {

class Recording;

class PageContent {
public:
    PageContent() = default;
    PageContent(const Recording& rec, int page);
    bool operator==(const PageContent& other) const;

private:
    QByteArray m_bytes;
    std::vector<QImage> m_pictures;
    std::vector<std::shared_ptr<const QTextDocument>> m_documents;
};

}  // namespace draw
