// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/frm_main.h"

#include "core/port/ms_comm.h"
#include "core/text/translated.h"
#include "window/main/control_binding.h"
#include "window/main/port_list.h"
#include "window/main/tool_icon.h"
#include "window/main/window_layout.h"
#include "window/widgets/counter_label.h"
#include "window/widgets/drop_down_list.h"
#include "window/widgets/dump_box.h"
#include "window/widgets/frame_box.h"
#include "window/widgets/gap_label.h"
#include "window/widgets/line_widget.h"
#include "window/widgets/picture_label.h"
#include "window/widgets/text_box.h"
#include "window/widgets/wrapping_button.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <functional>

using window::widgets::CounterLabel;
using window::widgets::DropDownList;
using window::widgets::DumpBox;
using window::widgets::FrameBox;
using window::widgets::GapLabel;
using window::widgets::LineWidget;
using window::widgets::PictureLabel;
using window::widgets::TextBox;
using window::widgets::WrappingButton;

namespace window {

namespace {

constexpr int kTwipsPerPixel = 15;
const QColor kLightGrey(224, 224, 224);
const QColor kRed(255, 0, 0);

int px(int twips)
{
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

// Sets one colour of a control's palette where the inherited one differs: a palette set on a
// control is resolved against its parent's and its change sent to it and its children.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    if (widget->palette().color(role) == colour)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The window's grey, painted by the control itself. An opaque control repaints alone: a new text or
// a lamp brought forward does not repaint the group frame behind it.
void paintOwnGrey(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    setColour(widget, QPalette::Window, kLightGrey);
}

QPixmap lampPixmap(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(QPointF(6, 6), 8);
    gradient.setColorAt(0, colour.lighter(170));
    gradient.setColorAt(1, colour.darker(120));
    painter.setBrush(gradient);
    painter.setPen(QPen(colour.darker(180), 1));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pixmap;
}

QIcon toolIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintToolIcon(painter, 32);
    return QIcon(pixmap);
}

void applyStyle(QWidget* widget, unsigned style)
{
    QFont font = widget->font();
    if (style & window::layout::Bold)
        font.setBold(true);
    if (style & window::layout::Size9)
        font.setPointSizeF(9);
    if (style & window::layout::Size14)
        font.setPointSizeF(14.25);
    if (style & window::layout::Size15)
        font.setPointSizeF(15);
    if (style & window::layout::Size18)
        font.setPointSizeF(18);
    // Most controls keep the window's font: setting an equal one would still be resolved and sent.
    if (font != widget->font())
        widget->setFont(font);
    if (style & window::layout::RedText) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, kRed);
        palette.setColor(QPalette::Text, kRed);
        widget->setPalette(palette);
    }
    if (style & window::layout::Hidden)
        widget->setVisible(false);
}

// A text the operator reads, as opposed to a value a field holds.
bool translatedText(const window::layout::ControlDef& def)
{
    switch (def.kind) {
    case window::layout::Kind::Window:
    case window::layout::Kind::Group:
    case window::layout::Kind::Button:
        return true;
    case window::layout::Kind::Label:
        return !def.binding.store; // a bound label shows what the handlers put there (the counters)
    default:
        return false;
    }
}

QString designText(const window::layout::ControlDef& def)
{
    if (!def.text)
        return {};
    return translatedText(def) ? text::translated(def.context, def.text) : QString::fromUtf8(def.text);
}

// Puts the design text and tooltip of the language now loaded on a control made from `def`.
void setTexts(QWidget* widget, const window::layout::ControlDef& def)
{
    if (def.toolTip)
        widget->setToolTip(text::translated(def.context, def.toolTip));
    if (!translatedText(def))
        return;
    if (!def.toolTip && def.text && *def.text) {
        // A short caption's longer words, where the language has them (window_layout.cpp).
        const QString explained = text::translated(def.context, def.text, "tooltip");
        widget->setToolTip(explained == QString::fromUtf8(def.text) ? QString() : explained);
    }
    const QString text = designText(def);
    if (def.kind == window::layout::Kind::Window)
        widget->setWindowTitle(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
}

QObject* createControl(const window::layout::ControlDef& def, QWidget* parent)
{
    const QString text = designText(def);
    const QRect box(px(def.left), px(def.top), px(def.width), px(def.height));
    QWidget* widget = nullptr;
    switch (def.kind) {
    case window::layout::Kind::Window:
        return nullptr; // the window itself, made before its table is read
    case window::layout::Kind::Timer:
    case window::layout::Kind::Component: {
        QObject* component =
            def.kind == window::layout::Kind::Timer ? new QTimer(parent) : new QObject(parent);
        component->setObjectName(QString::fromUtf8(def.name));
        return component;
    }
    case window::layout::Kind::Group: {
        auto* group = new FrameBox(text, parent);
        paintOwnGrey(group);
        widget = group;
        break;
    }
    case window::layout::Kind::Label: {
        // The two counters change at every poll; they paint their grey and digits themselves.
        if (std::strcmp(def.name, "lblErrCounter") == 0 || std::strcmp(def.name, "lblCounter") == 0) {
            auto* counter = new CounterLabel(text, parent);
            setColour(counter, QPalette::Window, kLightGrey);
            widget = counter;
            break;
        }
        auto* label = (def.style & window::layout::HalfWidthSpaces) ? new GapLabel(text, parent)
                                                                    : new QLabel(text, parent);
        if (!(def.style & window::layout::Transparent))
            paintOwnGrey(label);
        label->setWordWrap(def.style & window::layout::Wrap);
        if (def.style & window::layout::Centred)
            label->setAlignment(Qt::AlignCenter);
        else
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case window::layout::Kind::TextBox: {
        // The sent frame's echo is hex text, in which letters pair up for kerning.
        const bool echo = std::strcmp(def.name, "txtCommand") == 0;
        auto* edit = new TextBox(text, echo ? TextBox::Content::Text : TextBox::Content::Numbers, parent);
        if (def.style & window::layout::Centred)
            edit->setAlignment(Qt::AlignCenter);
        setColour(edit, QPalette::Base, Qt::white);
        setColour(edit, QPalette::Text, Qt::black);
        // A text put in by the tool that is wider than its field shows its beginning, not its end.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
            if (!edit->hasFocus())
                edit->setCursorPosition(0);
        });
        widget = edit;
        break;
    }
    case window::layout::Kind::MultiLineBox: {
        auto* edit = new DumpBox(text, parent);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        paintOwnGrey(edit);
        setColour(edit, QPalette::Base, Qt::white);
        widget = edit;
        break;
    }
    case window::layout::Kind::Button: {
        auto* button = (def.style & window::layout::Wrap) ? new WrappingButton(text, parent)
                                                          : new QPushButton(text, parent);
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case window::layout::Kind::ComboBox: {
        auto* combo = new DropDownList(parent);
        // Typing over the chosen entry leaves no entry chosen: typed text is never taken as a choice.
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& typed) {
            if (combo->currentIndex() < 0 || combo->itemText(combo->currentIndex()) == typed)
                return;
            const int cursor = combo->lineEdit()->cursorPosition();
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(-1);
            combo->setEditText(typed);
            combo->lineEdit()->setCursorPosition(cursor);
        });
        widget = combo;
        break;
    }
    case window::layout::Kind::Panel:
    case window::layout::Kind::BorderlessPanel: {
        auto* frame = new QFrame(parent);
        if (def.kind == window::layout::Kind::Panel)
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        paintOwnGrey(frame);
        widget = frame;
        break;
    }
    case window::layout::Kind::Image: {
        // The lamp's pictures, one brought to the front twice a poll: each paints its grey itself.
        auto* image = new PictureLabel(parent);
        setColour(image, QPalette::Window, kLightGrey);
        widget = image;
        break;
    }
    case window::layout::Kind::Line: {
        const QColor colour = (def.style & window::layout::RedText) ? kRed : QColor(Qt::black);
        widget = new LineWidget(parent, QPoint(px(def.left), px(def.top)),
                                QPoint(px(def.width), px(def.height)), colour);
        break;
    }
    }
    widget->setObjectName(QString::fromUtf8(def.name));
    if (def.kind != window::layout::Kind::Line)
        widget->setGeometry(box);
    setTexts(widget, def);
    applyStyle(widget, def.style);
    return widget;
}

} // namespace

FrmMain::FrmMain(QWidget* parent) : FrmMain(window::layout::controlTable(), parent) {}

FrmMain::FrmMain(const std::vector<window::layout::ControlDef>& table, QWidget* parent) : QWidget(parent)
{
    setWindowIcon(toolIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kLightGrey);
    palette.setColor(QPalette::Button, kLightGrey);
    setPalette(palette);
    setAutoFillBackground(true);
    QFont font = this->font();
    font.setPointSizeF(9);
    setFont(font);

    // The table's faults stop the window here, in every build: a handler must never find a
    // control missing.
    std::vector<QObject*> made;
    made.reserve(table.size());
    for (const window::layout::ControlDef& def : table) {
        if (def.kind == window::layout::Kind::Window) {
            setObjectName(QString::fromUtf8(def.name));
            setWindowTitle(designText(def));
            resize(px(def.width), px(def.height));
            made.push_back(this);
            continue;
        }
        const bool known = def.container >= 0 && def.container < static_cast<int>(made.size());
        auto* container =
            known ? qobject_cast<QWidget*>(made[static_cast<std::size_t>(def.container)]) : nullptr;
        if (!container)
            qFatal("FrmMain: %s has no container before it in the table", def.name);
        made.push_back(createControl(def, container));
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const window::layout::ControlDef& def = table[i];
        auto* widget = qobject_cast<QWidget*>(made[i]);
        if (widget && (def.toolTip || translatedText(def)))
            m_texts.push_back({widget, def.kind, def.binding, QByteArray(def.text ? def.text : ""),
                               QByteArray(def.toolTip ? def.toolTip : ""), QByteArray(def.context)});
    }
    const QString fault = window::layout::bindControls(table, made, m_controls);
    if (!fault.isEmpty())
        qFatal("FrmMain: %s", qPrintable(fault));

    const Controls& c = m_controls;
    // The counters show digits only, which need no shaping rules (see TextBox::Content). They keep
    // their box whatever number they show: with a fixed size a new number asks the group behind
    // for no new layout.
    for (QLabel* counter : {c.lblErrCounter, c.lblCounter}) {
        QFont digits = counter->font();
        digits.setStyleStrategy(QFont::PreferNoShaping);
        counter->setFont(digits);
        counter->setFixedSize(counter->size());
    }

    // Lists and lamp pictures, which the table does not carry.
    for (int port = 1; port <= 16; ++port)
        c.Combo1->addItem(QStringLiteral("COM%1").arg(port));
    // Each entry names the device it opens, or why it did not open; an adapter plugged in later
    // shows at the next opening.
    QComboBox* ports = c.Combo1;
    const auto showDevices = [ports] { showPortEntryTips(ports); };
    showDevices();
    static_cast<DropDownList*>(c.Combo1)->beforePopup = showDevices;
    c.Combo1->setCurrentIndex(-1);
    c.Combo1->setEditText(QStringLiteral("COM4"));
    for (const char* rate : {"4800", "9600", "14400", "19200"})
        c.Combo2->addItem(QString::fromLatin1(rate));
    c.Combo2->setCurrentIndex(-1);
    c.Combo2->setEditText(QStringLiteral("19200"));
    c.imgConnected->setPixmap(lampPixmap(QColor(0, 200, 0)));
    c.ImgYellow->setPixmap(lampPixmap(QColor(255, 220, 0)));
    c.imgNotConnected->setPixmap(lampPixmap(QColor(230, 0, 0)));
    c.imgConnected->raise();

    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        move(available.center() - rect().center());
    }
}

void FrmMain::setTexts()
{
    for (const Text& t : m_texts) {
        window::layout::ControlDef def{};
        def.kind = t.kind;
        def.binding = t.binding;
        def.text = t.text.constData();
        def.toolTip = t.toolTip.isEmpty() ? nullptr : t.toolTip.constData();
        def.context = t.context.constData();
        window::setTexts(t.widget, def);
    }
    emit textsSet();
}

void FrmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setTexts();
    QWidget::changeEvent(event);
}

} // namespace window
