// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/screen_fit.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace window {

namespace {

// The title bar and borders a window manager adds, before the window has one to measure.
QMargins expectedFrame(const QWidget& window)
{
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, title + border, border, border);
}

// Sizes a shown top-level window so that its frame, as the window system now reports it, fills
// the area exactly.
void fillArea(QWidget& window, const QRect& available)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect wanted = available.marginsRemoved(margins);
    if (client != wanted)
        window.setGeometry(wanted);
}

} // namespace

bool fitsOnScreen(const QSize& clientSize, const QRect& available)
{
    return clientSize.width() <= available.width() && clientSize.height() <= available.height();
}

std::unique_ptr<QScrollArea> showFitted(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.show();
        return nullptr;
    }
    const QRect available = screen->availableGeometry();
    if (fitsOnScreen(window.size().grownBy(expectedFrame(window)), available)) {
        window.show();
        return nullptr;
    }

    auto scroller = std::make_unique<QScrollArea>();
    scroller->setObjectName(window.objectName() + QStringLiteral("Scroller"));
    scroller->setWindowFlags(window.windowFlags());
    scroller->setWindowTitle(window.windowTitle());
    scroller->setWindowIcon(window.windowIcon());
    QObject::connect(&window, &QWidget::windowTitleChanged, scroller.get(), &QWidget::setWindowTitle);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setPalette(window.palette());
    scroller->setWidgetResizable(false); // the window keeps its size; the view scrolls over it
    const QSize content = window.size();
    scroller->setWidget(&window);
    window.resize(content);
    scroller->setGeometry(available.marginsRemoved(expectedFrame(window)));
    scroller->show();
    // Once shown, the real frame is known: the frame, title bar included, fills the area.
    QWidget* shown = scroller.get();
    QTimer::singleShot(0, shown, [shown, available] { fillArea(*shown, available); });
    return scroller;
}

} // namespace window
