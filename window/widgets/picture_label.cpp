// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/picture_label.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace window::widgets {

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
    // Every pixel is painted here: nothing behind the label needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QPixmap picture = pixmap();
    // A disabled picture is drawn the style's way, and a label with text instead of one too.
    if (picture.isNull() || !isEnabled()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    // Stretched as QLabel stretches it: smoothly, to the box in device pixels.
    const qreal ratio = devicePixelRatio();
    const QSize size = rect().size() * ratio;
    if (m_stretchedFrom != picture.cacheKey() || m_stretched.size() != size) {
        m_stretched = QPixmap::fromImage(
            picture.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_stretched.setDevicePixelRatio(ratio);
        m_stretchedFrom = picture.cacheKey();
    }
    painter.drawPixmap(0, 0, m_stretched);
}

} // namespace window::widgets
