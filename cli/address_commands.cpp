// SPDX-License-Identifier: GPL-3.0-or-later
// The address commands: address asks the one sensor on the line for its address; set-address
// changes a sensor's address and confirms it at the new one.
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/address/address_logic.h"
#include "core/kinds/refusal.h"
#include "core/modbus/answer_check.h"
#include "core/text/translated.h"

namespace cli {

ExitStatus readAddress(Session& session)
{
    ExitStatus status = ExitStatus::Ok;
    modbus::Expectation expectation = modbus::expectRegisters(address::readAddressFrame());
    expectation.anyStation = true; // the sensor answers from its own address
    const auto answer =
        session.request(expectation, text::translated("CommandLine", "the address read (to address 250)"),
                        text::translated("CommandLine", "the sensor"), status);
    if (!answer)
        return status;
    const QString found = *address::addressText(*answer, address::kReadAnswerByte);
    // The broadcast address and the asking address are no sensor's own.
    const int claimed = found.toInt();
    if (claimed == 0 || claimed == address::kReadAddress) {
        session.fail(text::translated(
                         "CommandLine",
                         "the sensor answered the address read with address %1, which is no sensor's address")
                         .arg(claimed));
        return ExitStatus::NoAnswer;
    }
    session.out().row({logging::Cell{QStringLiteral("address"), found, false}},
                      QStringLiteral("address ") + found);
    return status;
}

ExitStatus setAddress(Session& session)
{
    const Options& options = session.options();
    Output& out = session.out();
    const address::ChangeCheck check =
        address::checkAddressChange(options.stationText, options.newAddressText);
    if (!check) {
        session.fail(text::translated("CommandLine", "set-address: NEW '%1' is refused for station %2: %3")
                         .arg(options.newAddressText)
                         .arg(options.station)
                         .arg(kinds::refusalText(check.kind())));
        return ExitStatus::Usage;
    }
    const address::AddressChange change = *check;
    ExitStatus status = ExitStatus::Ok;
    const modbus::Frame frame = address::changeAddressFrame(change);
    const modbus::Expectation expectation = modbus::expectAddressChange(frame);
    // After an unclear answer (none, a bad CRC, a frame that fits nothing) the sensor may well
    // have moved: the new address is asked first, and only then the change tried again.
    const int attempts = options.retries + 1;
    modbus::Transaction t;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        t = session.master().transact(expectation, 0);
        session.noteTransaction(t.status);
        const bool unclear = t.status == modbus::Transaction::Status::NoAnswer ||
                             t.status == modbus::Transaction::Status::BadCrc ||
                             t.status == modbus::Transaction::Status::Malformed;
        if (!unclear)
            break;
        ExitStatus ignored = ExitStatus::Ok;
        if (session.pollStation(change.newAddress, ignored, true)) {
            out.row(
                {numberCell("station", change.oldAddress), numberCell("address", change.newAddress)},
                QStringLiteral("station %1 is now station %2").arg(change.oldAddress).arg(change.newAddress));
            return ExitStatus::Ok;
        }
    }
    if (t.status != modbus::Transaction::Status::Answered) {
        t.attempts = attempts;
        session.fail(session.failure(text::translated("CommandLine", "the address change"),
                                     stationWho(change.oldAddress), t));
        return t.status == modbus::Transaction::Status::Exception ? ExitStatus::Refused
                                                                  : ExitStatus::NoAnswer;
    }
    const std::optional<QByteArray> answer = t.answer;
    // The sensor's own answer carries the new address in byte 3; an echo carries the request's.
    const int reportedAt = answer->size() == static_cast<int>(frame.size()) ? 5 : address::kChangeAnswerByte;
    const QString reported = *address::addressText(*answer, reportedAt);
    if (reported != QString::number(change.newAddress)) {
        session.fail(text::translated("CommandLine", "%1 answered the address change with address %2, not %3")
                         .arg(stationWho(change.oldAddress), reported)
                         .arg(change.newAddress));
        return ExitStatus::Refused;
    }
    if (!session.pollStation(change.newAddress, status)) {
        session.fail(
            text::translated("CommandLine", "station %1 took the change, but no sensor answers a poll at %2")
                .arg(change.oldAddress)
                .arg(change.newAddress));
        return ExitStatus::NoAnswer;
    }
    out.row({numberCell("station", change.oldAddress), numberCell("address", change.newAddress)},
            QStringLiteral("station %1 is now station %2").arg(change.oldAddress).arg(change.newAddress));
    return ExitStatus::Ok;
}

} // namespace cli
