// SPDX-License-Identifier: GPL-3.0-or-later
// The window over the network: the field station owns the line of simulated sensors and shares it
// on its RTU-over-TCP front, and the window polls through it as it would through a serial port,
// chosen with --tcp or from the right-click menu's dialog, remembered for the next start, greyed
// while the station is away and polling again once it is back. The calibration assistant runs a
// whole PT100 course through the front while the station keeps publishing every sensor on MQTT.

#include "core/calib/calib_report.h"
#include "core/calib/calib_session.h"
#include "core/calib/record_file.h"
#include "core/port/ms_comm.h"
#include "station_harness.h"
#include "window/assistant/assistant_dialog.h"
#include "window/main/language_choice.h"
#include "window/main/port_settings.h"
#include "window/network/network_choice.h"
#include "window_harness.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <map>

using window::Controls;

namespace {

// Station 1's probe in soil of 24 % at 18.5 ℃: a factory-set sensor reads 40.0 % and 24.8 ℃.
constexpr double kMoisture = 24.0;
constexpr double kTemperature = 18.5;
// The tests compare these strings with the text of the readouts, so the one decimal place is part
// of what is expected.
const QString kShownMoisture = QStringLiteral("40.0");
const QString kShownTemperature = QStringLiteral("24.8");

// Goes into the station's configuration and also sets the limit of the last test, which allows a
// gap of 2 * 500 = 1000 ms between two readings of one sensor.
constexpr int kStationIntervalMs = 500;

// Eight simulated sensors on a pseudo-terminal in this process, and the station program owning
// that line, polling them every kStationIntervalMs, publishing to the broker at `mqttPort` (none
// listening by default) and sharing the line on its RTU-over-TCP front at a free loopback port.
class StationRig
{
public:
    // `writes`: the front passes writes on (a calibration writes the sensor's registers).
    explicit StationRig(const QString& folder, int mqttPort = stationtest::freePort(), bool writes = false)
        : m_folder(folder)
    {
        // If the simulated line does not start, the constructor returns here with m_ok still false
        // and no station program made, so a test has to check ok() before it uses the rig.
        m_sensors = std::make_unique<sim::SimulatedSensor>();
        if (!m_sensors->start())
            return;
        std::vector<sim::SensorSetup> sensors;
        // The addresses match the "1-8" of the configuration below. Station 1 gets the known 24.0
        // and 18.5, the others values that follow their address: station 3 starts at moisture 23.0
        // and temperature 13.0.
        for (int address = 1; address <= 8; ++address) {
            sim::SensorSetup setup;
            setup.address = static_cast<std::uint8_t>(address);
            setup.moisture = address == 1 ? kMoisture : 20.0 + address;
            setup.temperature = address == 1 ? kTemperature : 10.0 + address;
            sensors.push_back(setup);
        }
        m_sensors->replaceSensors(sensors);
        // The port is picked once and written to the configuration, so a station started again
        // from the same file listens where the window is already trying to connect.
        m_front = stationtest::freePort();
        m_config = QDir(folder).filePath(QStringLiteral("station.yaml"));
        // Each arg() fills the lowest numbered marker still left, so the chain has to follow the
        // numbers and not the order in the text, where %5 stands before %4. The broker port goes
        // to %1, the state folder and the device together to %2 and %3, the front's port to %4,
        // 500 to %5 and true or false to %6.
        stationtest::writeFile(
            m_config, QStringLiteral("name: net\nmqtt: {host: 127.0.0.1, port: %1}\nstate_directory: %2\n"
                                     "lines:\n  - name: bus1\n    device: %3\n    stations: \"1-8\"\n"
                                     "    interval_ms: %5\n    retries: 0\n"
                                     "    rtu_over_tcp: {listen: \"127.0.0.1:%4\", writes: %6}\n")
                          .arg(mqttPort)
                          .arg(QDir(folder).filePath(QStringLiteral("state")),
                               QString::fromStdString(m_sensors->devicePath()))
                          .arg(m_front)
                          .arg(kStationIntervalMs)
                          .arg(writes ? QStringLiteral("true") : QStringLiteral("false")));
        m_ok = startStation();
    }

    // True only if the sensors started and the station logged both its front and its line as open
    // within startStation().
    bool ok() const { return m_ok; }
    port::HostPort front() const { return port::HostPort{QStringLiteral("127.0.0.1"), m_front}; }
    sim::SimulatedSensor& sensors() { return *m_sensors; }

    // Serves the first start and a restart after killStation() alike, since the configuration file
    // is left as it was. It returns true only after the log shows the front listening and the
    // serial line open, so a window started next has something to connect to.
    bool startStation()
    {
        m_station = std::make_unique<stationtest::StationProgram>();
        return m_station->start(m_config) && m_station->awaitLog(QStringLiteral("RTU over TCP on")) &&
               m_station->awaitLog(QStringLiteral("line bus1 open"));
    }
    // As a station that is stopped or crashes: its front closes every connection.
    void killStation()
    {
        // SIGKILL cannot be caught, so the station runs no shutdown code of its own and the system
        // closes its sockets.
        m_station->signal(SIGKILL);
        m_station->wait();
    }
    // Empty when the constructor gave up before making a station, which lets the tests print it in
    // a failed check of ok() without looking first.
    QString log() { return m_station ? m_station->log() : QString(); }

private:
    QString m_folder;
    // Declared before m_station and therefore destroyed after it: the station program goes before
    // the pseudo-terminal it has open.
    std::unique_ptr<sim::SimulatedSensor> m_sensors;
    std::uint16_t m_front = 0;
    QString m_config;
    std::unique_ptr<stationtest::StationProgram> m_station;
    bool m_ok = false;
};

// A window whose COM1 opens nothing: only the network line reaches a sensor.
HarnessOptions windowOptions(bool remembered = false)
{
    HarnessOptions options;
    options.startSensor = false;
    options.device = "/nonexistent/tr58h61-no-port";
    // The tests call start() themselves, because some first put a network line into the port
    // context for the start to pick up.
    options.startTool = false;
    options.rememberedNetworkLine = remembered;
    return options;
}

// Looks at the first readout only and takes it for the rest.
bool readoutsGrey(const Controls& ui)
{
    return ui.txtValue[0]->palette().color(QPalette::Text) == QColor(Qt::gray);
}

// Compares the text alone, so it stays true for values left from an earlier reading. A test that
// needs a fresh reading has to clear a field first, as the lost station test does.
bool showsStationOne(const Controls& ui)
{
    return ui.txtValue[0]->text() == kShownMoisture && ui.txtValue[1]->text() == kShownTemperature;
}

// Goes the operator's way, from a right click on the label to the menu entry. Returns null if the
// menu or its entry is missing or if no dialog is visible within two seconds, so callers check the
// result before using it.
window::NetworkDialog* openNetworkDialog(WindowHarness& window)
{
    QMenu* menu = rightClick(window.ui().frmMain->findChild<QLabel*>(QStringLiteral("Label3")));
    if (!menu || !chooseFromMenu(menu, QStringLiteral("通过网络连接…")))
        return nullptr;
    window::NetworkDialog* dialog = nullptr;
    // Waiting with qWaitFor keeps the event loop running, which the dialog needs in order to
    // appear.
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = window.tool().window().findChild<window::NetworkDialog*>();
            return dialog && dialog->isVisible();
        },
        2000);
    return shown ? dialog : nullptr;
}

// The type and the object name must both match; otherwise findChild gives null.
template <typename T> T* child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Presses Next once the page allows it and returns true only when the wizard has really moved. A
// page that never enables the button, or that refuses to be left, gives false after 15 or 5
// seconds.
bool nextPage(window::assistant::AssistantDialog* d)
{
    QAbstractButton* button = d->button(QWizard::NextButton);
    if (!QTest::qWaitFor([&] { return button->isEnabled() && button->isVisible(); }, 15000))
        return false;
    // Taken before the click, as the page may already have changed when mouseClick returns.
    const int before = d->currentId();
    QTest::mouseClick(button, Qt::LeftButton);
    return QTest::qWaitFor([&] { return d->currentId() != before; }, 5000);
}

// setText() does not run its text past a validator, so values such as "4001a" reach the connect
// button as given.
void fillDialog(window::NetworkDialog* dialog, const QString& host, const QString& port)
{
    dialog->findChild<QLineEdit*>(QStringLiteral("networkHost"))->setText(host);
    dialog->findChild<QLineEdit*>(QStringLiteral("networkPort"))->setText(port);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("networkConnect")), Qt::LeftButton);
}

} // namespace

// Tests with a station declare the temporary folder before the rig and the rig before the window.
// Locals are destroyed in reverse, so the window goes first, then the station, and the folder they
// used last.
class NetworkWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. On Linux Qt takes the configuration folder from
    // XDG_CONFIG_HOME, so the variable is set before any window exists, to keep the user's own
    // settings out of the tests.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // Qt Test calls this before every test function and every data row, so a line remembered by
    // one test is not found by the next. A missing file only makes remove() return false, which is
    // ignored.
    void init() { QFile::remove(window::toolSettingsPath()); }

    void pollsThroughTheStationsFront()
    {
        QTemporaryDir dir;
        StationRig rig(dir.path());
        QVERIFY2(rig.ok(), qPrintable(rig.log()));
        WindowHarness window(windowOptions());
        // As --tcp 127.0.0.1:PORT starts it.
        window.tool().portContext().startNetworkLine = rig.front();
        // startNetworkLine has to be set before this call; afterwards the line's name is the
        // current entry of the port list and the port is open.
        window.tool().start();
        const Controls& ui = window.ui();
        QCOMPARE(ui.Combo1->currentText(), rig.front().name());
        QVERIFY(window.tool().comm().portOpen());

        ui.cmdOneM->click();
        QTRY_VERIFY_WITH_TIMEOUT(showsStationOne(ui), 10000);
        // Another station through the same front, as the operator types its address.
        ui.cmdStopOnce->click();
        // Sensors are indexed from 0 in address order, so station 3 is index 2. Its moisture goes
        // from 23.0 to the known 24.0, for which "40.0" is expected; its temperature stays at
        // 13.0, so only the first readout is compared.
        rig.sensors().changeSensor(3 - 1, [](sim::SensorModel& model) { model.setMoisture(kMoisture); });
        window.typeInto(ui.txtStationID, QStringLiteral("3"));
        ui.comDoOnce->click();
        QTRY_COMPARE_WITH_TIMEOUT(ui.txtValue[0]->text(), kShownMoisture, 10000);
        QVERIFY2(window.messages().empty(), qPrintable(window.messageTexts().join(QLatin1Char('\n'))));
    }

    // Each row makes one field wrong and keeps the other valid, so the message can only be about
    // the wrong one. The expected text is the whole message, including the rejected input at its
    // end.
    void dialogRefusesWhatIsNoHostAndPort_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("port 0") << "127.0.0.1"
                                << "0"
                                << "端口应为 1 到 65535 之间的整数：0";
        // 0 and 65536 are the nearest values outside the allowed 1 to 65535, one on each side.
        QTest::newRow("port too high") << "127.0.0.1"
                                       << "65536"
                                       << "端口应为 1 到 65535 之间的整数：65536";
        QTest::newRow("port not a number") << "127.0.0.1"
                                           << "4001a"
                                           << "端口应为 1 到 65535 之间的整数：4001a";
        // With nothing entered there is nothing to quote, so the message ends at its colon.
        QTest::newRow("no port") << "127.0.0.1"
                                 << ""
                                 << "端口应为 1 到 65535 之间的整数：";
        QTest::newRow("no host") << ""
                                 << "4001"
                                 << "请输入主机名或地址";
        QTest::newRow("a shell's words") << "x;rm -rf ~"
                                         << "4001"
                                         << "不是主机名或地址：x;rm -rf ~";
        QTest::newRow("a space") << "station one"
                                 << "4001"
                                 << "不是主机名或地址：station one";
        // Has the form of an IPv6 address, but z is not a hexadecimal digit.
        QTest::newRow("not an IPv6 address") << "fe80::zz"
                                             << "4001"
                                             << "不是主机名或地址：fe80::zz";
    }

    void dialogRefusesWhatIsNoHostAndPort()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, message);
        // No station is started, since a refused entry must not lead to a connection.
        WindowHarness window(windowOptions());
        window.tool().start();
        window::NetworkDialog* dialog = openNetworkDialog(window);
        QVERIFY(dialog);
        fillDialog(dialog, host, port);
        // Comparing the whole list also proves that there was exactly one message.
        QCOMPARE(window.messageTexts(), QStringList{message});
        // The dialog stays for a correction, and nothing changed behind it.
        QVERIFY(dialog->isVisible());
        QVERIFY(!window.tool().comm().networkLine());
        // init() removed the file before this row, so finding one here would mean that the refused
        // entry was saved.
        QVERIFY(!QFile::exists(window::toolSettingsPath()));
    }

    // Three windows run one after another against the same station. The inner blocks destroy each
    // window before the next is made, which stands for closing and starting the program, and only
    // the settings file carries the choice across.
    void theChoiceSurvivesARestartUntilAComPortIsChosen()
    {
        QTemporaryDir dir;
        StationRig rig(dir.path());
        QVERIFY2(rig.ok(), qPrintable(rig.log()));
        {
            WindowHarness window(windowOptions(true));
            window.tool().start();
            window::NetworkDialog* dialog = openNetworkDialog(window);
            QVERIFY(dialog);
            fillDialog(dialog, QStringLiteral("127.0.0.1"), QString::number(rig.front().port));
            QVERIFY2(window.messages().empty(), qPrintable(window.messageTexts().join(QLatin1Char('\n'))));
            QCOMPARE(window.ui().Combo1->currentText(), rig.front().name());
            window.ui().comDoOnce->click();
            QTRY_VERIFY_WITH_TIMEOUT(showsStationOne(window.ui()), 10000);
        }
        {
            // Nobody opens the dialog in this window, so the line in the list has to come from
            // what the first one saved.
            WindowHarness window(windowOptions(true));
            window.tool().start();
            QCOMPARE(window.ui().Combo1->currentText(), rig.front().name());
            window.ui().comDoOnce->click();
            QTRY_VERIFY_WITH_TIMEOUT(showsStationOne(window.ui()), 10000);
            // Back to the serial port by its entry in the list.
            window.choosePort(1);
            QVERIFY(!window.tool().comm().networkLine());
        }
        // The third start shows that choosing COM1 was remembered too, and not just applied to the
        // window where it happened.
        WindowHarness window(windowOptions(true));
        window.tool().start();
        QCOMPARE(window.ui().Combo1->currentText(), QStringLiteral("COM1"));
        QVERIFY(!window.tool().comm().networkLine());
    }

    void theDialogGoesBackToTheSerialPort()
    {
        QTemporaryDir dir;
        StationRig rig(dir.path());
        QVERIFY2(rig.ok(), qPrintable(rig.log()));
        WindowHarness window(windowOptions(true));
        window.tool().start();
        // Sets the line directly, without the dialog, so that the dialog opened next has a current
        // line to show.
        window::chooseNetworkLine(window.tool().portContext(), rig.front());
        QVERIFY(window.tool().comm().portOpen());
        window::NetworkDialog* dialog = openNetworkDialog(window);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("networkPort"))->text(),
                 QString::number(rig.front().port));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("networkSerial")), Qt::LeftButton);
        QVERIFY(!window.tool().comm().networkLine());
        QCOMPARE(window.ui().Combo1->currentText(), QStringLiteral("COM1"));
        // findText() gives -1 for a missing text: the network entry must leave the list, not just
        // lose the selection.
        QCOMPARE(window.ui().Combo1->findText(rig.front().name()), -1);
    }

    void aLostStationGreysTheReadoutsUntilItIsBack()
    {
        QTemporaryDir dir;
        StationRig rig(dir.path());
        QVERIFY2(rig.ok(), qPrintable(rig.log()));
        WindowHarness window(windowOptions());
        window.tool().portContext().startNetworkLine = rig.front();
        window.tool().start();
        const Controls& ui = window.ui();
        ui.cmdOneM->click();
        QTRY_VERIFY_WITH_TIMEOUT(showsStationOne(ui), 10000);
        QVERIFY(!readoutsGrey(ui));

        rig.killStation();
        QTRY_VERIFY_WITH_TIMEOUT(readoutsGrey(ui), 10000);
        // The two checks together tell a lost line from one that was closed on purpose: the port
        // is not open, yet it is still waiting for its device.
        QVERIFY(!window.tool().comm().portOpen());
        QVERIFY(window.tool().comm().awaitingDevice());
        // The last values stay, in grey.
        QVERIFY(showsStationOne(ui));
        // A request meanwhile says which line does not answer and what to look at.
        const auto saysTheLineIsDown = [&] {
            // One message has to match on both counts, beginning with the line's name and
            // containing the text about the connection. Other messages may be in the list as well.
            for (const window::Message& m : window.messages())
                if (m.informative.startsWith(rig.front().name() + QStringLiteral(": ")) &&
                    m.informative.contains(QStringLiteral("网络线路连不上")))
                    return true;
            return false;
        };
        ui.comDoOnce->click();
        QTRY_VERIFY_WITH_TIMEOUT(saysTheLineIsDown(), 10000);

        // The same configuration gives the same port, so the window can get back without a new
        // choice of line.
        QVERIFY2(rig.startStation(), qPrintable(rig.log()));
        QTRY_VERIFY_WITH_TIMEOUT(!readoutsGrey(ui), 15000);
        // Polling goes on by itself, through the new connection.
        ui.txtValue[0]->clear();
        // The grey readouts had kept the right values, so without the clearing this would be true
        // at once. Now a new reading has to fill the field.
        QTRY_VERIFY_WITH_TIMEOUT(showsStationOne(ui), 10000);
        QVERIFY(ui.Timer2->isActive());
    }

    void theAssistantCalibratesStationThreeWhileTheStationPublishesEveryone()
    {
        // The test needs the real broker and its command line subscriber, and is skipped where
        // either is not on the path.
        for (const char* program : {"mosquitto", "mosquitto_sub"})
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                QSKIP("Mosquitto is not installed");
        QTemporaryDir dir;
        const QString brokerFolder = dir.filePath(QStringLiteral("broker"));
        QDir().mkpath(brokerFolder);
        // The broker runs before the subscriber and the station that connect to it, and the
        // subscriber is made before the station so that it can follow the readings from early on.
        stationtest::Broker broker(brokerFolder);
        QVERIFY(broker.start());
        stationtest::Subscriber subscriber(broker.port(), QStringLiteral("net-%1").arg(::getpid()));
        // The last argument lets writes through the front; without it the calibration could not
        // store its result in the sensor.
        StationRig rig(dir.path(), broker.port(), true);
        QVERIFY2(rig.ok(), qPrintable(rig.log()));
        // Station 3's probe settles as a real one does, with a little noise.
        rig.sensors().changeSensor(3 - 1, [](sim::SensorModel& m) { m.settling = {0.3, 1.0}; });
        // Stands for putting station 3's probe at another reference point while the station goes
        // on polling the line.
        const auto moveProbe = [&rig](double ohms) {
            rig.sensors().changeSensor(3 - 1, [ohms](sim::SensorModel& m) { m.setResistance(ohms); });
        };

        WindowHarness window(windowOptions());
        window.tool().portContext().startNetworkLine = rig.front();
        window.tool().start();
        // The address is entered before the assistant is opened, and the record is later expected
        // to name station 3.
        window.typeInto(window.ui().txtStationID, QStringLiteral("3"));
        QVERIFY(window.activate());
        QMenu* menu = rightClick(window.ui().frmMain, QPoint(3, 3));
        QVERIFY(menu && chooseFromMenu(menu, QString::fromUtf8("标定向导…")));
        window::assistant::AssistantDialog* d = nullptr;
        QVERIFY(window.waitFor([&] {
            d = window.ui().frmMain->findChild<window::assistant::AssistantDialog*>();
            return d && d->isVisible();
        }));
        const QString record = dir.filePath(QStringLiteral("calibrations.jsonl"));
        child<QLineEdit>(d, "recordPath")->setText(record);
        child<QRadioButton>(d, "coursePt100")->setChecked(true);
        child<QLineEdit>(d, "operatorName")->setText(QStringLiteral("Wang"));
        child<QLineEdit>(d, "instrument")->setText(QStringLiteral("Fluke 1524"));
        child<QSpinBox>(d, "interval")->setValue(100);
        child<QSpinBox>(d, "minReadings")->setValue(10);
        child<QDoubleSpinBox>(d, "windowSeconds")->setValue(2.0);
        child<QDoubleSpinBox>(d, "bound")->setValue(2.0);
        child<QLineEdit>(d, "tolerance")->setText(QStringLiteral("0.5"));
        QVERIFY(nextPage(d));
        QVERIFY(nextPage(d));
        // The same text sets the probe and is typed as the reference, so both agree exactly. For a
        // PT100, 100 and 119.4 ohms are about 0 ℃ and 50 ℃.
        for (const char* reference : {"100", "119.4"}) {
            moveProbe(QString::fromLatin1(reference).toDouble());
            QLineEdit* field = child<QLineEdit>(d, "reference");
            field->clear();
            QTest::keyClicks(field, QString::fromLatin1(reference));
            QPushButton* capture = child<QPushButton>(d, "capture");
            // The probe has just been moved and settles gradually, so the button may take a while
            // to be enabled; clicking earlier would capture nothing.
            QVERIFY(window.waitFor([&] { return capture->isEnabled(); }, 20000));
            QTest::mouseClick(capture, Qt::LeftButton);
        }
        QVERIFY(nextPage(d));
        QVERIFY(nextPage(d));
        QTest::mouseClick(child<QPushButton>(d, "write"), Qt::LeftButton);
        // Next becomes available again after the write, which travels through the station's front
        // between its own polls, hence the long limit.
        QVERIFY(window.waitFor([&] { return d->button(QWizard::NextButton)->isEnabled(); }, 20000));
        QVERIFY(nextPage(d));
        QPushButton* leftCapture = child<QPushButton>(d, "leftCapture");
        // After the write the same two points are measured again, this time without typing a
        // reference. If a point does not become ready, the failure prints the page's own title and
        // stability text.
        for (const double ohms : {100.0, 119.4}) {
            moveProbe(ohms);
            QVERIFY2(window.waitFor([&] { return leftCapture->isEnabled(); }, 20000),
                     qPrintable(child<QLabel>(d, "leftTitle")->text() +
                                child<QLabel>(d, "leftStability")->text()));
            QTest::mouseClick(leftCapture, Qt::LeftButton);
        }
        QVERIFY(window.waitFor([&] { return d->button(QWizard::FinishButton)->isEnabled(); }, 10000));
        // Read before the dialog is accepted, so the session must already be in the file once
        // Finish is enabled.
        const std::vector<calib::Session> sessions = calib::readRecord(record).sessions;
        QCOMPARE(sessions.size(), 1u);
        QCOMPARE(sessions[0].outcome, calib::Outcome::Calibrated);
        QCOMPARE(sessions[0].station, 3);
        // The record names the network line as its port, just as the port list shows it.
        QCOMPARE(sessions[0].port, rig.front().name());
        QCOMPARE(calib::courseVerdict(sessions[0]), calib::Verdict::Pass);
        d->accept();

        // Every station's readings went on at the station's own pace meanwhile: no gap between
        // two of one station's readings over twice the interval.
        QVERIFY(window.waitFor([&] { return !subscriber.messages().empty(); }, 10000));
        // Collects the time stamps of the readings by station number, the last part of the topic.
        std::map<int, std::vector<QDateTime>> times;
        for (const stationtest::Message& m : subscriber.messages()) {
            const QJsonObject o = m.json();
            // Keeps topics of four parts whose message has a "seq". In a topic of the form
            // a/b/c/7, section 3 is "7", so the reading counts for station 7.
            if (m.topic.count(QLatin1Char('/')) != 3 || !o.contains(QStringLiteral("seq")))
                continue;
            times[m.topic.section(QLatin1Char('/'), 3).toInt()].push_back(
                QDateTime::fromString(o[QStringLiteral("time")].toString(), Qt::ISODateWithMs));
        }
        QCOMPARE(static_cast<int>(times.size()), 8);
        for (auto& [station, readings] : times) {
            // Sorted by the time in the message, so the order in which messages arrived does not
            // matter for the gaps.
            std::sort(readings.begin(), readings.end());
            // With too few readings the gap check would prove little; with one it would compare
            // nothing.
            QVERIFY2(readings.size() >= 10, qPrintable(QString::number(station)));
            // Starts at 1 because each reading is compared with the one before. Readings at 0, 500
            // and 1500 ms pass, as the last gap is exactly 1000 ms; one at 1501 ms would fail.
            for (std::size_t k = 1; k < readings.size(); ++k)
                QVERIFY2(readings[k - 1].msecsTo(readings[k]) <= 2 * kStationIntervalMs,
                         qPrintable(QStringLiteral("station %1: %2 to %3")
                                        .arg(station)
                                        .arg(readings[k - 1].toString(Qt::ISODateWithMs),
                                             readings[k].toString(Qt::ISODateWithMs))));
        }
    }

private:
    // Holds the configuration folder for the whole run; it is deleted with the test object, after
    // the last test.
    QTemporaryDir m_config;
};

QTEST_MAIN(NetworkWindowTest)
#include "network_window_test.moc"
