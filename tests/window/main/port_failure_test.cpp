// SPDX-License-Identifier: GPL-3.0-or-later
// A port that fails to open says why, where the operator looks and without a new dialog: in the
// tooltip of the chosen port entry and of the red lamp, once on standard error, and for a
// permission the user lacks, the group to join. Every message and step stays as it was: the
// first request still finds the port closed and says so.

#include "main/lamp.h"
#include "ordinary_user.h"
#include "port/form_vars.h"
#include "port/ms_comm.h"
#include "raw_line.h"
#include "window_harness.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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
void checkFailureShown(WindowHarness& w, const QString& device, const QString& reason, const QString& advice)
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
    QCOMPARE(frontLamp(w.ui()), Lamp::Red);
    QCOMPARE(w.ui().imgNotConnected->toolTip(), kLampToolTip + QLatin1Char('\n') + entryTip);
    QTest::mouseClick(w.ui().comDoOnce, Qt::LeftButton);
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
                          QStringLiteral("plug the adapter in"));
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
        checkFailureShown(w, device, QString(),
                          QStringLiteral("(pid %1): close it").arg(QCoreApplication::applicationPid()));
        QCOMPARE(count(errors.text(), QStringLiteral("Held by")), 1);

        other.reset();
        w.takeMessages();
        w.choosePort(1);
        QVERIFY(w.tool().comm().portOpen());
        QCOMPARE(w.ui().Combo1->itemData(0, Qt::ToolTipRole).toString(), device);
        QCOMPARE(w.ui().imgNotConnected->toolTip(), kLampToolTip);
        QVERIFY(w.messages().empty());
    }

    // What an ordinary user meets; CI runs as root, who opens any device, so the test makes a
    // user and runs itself again as that user for the part the user sees.
    void asAnOrdinaryUser_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("permission denied") << "permission denied";
        QTest::newRow("opened exclusively") << "opened exclusively";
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

        // A real adapter: root's, in group dialout, readable and writable by the group.
        const group* dialout = ::getgrnam("dialout");
        QVERIFY2(dialout, "no group dialout");
        QCOMPARE(::chown(device.constData(), 0, dialout->gr_gid), 0);
        int holder = -1;
        const auto release = qScopeGuard([&holder] {
            if (holder >= 0)
                ::close(holder);
        });
        if (situation == QLatin1String("permission denied")) {
            QCOMPARE(::chmod(device.constData(), 0660), 0);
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
        const OrdinaryUser::Run run =
            user.run(program, {QStringLiteral("asAnOrdinaryUser:") + situation}, env);
        QVERIFY2(run.exitCode == 0, (run.output + run.errors).constData());
        const QString reason = situation == QLatin1String("permission denied")
                                   ? QStringLiteral(": Permission denied")
                                   : QStringLiteral(": Device or resource busy");
        QCOMPARE(count(run.errors, QString::fromLocal8Bit(device) + reason), 1);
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
                               "$USER  and log in again."));
        else
            checkFailureShown(w, device, QStringLiteral("Device or resource busy"),
                              QStringLiteral("Another program holds the port"));
    }
};

QTEST_MAIN(PortFailureTest)
#include "port_failure_test.moc"
