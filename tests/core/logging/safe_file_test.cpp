// SPDX-License-Identifier: GPL-3.0-or-later
// Files opened, read whole and replaced by a name the operator gives: each failure says what was
// being done, the system's errno and the file, and a file replaced is whole or as it was.

#include "core/logging/safe_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Runs openUnplanted, readBounded and replaceFile on real files, each test in its own temporary
// directory. Failures are made with paths whose file or parent directory does not exist, and the
// errno and path reported are compared with them. This helper reads a file back through QFile, so
// that what replaceFile wrote is not judged by the code under test.
QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(SafeFile, OpeningSaysTheKindTheErrnoAndThePath)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none/record.jsonl"));
    const auto opened = logging::openUnplanted(missing, O_RDONLY);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.kind().kind, kinds::FileError::Kind::Open);
    EXPECT_EQ(opened.kind().error, ENOENT);
    EXPECT_EQ(opened.kind().path, missing);

    const QString made = dir.filePath(QStringLiteral("made"));
    // O_CREAT makes the mode argument necessary: 0600 gives access to the owner alone.
    const auto created = logging::openUnplanted(made, O_WRONLY | O_CREAT, 0600);
    ASSERT_TRUE(created);
    // The descriptor belongs to the caller, so the test has to close it.
    EXPECT_GE(*created, 0);
    ::close(*created);
    EXPECT_TRUE(QFile::exists(made));
}

TEST(SafeFile, ReadingWholeSaysWhyNot)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const logging::BoundedRead none = logging::readBounded(missing, 100);
    EXPECT_EQ(none.kind, logging::BoundedRead::Kind::Failed);
    EXPECT_EQ(none.failure.kind, kinds::FileError::Kind::Open);
    EXPECT_EQ(none.failure.error, ENOENT);
    EXPECT_EQ(none.failure.path, missing);

    // A directory is a kind of its own, not a failed system call, which is why failure stays
    // unset.
    const logging::BoundedRead folder = logging::readBounded(dir.path(), 100);
    EXPECT_EQ(folder.kind, logging::BoundedRead::Kind::NotRegular);
    EXPECT_FALSE(folder.failure.failed());

    const QString small = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(logging::replaceFile(small, QByteArrayLiteral("12345")));
    // The limit is inclusive: five bytes pass a limit of 5. With a limit of 4 the same file is
    // TooLarge, and size still tells its real length.
    const logging::BoundedRead read = logging::readBounded(small, 5);
    EXPECT_EQ(read.kind, logging::BoundedRead::Kind::Read);
    EXPECT_EQ(read.bytes, QByteArrayLiteral("12345"));
    EXPECT_FALSE(read.failure.failed());
    const logging::BoundedRead large = logging::readBounded(small, 4);
    EXPECT_EQ(large.kind, logging::BoundedRead::Kind::TooLarge);
    EXPECT_EQ(large.size, 5);
}

TEST(SafeFile, ReplacingIsWholeOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.html"));
    ASSERT_TRUE(logging::replaceFile(report, QByteArrayLiteral("first")));
    // The target exists by now, so this call has to replace it and not add to it.
    ASSERT_TRUE(logging::replaceFile(report, QByteArrayLiteral("second")));
    EXPECT_EQ(contents(report), QByteArrayLiteral("second"));

    const QString nowhere = dir.filePath(QStringLiteral("none/report.html"));
    const kinds::FileError failure = logging::replaceFile(nowhere, QByteArrayLiteral("x"));
    EXPECT_EQ(failure.kind, kinds::FileError::Kind::Open);
    EXPECT_EQ(failure.error, ENOENT);
    // The path reported is the one the caller gave, so a message can show it as it stands.
    EXPECT_EQ(failure.path, nowhere);
}

} // namespace
