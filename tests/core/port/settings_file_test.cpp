// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: what is read from it, and the exact bytes written.

#include "core/port/settings_file.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Takes the settings from text to disk: parsing yields two 16-bit numbers or nothing, formatting
// yields exact bytes, and saving, loading and rewriting in place run on real files in temporary
// folders that vanish with each test. The file tests get their path from settingsPath. Saved bytes
// are read back through a plain QFile, so a mistake shared by the writer and the loader cannot
// hide. The in-place test sets a reader thread against the writer, joined by two atomics.
TEST(ParseSettings, ReadsTwoIntegers)
{
    struct Case
    {
        // QByteArray takes this up to its first zero byte, so a case cannot hold an embedded zero.
        const char* content;
        std::optional<port::PortSetting> expected;
    };
    // A comma, blanks or a line break may part the numbers, and a third number is ignored, but a
    // letter touching a number rejects the whole text. The range is that of a signed 16-bit
    // integer: 32767 and -32768 pass, 32768 does not. Parsing does not judge sense, so -3 is a
    // valid first number.
    const Case cases[] = {
        {"4,9600\r\n", port::PortSetting{4, 9600}},
        {"3,0\r\n", port::PortSetting{3, 0}},
        {"16,19200", port::PortSetting{16, 19200}},
        {"20,9600", port::PortSetting{20, 9600}},
        {"4,1200", port::PortSetting{4, 1200}},
        {" 4 ,9600", port::PortSetting{4, 9600}},
        {"4\r\n9600", port::PortSetting{4, 9600}},
        {"  \r\n 5 , 4800\r\n", port::PortSetting{5, 4800}},
        {"7 1200", port::PortSetting{7, 1200}},
        {"2\r\n9600", port::PortSetting{2, 9600}},
        {"1,9600,42\r\n", port::PortSetting{1, 9600}},
        {"-3,9600", port::PortSetting{-3, 9600}},
        {"32767,-32768", port::PortSetting{32767, -32768}},
        // Not two numbers in 16 bits.
        {"", std::nullopt},
        {"4", std::nullopt},
        {"4,", std::nullopt},
        {"32768,9600", std::nullopt},
        {"4,65536", std::nullopt},
        {"4,9600x", std::nullopt},
        {"COM4,9600", std::nullopt},
        {"abc", std::nullopt},
        {"70000,9600", std::nullopt},
        {"\x01\xFF\xFE,\x80", std::nullopt},
        {"-,9600", std::nullopt},
        {"99999999999999999999,1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(port::parseSettings(QByteArray(c.content)), c.expected) << c.content;
}

TEST(FormatSettings, OneLineWithCrLf)
{
    EXPECT_EQ(port::formatSettings({4, 9600}), QByteArray("4,9600\r\n"));
    EXPECT_EQ(port::formatSettings({16, 4800}), QByteArray("16,4800\r\n"));
    // Negative and zero values are written as they are, matching what parsing accepts.
    EXPECT_EQ(port::formatSettings({-1, 0}), QByteArray("-1,0\r\n"));
}

TEST(SettingsFile, SaveReplacesWholeAndLoadReadsBack)
{
    QTemporaryDir dir;
    const QString path = port::settingsPath(dir.path());
    // Nothing is saved yet: a missing file reads as no setting.
    EXPECT_EQ(port::loadSettings(path), std::nullopt);
    // This line takes 10 bytes and the next one 8, so a save that left the old tail in place would
    // show in the bytes compared below.
    ASSERT_TRUE(port::saveSettings(path, {12, 19200}));
    ASSERT_TRUE(port::saveSettings(path, {4, 9600}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("4,9600\r\n"));
    EXPECT_EQ(port::loadSettings(path), (port::PortSetting{4, 9600}));
}

TEST(SettingsFile, UnusableFilesLoadAsNothing)
{
    QTemporaryDir dir;
    const QString path = port::settingsPath(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("comm.set")); // a folder in its place
    EXPECT_EQ(port::loadSettings(path), std::nullopt);
    // The folder blocks replacing as well as reading, and the save has to report that by returning
    // false.
    EXPECT_FALSE(port::saveSettings(path, {4, 9600}));

    QTemporaryDir other;
    const QString junk = port::settingsPath(other.path());
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1 << 20, 'x'));
    // Closing flushes what QFile still buffers, so the load meets the full 1,048,576 bytes.
    file.close();
    EXPECT_EQ(port::loadSettings(junk), std::nullopt);
}

namespace {

// A file that cannot be opened gives the same empty array as an empty file; compared with a whole
// line, both fail.
QByteArray fileBytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Where only the file is writable, a save rewrites it in place: a reader looking at any instant
// finds a whole line, never an empty or cut file (a kill then leaves one too).
TEST(SaveInPlace, TheFileHoldsAWholeLineAtEveryInstant)
{
    QTemporaryDir dir;
    const QString path = port::settingsPath(dir.path());
    // The file must exist before the reader starts, because a failed open counts as broken too.
    ASSERT_TRUE(port::saveSettings(path, port::PortSetting{16, 19200}));
    std::atomic<bool> done{false};
    std::atomic<int> broken{0};
    std::thread reader([&] {
        while (!done) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || !port::parseSettings(file.readAll()))
                ++broken;
        }
    });
    for (int i = 0; i < 500; ++i) {
        // The lines are 10 and 7 bytes long, so the rewrites both grow and shrink the file. The
        // last round, i = 499, is odd and leaves 16,19200, which the final check expects.
        const port::PortSetting setting = i % 2 ? port::PortSetting{16, 19200} : port::PortSetting{1, 300};
        ASSERT_TRUE(port::writeInPlace(path, port::formatSettings(setting)));
    }
    // The reader's loop has no other end, so this must come before the join.
    done = true;
    reader.join();
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(fileBytesOf(path), QByteArray("16,19200\r\n"));
}

// A temporary file left by a save killed between naming it and renaming it goes at the next save;
// a file of another name stays.
TEST(SaveSettings, RemovesATemporaryFileAnEarlierSaveLeft)
{
    QTemporaryDir dir;
    const QString path = port::settingsPath(dir.path());
    // Only the first name is a dot and six letters or digits after comm.set. The second has seven
    // characters with a hyphen, the third lacks the dot, and both must survive.
    for (const char* name : {"comm.set.Ab12Cd", "comm.set.keep-me", "comm.setXYZ123"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("4,96");
    }
    ASSERT_TRUE(port::saveSettings(path, port::PortSetting{4, 9600}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("comm.set"), QStringLiteral("comm.set.keep-me"),
                           QStringLiteral("comm.setXYZ123")}));
}
