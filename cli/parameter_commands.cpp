// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter commands: read and read-all show registers as the window's read-all shows them,
// write writes one in the window's units and reads it back, and read-all --format recipe gives a
// sensor's setup in the form commission reads.
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/bus/recipe.h"
#include "core/kinds/refusal.h"
#include "core/modbus/answer_check.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "core/text/translated.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// What a row takes: from the lowest register value a write carries, in the row's units, to the
// bound on the typed number; above the largest register value a scaled value is clamped.
QString writeRange(int row)
{
    // The casts to double keep the fraction when the limits are divided by the row's scale: a
    // limit of 255 at scale 10 would be shown as 25.5, where whole-number division could give 25.
    // The 'g' format with ten digits drops trailing zeros, so whole limits print without a decimal
    // point.
    const int scale = params::kRegisterMap[static_cast<std::size_t>(row)].scale;
    QString range = text::translated("CommandLine", "register %1 takes values from %2 to %3")
                        .arg(params::registerOfRow(row))
                        .arg(QString::number(static_cast<double>(params::kLowestWritten) / scale, 'g', 10))
                        .arg(params::kWriteBound);
    // At scale 1 the typed number and the register value are the same, so the upper bound already
    // says everything and no clamping note is added.
    if (scale > 1)
        range += text::translated("CommandLine", ", and writes those above %1 as %1")
                     .arg(QString::number(static_cast<double>(params::kWriteBound) / scale, 'g', 10));
    return range;
}

// Builds the whole recipe before printing any of it. If one of the extra reads fails, the function
// returns that status with nothing on the output, so a partial recipe can't be taken for a
// complete one.
ExitStatus writeRecipe(Session& session, const std::vector<std::optional<std::uint16_t>>& registers)
{
    const Options& options = session.options();
    // Each value as read-all shows it, which the recipe's write turns back into the same register.
    QJsonObject parameters;
    // The loop stops at the shorter of the answer and the register map, so a longer answer can't
    // index past the map. A register without a value is left out of the recipe rather than given
    // as zero.
    for (int row = 0; row < static_cast<int>(registers.size()) && row < params::kRowCount; ++row) {
        if (registers[static_cast<std::size_t>(row)])
            parameters.insert(QString::number(params::registerOfRow(row)),
                              params::readAllText(row, *registers[static_cast<std::size_t>(row)]));
    }
    // The read-all stops short of the PT100's slope and offset: each is read on its own.
    ExitStatus status = ExitStatus::Ok;
    // Starts where the read-all's answer ended, so each remaining row is asked for once. If the
    // answer already covered every row, nothing more is sent.
    for (int row = static_cast<int>(registers.size()); row < params::kRowCount; ++row) {
        const int reg = params::registerOfRow(row);
        const auto answer =
            session.request(modbus::expectRegisters(singleReadFrame(options.stationText, reg)),
                            text::translated("CommandLine", "the read of register %1").arg(reg),
                            stationWho(options.station), status);
        if (!answer)
            return status;
        // In a read answer the station, the function and the byte count take bytes 0 to 2, so the
        // first register starts at byte 3: 01 03 02 00 FA gives 250.
        parameters.insert(QString::number(reg), params::readAllText(row, *modbus::registerAt(*answer, 3)));
    }
    QJsonObject recipe{{QStringLiteral("baud"), options.baud}, {QStringLiteral("parameters"), parameters}};
    // The replacement keeps its own address unless the old one's is asked for.
    recipe.insert(QStringLiteral("address"),
                  options.withAddress ? QJsonValue(options.station) : QJsonValue(bus::kKeepAddress));
    // The indented JSON ends in a line break of its own, and trimming removes it before the text
    // goes to the output.
    session.out().text(QString::fromUtf8(QJsonDocument(recipe).toJson(QJsonDocument::Indented)).trimmed());
    return status;
}

} // namespace

// Registers are read one by one in the order given. The first failed read ends the command, and
// rows already printed stay on the output.
ExitStatus readParameters(Session& session)
{
    const Options& options = session.options();
    Output& out = session.out();
    ExitStatus status = ExitStatus::Ok;
    for (const int reg : options.registers) {
        const int row = params::rowOfRegister(reg);
        // The register number serves the message, while the row's read offset goes into the frame.
        // The two are passed apart because they need not be equal.
        const auto answer = session.readRegister(reg, params::rowReadOffset(row), status);
        if (!answer)
            return status;
        // As the read-all shows it, so that a register reads as one number wherever it is read.
        const std::uint16_t raw = *modbus::registerAt(*answer, 3);
        const QString shown = params::readAllText(row, raw);
        out.row({numberCell("register", reg), textCell("value", shown), numberCell("raw", raw)},
                QStringLiteral("register %1: %2").arg(reg).arg(shown));
        // With the output gone, further reads would only load the line. The status stays as it is
        // here, and Session::run turns an Ok into OutputFailed.
        if (out.failed())
            break;
    }
    return status;
}

// Checks a write twice, first by its echo and then by a separate read. The result's echoed and
// readBack flags tell the caller how far it came, whatever the status says.
WriteResult writeAndReadBack(Session& session, int row, const modbus::Frame& frame, std::uint16_t written)
{
    const Options& options = session.options();
    WriteResult result;
    const int reg = params::registerOfRow(row);
    const QString who = stationWho(options.station);
    const auto echo = session.request(modbus::expectEcho(frame),
                                      text::translated("CommandLine", "the write of register %1").arg(reg),
                                      who, result.status);
    if (!echo)
        return result;
    result.echoed = true;
    // The echo repeats the request, so the value sits behind the station, the function and the
    // two-byte register number, at byte 4.
    const auto echoedValue = modbus::registerAt(*echo, 4);
    // An empty optional is unequal to any number, so an echo without a value is refused here too,
    // and its message shows 0.
    if (echoedValue != written) {
        session.fail(
            text::translated("CommandLine", "%1 echoed the write of register %2 with the value %3, not %4")
                .arg(who)
                .arg(reg)
                .arg(echoedValue.value_or(0))
                .arg(written));
        result.status = ExitStatus::Refused;
        return result;
    }
    const modbus::Frame readBack = singleReadFrame(options.stationText, params::rowReadOffset(row));
    const auto answer = session.request(
        modbus::expectRegisters(readBack),
        text::translated("CommandLine", "the read-back of register %1").arg(reg), who, result.status);
    if (!answer)
        return result;
    // Set before the values are compared, so that writeParameter prints what the register holds
    // even when it isn't what was written.
    result.readBack = true;
    result.readValue = *modbus::registerAt(*answer, 3);
    result.readText = params::decodeSingleRead(*answer, params::rowTarget(row))->text;
    // The comparison is between raw register values, not their texts, so rounding in the display
    // can't hide a difference.
    if (result.readValue != written) {
        session.fail(text::translated("CommandLine", "register %1 of %2 reads back %3 after %4 was written")
                         .arg(reg)
                         .arg(who)
                         .arg(result.readValue)
                         .arg(written));
        result.status = ExitStatus::Refused;
    }
    return result;
}

// Writes the first register of the options only. The request is built and checked before anything
// is sent, so a value that can't be written ends as Usage with the sensor untouched.
ExitStatus writeParameter(Session& session)
{
    const Options& options = session.options();
    Output& out = session.out();
    const int reg = options.registers.front();
    const int row = params::rowOfRegister(reg);
    const params::WriteRequest planned = params::buildWrite(row, options.valueText, options.stationText);
    if (!planned) {
        session.fail(
            text::translated("CommandLine", "write: VALUE '%1' cannot be written to register %2: %3 (%4)")
                .arg(options.valueText)
                .arg(reg)
                .arg(kinds::refusalText(planned.kind()), writeRange(row)));
        return ExitStatus::Usage;
    }
    // Taken from the finished frame and not from the typed text, so a clamped value is compared as
    // it was really sent. Byte 4 is where a write carries its value: 01 06 00 05 00 FA gives 250.
    const std::uint16_t written = *modbus::registerAt(modbus::frameBytes(*planned), 4);
    const WriteResult result = writeAndReadBack(session, row, *planned, written);
    if (result.readBack) {
        out.row({numberCell("register", reg), textCell("value", options.valueText),
                 numberCell("written", written), textCell("read", result.readText)},
                QStringLiteral("register %1: wrote %2, reads back %3")
                    .arg(reg)
                    .arg(written)
                    .arg(result.readText));
    }
    // Clamping is reported only after a write that was echoed and read back correctly. Otherwise
    // Clamped would replace the status of a real failure.
    if (result.status == ExitStatus::Ok && params::writeIsClamped(row, options.valueText)) {
        session.fail(text::translated("CommandLine",
                                      "write: VALUE '%1' is above what register %2 holds: it was "
                                      "written as %3, the largest value")
                         .arg(options.valueText)
                         .arg(reg)
                         .arg(params::rowText(row, written)));
        return ExitStatus::Clamped;
    }
    return result.status;
}

ExitStatus readAll(Session& session)
{
    const Options& options = session.options();
    Output& out = session.out();
    ExitStatus status = ExitStatus::Ok;
    modbus::Frame frame{};
    params::fillReadAllFrame(readFields(options.stationText), frame);
    // Sealing comes after the fields are filled, the same order as in singleReadFrame, because a
    // Modbus checksum covers the bytes before it.
    modbus::sealFrame(frame);
    const auto answer =
        session.request(modbus::expectRegisters(frame), text::translated("CommandLine", "the read-all"),
                        stationWho(options.station), status);
    if (!answer)
        return status;
    const auto registers = modbus::announcedRegisters(*answer);
    // The recipe takes the place of the rows, so the output holds either one or the other. The
    // status is still Ok here, which lets writeRecipe start with its own.
    if (options.recipeFormat)
        return writeRecipe(session, registers);
    for (int row = 0; row < static_cast<int>(registers.size()); ++row) {
        // The answer holds consecutive registers, so the position gives the number: the third
        // value, at row 2, belongs to kReadAllFirstRegister + 2.
        const int reg = params::kReadAllFirstRegister + row;
        const std::uint16_t raw = *registers[static_cast<std::size_t>(row)];
        const QString shown = params::readAllText(row, raw);
        out.row({numberCell("register", reg), textCell("value", shown), numberCell("raw", raw)},
                QStringLiteral("register %1: %2").arg(reg).arg(shown));
    }
    return status;
}

} // namespace cli
