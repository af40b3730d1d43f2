#include "platform/ui/program_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

#include <optional>

namespace ui {

namespace {

// Stands for one of the base style's icons until the icon is first wanted.
class LateStandardIcon : public QIconEngine {
public:
    LateStandardIcon(QPointer<QStyle> base, QStyle::StandardPixmap which)
        : m_base(std::move(base)), m_which(which)
    {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Real().availableSizes(mode, state);
    }
    // Asked whenever a button lays itself out: answered without reading the icon.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new LateStandardIcon(*this); }

private:
    const QIcon& Real()
    {
        if (!m_real)
            m_real = m_base ? m_base->standardIcon(m_which) : QIcon();
        return *m_real;
    }
    QPointer<QStyle> m_base;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_real;
};

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new LateStandardIcon(QPointer<QStyle>(baseStyle()), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void UseProgramStyle()
{
    static bool done = false;
    if (done || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    done = true;
    // Fusion draws every control the same on every desktop (group boxes with their frames),
    // in the colours of the desktop's palette, which the application keeps.
    QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}

}  // namespace ui
