// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPixmap>

namespace window::widgets {

// A picture stretched over its box on the window's grey, painted by the label itself from a
// stretched copy kept between paints: bringing it to the front costs one fill and one copy, not the
// style's item drawing and frame and a second painter for the background.
class PictureLabel : public QLabel
{
public:
    explicit PictureLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_stretched;
    qint64 m_stretchedFrom = 0; // the cache key of the picture it was stretched from
};

} // namespace window::widgets
