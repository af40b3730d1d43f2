/*
 * Draws a part of a raster picture by copying pixels kept from an earlier drawing when the
 * surroundings are the same, and by painting it otherwise. DrawKeptPart reads the pixels around
 * the covered box before anything is painted, looks for a version under the key with equal
 * surroundings, and either copies its rows in or calls paint and reads the result back into the
 * store. Pixels inside the covered box are not compared, so paint must cover that box whatever lay
 * there before.
 */
#include "platform/draw/dc.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace draw {

namespace {

// A part drawn over other pixels is kept in a few versions; parts past these sizes are
// drawn each time, and a store grown past its size starts again.
constexpr size_t kVersionsPerKey = 4;
constexpr qint64 kLargestPart = 256 * 256;
constexpr qint64 kStorePixels = 4 * 1024 * 1024;

// The pixels of `area` outside `inner`, line by line.
void Around(const QImage& image, const QRect& area, const QRect& inner, std::vector<QRgb>& out)
{
    // The caller's buffer is reused, so its old content has to go first.
    out.clear();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (y < inner.top() || y > inner.bottom() || inner.isEmpty()) {
            out.insert(out.end(), line + area.left(), line + area.right() + 1);
            continue;
        }
        // QRect edges are inclusive: with area 10 to 29 and inner 12 to 27, this line adds columns
        // 10 and 11, the next adds 28 and 29.
        out.insert(out.end(), line + area.left(), line + inner.left());
        out.insert(out.end(), line + inner.right() + 1, line + area.right() + 1);
    }
}

}  // namespace

struct KeptParts::Store {
    struct Part {
        QSize size;
        QRect inner;  // relative to the part's corner
        QImage::Format format;
        double dpi;
        // What Around gave before painting; smoothed edges blend with these pixels, so a copy is
        // right only over equal ones.
        std::vector<QRgb> beneath;
        std::vector<QRgb> pixels;
    };
    QHash<QByteArray, std::vector<Part>> parts;
    // Sum of the sizes of the parts' pixels vectors; beneath is not counted.
    qint64 pixels = 0;
};

KeptParts::KeptParts() : m_store(std::make_unique<Store>()) {}
KeptParts::~KeptParts() = default;

void KeptParts::Clear()
{
    m_store->parts.clear();
    m_store->pixels = 0;
    m_copied = 0;
    m_drawn = 0;
}

void DC::DrawKeptPart(KeptParts& kept, const QByteArray& key, const Rect& covered, const Rect& reach,
                      const std::function<void()>& paint)
{
    const QRect area = EdgeRect(reach.left, reach.top, reach.right, reach.bottom);
    // Only a picture of 32-bit pixels that no one else paints on, and a part wholly on it.
    const bool keepable = !m_recording && !m_painter && !m_clipOn && IsRaster() && m_image->depth() == 32 &&
                          m_image->isDetached() && (m_held || !m_image->paintingActive()) &&
                          !area.isEmpty() && m_image->rect().contains(area) &&
                          qint64(area.width()) * area.height() <= kLargestPart;
    if (!keepable) {
        paint();
        return;
    }
    const QRect inner = EdgeRect(covered.left, covered.top, covered.right, covered.bottom) & area;
    thread_local std::vector<QRgb> beneath;
    // Must run before paint, which changes these pixels.
    Around(*m_image, area, inner, beneath);
    KeptParts::Store& store = *kept.m_store;
    // Relative to the corner, so a part kept at one place matches at another; empty boxes all
    // become QRect() to compare equal.
    const QRect relative = inner.isEmpty() ? QRect() : inner.translated(-area.topLeft());
    auto it = store.parts.find(key);
    if (it != store.parts.end()) {
        for (const KeptParts::Store::Part& part : *it) {
            if (part.size != area.size() || part.inner != relative || part.format != m_image->format() ||
                part.dpi != m_dpiY || part.beneath != beneath)
                continue;
            const int w = area.width();
            // The picture is detached, as checked above, so bits() makes no deep copy here.
            uchar* bits = m_image->bits();
            const qsizetype perLine = m_image->bytesPerLine();
            for (int y = 0; y < area.height(); ++y)
                std::memcpy(reinterpret_cast<QRgb*>(bits + (area.top() + y) * perLine) + area.left(),
                            part.pixels.data() + qsizetype(y) * w, size_t(w) * sizeof(QRgb));
            ++kept.m_copied;
            return;
        }
    }
    paint();
    ++kept.m_drawn;
    const qint64 size = qint64(area.width()) * area.height();
    // Room for 64 parts of the largest size, 65536 pixels each; one more empties the store for all
    // keys.
    if (store.pixels + size > kStorePixels) {
        store.parts.clear();
        store.pixels = 0;
        it = store.parts.end();
    }
    KeptParts::Store::Part part{area.size(), relative, m_image->format(), m_dpiY, beneath, {}};
    part.pixels.resize(size_t(size));
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(part.pixels.data() + qsizetype(y) * area.width(),
                    reinterpret_cast<const QRgb*>(m_image->constScanLine(area.top() + y)) + area.left(),
                    size_t(area.width()) * sizeof(QRgb));
    // Taken after the possible clear, which would leave an earlier reference dangling.
    std::vector<KeptParts::Store::Part>& versions = store.parts[key];
    if (versions.size() >= kVersionsPerKey) {
        // Newest versions stand first and a hit does not move them, so the one painted longest ago
        // goes.
        store.pixels -= qint64(versions.back().pixels.size());
        versions.pop_back();
    }
    store.pixels += size;
    versions.insert(versions.begin(), std::move(part));
}

}  // namespace draw
