// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/lamp.h"

#include "core/port/serial_device.h"
#include "core/text/translated.h"
#include "window/main/controls.h"
#include "window/main/line_texts.h"

#include <QLabel>

namespace window {

namespace {

// The lamp that is lit is held nowhere but in the stacking order: bringToFront raises one of three
// sibling labels, and frontLamp reads the answer back from their parent's list of children. The
// tooltips are set apart from that, on all three labels, so they are right whichever comes forward
// next.
QLabel* image(const Controls& ui, Lamp lamp)
{
    switch (lamp) {
    case Lamp::Green:
        return ui.imgConnected;
    case Lamp::Yellow:
        return ui.ImgYellow;
    case Lamp::Red:
        return ui.imgNotConnected;
    }
    return nullptr;
}

} // namespace

void bringToFront(const Controls& ui, Lamp lamp)
{
    // Raising the lamp already in front would only cost a repaint.
    if (frontLamp(ui) == lamp)
        return;
    if (QLabel* label = image(ui, lamp))
        label->raise();
}

Lamp frontLamp(const Controls& ui)
{
    // Siblings are kept in stacking order, the front one last.
    const QObjectList& siblings = ui.imgConnected->parentWidget()->children();
    // Walked from the end, so the first lamp met is the topmost; other widgets stacked above it
    // are passed over.
    for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
        if (*it == ui.imgConnected)
            return Lamp::Green;
        if (*it == ui.ImgYellow)
            return Lamp::Yellow;
        if (*it == ui.imgNotConnected)
            return Lamp::Red;
    }
    // imgConnected is itself among its parent's children, so the loop has returned before this.
    return Lamp::Green;
}

void showLampToolTips(const Controls& ui, const PortOpenFailure& failure, bool lineEchoes)
{
    QString tip = text::translated("MainWindow", kLampOwnTip);
    if (lineEchoes)
        tip += QLatin1Char('\n') + window::linetext::echoingAdapter();
    ui.imgConnected->setToolTip(tip);
    ui.ImgYellow->setToolTip(tip);
    ui.imgNotConnected->setToolTip(failure.failed() ? tip + QLatin1Char('\n') + failure.text() : tip);
}

} // namespace window
