// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/dump_box.h"

#include "window/widgets/sunken_border.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace window::widgets {

namespace {

constexpr int kBorder = 2;
const char kHexDigits[] = "0123456789ABCDEF";

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// " 01 03 FA": bytes as the tool dumps them, each a space and two upper-case hex digits.
bool isDump(const QString& text)
{
    if (text.size() % 3 != 0)
        return false;
    for (int i = 0; i < text.size(); i += 3)
        if (text[i] != u' ' || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            return false;
    return true;
}

// `text` laid out as one line of unlimited width, in the font and options the box lays its text out in.
void layOutLine(QTextLayout& layout, const QString& text, const QFont& font, const QTextOption& option)
{
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

} // namespace

// The plain-text layout, keeping each block's shaped glyphs once it is laid out: without them,
// painting the block shapes its text a second time. While the box draws a dump itself, the
// document's changes are not laid out until something needs the layout.
class GlyphKeepingLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    bool deferring = false;  // changes made now are not laid out
    bool notLaidOut = false; // the one block's layout is of an earlier text

    void layOutNow()
    {
        if (!notLaidOut)
            return;
        notLaidOut = false;
        const int length = document()->characterCount() - 1;
        keepGlyphs(0, length);
        QPlainTextDocumentLayout::documentChanged(0, 0, length);
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        if (deferring) {
            notLaidOut = true;
            return;
        }
        layOutNow();
        keepGlyphs(from, charsAdded);
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }

private:
    void keepGlyphs(int from, int charsAdded)
    {
        const QTextDocument* doc = document();
        for (QTextBlock block = doc->findBlock(from);
             block.isValid() && block.position() <= from + charsAdded; block = block.next())
            block.layout()->setCacheEnabled(true);
    }
};

DumpBox::DumpBox(const QString& text, QWidget* parent) : QPlainTextEdit(parent)
{
    auto* doc = new QTextDocument(this);
    m_layout = new GlyphKeepingLayout(doc);
    doc->setDocumentLayout(m_layout);
    setDocument(doc);
    setPlainText(text);
    // A plain panel reserves the border's two pixels around the text and the scroll bar.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    // The style's frame was one pixel: a margin one pixel narrower keeps the text where it was.
    doc->setDocumentMargin(doc->documentMargin() - (kBorder - 1));
}

bool DumpBox::makeByteGlyphs()
{
    if (m_bytes != Bytes::NotMade)
        return m_bytes == Bytes::Usable;
    m_bytes = Bytes::Unusable;
    // Every byte, and after each byte's last digit every digit a next byte can start with, in two
    // orders: the bytes are taken from the first line and must make up the second exactly as its
    // own layout does, or shaping depends on the neighbours here and the short way is not taken.
    QString first;
    QString second;
    for (int k = 0; k < 256; ++k) {
        const auto byteText = [](int high, int low) {
            return QStringLiteral(" ") + QLatin1Char(kHexDigits[high]) + QLatin1Char(kHexDigits[low]);
        };
        first += byteText((k + 15) % 16, k / 16);
        second.prepend(byteText((k + 15) % 16, k / 16));
    }
    second = QStringLiteral(" 00") + second + QStringLiteral(" FF");
    const QFont font = document()->defaultFont();
    const QTextOption option = document()->defaultTextOption();
    QTextLayout firstLayout;
    layOutLine(firstLayout, first, font, option);
    const QTextLine firstLine = firstLayout.lineAt(0);
    quint32 space = 0;
    if (const QList<QGlyphRun> runs = firstLayout.glyphRuns(0, 1);
        runs.size() == 1 && runs[0].glyphIndexes().size() == 1)
        space = runs[0].glyphIndexes()[0];
    else
        return false;
    for (int k = 0; k < 256; ++k) {
        const QList<QGlyphRun> runs = firstLayout.glyphRuns(3 * k, 3);
        if (runs.size() != 1)
            return false;
        if (k == 0)
            m_font = runs[0].rawFont();
        else if (runs[0].rawFont() != m_font)
            return false;
        const qreal start = firstLine.cursorToX(3 * k);
        ByteGlyphs& byte = m_byteGlyphs[static_cast<std::size_t>(hexValue(first[3 * k + 1]) * 16 +
                                                                 hexValue(first[3 * k + 2]))];
        // The space's glyph draws nothing: only the digits' glyphs are kept.
        const QList<quint32> glyphs = runs[0].glyphIndexes();
        const QList<QPointF> positions = runs[0].positions();
        byte.glyphs.clear();
        byte.positions.clear();
        for (int g = 0; g < glyphs.size(); ++g) {
            if (glyphs[g] == space)
                continue;
            byte.glyphs.append(glyphs[g]);
            byte.positions.append(QPointF(positions[g].x() - start, positions[g].y()));
        }
        byte.advance = firstLine.cursorToX(3 * k + 3) - start;
    }
    QTextLayout secondLayout;
    layOutLine(secondLayout, second, font, option);
    const QList<QGlyphRun> secondRuns = secondLayout.glyphRuns();
    QGlyphRun made;
    qreal across = 0;
    if (secondRuns.size() != 1 || !lineOf(second, made, across))
        return false;
    QList<quint32> laidOutGlyphs;
    QList<QPointF> laidOutPositions;
    for (int g = 0; g < secondRuns[0].glyphIndexes().size(); ++g) {
        if (secondRuns[0].glyphIndexes()[g] != space) {
            laidOutGlyphs.append(secondRuns[0].glyphIndexes()[g]);
            laidOutPositions.append(secondRuns[0].positions()[g]);
        }
    }
    if (made.glyphIndexes() != laidOutGlyphs || made.positions() != laidOutPositions)
        return false;
    m_bytes = Bytes::Usable;
    return true;
}

bool DumpBox::lineOf(const QString& text, QGlyphRun& run, qreal& across) const
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    across = 0;
    for (int i = 0; i < text.size(); i += 3) {
        const ByteGlyphs& byte =
            m_byteGlyphs[static_cast<std::size_t>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]))];
        if (byte.glyphs.isEmpty())
            return false;
        glyphs += byte.glyphs;
        for (const QPointF& position : byte.positions)
            positions.append(QPointF(position.x() + across, position.y()));
        across += byte.advance;
    }
    run = QGlyphRun();
    run.setRawFont(m_font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return true;
}

bool DumpBox::showDump(const QString& text)
{
    QTextDocument* doc = document();
    // Only a box of one laid-out line, untouched by the operator, and a dump that fits that line.
    if (!isDump(text) || doc->blockCount() != 1 || verticalScrollBar()->value() != 0 || !paintsItself() ||
        !makeByteGlyphs())
        return false;
    const QTextLine line = doc->firstBlock().layout()->lineAt(0);
    QGlyphRun run;
    qreal across = 0;
    if (!lineOf(text, run, across) || across >= line.width())
        return false;
    m_layout->deferring = true;
    replaceText(*doc, text);
    m_layout->deferring = false;
    m_line = run;
    m_lineWidth = across;
    const QRect ink = lineInk();
    // Everything else in the viewport is the base colour already: the old line and the new one
    // are the only pixels that change, and one rectangle covers both.
    if (m_onlyLineShown)
        viewport()->update(m_shownInk | ink);
    else
        viewport()->update();
    m_shownInk = ink;
    return true;
}

QRect DumpBox::lineInk() const
{
    if (m_line.glyphIndexes().isEmpty())
        return {};
    const QTextLayout* layout = document()->firstBlock().layout();
    const QTextLine line = layout->lineAt(0);
    const QPointF topLeft = contentOffset() + layout->position() + line.position();
    // The digits' ink lies within the line's height and advance; two pixels each way cover
    // antialiasing and glyphs that reach past their advance.
    constexpr qreal kRoom = 2;
    return QRectF(topLeft, QSizeF(m_lineWidth, line.height()))
        .adjusted(-kRoom, -kRoom, kRoom, kRoom)
        .toAlignedRect();
}

bool DumpBox::paintsItself() const
{
    const QTextDocument* doc = document();
    const QTextLayout* layout = doc->firstBlock().layout();
    return isEnabled() && !hasFocus() && doc->blockCount() == 1 && layout && layout->lineCount() == 1 &&
           !textCursor().hasSelection() && extraSelections().isEmpty() &&
           (placeholderText().isEmpty() || !doc->isEmpty()) && verticalScrollBar()->value() == 0;
}

bool DumpBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        // The box's own paint event only ever paints the frame: it is drawn here instead of by the style.
        QPainter painter(this);
        paintSunkenBorder(painter, rect());
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::InputMethodQuery:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        m_layout->layOutNow();
        break;
    default:
        break;
    }
    return QPlainTextEdit::event(event);
}

bool DumpBox::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (m_layout->notLaidOut) {
            const QTextLayout* layout = document()->firstBlock().layout();
            if (paintsItself() && m_lineWidth < layout->lineAt(0).width()) {
                // The line where the layout would put it: the offset of the view, the block's
                // layout and its line; the glyphs' own positions hold the baseline.
                if (!m_line.glyphIndexes().isEmpty()) {
                    QPainter painter(viewport());
                    painter.setPen(palette().color(QPalette::Text));
                    painter.drawGlyphRun(contentOffset() + layout->position() + layout->lineAt(0).position(),
                                         m_line);
                }
                m_onlyLineShown = true;
                m_shownInk = lineInk();
                return true;
            }
            m_layout->layOutNow();
        }
        // Emptied at every request: the viewport has filled itself with the base colour, and an
        // empty document without a cursor or a placeholder has nothing more to draw.
        if (document()->isEmpty() && !hasFocus() && placeholderText().isEmpty()) {
            m_onlyLineShown = true;
            m_shownInk = QRect();
            return true;
        }
        // The text edit paints what it holds: the next dump repaints the whole viewport.
        m_onlyLineShown = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Resize:
        m_layout->layOutNow();
        break;
    default:
        break;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void DumpBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_layout->layOutNow();
        m_bytes = Bytes::NotMade;
        m_byteGlyphs = {};
        m_font = QRawFont();
    }
    QPlainTextEdit::changeEvent(event);
}

void replaceText(QTextDocument& doc, const QString& text)
{
    // Without undo the history is dropped, as setPlainText drops it; a cursor on the replaced
    // text ends up after the new text as it would there.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(text);
    doc.setUndoRedoEnabled(undo);
}

} // namespace window::widgets
