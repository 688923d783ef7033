// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/counter_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace window::widgets {

namespace {

bool digitsOnly(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

CounterLabel::CounterLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    // Every pixel is painted here: nothing behind the label needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CounterLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_glyphs = QRawFont();
    QLabel::changeEvent(event);
}

void CounterLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QString shown = text();
    // A disabled label's text is drawn the style's way, and anything but one line of text too.
    if (!isEnabled() || shown.isEmpty() || shown.contains(QLatin1Char('\n')) || !pixmap().isNull()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    // One line centred in the box as the rectangle's layout centres it: its advance across, its
    // ascent and descent down, the baseline at the ascent.
    const QFont& shownFont = font();
    const QFontMetricsF metrics(shownFont);
    const qreal top = (height() - (metrics.ascent() + metrics.descent())) / 2;
    painter.setPen(palette().color(foregroundRole()));
    if (shownFont.styleStrategy() & QFont::PreferNoShaping && digitsOnly(shown)) {
        // Without shaping rules, laying out digits is looking up their glyphs and kerned advances.
        if (!m_glyphs.isValid())
            m_glyphs = QRawFont::fromFont(shownFont);
        const QList<quint32> glyphs = m_glyphs.glyphIndexesForString(shown);
        const QList<QPointF> advances = m_glyphs.advancesForGlyphIndexes(
            glyphs, shownFont.kerning() ? QRawFont::KernedAdvances : QRawFont::SeparateAdvances);
        if (m_glyphs.isValid() && glyphs.size() == shown.size() && !glyphs.contains(0u)) {
            QList<QPointF> positions;
            positions.reserve(glyphs.size());
            qreal across = 0;
            for (const QPointF& advance : advances) {
                positions.append(QPointF(across, 0));
                across += advance.x();
            }
            QGlyphRun run;
            run.setRawFont(m_glyphs);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF((width() - across) / 2, top + metrics.ascent()), run);
            return;
        }
    }
    const qreal left = (width() - metrics.horizontalAdvance(shown)) / 2;
    painter.drawText(QPointF(left, top + metrics.ascent()), shown);
}

} // namespace window::widgets
