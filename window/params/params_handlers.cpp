// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/params/params_handlers.h"

#include "core/modbus/modbus_fields.h"
#include "core/modbus/request_cycle.h"
#include "core/params/param_logic.h"
#include "core/port/form_vars.h"
#include "window/main/controls.h"
#include "window/main/handler_context.h"
#include "window/main/message_box.h"
#include "window/main/text_colour.h"
#include "window/main/typed_fields.h"

#include <QLineEdit>
#include <QPalette>

using params::buildWrite;
using params::decodeReadAll;
using params::decodeSingleRead;
using params::Field;
using params::fillReadAllFrame;
using params::fillSingleReadFrame;
using params::isRowIndex;
using params::kRowCount;
using params::ReadAllDisplay;
using params::ReadFields;
using params::rowReadOffset;
using params::rowTarget;
using params::voltageReadOffset;
using params::voltageTarget;
using params::WriteRequest;
using window::Controls;
using window::HandlerContext;
using window::setTextBlack;
using window::showMessage;
using window::typedModbusFields;

namespace window::parameters {

namespace {

// Reads and writes the sensor parameters through the request cycle. A read calls beginRead, fills
// a frame and sends it under a mode; the decoder that registerDecoders installed for that mode
// later puts the answer into the text fields. Single reads also leave their target in
// vars.ReadTarget, from which the decoder learns which field to fill. A write takes another path:
// it is checked first and then goes out through sendEchoFirst.
QLineEdit* rowField(const Controls& ui, int row)
{
    return isRowIndex(row) ? ui.txtsetValue[static_cast<std::size_t>(row)] : nullptr;
}

// Shows a single read's value in the field its target stands for. An answer that decodeSingleRead
// turns down leaves every field as it was.
void decodeReadOne(const Controls& ui, const port::FormVars& vars, const QByteArray& answer)
{
    // The target is the one of the last read sent, not of the read this answer belongs to.
    const auto decoded = decodeSingleRead(answer, vars.ReadTarget);
    if (!decoded)
        return;
    // Stays null when the decoded row lies outside the table, and then nothing is written.
    QLineEdit* field = nullptr;
    switch (decoded->field) {
    case Field::Row:
        field = rowField(ui, decoded->row);
        break;
    case Field::RA:
        field = ui.txtRA;
        break;
    case Field::RB:
        field = ui.txtRB;
        break;
    }
    if (field)
        field->setText(decoded->text);
}

void decodeReadAllAnswer(const Controls& ui, const QByteArray& answer)
{
    // The start register is read now, when the answer arrives, not when the request went out.
    const ReadAllDisplay display = decodeReadAll(answer, ui.txtStartID->text());
    for (int row = 0; row < kRowCount; ++row) {
        QLineEdit* field = rowField(ui, row);
        if (!field)
            continue;
        // Text and colour are decided separately: a row without a new text keeps the one it shows,
        // yet may still turn black.
        if (const auto& text = display.texts[static_cast<std::size_t>(row)])
            field->setText(*text);
        if (display.blackened[static_cast<std::size_t>(row)])
            setTextBlack(field);
    }
}

} // namespace

void readOne(HandlerContext& ctx, std::int16_t target, int registerOffset)
{
    ctx.cycle.beginRead();
    ctx.vars.ReadTarget = target;
    const ReadFields fields = typedModbusFields(ctx.ui);
    // The lambda refers to the local fields, so sendRead has to call it before readOne returns; it
    // must not be kept for later.
    ctx.cycle.sendRead(modbus::Mode::ReadOne, [&fields, registerOffset](modbus::Frame& frame) {
        fillSingleReadFrame(fields, registerOffset, frame);
    });
}

// Must run before an answer can be shown. The decoders keep pointers to the controls and the form
// variables, so both must live as long as the cycle may call them; through the pointer, ReadTarget
// is read when the answer arrives.
void registerDecoders(HandlerContext& ctx)
{
    const Controls* ui = &ctx.ui;
    const port::FormVars* vars = &ctx.vars;
    ctx.cycle.registerDecoder(modbus::Mode::ReadOne,
                              [ui, vars](const QByteArray& answer) { decodeReadOne(*ui, *vars, answer); });
    ctx.cycle.registerDecoder(modbus::Mode::ReadAll,
                              [ui](const QByteArray& answer) { decodeReadAllAnswer(*ui, answer); });
}

void onRead(HandlerContext& ctx, int row)
{
    // Both values must come from the same row: the offset picks the register that is asked for,
    // the target the field its answer lands in.
    readOne(ctx, rowTarget(row), rowReadOffset(row));
}

void onReadVoltage(HandlerContext& ctx, int k)
{
    readOne(ctx, voltageTarget(k), voltageReadOffset(k));
}

void onWrite(HandlerContext& ctx, int row)
{
    const Controls& ui = ctx.ui;
    QLineEdit* field = rowField(ui, row);
    // A row outside the table ends here silently, with no message and nothing sent.
    if (!field)
        return;
    // Every check comes before anything changes: a refused write leaves mode, echo and lamp alone.
    const WriteRequest request = buildWrite(row, field->text(), ui.txtStationID->text());
    if (!request) {
        showMessage(kinds::refusalText(request.kind()));
        return;
    }
    ctx.cycle.sendEchoFirst(modbus::Mode::Write, *request);
}

void onReadAll(HandlerContext& ctx)
{
    const Controls& ui = ctx.ui;
    // Comes before the check, so it has taken effect even when the fields are then refused;
    // onWrite does it the other way round.
    ctx.cycle.beginRead();
    // The read-all checks the Modbus fields exactly as the measurement poll does, the length included.
    const modbus::ModbusFields fields = typedModbusFields(ui);
    if (const auto refusal = modbus::checkModbusFields(fields)) {
        showMessage(kinds::refusalText(*refusal));
        return;
    }
    // The mode decides which decoder gets the answer: under ReadOne it would be taken for a single
    // value and go to the field of the last ReadTarget.
    ctx.cycle.sendRead(modbus::Mode::ReadAll,
                       [&fields](modbus::Frame& frame) { fillReadAllFrame(fields, frame); });
}

} // namespace window::parameters
