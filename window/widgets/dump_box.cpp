// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dump_box.h"

#include "widgets/sunken_border.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace widgets {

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

bool DumpBox::viewportEvent(QEvent* event)
{
    // Emptied at every request: the viewport has filled itself with the base colour, and an empty
    // document without a cursor or a placeholder has nothing more to draw.
    if (event->type() == QEvent::Paint && document()->isEmpty() && !hasFocus() && placeholderText().isEmpty())
        return true;
    return QPlainTextEdit::viewportEvent(event);
}

} // namespace widgets
