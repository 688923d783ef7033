// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/measure/measure_handlers.h"

#include "core/measure/poll_logic.h"
#include "core/measure/reading.h"
#include "core/modbus/request_cycle.h"
#include "core/numbers/number_rules.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "window/main/controls.h"
#include "window/main/handler_context.h"
#include "window/main/message_box.h"
#include "window/main/shown_text.h"
#include "window/main/text_colour.h"
#include "window/main/typed_fields.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

using measure::decodeReading;
using measure::fillPollFrame;
using measure::IntervalResult;
using measure::kReadoutCount;
using measure::nextCounter;
using measure::PollDisplay;
using measure::PollFields;
using measure::pollInterval;
using measure::Reading;
using measure::ReadingFeed;
using measure::wrappedCounter;
using window::addBeforeMessage;
using window::Controls;
using window::HandlerContext;
using window::removeBeforeMessage;
using window::setTextBlack;
using window::showMessage;
using window::showText;
using window::typedModbusFields;

namespace window::measuring {

namespace {

enum class PollStarter
{
    Operator,
    Timer
};

// A label's new text, shown once the tick's request is on the line: when this goes out of scope,
// or just before a message box comes up, whichever is first. Nothing paints in between, so the
// screen shows the same as if it had been set first; only the line sees the request sooner.
class TextAfterRequest
{
public:
    TextAfterRequest(QLabel* label, QString text) : m_label(label), m_text(std::move(text))
    {
        addBeforeMessage(this, [this] { show(); });
    }
    ~TextAfterRequest()
    {
        removeBeforeMessage(this);
        show();
    }
    TextAfterRequest(const TextAfterRequest&) = delete;
    TextAfterRequest& operator=(const TextAfterRequest&) = delete;

private:
    void show()
    {
        if (!m_label)
            return;
        m_label->setText(m_text);
        m_label = nullptr;
    }

    QLabel* m_label;
    QString m_text;
};

void showReadouts(const Controls& ui, const PollDisplay& display)
{
    for (int k = 0; k < kReadoutCount; ++k) {
        QLineEdit* readout = ui.txtValue[static_cast<std::size_t>(k)];
        if (!readout)
            continue;
        if (const auto& text = display.texts[static_cast<std::size_t>(k)])
            showText(readout, *text);
        if (display.blackened[static_cast<std::size_t>(k)])
            setTextBlack(readout);
    }
}

void poll(HandlerContext& ctx, PollStarter starter)
{
    const Controls& ui = ctx.ui;
    ui.PictureShow->setVisible(true);
    ctx.cycle.beginRead();

    const PollFields fields = typedModbusFields(ui);
    if (const auto refusal = modbus::checkModbusFields(fields)) {
        // Timed polling stops before the box is up, so the timer cannot pile up more boxes behind it.
        if (starter == PollStarter::Timer)
            ui.Timer2->stop();
        showMessage(kinds::refusalText(*refusal));
        return;
    }
    if (ctx.cycle.sendRead(modbus::Mode::Poll,
                           [&fields](modbus::Frame& frame) { fillPollFrame(fields, frame); }))
        ctx.readings.notePollSent(num::byteFromIntegerPart(fields.stationId));
}

} // namespace

void registerDecoders(HandlerContext& ctx)
{
    const Controls* ui = &ctx.ui;
    ReadingFeed* readings = &ctx.readings;
    ctx.cycle.registerDecoder(modbus::Mode::Poll, [ui, readings](const QByteArray& answer) {
        // The start register is read now, when the answer arrives, not when the poll went out.
        readings->publish(decodeReading(answer, ui->txtStartID->text(), readings->lastStation(),
                                        QDateTime::currentDateTimeUtc()));
    });
    // The read-outs listen first, so they are up before anything else is done with the reading.
    QObject::connect(readings, &ReadingFeed::readingDecoded,
                     [ui](const Reading& reading) { showReadouts(*ui, reading.display); });
}

void onDoOnce(HandlerContext& ctx)
{
    poll(ctx, PollStarter::Operator);
}

void onStartPolling(HandlerContext& ctx)
{
    const Controls& ui = ctx.ui;
    // Both counters start again even when the interval is then rejected.
    ui.lblCounter->setText(QStringLiteral("1"));
    ctx.vars.RecvCount = 1;
    ui.lblErrCounter->setText(QStringLiteral("1"));

    const IntervalResult interval = pollInterval(ui.txtTimerSet->text());
    if (!interval) {
        showMessage(kinds::refusalText(interval.kind()));
        return;
    }
    // A coarse timer may be late by a twentieth of the interval, which a 50 ms poll would feel.
    ui.Timer2->setTimerType(Qt::PreciseTimer);
    ui.Timer2->start(*interval);
}

void onStopPolling(HandlerContext& ctx)
{
    ctx.ui.Timer2->stop();
    // Stopped by the operator: a device that comes back is not opened behind their back.
    ctx.comm.stopAwaitingDevice();
}

void onTick(HandlerContext& ctx)
{
    const Controls& ui = ctx.ui;
    if (!num::isNumber(ui.txtDataLength->text()))
        ui.txtDataLength->setText(QStringLiteral("1"));
    const QString counter = wrappedCounter(ui.lblCounter->text());
    if (!ctx.vars.PortReady) {
        ui.lblCounter->setText(counter);
        return;
    }
    const TextAfterRequest counted(ui.lblCounter, nextCounter(counter));
    poll(ctx, PollStarter::Timer);
}

} // namespace window::measuring
