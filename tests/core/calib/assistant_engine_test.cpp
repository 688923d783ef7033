// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration assistant's as-found read on a sensor whose answers come late: each read is
// retried, the late duplicate of one register's answer comes while the next register is due, and
// no register may be recorded with another's value.

#include "core/calib/assistant_engine.h"
#include "core/calib/calib_session.h"
#include "scripted_line.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "assistant_engine_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

class AsFound : public ::testing::TestWithParam<int>
{
};

TEST_P(AsFound, NoRegisterIsRecordedWithAnothersValue)
{
    application();
    constexpr int kTimeoutMs = 40;
    LateSensorLine line(GetParam());
    calib::AssistantEngine engine(line, modbus::MasterSettings{9600, kTimeoutMs, 2},
                                  params::ReadFields{QStringLiteral("1"), QStringLiteral("3"),
                                                     QStringLiteral("0"), QStringLiteral("2")},
                                  calib::Course::Moisture);
    bool read = false;
    bool failed = false;
    QObject::connect(&engine, &calib::AssistantEngine::asFoundRead, [&read] { read = true; });
    QObject::connect(&engine, &calib::AssistantEngine::failed, [&failed] { failed = true; });
    engine.readAsFound();
    QElapsedTimer clock;
    clock.start();
    while (!read && !failed && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(read || failed);
    if (!read)
        return; // a read that failed says so; it records nothing
    ASSERT_TRUE(engine.session().asFound.has_value());
    const auto& values = *engine.session().asFound;
    EXPECT_EQ(values.size(), calib::courseRegisters(calib::Course::Moisture).size());
    for (const auto& v : values)
        EXPECT_EQ(v.value, LateSensorLine::valueOf(v.reg)) << "register " << v.reg;
}

// Late by 1.25 to 2.5 time-outs: a retry is answered by the late answer of the attempt before.
INSTANTIATE_TEST_SUITE_P(Calib, AsFound, ::testing::Values(50, 70, 100));

} // namespace
