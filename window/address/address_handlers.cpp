// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/address/address_handlers.h"

#include "core/address/address_logic.h"
#include "core/modbus/request_cycle.h"
#include "window/main/controls.h"
#include "window/main/handler_context.h"
#include "window/main/message_box.h"

#include <QLineEdit>

using address::addressText;
using address::changeAddressFrame;
using address::ChangeCheck;
using address::checkAddressChange;
using address::kChangeAnswerByte;
using address::kReadAnswerByte;
using address::readAddressFrame;
using window::Controls;
using window::HandlerContext;
using window::showMessage;

namespace window::addressing {

namespace {

// The address learned becomes the old address of the next change and the station of every
// later request.
void takeAddress(const Controls& ui, const QByteArray& answer, int byteIndex)
{
    // Without an address in the answer, both boxes keep what they held.
    const auto text = addressText(answer, byteIndex);
    if (!text)
        return;
    // This is the box onChangeAddress() reads as the old address, so a second change can follow
    // the first without another read.
    ui.txtSetID[0]->setText(*text);
    ui.txtStationID->setText(*text);
}

} // namespace

// Both modes end in takeAddress() and differ only in which byte of the answer holds the address.
// The decoders keep a reference to the controls, so the controls must outlive them.
void registerDecoders(HandlerContext& ctx)
{
    const Controls& ui = ctx.ui;
    ctx.cycle.registerDecoder(modbus::Mode::ReadAddress,
                              [&ui](const QByteArray& answer) { takeAddress(ui, answer, kReadAnswerByte); });
    ctx.cycle.registerDecoder(modbus::Mode::ChangeAddress, [&ui](const QByteArray& answer) {
        takeAddress(ui, answer, kChangeAnswerByte);
    });
}

void onReadAddress(HandlerContext& ctx)
{
    ctx.cycle.sendEchoFirst(modbus::Mode::ReadAddress, readAddressFrame());
}

void onChangeAddress(HandlerContext& ctx)
{
    // The first box holds the old address, the second the new one. A refused pair is reported with
    // the reason for its kind, and nothing is sent.
    const ChangeCheck check = checkAddressChange(ctx.ui.txtSetID[0]->text(), ctx.ui.txtSetID[1]->text());
    if (!check) {
        showMessage(kinds::refusalText(check.kind()));
        return;
    }
    // Neither box changes here: the new address is taken over only when the ChangeAddress decoder
    // gets an answer, so an unanswered change leaves the old one in use.
    ctx.cycle.sendEchoFirst(modbus::Mode::ChangeAddress, changeAddressFrame(*check));
}

} // namespace window::addressing
