// SPDX-License-Identifier: GPL-3.0-or-later
// A port that fails to open says why, where the operator looks and without a new dialog: in the
// tooltip of the chosen port entry and of the red lamp, once on standard error, and for a
// permission the user lacks, the group to join. Every message and step stays as it was: the
// first request still finds the port closed and says so.

#include "core/modbus/request_cycle.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "core/port/serial_device.h"
#include "core/text/language.h"
#include "core/text/translated.h"
#include "ordinary_user.h"
#include "raw_line.h"
#include "window/main/lamp.h"
#include "window_harness.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using window::frontLamp;
using window::Lamp;

namespace {

const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");
const QString kLampToolTip = QStringLiteral("数据采集通讯状态指示");

// What the process writes on standard error while it lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

HarnessOptions openingDevice(const QString& device)
{
    HarnessOptions options;
    options.device = device.toStdString();
    options.startSensor = false;
    return options;
}

// The window as the operator meets a port that did not open, checked wherever it runs: the
// window opens with the green lamp; the entry and the red lamp name the reason; the first
// request says what it always said and brings the red lamp, which still names the reason.
// The box keeps its text and says under it why, and what to do: `remedy` in the window's words.
void checkFailureShown(WindowHarness& w, const QString& device, const QString& reason, const QString& advice,
                       const QString& remedy)
{
    const QString told = device + QStringLiteral(": ") + reason;
    QVERIFY(!w.tool().comm().portOpen());
    QCOMPARE(frontLamp(w.ui()), Lamp::Green);
    QCOMPARE(w.ui().Combo1->currentIndex(), 0);
    const QString entryTip = w.ui().Combo1->itemData(0, Qt::ToolTipRole).toString();
    QVERIFY2(entryTip.startsWith(told), qPrintable(entryTip));
    QVERIFY2(entryTip.contains(advice), qPrintable(entryTip));
    QVERIFY(w.messages().empty());

    w.ui().Combo1->showPopup(); // the list brought up to date keeps the reason
    QCOMPARE(w.ui().Combo1->itemData(0, Qt::ToolTipRole).toString(), entryTip);
    w.ui().Combo1->hidePopup();

    QTest::mouseClick(w.ui().comDoOnce, Qt::LeftButton);
    QCOMPARE(w.messageTexts(), QStringList{kPortClosed});
    const QString informative = w.messages().front().informative;
    QVERIFY2(informative.startsWith(told), qPrintable(informative));
    QVERIFY2(informative.contains(remedy), qPrintable(informative));
    QCOMPARE(frontLamp(w.ui()), Lamp::Red);
    QCOMPARE(w.ui().imgNotConnected->toolTip(), kLampToolTip + QLatin1Char('\n') + entryTip);
    QTest::mouseClick(w.ui().comDoOnce, Qt::LeftButton);
}

// A lock file of `device` where the serial port library looks for it, as root's tool leaves it when
// killed: naming a process that is gone, or empty. Its path; empty when none could be made.
QString leaveLock(const QString& device, bool empty)
{
    // The first folder the library looks in, which Debian keeps for everyone, sticky.
    const QString place = port::MSComm::lockFileCandidates(port::resolvedDevice(device)).first();
    if (!QFileInfo(QFileInfo(place).path()).isWritable())
        return {};
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0); // now a process that no longer exists
    QFile file(place);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    if (!empty)
        file.write(
            QStringLiteral("%1\ntr58h61-tool\n%2\n").arg(child).arg(QSysInfo::machineHostName()).toUtf8());
    file.close();
    ::chmod(QFile::encodeName(place).constData(), 0644);
    return place;
}

int count(const QByteArray& text, const QString& what)
{
    return int(text.count(what.toLocal8Bit()));
}

} // namespace

class PortFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void missingDeviceSaysSo()
    {
        const QString device = QStringLiteral("/dev/ttyUSB-t58field-absent");
        StandardErrorCapture errors;
        WindowHarness w(openingDevice(device));
        checkFailureShown(w, device, QStringLiteral("No such file or directory"),
                          QStringLiteral("plug the adapter in"), QStringLiteral("请插上串口适配器"));
        w.choosePort(1); // trying again tells nothing new
        const QByteArray told = errors.text();
        QCOMPARE(count(told, device + QStringLiteral(": No such file or directory")), 1);
    }

    // Another program that holds the port through its lock file, as every Qt serial program
    // does; once it lets go, choosing the port opens it and the reason goes away.
    void deviceHeldByAnotherProgramSaysByWhom()
    {
        RawLine line;
        QVERIFY(line.ok());
        const QString device = QString::fromStdString(line.devicePath());
        auto other = std::make_unique<QSerialPort>(device);
        QVERIFY(other->open(QIODevice::ReadWrite));
        StandardErrorCapture errors;
        WindowHarness w(openingDevice(device));
        const QString holder = QStringLiteral("(pid %1)").arg(QCoreApplication::applicationPid());
        checkFailureShown(w, device, QString(), holder + QStringLiteral(": close it"),
                          holder + QStringLiteral(" 使用：请关闭它"));
        QCOMPARE(count(errors.text(), QStringLiteral("Held by")), 1);

        other.reset();
        w.takeMessages();
        w.choosePort(1);
        QVERIFY(w.tool().comm().portOpen());
        QCOMPARE(w.ui().Combo1->itemData(0, Qt::ToolTipRole).toString(), device);
        QCOMPARE(w.ui().imgNotConnected->toolTip(), kLampToolTip);
        QVERIFY(w.messages().empty());
    }

    // A lock left by a process that is gone is taken over where the user may remove it (its owner,
    // or root): the port opens and nothing is told.
    void aLeftLockIsTakenOverWhereTheUserMay_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("lock of a killed process") << false;
        QTest::newRow("empty lock") << true;
    }
    void aLeftLockIsTakenOverWhereTheUserMay()
    {
        QFETCH(bool, empty);
        RawLine line;
        QVERIFY(line.ok());
        const QString device = QString::fromStdString(line.devicePath());
        const QString lock = leaveLock(device, empty);
        QVERIFY(!lock.isEmpty());
        const auto removeLock = qScopeGuard([&lock] { QFile::remove(lock); });
        StandardErrorCapture errors;
        WindowHarness w(openingDevice(device));
        QVERIFY2(w.tool().comm().portOpen(), qPrintable(w.tool().comm().openFailure().text()));
        QVERIFY(w.messages().empty());
        QVERIFY(errors.text().isEmpty());
    }

    // The exclusive open binds no root: a device that another copy of the tool holds under another
    // name (a symlink, a /dev/serial/by-id name against the kernel's) is refused by its lock,
    // whatever name either used.
    void aDeviceHeldUnderAnotherNameIsInUse_data()
    {
        QTest::addColumn<bool>("heldByLink");
        QTest::newRow("held by a link, opened by its name") << true;
        QTest::newRow("held by its name, opened by a link") << false;
    }
    void aDeviceHeldUnderAnotherNameIsInUse()
    {
        QFETCH(bool, heldByLink);
        RawLine line;
        QVERIFY(line.ok());
        QTemporaryDir dir;
        const QString name = QString::fromStdString(line.devicePath());
        const QString link = dir.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"));
        QVERIFY(QFile::link(name, link));
        qputenv("TR58H61_COM2", (heldByLink ? link : name).toLocal8Bit());
        const auto unset = qScopeGuard([] { qunsetenv("TR58H61_COM2"); });
        port::MSComm other;
        QVERIFY(other.setCommPort(2));
        QVERIFY(other.setPortOpen(true));

        StandardErrorCapture errors;
        WindowHarness w(openingDevice(heldByLink ? name : link));
        QVERIFY(!w.tool().comm().portOpen());
        QCOMPARE(w.tool().comm().openFailure().cause, port::PortOpenFailure::Cause::InUse);
        other.setPortOpen(false);
        w.choosePort(1);
        QVERIFY(w.tool().comm().portOpen());
    }

    // What an ordinary user meets; CI runs as root, who opens any device, so the test makes a
    // user and runs itself again as that user for the part the user sees.
    void asAnOrdinaryUser_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("permission denied") << "permission denied";
        QTest::newRow("opened exclusively") << "opened exclusively";
        // Root's tool killed in the sticky lock folder: its lock names a process that is gone,
        // or nothing at all when the kill came between creating and filling it.
        QTest::newRow("lock of a killed process") << "lock of a killed process";
        QTest::newRow("empty lock") << "empty lock";
    }
    void asAnOrdinaryUser()
    {
        QFETCH(QString, situation);
        if (qEnvironmentVariableIsSet("TR58H61_TEST_AS_USER")) {
            seenByTheUser(situation);
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs root to make an ordinary user and set the device's owner");
        OrdinaryUser user;
        QVERIFY2(user.ok(), qPrintable(user.error()));
        RawLine line;
        QVERIFY(line.ok());
        const QByteArray device = QByteArray::fromStdString(line.devicePath());
        // A lock that a killed program left for an earlier terminal of this number is none of
        // this test's making.
        for (const QString& path : port::MSComm::lockFileCandidates(QString::fromLocal8Bit(device)))
            QFile::remove(path);

        // A real adapter: root's, in group dialout, readable and writable by the group.
        const group* dialout = ::getgrnam("dialout");
        QVERIFY2(dialout, "no group dialout");
        QCOMPARE(::chown(device.constData(), 0, dialout->gr_gid), 0);
        int holder = -1;
        const auto release = qScopeGuard([&holder] {
            if (holder >= 0)
                ::close(holder);
        });
        QString lock;
        const auto removeLock = qScopeGuard([&lock] {
            if (!lock.isEmpty())
                QFile::remove(lock);
        });
        if (situation == QLatin1String("permission denied")) {
            QCOMPARE(::chmod(device.constData(), 0660), 0);
        } else if (situation.contains(QLatin1String("lock"))) {
            QCOMPARE(::chmod(device.constData(), 0666), 0);
            lock = leaveLock(QString::fromLocal8Bit(device), situation == QLatin1String("empty lock"));
            QVERIFY(!lock.isEmpty());
        } else {
            // Another program opened it for itself alone (TIOCEXCL), taking no lock file.
            QCOMPARE(::chmod(device.constData(), 0666), 0);
            holder = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            QVERIFY(holder >= 0);
            QCOMPARE(::ioctl(holder, TIOCEXCL), 0);
        }

        QTemporaryDir folder;
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString program = copyOfThisProgram(folder.path(), env);
        QVERIFY(!program.isEmpty());
        env.insert(QStringLiteral("TR58H61_TEST_AS_USER"), user.name());
        env.insert(QStringLiteral("TR58H61_TEST_DEVICE"), QString::fromLocal8Bit(device));
        env.insert(QStringLiteral("TR58H61_TEST_LOCK"), lock);
        const OrdinaryUser::Run run =
            user.run(program, {QStringLiteral("asAnOrdinaryUser:") + situation}, env);
        QVERIFY2(run.exitCode == 0, (run.output + run.errors).constData());
        const QString reason = situation == QLatin1String("permission denied")
                                   ? QStringLiteral(": Permission denied")
                               : situation == QLatin1String("opened exclusively")
                                   ? QStringLiteral(": Device or resource busy")
                                   : QStringLiteral(": Permission error while locking the device");
        QCOMPARE(count(run.errors, QString::fromLocal8Bit(device) + reason), 1);
    }

    // A first start without comm.set: the one USB adapter plugged in (a /dev/serial/by-id name)
    // is the port meant, chosen in the list and polled; with none or two, no port is chosen,
    // and the first request says so beneath its unchanged message, as standard error did at once.
    void firstStartChoosesTheOneAdapter_data()
    {
        QTest::addColumn<int>("adapters");
        QTest::addColumn<QString>("language");
        QTest::newRow("one adapter") << 1 << QStringLiteral("zh");
        QTest::newRow("no adapter") << 0 << QStringLiteral("zh");
        QTest::newRow("no adapter, in English") << 0 << QStringLiteral("en");
        QTest::newRow("two adapters") << 2 << QStringLiteral("zh");
    }
    void firstStartChoosesTheOneAdapter()
    {
        QFETCH(int, adapters);
        QFETCH(QString, language);
        text::useLanguage(*text::languageNamed(language));
        const auto chinese = qScopeGuard([] { text::useLanguage(text::Language::Chinese); });
        RawLine second;
        QVERIFY(second.ok());
        QTemporaryDir byId;
        HarnessOptions options;
        options.port = 3;
        options.writeSettings = false;
        options.startTool = false;
        StandardErrorCapture errors;
        WindowHarness w(options);
        const QString sensor = QString::fromStdString(w.sensor().devicePath());
        if (adapters >= 1)
            QVERIFY(QFile::link(sensor,
                                byId.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"))));
        if (adapters >= 2)
            QVERIFY(QFile::link(QString::fromStdString(second.devicePath()),
                                byId.filePath(QStringLiteral("usb-1a86_USB_Serial-if00-port0"))));
        w.tool().portContext().byIdFolder = byId.path();
        w.tool().start();
        const QByteArray toldBytes = errors.text();
        const QString told = QString::fromLocal8Bit(toldBytes);

        if (adapters == 1) {
            QCOMPARE(w.ui().Combo1->currentIndex(), 2);
            QCOMPARE(w.ui().Combo1->currentText(), QStringLiteral("COM3"));
            QVERIFY(w.tool().comm().portOpen());
            QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
            QCOMPARE(w.messageTexts(), QStringList{});
            QVERIFY(!told.contains(QStringLiteral("没有选择串口")));
            QVERIFY(!QFile::exists(w.settingsFile())); // chosen, not saved
            return;
        }
        const QString remedy =
            language == QLatin1String("en")
                ? QStringLiteral("No port is chosen: choose your adapter's port in the list.")
                : QStringLiteral("没有选择串口：请在列表中选择适配器的串口。");
        const QString present = QStringLiteral("COM3 (%1)").arg(sensor);
        QCOMPARE(w.ui().Combo1->currentIndex(), -1);
        QVERIFY(!w.tool().comm().portOpen());
        QVERIFY2(told.contains(remedy) && told.contains(present), qPrintable(told));
        QCOMPARE(count(toldBytes, remedy), 1);
        w.ui().comDoOnce->click();
        // The message itself is the window's own, in its language.
        QCOMPARE(w.messageTexts(), QStringList{text::translated("Messages", modbus::kPortClosedMessage)});
        const QString informative = w.messages().front().informative;
        QVERIFY2(informative.startsWith(remedy + QLatin1Char('\n')), qPrintable(informative));
        QVERIFY2(informative.contains(present), qPrintable(informative));
    }

private:
    void seenByTheUser(const QString& situation)
    {
        const QString device = qEnvironmentVariable("TR58H61_TEST_DEVICE");
        QVERIFY(::geteuid() != 0);
        WindowHarness w(openingDevice(device));
        if (situation == QLatin1String("permission denied"))
            checkFailureShown(
                w, device, QStringLiteral("Permission denied"),
                QStringLiteral("The device belongs to group dialout: run  sudo usermod -aG dialout "
                               "$USER  and log in again."),
                QStringLiteral("用户组 dialout。请管理员执行\nsudo usermod -aG dialout ") +
                    qEnvironmentVariable("TR58H61_TEST_AS_USER"));
        else if (situation == QLatin1String("opened exclusively"))
            checkFailureShown(w, device, QStringLiteral("Device or resource busy"),
                              QStringLiteral("Another program holds the port"),
                              QStringLiteral("串口正被另一个程序使用"));
        else
            checkFailureShown(w, device, QStringLiteral("Permission error while locking the device"),
                              QStringLiteral("was left by a process that no longer exists"),
                              QStringLiteral("锁文件 ") + qEnvironmentVariable("TR58H61_TEST_LOCK"));
    }
};

QTEST_MAIN(PortFailureTest)
#include "port_failure_test.moc"
