// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line writes for machines: JSON strings escaped so that any text an operator
// types (a calibration point in a record) stays one valid line, and CSV cells quoted where needed.

#include "cli/output.h"
#include "qt_printers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(CliOutput, JsonStringsSurviveAnyText)
{
    const QString texts[] = {
        QStringLiteral("40.0"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("back\\slash"),
        QStringLiteral("line\nbreak\r\ttab"),
        QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F),
        QString::fromUtf8("温度 ℃"),
    };
    for (const QString& text : texts) {
        const QString line =
            cli::jsonObject({cli::Cell{QStringLiteral("value"), text, true},
                             cli::Cell{QStringLiteral("register"), QStringLiteral("2"), false}});
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8(), &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_EQ(object.value(QStringLiteral("value")).toString(), text);
        EXPECT_EQ(object.value(QStringLiteral("register")).toInt(), 2);
    }
}

TEST(CliOutput, CsvQuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(cli::csvLine({QStringLiteral("2"), QStringLiteral("1.000")}), QStringLiteral("2,1.000"));
    EXPECT_EQ(
        cli::csvLine({QStringLiteral("a,b"), QStringLiteral("say \"x\""), QStringLiteral("two\nlines")}),
        QStringLiteral("\"a,b\",\"say \"\"x\"\"\",\"two\nlines\""));
}
