// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGlyphRun>
#include <QPlainTextEdit>
#include <QRawFont>

#include <array>

namespace window::widgets {

class GlyphKeepingLayout;

// A multi-line text box with the sunken border around its text and scroll bar. Its text is shaped
// once, when it is laid out, not again at every paint.
//
// A dump of bytes the tool shows (" 01 03 04 ...") goes the short way while the operator is not
// working in the box: the document takes the text, as before, but is not laid out; the box draws
// the line from the shaped glyphs of each byte, kept from the first dump. Anything the operator
// does in the box (a click, the focus, a selection), a text of another kind and a change of size
// or font lay the document out first and paint it the text edit's way.
class DumpBox : public QPlainTextEdit
{
public:
    explicit DumpBox(const QString& text, QWidget* parent = nullptr);

    // Replaces the whole text by `text`, a dump of bytes or nothing, without the edit history, as
    // showPlainText does. False, and nothing changed, where the box cannot take the short way.
    bool showDump(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A byte's text, " 3F", shaped: its glyphs, where each starts from the byte's own start (the
    // baseline at y), and how far the next byte starts.
    struct ByteGlyphs
    {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        qreal advance = 0;
    };
    // The bytes' glyphs, made once for the box's font: whether a dump laid out byte by byte is
    // exactly the dump laid out as one line.
    enum class Bytes
    {
        NotMade,
        Usable,
        Unusable
    };

    bool makeByteGlyphs();
    // A dump's line from the bytes' glyphs, and its advance across.
    bool lineOf(const QString& text, QGlyphRun& run, qreal& across) const;
    bool paintsItself() const;
    // Where the line drawn from `m_line` puts ink in the viewport, with room for antialiasing.
    QRect lineInk() const;

    GlyphKeepingLayout* m_layout = nullptr;
    Bytes m_bytes = Bytes::NotMade;
    QRawFont m_font;
    std::array<ByteGlyphs, 256> m_byteGlyphs;
    // The dump's line as the box draws it, while the document has not been laid out since.
    QGlyphRun m_line;
    qreal m_lineWidth = 0;
    // Whether the viewport shows nothing but the base colour and `m_line` (the box drew it last),
    // and where that line's ink lies: a new dump repaints only the old line and the new one.
    bool m_onlyLineShown = false;
    QRect m_shownInk;
};

// Replaces the whole text of `doc` in place, as setPlainText leaves it (no undo history, a cursor
// on the text after it) without building the document anew.
void replaceText(QTextDocument& doc, const QString& text);

} // namespace window::widgets
