// SPDX-License-Identifier: GPL-3.0-or-later
// The controls that paint themselves (the counters, the lamp's pictures, the emptied receive box)
// look exactly like the Qt control they replace, at 100 % and 150 %, and follow a new text or
// picture.

#include "window/widgets/counter_label.h"
#include "window/widgets/dump_box.h"
#include "window/widgets/picture_label.h"

#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadialGradient>
#include <QSet>
#include <QtTest>

#include <array>

using window::widgets::CounterLabel;
using window::widgets::DumpBox;
using window::widgets::PictureLabel;

namespace {

const QColor kGrey(224, 224, 224);

// A parent with the window's grey and font, as the labels have it in the window.
struct Panel
{
    Panel()
    {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, kGrey);
        widget.setPalette(palette);
        QFont font = widget.font();
        font.setPointSizeF(9);
        widget.setFont(font);
        widget.resize(200, 100);
    }
    QWidget widget;
};

// A receive box and a plain text edit dressed alike, one over the other on a grey panel.
struct BoxAndReference
{
    explicit BoxAndReference(const QString& text = QString())
        : box(text, &panel.widget), reference(&panel.widget)
    {
        reference.document()->setDocumentMargin(box.document()->documentMargin());
        for (QPlainTextEdit* edit : both()) {
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setGeometry(0, 0, 353, 49);
        }
        box.setFrameStyle(reference.frameStyle());
        box.setLineWidth(reference.lineWidth());
    }
    std::array<QPlainTextEdit*, 2> both() { return {&box, &reference}; }

    Panel panel;
    DumpBox box;
    QPlainTextEdit reference;
};

// What the widget paints, at the given device pixel ratio.
QImage rendered(QWidget& widget, qreal ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta); // shows any pixel left unpainted
    widget.render(&image);
    return image;
}

QPixmap lamp(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(QPointF(6, 6), 8);
    gradient.setColorAt(0, colour.lighter(170));
    gradient.setColorAt(1, colour.darker(120));
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pixmap;
}

// What the window's backing store, the pixels the screen is given, holds of the widget now: not
// painted anew.
QImage onScreen(QWidget& widget)
{
    QWidget* window = widget.window();
    const auto* shown = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
    if (!shown)
        return {};
    const qreal ratio = shown->devicePixelRatio();
    const QRectF area(QPointF(widget.mapTo(window, QPoint(0, 0))) * ratio, QSizeF(widget.size()) * ratio);
    // A device pixel in from each side: at 150 % the edges' pixels are shared with the frame.
    return shown->copy(area.toAlignedRect().adjusted(1, 1, -1, -1));
}

// Notes each paint event the watched widgets receive.
class PaintsSeen : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return false;
    }
    QSet<QObject*> painted;
};

void paintOwnGrey(QWidget& label)
{
    label.setAutoFillBackground(true);
}

} // namespace

class SelfPaintedTest : public QObject
{
    Q_OBJECT

private slots:
    void counterLooksLikeALabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("noShaping");
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {1.0, 1.5}) {
            const QByteArray at = ratio == 1.0 ? " at 100 %" : " at 150 %";
            QTest::newRow("the first count" + at) << QStringLiteral("0") << QSize(57, 17) << true << ratio;
            QTest::newRow("five digits" + at) << QStringLiteral("32767") << QSize(49, 17) << true << ratio;
            QTest::newRow("wider than its box" + at)
                << QStringLiteral("1234567890") << QSize(30, 17) << true << ratio;
            QTest::newRow("odd width, even text" + at)
                << QStringLiteral("10") << QSize(57, 18) << false << ratio;
            QTest::newRow("emptied" + at) << QString() << QSize(57, 17) << true << ratio;
        }
    }

    void counterLooksLikeALabel()
    {
        QFETCH(QString, text);
        QFETCH(QSize, box);
        QFETCH(bool, noShaping);
        QFETCH(qreal, ratio);
        Panel panel;
        QLabel reference(text, &panel.widget);
        reference.setAlignment(Qt::AlignCenter);
        paintOwnGrey(reference);
        CounterLabel counter(text, &panel.widget);
        for (QLabel* label : {&reference, static_cast<QLabel*>(&counter)}) {
            if (noShaping) {
                QFont digits = label->font();
                digits.setStyleStrategy(QFont::PreferNoShaping);
                label->setFont(digits);
            }
            label->resize(box);
        }
        QCOMPARE(rendered(counter, ratio), rendered(reference, ratio));
    }

    void counterFollowsItsTextAndState()
    {
        Panel panel;
        QLabel reference(QStringLiteral("0"), &panel.widget);
        reference.setAlignment(Qt::AlignCenter);
        paintOwnGrey(reference);
        CounterLabel counter(QStringLiteral("0"), &panel.widget);
        for (QLabel* label : {&reference, static_cast<QLabel*>(&counter)})
            label->resize(57, 17);
        const QImage first = rendered(counter, 1.0);
        for (QLabel* label : {&reference, static_cast<QLabel*>(&counter)})
            label->setText(QStringLiteral("41"));
        QVERIFY(rendered(counter, 1.0) != first);
        QCOMPARE(rendered(counter, 1.0), rendered(reference, 1.0));
        // Disabled, the text is greyed the style's way.
        panel.widget.setEnabled(false);
        QCOMPARE(rendered(counter, 1.0), rendered(reference, 1.0));
    }

    void pictureLooksLikeAStretchedLabel_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {1.0, 1.5}) {
            const QByteArray at = ratio == 1.0 ? " at 100 %" : " at 150 %";
            QTest::newRow("the picture's own size" + at) << QSize(16, 16) << ratio;
            QTest::newRow("a pixel narrower" + at) << QSize(15, 16) << ratio;
            QTest::newRow("stretched" + at) << QSize(40, 24) << ratio;
        }
    }

    void pictureLooksLikeAStretchedLabel()
    {
        QFETCH(QSize, box);
        QFETCH(qreal, ratio);
        Panel panel;
        QLabel reference(&panel.widget);
        reference.setScaledContents(true);
        paintOwnGrey(reference);
        PictureLabel picture(&panel.widget);
        for (QLabel* label : {&reference, static_cast<QLabel*>(&picture)}) {
            label->resize(box);
            label->setPixmap(lamp(Qt::green));
        }
        QCOMPARE(rendered(picture, ratio), rendered(reference, ratio));
    }

    void pictureFollowsANewPictureAndSize()
    {
        Panel panel;
        QLabel reference(&panel.widget);
        reference.setScaledContents(true);
        paintOwnGrey(reference);
        PictureLabel picture(&panel.widget);
        for (QLabel* label : {&reference, static_cast<QLabel*>(&picture)}) {
            label->resize(16, 16);
            label->setPixmap(lamp(Qt::green));
        }
        const QImage green = rendered(picture, 1.0);
        for (QLabel* label : {&reference, static_cast<QLabel*>(&picture)})
            label->setPixmap(lamp(Qt::red));
        QVERIFY(rendered(picture, 1.0) != green);
        QCOMPARE(rendered(picture, 1.0), rendered(reference, 1.0));
        for (QLabel* label : {&reference, static_cast<QLabel*>(&picture)})
            label->resize(20, 12);
        QCOMPARE(rendered(picture, 1.0), rendered(reference, 1.0));
        panel.widget.setEnabled(false);
        QCOMPARE(rendered(picture, 1.0), rendered(reference, 1.0));
    }

    void dumpLooksLikeATextBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("ratio");
        const QString poll = QStringLiteral("01 03 04 01 90 01 07 BB B0");
        // Letters that pair up for kerning, and a dump that wraps over several lines.
        const QString kerned = QStringLiteral("01 03 04 FA AF 7A FF AA 4A");
        QString all = QStringLiteral("01 03 2C");
        for (int i = 0; i < 22; ++i)
            all += QStringLiteral(" %1 %2")
                       .arg(i * 11, 2, 16, QLatin1Char('0'))
                       .arg(255 - i * 7, 2, 16, QLatin1Char('0'))
                       .toUpper();
        for (const qreal ratio : {1.0, 1.5}) {
            const QByteArray at = ratio == 1.0 ? " at 100 %" : " at 150 %";
            QTest::newRow("a poll's answer" + at) << poll << ratio;
            QTest::newRow("kerning pairs" + at) << kerned << ratio;
            QTest::newRow("every parameter, wrapped" + at) << all << ratio;
        }
    }

    void dumpLooksLikeATextBox()
    {
        QFETCH(QString, text);
        QFETCH(qreal, ratio);
        BoxAndReference pair;
        Panel& panel = pair.panel;
        DumpBox& box = pair.box;
        QPlainTextEdit& reference = pair.reference;
        for (QPlainTextEdit* edit : pair.both())
            edit->setFocusPolicy(Qt::NoFocus);
        panel.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel.widget));
        // Twice: the second time from the glyphs the box kept from its layout.
        for (int paint = 0; paint < 2; ++paint) {
            for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&box), &reference})
                edit->setPlainText(text);
            QCOMPARE(rendered(*box.viewport(), ratio), rendered(*reference.viewport(), ratio));
        }
        // Selected, the selection is drawn over it.
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&box), &reference})
            edit->selectAll();
        QCOMPARE(rendered(*box.viewport(), ratio), rendered(*reference.viewport(), ratio));
    }

    // A dump shown the short way (laid out byte by byte, drawn by the box) looks as the same text
    // laid out by the text edit, and the box is the text edit again once the operator uses it.
    void dumpShownByteByByteLooksLikeATextBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("ratio");
        const QString poll = QStringLiteral(" 01 03 04 01 90 01 07 BB B0");
        const QString kerned = QStringLiteral(" 01 03 04 FA AF 7A FF AA 4A");
        for (const qreal ratio : {1.0, 1.5}) {
            const QByteArray at = ratio == 1.0 ? " at 100 %" : " at 150 %";
            QTest::newRow("a poll's answer" + at) << poll << ratio;
            QTest::newRow("kerning pairs" + at) << kerned << ratio;
        }
    }

    void dumpShownByteByByteLooksLikeATextBox()
    {
        QFETCH(QString, text);
        QFETCH(qreal, ratio);
        BoxAndReference pair;
        Panel& panel = pair.panel;
        DumpBox& box = pair.box;
        QPlainTextEdit& reference = pair.reference;
        panel.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel.widget));
        // Neither holds the focus yet: the tool shows dumps in a box the operator is not in.
        panel.widget.setFocus();
        for (const QString& shown : {text, QString(), text}) {
            QVERIFY(box.showDump(shown));
            reference.setPlainText(shown);
            QCOMPARE(box.toPlainText(), shown);
            QCOMPARE(rendered(*box.viewport(), ratio), rendered(*reference.viewport(), ratio));
        }
        // Another kind of text, and a dump too long for one line, go the text edit's way.
        QVERIFY(!box.showDump(QStringLiteral("abc")));
        QVERIFY(!box.showDump(text + text + text + text));
        // Selected, the box is laid out and the selection drawn over it.
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&box), &reference})
            edit->selectAll();
        QCOMPARE(rendered(*box.viewport(), ratio), rendered(*reference.viewport(), ratio));
        QVERIFY(!box.showDump(text));
        // A click puts the cursor where the laid-out text has it.
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&box), &reference}) {
            edit->moveCursor(QTextCursor::End);
            edit->clearFocus();
        }
        QVERIFY(box.showDump(text));
        reference.setPlainText(text);
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&box), &reference})
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(box.textCursor().position(), reference.textCursor().position());
        QVERIFY(box.textCursor().position() > 0);
    }

    // Dump after dump, longer and shorter, emptied and filled, the screen shows what a text box
    // showing each shows: nothing of an earlier dump is left where a new one repaints less.
    void dumpsOneAfterAnotherLeaveWhatATextBoxShows()
    {
        BoxAndReference pair(QStringLiteral("01 03 04 01 90 01 07 BB B0"));
        Panel& panel = pair.panel;
        DumpBox& box = pair.box;
        QPlainTextEdit& reference = pair.reference;
        panel.widget.resize(360, 112);
        reference.setGeometry(0, 56, 353, 49);
        panel.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel.widget));
        panel.widget.setFocus();
        const QString dumps[] = {
            QStringLiteral(" 01 10 00 00 00 16 2C 01 90 01 07 BB B0 FA"),
            QStringLiteral(" 01 03 04 01 90 01 07 BB B0"),
            QStringLiteral(" 01 83 02 C0 F1"),
            QString(),
            QStringLiteral(" 01 03 04 FA AF 7A FF AA 4A"),
            QStringLiteral(" 01 03 04 01 90 01 07 BB B0"),
            QString(),
        };
        PaintsSeen paints;
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&box), &reference})
            edit->viewport()->installEventFilter(&paints);
        for (const QString& dump : dumps) {
            paints.painted.clear();
            QVERIFY(box.showDump(dump));
            reference.setPlainText(dump);
            QTRY_VERIFY(paints.painted.contains(box.viewport()) &&
                        paints.painted.contains(reference.viewport()));
            QCOMPARE(onScreen(*box.viewport()), onScreen(*reference.viewport()));
        }
    }

    void emptiedDumpBoxLooksLikeAnEmptyTextBox()
    {
        Panel panel;
        DumpBox box(QStringLiteral("01 03 04 01 90 01 07 BB B0"), &panel.widget);
        QPlainTextEdit reference(&panel.widget);
        reference.document()->setDocumentMargin(box.document()->documentMargin());
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&box), &reference}) {
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setGeometry(0, 0, 353, 49);
            edit->setFocusPolicy(Qt::NoFocus); // no cursor in either
        }
        box.setFrameStyle(reference.frameStyle());
        box.setLineWidth(reference.lineWidth());
        // Shown, the boxes lay out their viewports.
        panel.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel.widget));
        const QImage full = rendered(*box.viewport(), 1.0);
        box.clear();
        QVERIFY(rendered(*box.viewport(), 1.0) != full);
        for (const qreal ratio : {1.0, 1.5})
            QCOMPARE(rendered(*box.viewport(), ratio), rendered(*reference.viewport(), ratio));
        // Filled again, its text is drawn.
        box.setPlainText(QStringLiteral("01 03 04 01 90 01 07 BB B0"));
        QCOMPARE(rendered(*box.viewport(), 1.0), full);
    }
};

QTEST_MAIN(SelfPaintedTest)
#include "self_painted_test.moc"
