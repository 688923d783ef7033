// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QWidget>

namespace window::widgets {

// A decorative straight line between two points.
class LineWidget : public QWidget
{
public:
    LineWidget(QWidget* parent, QPoint from, QPoint to, QColor colour) : QWidget(parent), m_colour(colour)
    {
        const QRect box = QRect(from, to).normalized().adjusted(0, 0, 1, 1);
        setGeometry(box);
        m_from = from - box.topLeft();
        m_to = to - box.topLeft();
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(m_colour, 1));
        painter.drawLine(m_from, m_to);
    }

private:
    QColor m_colour;
    QPoint m_from;
    QPoint m_to;
};

} // namespace window::widgets
