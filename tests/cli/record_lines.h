// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a calibration record file as a test reads them: every line must be a whole JSON
// object, the last one ended.

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace clitest {

// Every line of a record file, each of which must be a whole JSON object ended by a newline.
inline std::vector<QJsonObject> recordLines(const QString& path)
{
    std::vector<QJsonObject> objects;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return objects;
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith('\n')) << "the last line is not ended";
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        objects.push_back(document.object());
    }
    return objects;
}

// The line that completes each run.
inline std::vector<QJsonObject> finishedRuns(const QString& path)
{
    std::vector<QJsonObject> finished;
    for (const QJsonObject& line : recordLines(path)) {
        if (line.value(QStringLiteral("event")).toString() == QLatin1String("finished"))
            finished.push_back(line);
    }
    return finished;
}

} // namespace clitest
