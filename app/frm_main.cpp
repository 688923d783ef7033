/*
 * Builds the tool's window from the layout table and hands out pointers to its controls. The
 * constructor sets the window's palette and font first, because the controls inherit them, then
 * lets createControl() make one widget per table row inside a container made earlier. Each widget
 * carries its table name, and childNamed() uses those names to fill m_controls. Last come the
 * contents the table does not hold: list entries, lamp pictures and the window's position. The
 * small widget classes replace stock painting or input behaviour where the standard widgets would
 * look or act differently.
 */
#include "app/frm_main.h"

#include "app/comm_port.h"
#include "app/tool_icon.h"
#include "app/window_layout.h"
#include "params/register_map.h"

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
#include <map>

namespace {

// A twip is 1/1440 inch, so at 96 pixels to the inch one pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;
const QColor kLightGrey(224, 224, 224);
const QColor kRed(255, 0, 0);

// Rounds to the nearest pixel instead of cutting off: 100 twips are 6.67 pixels and give 7, 95 are
// 6.33 and give 6.
int px(int twips)
{
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

// A decorative straight line between two points.
class LineWidget : public QWidget
{
public:
    // The end points come in the parent's pixels.
    LineWidget(QWidget* parent, QPoint from, QPoint to, QColor colour) : QWidget(parent), m_colour(colour)
    {
        // The box is put in order whichever way the line runs, and gets one spare pixel to the
        // right and below. A level or upright line therefore still has an area to be painted in.
        const QRect box = QRect(from, to).normalized().adjusted(0, 0, 1, 1);
        setGeometry(box);
        // Painting uses the widget's own coordinates, so both ends are taken relative to the box's
        // corner.
        m_from = from - box.topLeft();
        m_to = to - box.topLeft();
        // The box of a slanting line covers far more than the line itself; clicks there must reach
        // the controls beneath.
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

// A group frame drawn as the classic one: an etched border with the caption on its top line, and
// inside it the window's own grey, so that the controls on it, which paint their own background,
// match it exactly.
class FrameBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        // The top edge starts half a text line down, so that the caption, drawn from the very top,
        // sits across it.
        const QRect border = rect().adjusted(0, metrics.height() / 2, -1, -1);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(border.adjusted(0, 0, -1, -1));
        // The white rectangle lies one pixel right of and below the grey one; the pair gives the
        // etched look.
        painter.setPen(Qt::white);
        painter.drawRect(border.adjusted(1, 1, 0, 0));
        const QString caption = title();
        if (caption.isEmpty())
            return;
        // The box is 4 pixels wider than the text, which leaves 2 on each side once centred.
        // Filling it with the window colour wipes out the border behind the caption, so it must
        // come after the rectangles and before the text.
        const QRect captionBox(6, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
        painter.fillRect(captionBox, palette().window());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(captionBox, Qt::AlignCenter, caption);
    }
};

// An editable drop-down list that chooses an entry only when one is chosen: from the drop-down,
// with the arrow keys while it has the focus, or by code. It can bring its entries up to date
// just before it opens.
class DropDownList : public QComboBox
{
public:
    explicit DropDownList(QWidget* parent) : QComboBox(parent)
    {
        // This must come first: the line edit used below exists only once the list is editable.
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        // QComboBox matches the typed text against its entries when editing ends (focus leaving,
        // Tab, Enter, case ignored) and its completer does the same while typing; either would
        // choose an entry the operator only typed. Typing chooses nothing.
        setCompleter(nullptr);
        // Only the connections to this list are cut, so other objects can still listen to the line
        // edit.
        QObject::disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
        QObject::disconnect(lineEdit(), SIGNAL(returnPressed()), this, nullptr);
    }

    std::function<void()> beforePopup;

    void showPopup() override
    {
        // The hook is optional, and calling an empty std::function would throw.
        if (beforePopup)
            beforePopup();
        // The entries are up to date by now, so the popup is laid out with their new contents.
        QComboBox::showPopup();
    }

protected:
    // A wheel turned over the list, on the way to scrolling the window, never changes the choice;
    // the wheel goes on to whatever lies beneath.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// A button whose caption wraps, for the tall narrow coefficient button.
class WrappingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The style draws the button's face and state without a caption, since it would put the
        // text on a single line; the wrapped text is then drawn on top.
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

// A label whose run of spaces is a gap of half a Chinese character per space, as the classic UI
// fonts drew it, so that a field placed in the gap leaves the words on both sides readable.
class GapLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QString caption = text();
        // Only the first run of spaces becomes a gap; later ones are drawn as ordinary text.
        // Without a space gapStart is -1, the loop below does not run, and the caption is drawn in
        // one piece.
        const int gapStart = caption.indexOf(QLatin1Char(' '));
        int gapEnd = gapStart;
        while (gapEnd >= 0 && gapEnd < caption.size() && caption[gapEnd] == QLatin1Char(' '))
            ++gapEnd;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetricsF metrics(font());
        // drawText() with a point takes the baseline, not the top, so the ascent is added to keep
        // the glyphs inside the label.
        const int baseline = static_cast<int>(metrics.ascent()) + 1;
        if (gapStart < 0) {
            painter.drawText(0, baseline, caption);
            return;
        }
        const QString before = caption.left(gapStart);
        // The second part starts after the first part's width plus the gap. With 4 spaces and a
        // Chinese character 12 pixels wide, the gap is 4 * 12 / 2 = 24 pixels.
        const double after = metrics.horizontalAdvance(before) +
                             (gapEnd - gapStart) * metrics.horizontalAdvance(QChar(0x4E00)) / 2.0;
        painter.drawText(0, baseline, before);
        painter.drawText(QPointF(after, baseline), caption.mid(gapEnd));
    }
};

// The window's grey, painted by the control itself. An opaque control repaints alone: a new text or
// a lamp brought forward does not repaint the group frame behind it.
void paintOwnGrey(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kLightGrey);
    widget->setPalette(palette);
}

QPixmap lampPixmap(QColor colour)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's contents are undefined, so it is cleared before the round lamp is drawn; the
    // corners stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bright spot at (6, 6) lies up and left of the circle's centre at (8, 8), which makes the
    // lamp look like a lit ball.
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

// Applies the style bits on top of whatever createControl() has already set. The size bits are
// tested in rising order, so if several were set the largest would win.
void applyStyle(QWidget* widget, unsigned style)
{
    QFont font = widget->font();
    if (style & layout::Bold)
        font.setBold(true);
    if (style & layout::Size9)
        font.setPointSizeF(9);
    if (style & layout::Size14)
        font.setPointSizeF(14.25);
    if (style & layout::Size15)
        font.setPointSizeF(15);
    if (style & layout::Size18)
        font.setPointSizeF(18);
    widget->setFont(font);
    if (style & layout::RedText) {
        QPalette palette = widget->palette();
        // Labels draw with WindowText and edit boxes with Text, so both roles are set and one
        // style bit serves either kind.
        palette.setColor(QPalette::WindowText, kRed);
        palette.setColor(QPalette::Text, kRed);
        widget->setPalette(palette);
    }
    // Hiding a widget explicitly keeps it hidden when the window is shown later.
    if (style & layout::Hidden)
        widget->setVisible(false);
}

// Makes the widget for one table row in two stages: the switch builds and colours it by kind, then
// the common part gives it its name, place, tool tip and style. The parent owns the result.
QWidget* createControl(const layout::ControlDef& def, QWidget* parent)
{
    // A row may leave its text null, which counts as an empty caption.
    const QString text = QString::fromUtf8(def.text ? def.text : "");
    const QRect box(px(def.left), px(def.top), px(def.width), px(def.height));
    QWidget* widget = nullptr;
    switch (def.kind) {
    case layout::Kind::Group: {
        auto* group = new FrameBox(text, parent);
        paintOwnGrey(group);
        widget = group;
        break;
    }
    case layout::Kind::Label: {
        auto* label =
            (def.style & layout::HalfWidthSpaces) ? new GapLabel(text, parent) : new QLabel(text, parent);
        // The read-out panel's captions stay transparent.
        if (std::strcmp(def.parent, "PictureShow") != 0)
            paintOwnGrey(label);
        label->setWordWrap(def.style & layout::Wrap);
        if (def.style & layout::Centred)
            label->setAlignment(Qt::AlignCenter);
        else
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case layout::Kind::TextBox: {
        auto* edit = new QLineEdit(text, parent);
        edit->setFrame(true);
        if (def.style & layout::Centred)
            edit->setAlignment(Qt::AlignCenter);
        paintOwnGrey(edit);
        // The palette is read again after paintOwnGrey(), so the grey it set for the window role
        // is kept while the field itself turns white.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        edit->setPalette(palette);
        edit->setTextMargins(0, 0, 0, 0);
        // A text put in by the tool that is wider than its field shows its beginning, not its end.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
            // While the operator is typing the field has the focus, and moving the cursor to the
            // start would scramble the input.
            if (!edit->hasFocus())
                edit->setCursorPosition(0);
        });
        widget = edit;
        break;
    }
    case layout::Kind::MultiLineBox: {
        auto* edit = new QPlainTextEdit(text, parent);
        // With the bar always there, the width left for text does not change when the contents
        // outgrow the box.
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        paintOwnGrey(edit);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::white);
        edit->setPalette(palette);
        widget = edit;
        break;
    }
    case layout::Kind::Button: {
        // A plain push button does not wrap its caption, so the Wrap style needs a class of its
        // own.
        auto* button =
            (def.style & layout::Wrap) ? new WrappingButton(text, parent) : new QPushButton(text, parent);
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case layout::Kind::ComboBox: {
        auto* combo = new DropDownList(parent);
        // Typing over the chosen entry leaves no entry chosen: typed text is never taken as a choice.
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& typed) {
            // Nothing to undo when no entry is chosen, or when the typed text equals the chosen
            // entry.
            if (combo->currentIndex() < 0 || combo->itemText(combo->currentIndex()) == typed)
                return;
            // Dropping the choice also empties the edit field, so the cursor is noted first, and
            // text and cursor are put back afterwards. With "9600" chosen, deleting the last digit
            // leaves "960" in the field, the cursor at 3 and the index at -1.
            const int cursor = combo->lineEdit()->cursorPosition();
            // Blocks the list's own signals, so that its listeners do not see the short moment
            // when the field is empty.
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(-1);
            combo->setEditText(typed);
            combo->lineEdit()->setCursorPosition(cursor);
        });
        widget = combo;
        break;
    }
    case layout::Kind::Panel:
    case layout::Kind::BorderlessPanel: {
        auto* frame = new QFrame(parent);
        if (def.kind == layout::Kind::Panel)
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        paintOwnGrey(frame);
        widget = frame;
        break;
    }
    case layout::Kind::Image: {
        auto* image = new QLabel(parent);
        image->setScaledContents(true);
        paintOwnGrey(image);
        widget = image;
        break;
    }
    case layout::Kind::Line: {
        const QColor colour = (def.style & layout::RedText) ? kRed : QColor(Qt::black);
        // For a line, the width and height columns hold the far end's x and y, not a size. A row
        // with left 150, top 300, width 1500, height 300 runs from pixel (10, 20) to (100, 20).
        widget = new LineWidget(parent, QPoint(px(def.left), px(def.top)),
                                QPoint(px(def.width), px(def.height)), colour);
        break;
    }
    }
    // The name is the key for both the container map and childNamed(), so it must match the text
    // used in the constructor exactly.
    widget->setObjectName(QString::fromUtf8(def.name));
    // A line has already worked out its geometry from its end points; the box computed above would
    // be wrong for it.
    if (def.kind != layout::Kind::Line)
        widget->setGeometry(box);
    if (def.toolTip)
        widget->setToolTip(QString::fromUtf8(def.toolTip));
    // Styles go last, so that red text overrides the black given to a text box above.
    applyStyle(widget, def.style);
    return widget;
}

// Searches all levels below root for a widget with both this name and this type. A miss stops a
// debug build at the assertion; with assertions compiled out the result is a null pointer.
template <typename T> T* childNamed(QWidget* root, const QString& name)
{
    T* widget = root->findChild<T*>(name);
    Q_ASSERT_X(widget, "FrmMain", qPrintable(name));
    return widget;
}

// Builds the name of one member of a control array: "txtValue" and 2 give "txtValue(2)".
QString indexed(const char* base, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

} // namespace

FrmMain::FrmMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("TR58H61体积比水分温度传感器"));
    setWindowIcon(toolIcon());
    // CustomizeWindowHint turns off the default title bar buttons, so only those listed appear;
    // there is no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kLightGrey);
    palette.setColor(QPalette::Button, kLightGrey);
    setPalette(palette);
    setAutoFillBackground(true);
    // Set before any control exists: children inherit this font, and applyStyle() starts from it,
    // so a row without a size bit stays at 9 points.
    QFont font = this->font();
    font.setPointSizeF(9);
    setFont(font);
    resize(px(layout::kClientWidth), px(layout::kClientHeight));

    // Maps names to widgets that can hold others, starting with the window itself.
    std::map<QString, QWidget*> containers{{QStringLiteral("frmMain"), this}};
    for (const layout::ControlDef& def : layout::controlTable()) {
        // at() throws for an unknown name, so a group or panel must stand in the table before the
        // rows placed in it.
        QWidget* parentWidget = containers.at(QString::fromUtf8(def.parent));
        QWidget* widget = createControl(def, parentWidget);
        // Only these three kinds can be named as a parent by later rows.
        if (def.kind == layout::Kind::Group || def.kind == layout::Kind::Panel ||
            def.kind == layout::Kind::BorderlessPanel)
            containers[widget->objectName()] = widget;
    }

    // Controls without a place of their own.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer2"));
    auto* dialog = new QObject(this);
    dialog->setObjectName(QStringLiteral("CommonDialog1"));

    // The pointers collected here do not own anything: the widgets are children of the window and
    // go with it, so they must not be used after it.
    Controls& c = m_controls;
    c.frmMain = this;
    c.txtStationID = childNamed<QLineEdit>(this, QStringLiteral("txtStationID"));
    c.txtFunID = childNamed<QLineEdit>(this, QStringLiteral("txtFunID"));
    c.txtStartID = childNamed<QLineEdit>(this, QStringLiteral("txtStartID"));
    c.txtDataLength = childNamed<QLineEdit>(this, QStringLiteral("txtDataLength"));
    c.Combo1 = childNamed<QComboBox>(this, QStringLiteral("Combo1"));
    c.Combo2 = childNamed<QComboBox>(this, QStringLiteral("Combo2"));
    c.cmdCom = childNamed<QPushButton>(this, QStringLiteral("cmdCom"));
    c.PictureShow = childNamed<QFrame>(this, QStringLiteral("PictureShow"));
    c.imgConnected = childNamed<QLabel>(this, QStringLiteral("imgConnected"));
    c.ImgYellow = childNamed<QLabel>(this, QStringLiteral("ImgYellow"));
    c.imgNotConnected = childNamed<QLabel>(this, QStringLiteral("imgNotConnected"));
    c.lblErrCounter = childNamed<QLabel>(this, QStringLiteral("lblErrCounter"));
    c.lblCounter = childNamed<QLabel>(this, QStringLiteral("lblCounter"));
    for (int i = 0; i < 4; ++i)
        c.txtValue[i] = childNamed<QLineEdit>(this, indexed("txtValue", i));
    c.txtTimerSet = childNamed<QLineEdit>(this, QStringLiteral("txtTimerSet"));
    c.comDoOnce = childNamed<QPushButton>(this, QStringLiteral("comDoOnce"));
    c.cmdOneM = childNamed<QPushButton>(this, QStringLiteral("cmdOneM"));
    c.cmdStopOnce = childNamed<QPushButton>(this, QStringLiteral("cmdStopOnce"));
    c.Timer2 = timer;
    c.txtCommand = childNamed<QLineEdit>(this, QStringLiteral("txtCommand"));
    c.txtState = childNamed<QPlainTextEdit>(this, QStringLiteral("txtState"));
    for (int i = 0; i < 2; ++i)
        c.txtSetID[i] = childNamed<QLineEdit>(this, indexed("txtSetID", i));
    c.cmdChangeID = childNamed<QPushButton>(this, QStringLiteral("cmdChangeID"));
    c.cmdReadAdd = childNamed<QPushButton>(this, QStringLiteral("cmdReadAdd"));
    // The three controls of a row share the index i, which ties each button to its value field.
    for (int i = 0; i < params::kRowCount; ++i) {
        c.txtsetValue[i] = childNamed<QLineEdit>(this, indexed("txtsetValue", i));
        c.cmdREAD[i] = childNamed<QPushButton>(this, indexed("cmdREAD", i));
        c.cmdSet[i] = childNamed<QPushButton>(this, indexed("cmdSet", i));
    }
    for (int k = 0; k < 9; ++k)
        c.cmdREADV[k] = childNamed<QPushButton>(this, indexed("cmdREADV", k));
    c.Command2 = childNamed<QPushButton>(this, QStringLiteral("Command2"));
    c.cmdCalcute = childNamed<QPushButton>(this, QStringLiteral("cmdCalcute"));
    c.txtRL = childNamed<QLineEdit>(this, QStringLiteral("txtRL"));
    c.txtRB = childNamed<QLineEdit>(this, QStringLiteral("txtRB"));
    c.TXTRH = childNamed<QLineEdit>(this, QStringLiteral("TXTRH"));
    c.txtRA = childNamed<QLineEdit>(this, QStringLiteral("txtRA"));
    c.txtRead100 = childNamed<QPushButton>(this, QStringLiteral("txtRead100"));
    c.cmdRead0 = childNamed<QPushButton>(this, QStringLiteral("cmdRead0"));
    c.cmdCatalute = childNamed<QPushButton>(this, QStringLiteral("cmdCatalute"));
    c.Command1 = childNamed<QPushButton>(this, QStringLiteral("Command1"));

    // Lists, lamp pictures and read-out colours, which the table does not carry.
    for (int port = 1; port <= 16; ++port)
        c.Combo1->addItem(QStringLiteral("COM%1").arg(port));
    // Each entry names the device it opens, or why it did not open; an adapter plugged in later
    // shows at the next opening.
    QComboBox* ports = c.Combo1;
    // The list pointer is captured by value because beforePopup keeps a copy of this function
    // after the constructor has returned. Entry i stands for port i + 1, so index 3 is COM4.
    const auto showDevices = [ports] {
        for (int i = 0; i < ports->count(); ++i) {
            const QString failure = ports->itemData(i, kOpenFailureRole).toString();
            ports->setItemData(i, failure.isEmpty() ? MSComm::devicePath(i + 1) : failure, Qt::ToolTipRole);
        }
    };
    showDevices();
    // The cast holds because createControl() makes every ComboBox row a DropDownList.
    static_cast<DropDownList*>(c.Combo1)->beforePopup = showDevices;
    // Adding the first entry to an empty list chooses it, so the choice is taken back. The text
    // must follow, as clearing the index also clears the field. The list then shows COM4 while
    // currentIndex() is -1, so code that needs the port cannot rely on the index alone.
    c.Combo1->setCurrentIndex(-1);
    c.Combo1->setEditText(QStringLiteral("COM4"));
    for (const char* rate : {"4800", "9600", "14400", "19200"})
        c.Combo2->addItem(QString::fromLatin1(rate));
    // As with the ports, the rate shown is only text and no entry is chosen.
    c.Combo2->setCurrentIndex(-1);
    c.Combo2->setEditText(QStringLiteral("19200"));
    c.imgConnected->setPixmap(lampPixmap(QColor(0, 200, 0)));
    c.ImgYellow->setPixmap(lampPixmap(QColor(255, 220, 0)));
    c.imgNotConnected->setPixmap(lampPixmap(QColor(230, 0, 0)));
    // Stacking order decides which lamp is seen, so the green one is on top at the start.
    c.imgConnected->raise();

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window system chooses the position.
    if (screen) {
        const QRect available = screen->availableGeometry();
        // Subtracting half the window from the middle of the usable area centres it: on 1920 x
        // 1040 an 800 x 600 window goes to (959 - 399, 519 - 299) = (560, 220).
        move(available.center() - rect().center());
    }
}
