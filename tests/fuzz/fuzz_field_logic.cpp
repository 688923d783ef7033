// SPDX-License-Identifier: GPL-3.0-or-later
// The checks and frames the handlers build from field texts: the Modbus fields and the poll
// frame, the polling interval, a parameter write, and both calibration computations.

#include "core/calib/calib_math.h"
#include "core/measure/poll_logic.h"
#include "core/modbus/modbus_fields.h"
#include "core/numbers/number_rules.h"
#include "core/params/param_logic.h"
#include "fuzz_input.h"

// Takes field texts off the input one after another and feeds them to the poll, interval, write
// and calibration code in turn. The four Modbus fields come first and are used again later: the
// start register for the answer offset, the station for the write. Once the input runs out the
// texts come back empty, so the later steps run on empty fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    // Items in braces are evaluated left to right, so these fields take their bytes in a fixed
    // order.
    const modbus::ModbusFields fields{fuzz::fieldText(data), fuzz::fieldText(data), fuzz::fieldText(data),
                                      fuzz::fieldText(data)};
    // The check's result tests true for a refusal, so a frame is built only from fields that
    // passed.
    if (!modbus::checkModbusFields(fields)) {
        modbus::Frame frame{};
        measure::fillPollFrame(fields, frame);
        fuzz::require(frame[5] >= 1 && frame[5] <= 7);
    }
    modbus::answerOffset(fields.startRegister);

    const measure::IntervalResult interval = measure::pollInterval(fuzz::fieldText(data));
    if (interval)
        fuzz::require(*interval >= 50 && *interval <= 60001);

    // The range starts at -1 so that a negative row reaches the write too.
    const int row = data.ConsumeIntegralInRange<int>(-1, 22);
    params::buildWrite(row, fuzz::fieldText(data), fields.stationId);

    std::array<QString, 6> moisture;
    std::array<QString, 6> voltage;
    for (int k = 0; k < 6; ++k) {
        moisture[k] = fuzz::fieldText(data, 16);
        voltage[k] = fuzz::fieldText(data, 16);
    }
    const calib::MoistureOutcome coefficients = calib::moistureCoefficients(moisture, voltage);
    fuzz::require(coefficients.coefficients.size() <= 5);
    for (const QString& c : coefficients.coefficients)
        fuzz::require(num::isNumber(c));

    const calib::TemperatureOutcome line =
        calib::temperatureCalibration(fuzz::fieldText(data, 16), fuzz::fieldText(data, 16),
                                      fuzz::fieldText(data, 16), fuzz::fieldText(data, 16));
    if (line.failure == calib::Failure::None)
        fuzz::require(num::isNumber(line.slopeText) && num::isNumber(line.offsetText));
    else
        fuzz::require(line.slopeText.isEmpty() && line.offsetText.isEmpty());
    return 0;
}
