// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sunken_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr int kBorder = 2;

// The plain-text layout, keeping each block's shaped glyphs once it is laid out: without them,
// painting the block shapes its text a second time.
class GlyphKeepingLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        const QTextDocument* doc = document();
        for (QTextBlock block = doc->findBlock(from);
             block.isValid() && block.position() <= from + charsAdded; block = block.next())
            block.layout()->setCacheEnabled(true);
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
};

} // namespace

void paintSunkenBorder(QPainter& painter, const QRect& box)
{
    // Solid one-pixel rectangles: the cheapest thing a raster painter draws.
    const int x = box.x();
    const int y = box.y();
    const int w = box.width();
    const int h = box.height();
    const QColor outerShadow(160, 160, 160);
    const QColor innerShadow(64, 64, 64);
    const QColor innerLight(224, 224, 224);
    const QColor outerLight(255, 255, 255);
    painter.fillRect(x, y, w - 1, 1, outerShadow);
    painter.fillRect(x, y + 1, 1, h - 2, outerShadow);
    painter.fillRect(x + 1, y + 1, w - 3, 1, innerShadow);
    painter.fillRect(x + 1, y + 2, 1, h - 4, innerShadow);
    painter.fillRect(x + 1, y + h - 2, w - 2, 1, innerLight);
    painter.fillRect(x + w - 2, y + 1, 1, h - 3, innerLight);
    painter.fillRect(x, y + h - 1, w, 1, outerLight);
    painter.fillRect(x + w - 1, y, 1, h - 1, outerLight);
}

TextBox::TextBox(const QString& text, Content content, QWidget* parent) : QLineEdit(text, parent)
{
    // Without a frame the line edit fills itself with its base colour and draws its text a margin
    // in from the edge; the border is then painted over the edge.
    setFrame(false);
    setTextMargins(1, 1, 1, 1);
    // Every pixel is painted here: nothing behind the box needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (content == Content::Numbers) {
        QFont numbers = font();
        numbers.setStyleStrategy(QFont::PreferNoShaping);
        setFont(numbers);
    }
}

void TextBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintSunkenBorder(painter, rect());
}

DumpBox::DumpBox(const QString& text, QWidget* parent) : QPlainTextEdit(parent)
{
    auto* doc = new QTextDocument(this);
    doc->setDocumentLayout(new GlyphKeepingLayout(doc));
    setDocument(doc);
    setPlainText(text);
    // A plain panel reserves the border's two pixels around the text and the scroll bar.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    // The style's frame was one pixel: a margin one pixel narrower keeps the text where it was.
    doc->setDocumentMargin(doc->documentMargin() - (kBorder - 1));
}

bool DumpBox::event(QEvent* event)
{
    // The box's own paint event only ever paints the frame: it is drawn here instead of by the style.
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        paintSunkenBorder(painter, rect());
        return true;
    }
    return QPlainTextEdit::event(event);
}
