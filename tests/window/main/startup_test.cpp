// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up from comm.set, choosing a port and saving the settings, against the simulated sensor.

#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "core/port/settings_file.h"
#include "ordinary_user.h"
#include "window_harness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using window::appTitle;
using window::MessageIcon;

// Checks how the window takes up the stored port and rate, and how Combo1, Combo2 and cmdCom
// change them. A case builds a WindowHarness whose settings file is given through savedAs, left
// out, or filled by hand before start(), then compares the lists, the port object, the shared
// FormVars and the bytes of the file. Where a case needs another port, it points a TR58H61_COMn
// environment variable at a device path. The read-only-folder case runs this same program a second
// time as an ordinary user, who ends up in savedByTheUser.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void savedPortIsOpenedAtTheSavedRate_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("portIndex");
        QTest::addColumn<int>("rateIndex");
        QTest::addColumn<int>("lineRate");
        // Entries start at COM1, so port 3 is index 2. A stored rate of 0 opens the line at 9600,
        // which is index 1 of 4800, 9600, 14400, 19200.
        QTest::newRow("zero rate means 9600") << 3 << 0 << 2 << 1 << 9600;
        QTest::newRow("last entry") << 16 << 19200 << 15 << 3 << 19200;
        // 1200 is no entry, so Combo2 has no selection, yet the line still runs at 1200: the
        // number from the file decides, not the list.
        QTest::newRow("rate not in the list") << 2 << 1200 << 1 << -1 << 1200;
        QTest::newRow("4800") << 1 << 4800 << 0 << 0 << 4800;
    }
    void savedPortIsOpenedAtTheSavedRate()
    {
        QFETCH(int, port);
        QFETCH(int, rate);
        // The tool has already started when this constructor returns, so the settings go in here
        // and the checks below see what start-up left behind.
        WindowHarness w(savedAs(port, rate));
        QFETCH(int, portIndex);
        QFETCH(int, rateIndex);
        QFETCH(int, lineRate);
        QCOMPARE(w.ui().Combo1->currentIndex(), portIndex);
        QCOMPARE(w.ui().Combo2->currentIndex(), rateIndex);
        QVERIFY(w.tool().comm().portOpen());
        QCOMPARE(w.tool().comm().commPort(), port);
        QCOMPARE(w.tool().comm().baudRate(), lineRate);
        QVERIFY(w.vars().PortReady);
        QCOMPARE(int(w.vars().CommNum), port);
        QCOMPARE(w.ui().txtStationID->text(), QStringLiteral("1"));
        // Start-up never rewrites the file: a zero rate stays until saved.
        QCOMPARE(fileBytes(w.settingsFile()), port::formatSettings({std::int16_t(port), std::int16_t(rate)}));
        QVERIFY(w.messages().empty());
    }

    void portWithoutAnEntryStaysClosed()
    {
        // 20 is a proper number but lies past COM16, the last entry. Nothing is selected and
        // nothing is opened, and the operator is not told.
        WindowHarness w(savedAs(20, 9600));
        QCOMPARE(w.ui().Combo1->currentIndex(), -1);
        QVERIFY(!w.tool().comm().portOpen());
        QVERIFY(!w.vars().PortReady);
        QVERIFY(w.messages().empty());
    }

    void unusableSettingsStillBringTheToolUp_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one number") << QByteArray("4\r\n");
        QTest::newRow("junk") << QByteArray("COM4 at 9600\r\n");
        // The settings hold signed 16-bit numbers, at most 32767, so 96000 does not fit.
        QTest::newRow("beyond 16 bits") << QByteArray("4,96000\r\n");
        QTest::newRow("negative port") << QByteArray("-4,9600\r\n");
        QTest::newRow("port 0") << QByteArray("0,9600\r\n");
        QTest::newRow("rate the port rejects") << QByteArray("1,12345\r\n");
        QTest::newRow("negative rate") << QByteArray("1,-9600\r\n");
    }
    void unusableSettingsStillBringTheToolUp()
    {
        QFETCH(QByteArray, content);
        HarnessOptions options;
        // The raw bytes have to be in the file before start() reads it; with the default options
        // the tool would have started already.
        options.startTool = false;
        WindowHarness w(options);
        QFile file(w.settingsFile());
        // WriteOnly alone truncates, so the file holds just this row's bytes, whatever was in it
        // before.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffer. Without it start() could find the file still empty.
        file.close();
        w.tool().start();
        QVERIFY(w.messages().empty());
        QCOMPARE(w.ui().txtStationID->text(), QStringLiteral("1"));
        // A port chosen later is opened with the rate in memory, so that rate has to be usable
        // whatever the file held.
        QVERIFY(w.vars().CommRate > 0);
        // The port the file names opens when it has an entry; otherwise nothing is selected.
        if (w.ui().Combo1->currentIndex() >= 0)
            QCOMPARE(w.tool().comm().commPort(), w.ui().Combo1->currentIndex() + 1);
        else
            QVERIFY(!w.tool().comm().portOpen());
    }

    void missingFileLeavesThePortUnselected()
    {
        HarnessOptions options;
        options.writeSettings = false;
        WindowHarness w(options);
        QCOMPARE(w.ui().Combo1->currentIndex(), -1);
        // An editable box can show a text with no entry selected. Whether a port has been chosen
        // is therefore told by the index, not by the text.
        QCOMPARE(w.ui().Combo1->currentText(), QStringLiteral("COM4"));
        QCOMPARE(int(w.vars().CommRate), 9600);
        QVERIFY(!w.tool().comm().portOpen());
        QVERIFY(!QFile::exists(w.settingsFile()));
    }

    // Combo2 shows 4800, but the port opens at 19200, the rate start-up took from the file. A rate
    // picked in the list takes effect with the save button.
    void choosingAPortUsesTheRateInMemory()
    {
        WindowHarness w(savedAs(1, 19200));
        w.ui().Combo2->setCurrentIndex(0); // 4800 showing, not saved
        // Start-up had set this to true. Clearing it lets the check below prove that choosing a
        // port sets it again.
        w.vars().PortReady = false;
        w.choosePort(1);
        QVERIFY(w.tool().comm().portOpen());
        QCOMPARE(w.tool().comm().baudRate(), 19200);
        QVERIFY(w.vars().PortReady);

        // The variable names the device behind COM7. No such path exists, so the open has to fail.
        qputenv("TR58H61_COM7", "/nonexistent/tty");
        w.choosePort(7);
        QCOMPARE(int(w.vars().CommNum), 7);
        QVERIFY(!w.tool().comm().portOpen());
        QVERIFY(w.vars().PortReady); // a failed open is found by the first request
        QVERIFY(w.messages().empty());
        // The variable belongs to the whole process and would otherwise reach the cases that run
        // after this one.
        qunsetenv("TR58H61_COM7");
    }

    void choosingWithNothingSelectedAsksForAPort()
    {
        WindowHarness w(savedAs(20, 9600));
        // No entry on the list would give -1, so the signal is emitted directly.
        emit w.ui().Combo1->activated(-1);
        QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("请选择端口")});
        QCOMPARE(w.messages()[0].caption, appTitle());
        // Empties the record, so that the next comparison sees the save button's message alone.
        w.takeMessages();
        w.ui().cmdCom->click();
        QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("请选择端口")});
        QVERIFY(fileBytes(w.settingsFile()) == QByteArray("20,9600\r\n"));
    }

    void aTypedPortNameIsNoChoice()
    {
        WindowHarness w(savedAs(1, 9600));
        QLineEdit* typing = w.ui().Combo1->lineEdit();
        // With the old text selected, the first key replaces it, as when the operator types over
        // it.
        typing->selectAll();
        QTest::keyClicks(typing, QStringLiteral("COM3"));
        QCOMPARE(w.ui().Combo1->currentText(), QStringLiteral("COM3"));
        // The typed text matches the entry COM3 letter for letter, yet no entry counts as
        // selected. The save then asks for a port and leaves 1,9600 in the file instead of taking
        // 3 from the text.
        QCOMPARE(w.ui().Combo1->currentIndex(), -1);
        w.ui().cmdCom->click();
        QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("请选择端口")});
        QCOMPARE(fileBytes(w.settingsFile()), QByteArray("1,9600\r\n"));
    }

    void saveWritesTheChosenPortAndRate()
    {
        WindowHarness w(savedAs(1, 9600));
        // COM4 leads to the simulated sensor's own device, so this port can really be opened.
        qputenv("TR58H61_COM4", QByteArray::fromStdString(w.sensor().devicePath()));
        w.choosePort(4);
        // Index 3 is 19200. The click below writes it to the file, re-opens the line with it and
        // puts it into CommRate.
        w.ui().Combo2->setCurrentIndex(3);
        w.ui().cmdCom->click();
        QCOMPARE(fileBytes(w.settingsFile()), QByteArray("4,19200\r\n"));
        QCOMPARE(w.messages().size(), size_t(1));
        QCOMPARE(w.messages()[0].text, QStringLiteral("串口设置保存成功"));
        QCOMPARE(w.messages()[0].caption, QStringLiteral("系统提示"));
        QVERIFY(w.messages()[0].icon == MessageIcon::None);
        QVERIFY(w.tool().comm().portOpen());
        QCOMPARE(w.tool().comm().baudRate(), 19200);
        QCOMPARE(int(w.vars().CommRate), 19200);
        qunsetenv("TR58H61_COM4");
    }

    void saveWithoutAChosenRateStores4800()
    {
        WindowHarness w(savedAs(1, 1200));
        QCOMPARE(w.ui().Combo2->currentIndex(), -1);
        // The new text selects no entry, so the index stays -1. The save goes by the index and
        // falls back to 4800, neither the 19200 typed nor the 1200 loaded.
        w.ui().Combo2->setEditText(QStringLiteral("19200")); // typed, never used
        w.ui().cmdCom->click();
        QCOMPARE(fileBytes(w.settingsFile()), QByteArray("1,4800\r\n"));
    }

    void savingAPortThatCannotOpenStillSaves()
    {
        WindowHarness w(savedAs(1, 9600));
        qputenv("TR58H61_COM9", "/nonexistent/tty");
        // Setting the index from code does not emit activated, so COM9 is not tried here but by
        // the save itself.
        w.ui().Combo1->setCurrentIndex(8);
        w.vars().PortReady = false;
        w.ui().cmdCom->click();
        QCOMPARE(fileBytes(w.settingsFile()), QByteArray("9,9600\r\n"));
        QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("串口设置保存成功")});
        // Saving sets PortReady even though the port did not open, just as choosing a port does.
        QVERIFY(w.vars().PortReady);
        QVERIFY(!w.tool().comm().portOpen());
        qunsetenv("TR58H61_COM9");
    }

    void theFirstSaveCreatesThePerUserFolder()
    {
        // A fresh account has no ~/.config/tr58h61 yet.
        HarnessOptions options;
        options.writeSettings = false;
        options.settingsSubfolder = QStringLiteral("home/.config/tr58h61");
        WindowHarness w(options);
        QVERIFY(!QFileInfo::exists(w.folder()));
        // Without a file no port is selected, and the save would ask for one. The 9600 written
        // below is the rate a missing file gives.
        w.choosePort(1);
        w.ui().cmdCom->click();
        QCOMPARE(fileBytes(w.settingsFile()), QByteArray("1,9600\r\n"));
        QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("串口设置保存成功")});
    }

    // An administrator installs the tool read-only and leaves comm.set writable: the save
    // rewrites the file in place. Root writes any folder, so the test runs itself again as an
    // ordinary user for the part the user does.
    void saveWhereOnlyTheFileIsWritable_data()
    {
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<QByteArray>("saved");
        // Both rows start from 1,9600 and the user picks 19200. Where the file cannot be written,
        // the old bytes have to survive.
        QTest::newRow("comm.set writable") << true << QByteArray("1,19200\r\n");
        QTest::newRow("comm.set read-only too") << false << QByteArray("1,9600\r\n");
    }
    void saveWhereOnlyTheFileIsWritable()
    {
        QFETCH(bool, fileWritable);
        QFETCH(QByteArray, saved);
        // Set only for the second run. That run is not root, so without this branch it would reach
        // the check below and skip.
        if (qEnvironmentVariableIsSet("TR58H61_TEST_AS_USER")) {
            savedByTheUser(fileWritable);
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs root to make an ordinary user and a folder the user cannot write");
        OrdinaryUser user;
        QVERIFY2(user.ok(), qPrintable(user.error()));
        // The program copy gets a folder of its own, so that the listing of the other folder at
        // the end shows what the save left there.
        QTemporaryDir programFolder;
        QTemporaryDir installed; // root's, read-only for everyone else
        // QTemporaryDir makes folders that only their owner may enter. 0755 lets the other user
        // enter and read, but not write.
        for (const QTemporaryDir* dir : {&programFolder, &installed})
            QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);
        const QString file = port::settingsPath(installed.path());
        QVERIFY(port::saveSettings(file, port::PortSetting{1, 9600}));
        if (fileWritable)
            QVERIFY(user.give(file));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString program = copyOfThisProgram(programFolder.path(), env);
        QVERIFY(!program.isEmpty());
        env.insert(QStringLiteral("TR58H61_TEST_AS_USER"), user.name());
        env.insert(QStringLiteral("TR58H61_TEST_FOLDER"), installed.path());
        // Qt Test takes "function:row" as an argument, so the second run does this one row and
        // nothing else.
        const OrdinaryUser::Run run = user.run(
            program,
            {QStringLiteral("saveWhereOnlyTheFileIsWritable:") + QString::fromUtf8(QTest::currentDataTag())},
            env);
        QVERIFY2(run.exitCode == 0, (run.output + run.errors).constData());
        QCOMPARE(fileBytes(file), saved);
        // The save may leave no visible helper file beside comm.set.
        QCOMPARE(QDir(installed.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("comm.set")});
    }

    void aFailedSaveIsNotReportedAsSuccess()
    {
        WindowHarness w(savedAs(1, 9600));
        QVERIFY(QFile::remove(w.settingsFile()));
        // A folder stands where the file should be, so opening it for writing fails even for root,
        // whom file permissions would not stop.
        QVERIFY(QDir(w.folder()).mkdir(QStringLiteral("comm.set")));
        w.ui().cmdCom->click();
        QCOMPARE(w.messages().size(), size_t(1));
        QVERIFY(w.messages()[0].text.startsWith(QStringLiteral("串口设置保存失败")));
        QVERIFY(w.messages()[0].text.contains(w.settingsFile()));
        QVERIFY(w.tool().comm().portOpen()); // the port itself was re-opened
    }

private:
    void savedByTheUser(bool fileWritable)
    {
        // Root could write the file in both rows, and the read-only row would then prove nothing.
        QVERIFY(::geteuid() != 0);
        HarnessOptions options;
        // The folder and its comm.set were prepared by the first run and have to be met as they
        // are.
        options.writeSettings = false;
        options.settingsFolder = qEnvironmentVariable("TR58H61_TEST_FOLDER");
        WindowHarness w(options);
        QVERIFY(w.tool().comm().portOpen());
        w.ui().Combo2->setCurrentIndex(3); // 19200
        QTest::mouseClick(w.ui().cmdCom, Qt::LeftButton);
        if (fileWritable)
            QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("串口设置保存成功")});
        else
            QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("串口设置保存失败：") + w.settingsFile()});
    }
};

// The class is defined in a .cpp file, so the moc output has to be included below, or the code
// that Q_OBJECT declares would be missing when linking.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
