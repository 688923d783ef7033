// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calib/calib_report.h"
#include "core/text/language.h"

#include "core/numbers/number_rules.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>

namespace calib {

namespace {

// One text in both languages, as plain pointers to UTF-8 literals, which last as long as the
// program, so copies own nothing. A text added below needs both, since say() has no fallback from
// one language to the other.
struct Words
{
    const char* zh;
    const char* en;
};

// Every fixed text of the report, in both languages.
namespace w {
constexpr Words title{"传感器标定报告", "Sensor calibration report"};
constexpr Words moistureCourse{"土壤水分曲线（六点）", "Moisture curve (six points)"};
constexpr Words pt100Course{"PT100 温度（两点）", "PT100 temperature (two points)"};
constexpr Words sensor{"传感器", "Sensor"};
constexpr Words station{"站号", "Station"};
constexpr Words port{"串口", "Port"};
constexpr Words line{"线路设置", "Line settings"};
constexpr Words course{"标定项目", "Calibration"};
constexpr Words started{"开始时间", "Started"};
constexpr Words finished{"结束时间", "Finished"};
constexpr Words operatorName{"操作员", "Operator"};
constexpr Words program{"程序", "Program"};
constexpr Words point{"点", "Point"};
constexpr Words referenceMoisture{"参考水分 (%)", "Reference moisture (%)"};
constexpr Words referenceResistance{"参考电阻 (Ω)", "Reference resistance (Ω)"};
constexpr Words rawTaken{"采用的原始值", "Raw value used"};
constexpr Words mean{"平均值", "Mean"};
constexpr Words spread{"波动", "Spread"};
constexpr Words readings{"读数次数", "Readings"};
constexpr Words typed{"输入", "typed"};
constexpr Words low{"低温点", "low"};
constexpr Words high{"高温点", "high"};
constexpr Words reg{"寄存器", "Register"};
constexpr Words name{"名称", "Name"};
constexpr Words asFound{"标定前", "As found"};
constexpr Words computed{"计算值", "Computed"};
constexpr Words asLeft{"标定后", "As left"};
constexpr Words difference{"差值", "Difference"};
constexpr Words notRead{"未读", "not read"};
constexpr Words verification{"标定后读数", "Reading after calibration"};
constexpr Words moisture{"水分 (%)", "Moisture (%)"};
constexpr Words temperature{"温度 (℃)", "Temperature (℃)"};
constexpr Words raw{"原始值", "Raw value"};
constexpr Words noVerification{"没有标定后的读数。", "No reading after calibration."};
constexpr Words outcome{"结果", "Outcome"};
constexpr Words signature{"签名", "Signature"};
constexpr Words date{"日期", "Date"};
// The %1 here, and in the texts below that have one, is filled by arg(); both languages have to
// carry the same markers, or the number is lost in one of them.
constexpr Words coefficient{"缩放系数%1", "Coefficient %1"};
constexpr Words pointVoltage{"第%1点电压", "Point %1 voltage"};
constexpr Words pointMoisture{"第%1点水分 (%)", "Point %1 moisture (%)"};
constexpr Words slope{"斜率 LA", "Slope LA"};
constexpr Words offset{"偏移量 OF", "Offset OF"};
constexpr Words registerNumber{"寄存器%1", "Register %1"};
constexpr Words identification{"标识", "Identification"};
constexpr Words probeSerial{"探头序列号", "Probe serial number"};
constexpr Words probeTag{"探头位号", "Probe tag"};
constexpr Words site{"现场/位置", "Site / location"};
constexpr Words job{"客户/工单号", "Customer / job number"};
constexpr Words referenceSection{"参考标准", "Reference standard"};
constexpr Words referenceName{"名称", "Name"};
constexpr Words serial{"序列号", "Serial number"};
constexpr Words certificate{"证书编号", "Certificate number"};
constexpr Words due{"校准有效期至", "Calibration due"};
constexpr Words overdue{"（标定时已过期）", " (past due when calibrating)"};
constexpr Words conditions{"环境条件与时间", "Conditions and time"};
constexpr Words ambientTemperature{"环境温度", "Ambient temperature"};
constexpr Words ambientHumidity{"相对湿度", "Relative humidity"};
constexpr Words results{"各参考点的结果", "Results at the reference points"};
constexpr Words reference{"参考值", "Reference"};
constexpr Words foundReading{"标定前读数", "As found"};
constexpr Words leftReading{"标定后读数", "As left"};
constexpr Words error{"误差", "Error"};
constexpr Words tolerance{"允差", "Tolerance"};
constexpr Words verdict{"判定", "Verdict"};
constexpr Words pass{"合格", "Pass"};
constexpr Words fail{"不合格", "Fail"};
constexpr Words notJudged{"未判定", "Not judged"};
constexpr Words courseVerdict{"结论", "Verdict of the calibration"};
constexpr Words noTolerance{"未给出允差，不作判定。", "No tolerance was given: nothing is judged."};
constexpr Words leftEvery{"标定后在每个参考点复测。", "As left re-measured at every reference point."};
constexpr Words leftSome{"标定后在第 %1 点复测（由操作员选定的较少点）。",
                         "As left re-measured at point(s) %1 only, as the operator chose."};
constexpr Words leftNone{"标定后未在参考点复测。", "As left not re-measured at the reference points."};
constexpr Words rawPoints{"标定点的原始值", "Raw values at the points"};
constexpr Words coefficients{"系数：标定前与标定后", "Coefficients: before and after"};
constexpr Words calibratedBy{"标定人", "Calibrated by"};
constexpr Words checkedBy{"审核人", "Checked by"};
// Used in two ways: pageFooter() puts numbers in, and the page style puts in CSS counters that
// close and reopen a quoted string. In English the style then reads "Page " counter(page) " of "
// counter(pages) "", so a double quote in this text would break the rule.
constexpr Words page{"第 %1 页，共 %2 页", "Page %1 of %2"};
constexpr Words celsius{"℃", "℃"};
constexpr Words percentUnit{"%", "%"};
constexpr Words humidityUnit{"%RH", "%RH"};
} // namespace w

// reportHtml() looks the outcome up with at(), which throws for a key that is not there: an
// Outcome added to the enumeration needs its line here before a session can carry it into a
// report.
const std::map<Outcome, Words> kOutcomeWords = {
    {Outcome::Calibrated, {"已标定：写入的值全部读回一致", "Calibrated: every value read back as written"}},
    {Outcome::Computed, {"已计算，未写入", "Computed, not written"}},
    {Outcome::ReadBackDiffers, {"读回值与写入值不符", "A value read back differently"}},
    {Outcome::NotComputed, {"无法计算", "Could not be computed"}},
    {Outcome::Refused, {"结果无法写入，未写任何值", "A result cannot be written; nothing was written"}},
    {Outcome::Failed, {"通讯失败", "The line failed"}},
    {Outcome::Abandoned, {"已中止", "Abandoned"}},
};

QString say(const Words& words, ReportLanguage language)
{
    return QString::fromUtf8(language == ReportLanguage::Chinese ? words.zh : words.en);
}

// Turns the characters HTML reserves, such as the ampersand and the less-than sign, into entities.
// cell() and row() pass their text on as it is, so a session text has to go through here first.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// Converts to UTC and says so, whatever zone the time was held in, so reports from different
// places compare. An invalid time, such as an end that was not set, gives an empty text and so a
// blank cell.
QString timeText(const QDateTime& time)
{
    if (!time.isValid())
        return QString();
    return time.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" UTC");
}

// A number as a report shows it: up to `decimals` places, no trailing zeros.
QString numberText(double value, int decimals)
{
    // Rounds first, then strips: with two decimals, 12.5 is written 12.50 and cut back to 12.5,
    // and 3 goes from 3.00 to 3.
    QString text = QString::number(value, 'f', decimals);
    // Zeros are stripped only behind a decimal point: with 0 decimals, 100 has none and must not
    // shrink to 1.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative value rounds to minus zero: -0.001 at two decimals is -0.00, stripped to
    // -0, and a reader would take the sign for a real one.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// The first entry for the register wins. Absent is kept apart from 0, which is a valid register
// value, because the report shows a blank for the one and a number for the other.
std::optional<std::uint16_t> valueOf(const std::vector<RegisterValue>& values, int reg)
{
    for (const RegisterValue& v : values) {
        if (v.reg == reg)
            return v.value;
    }
    return std::nullopt;
}

// The register's value in the unit its row shows, for a difference.
double shownValue(int reg, std::uint16_t value)
{
    if (!params::isRowRegister(reg))
        return value;
    const int row = params::rowOfRegister(reg);
    return static_cast<double>(params::readAllValue(row, value)) /
           params::kRegisterMap[static_cast<std::size_t>(row)].scale;
}

// The places follow how the map shows the row, so a difference is no finer than the values beside
// it. With no default case, a compiler can warn when a new way of showing is added.
int decimalsOf(int reg)
{
    if (!params::isRowRegister(reg))
        return 0;
    switch (params::kRegisterMap[static_cast<std::size_t>(params::rowOfRegister(reg))].shown) {
    case params::Shown::ThreeDecimals:
        return 3;
    case params::Shown::OneDecimal:
        return 1;
    case params::Shown::Integer:
        break;
    }
    return 0;
}

// The text goes in as finished HTML. An empty one becomes a non-breaking space, because some
// renderers draw an empty cell without its border. Both values are given in one arg() call, which
// replaces in a single pass: a %1 inside the text stays as typed, where chained calls would fill
// it.
QString cell(const QString& text, bool header = false)
{
    const char* tag = header ? "th" : "td";
    return QStringLiteral("<%1>%2</%1>")
        .arg(QLatin1String(tag), text.isEmpty() ? QStringLiteral("&nbsp;") : text);
}

QString row(const QStringList& cells, bool header = false)
{
    QString html = QStringLiteral("<tr>");
    for (const QString& c : cells)
        html += cell(c, header);
    return html + QStringLiteral("</tr>\n");
}

QString table(const QString& rows)
{
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">\n") +
           rows + QStringLiteral("</table>\n");
}

} // namespace

std::optional<ReportLanguage> reportLanguageNamed(const QString& code)
{
    const auto language = text::languageNamed(code);
    if (!language)
        return std::nullopt;
    return *language == text::Language::Chinese ? ReportLanguage::Chinese : ReportLanguage::English;
}

// Goes from register to row and tests the row against each group in turn; the number in the name
// counts from 1 within the group. The third coefficient row, at first + 2, gives 2 + 1 = 3.
// Coefficients are one fewer than points, as each belongs to the segment between two neighbours. A
// register in no group is named by its number.
QString registerName(int reg, ReportLanguage language)
{
    const int r = params::rowOfRegister(reg);
    if (r >= params::kFirstCoefficientRow && r < params::kFirstCoefficientRow + params::kPointCount - 1)
        return say(w::coefficient, language).arg(r - params::kFirstCoefficientRow + 1);
    if (r >= params::kFirstPointVoltageRow && r < params::kFirstPointVoltageRow + params::kPointCount)
        return say(w::pointVoltage, language).arg(r - params::kFirstPointVoltageRow + 1);
    if (r >= params::kFirstPointMoistureRow && r < params::kFirstPointMoistureRow + params::kPointCount)
        return say(w::pointMoisture, language).arg(r - params::kFirstPointMoistureRow + 1);
    if (r == params::kSlopeRow)
        return say(w::slope, language);
    if (r == params::kOffsetRow)
        return say(w::offset, language);
    return say(w::registerNumber, language).arg(reg);
}

QString reportTitle(ReportLanguage language)
{
    return say(w::title, language);
}

QString pageFooter(int page, int pages, ReportLanguage language)
{
    return say(w::page, language).arg(page).arg(pages);
}

// Builds the page from the session alone, top to bottom, into one string. Missing values become
// blank cells or a sentence saying so, so a session that stopped half way can still be reported.
// Texts are escaped where they enter, fixed ones by t() and session ones by esc(); row() and
// table() then add markup around them.
QString reportHtml(const Session& s, ReportLanguage lang)
{
    auto t = [lang](const Words& words) { return esc(say(words, lang)); };
    auto optionalNumber = [](const std::optional<double>& value, int decimals, const QString& unit) {
        return value ? numberText(*value, decimals) + QLatin1Char(' ') + unit : QString();
    };
    const bool moistureCourse = s.course == Course::Moisture;
    const QString unit = moistureCourse ? t(w::percentUnit) : t(w::celsius);
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">\n")
                .arg(text::languageCode(lang == ReportLanguage::Chinese ? text::Language::Chinese
                                                                        : text::Language::English));
    html += QStringLiteral("<title>%1</title>\n").arg(t(w::title));
    html += QStringLiteral("<style>body{font-family:sans-serif;font-size:9pt} table{border-collapse:collapse;"
                           "margin-bottom:8pt} th{text-align:left;background:#e8e8e8} td,th{padding:2pt 5pt}"
                           " h2{font-size:11pt;margin:8pt 0 3pt 0} .pass{color:#006000} .fail{color:#c00000}"
                           " @media print{h2{page-break-after:avoid}}</style>\n");
    // A browser that prints page margins numbers the pages as the PDF does; a style of its own,
    // which a reader that knows no page margins passes over alone.
    html += QStringLiteral(
                "<style>@page{size:A4;margin:15mm;@bottom-right{content:\"%1\"}}</style>\n</head><body>\n")
                .arg(say(w::page, lang)
                         .arg(QStringLiteral("\" counter(page) \""), QStringLiteral("\" counter(pages) \"")));
    html += QStringLiteral("<h1>%1</h1>\n").arg(t(w::title));

    // Facts two a row, label and value, so the certificate's head stays compact.
    auto facts = [](const QStringList& pairs) {
        QString rows;
        // Four strings make a row of two facts. The five facts of the conditions are ten strings,
        // taken at 0, 4 and 8; mid() stops at the end of the list, so the last row has two cells.
        for (int i = 0; i < pairs.size(); i += 4)
            rows += row(pairs.mid(i, 4));
        return table(rows);
    };

    html += QStringLiteral("<h2>%1</h2>\n").arg(t(w::identification));
    html += facts({t(w::sensor),      QStringLiteral("TR58H61"),
                   t(w::course),      t(moistureCourse ? w::moistureCourse : w::pt100Course),
                   t(w::probeSerial), esc(s.probeSerial),
                   t(w::probeTag),    esc(s.probeTag),
                   t(w::site),        esc(s.site),
                   t(w::job),         esc(s.job),
                   t(w::station),     QString::number(s.station),
                   t(w::port),        esc(s.port),
                   t(w::line),        esc(s.lineSettings),
                   t(w::program),     esc(s.program)});

    html += QStringLiteral("<h2>%1</h2>\n").arg(t(w::referenceSection));
    QString dueText = s.referenceDue.isValid() ? s.referenceDue.toString(Qt::ISODate) : QString();
    // Compared with the UTC day the calibration began, not with today, so a report made again
    // later gives the same answer. The note is markup already, which is why the due text is not
    // escaped below.
    if (referenceOverdue(s, s.started.toUTC().date()))
        dueText += QStringLiteral("<span class=\"fail\">%1</span>").arg(t(w::overdue));
    html += facts({t(w::referenceName), esc(s.instrument), t(w::serial), esc(s.referenceSerial),
                   t(w::certificate), esc(s.referenceCertificate), t(w::due), dueText});

    html += QStringLiteral("<h2>%1</h2>\n").arg(t(w::conditions));
    html += facts({t(w::ambientTemperature), optionalNumber(s.ambientTemperature, 1, t(w::celsius)),
                   t(w::ambientHumidity), optionalNumber(s.ambientHumidity, 0, t(w::humidityUnit)),
                   t(w::started), timeText(s.started), t(w::finished), timeText(s.finished),
                   t(w::operatorName), esc(s.operatorName)});

    // The certificate's table: each point's reference, its readings before and after, their
    // errors, and the verdict against the tolerance.
    html += QStringLiteral("<h2>%1</h2>\n").arg(t(w::results));
    const QString referenceHeader = moistureCourse ? t(w::reference) + QStringLiteral(" (%)")
                                                   : t(w::reference) + QStringLiteral(" (Ω / ℃)");
    QString results = row(
        {t(w::point), referenceHeader, t(w::foundReading) + QStringLiteral(" (") + unit + ')', t(w::error),
         t(w::leftReading) + QStringLiteral(" (") + unit + ')', t(w::error), t(w::tolerance), t(w::verdict)},
        true);
    auto verdictCell = [&t](Verdict v) {
        switch (v) {
        case Verdict::Pass:
            return QStringLiteral("<span class=\"pass\"><b>%1</b></span>").arg(t(w::pass));
        case Verdict::Fail:
            return QStringLiteral("<span class=\"fail\"><b>%1</b></span>").arg(t(w::fail));
        case Verdict::NotJudged:
            break;
        }
        return t(w::notJudged);
    };
    for (int k = 0; k < static_cast<int>(s.points.size()); ++k) {
        const CalibrationPoint& p = s.points[static_cast<std::size_t>(k)];
        QString label = QString::number(k + 1);
        if (!moistureCourse)
            label += QStringLiteral(" (") + t(k == 0 ? w::low : w::high) + QLatin1Char(')');
        QString reference = esc(p.reference);
        // On the PT100 course the reference is typed in ohms while the readings beside it are in
        // degrees, so its temperature is added for comparison; a reference that does not convert
        // is shown as typed.
        if (!moistureCourse) {
            if (const auto celsius = referenceReading(s.course, p.reference))
                reference += QStringLiteral(" Ω / ") + numberText(*celsius, 2) + QStringLiteral(" ℃");
        }
        // The sign is chosen from the rounded text, not from the number: 0.3 gives +0.3, -0.2
        // keeps its minus, and 0.004 rounds to 0 and gets no plus.
        auto signedText = [](const std::optional<double>& e) {
            if (!e)
                return QString();
            const QString text = numberText(*e, 2);
            return text.startsWith(QLatin1Char('-')) || text == QLatin1String("0") ? text
                                                                                   : QLatin1Char('+') + text;
        };
        results += row({label, reference, p.found ? numberText(*p.found, 2) : QString(),
                        signedText(foundError(s, k)), p.left ? numberText(*p.left, 2) : QString(),
                        signedText(leftError(s, k)),
                        s.tolerance ? QStringLiteral("± ") + numberText(*s.tolerance, 3) : QString(),
                        verdictCell(pointVerdict(s, k))});
    }
    html += table(results);
    // asLeftPoints counts from 0 and the report from 1, so the points 0 and 2 are named 1, 3. A
    // list as long as the course has points is taken as complete, which holds as long as no point
    // is in it twice.
    QString scope;
    if (s.asLeftPoints.empty()) {
        scope = t(w::leftNone);
    } else if (static_cast<int>(s.asLeftPoints.size()) >= pointCount(s.course)) {
        scope = t(w::leftEvery);
    } else {
        QStringList numbers;
        for (int k : s.asLeftPoints)
            numbers << QString::number(k + 1);
        scope = t(w::leftSome).arg(numbers.join(QStringLiteral(", ")));
    }
    html += QStringLiteral("<p>%1</p>\n").arg(scope);
    html += QStringLiteral("<p><b>%1: %2</b>%3</p>\n")
                .arg(t(w::courseVerdict), verdictCell(courseVerdict(s)),
                     s.tolerance ? QString() : QStringLiteral(" ") + t(w::noTolerance));

    html += QStringLiteral("<h2>%1</h2>\n").arg(t(w::rawPoints));
    QString points = row({t(w::point), t(moistureCourse ? w::referenceMoisture : w::referenceResistance),
                          t(w::rawTaken), t(w::mean), t(w::spread), t(w::readings)},
                         true);
    for (int k = 0; k < static_cast<int>(s.points.size()); ++k) {
        const CalibrationPoint& p = s.points[static_cast<std::size_t>(k)];
        QString label = QString::number(k + 1);
        if (!moistureCourse)
            label += QStringLiteral(" (") + t(k == 0 ? w::low : w::high) + QLatin1Char(')');
        // The mean tells a sampled point from a typed one: capture() sets mean, spread and count
        // together. A point without a mean shows the word for typed in that column and no reading
        // count, which would mean nothing for it.
        points += row({label, esc(p.reference), esc(p.value), p.mean ? numberText(*p.mean, 2) : t(w::typed),
                       p.spread ? numberText(*p.spread, 2) : QString(),
                       p.mean ? QString::number(p.readings) : QString()});
    }
    html += table(points);

    html += QStringLiteral("<h2>%1</h2>\n").arg(t(w::coefficients));
    QString regs =
        row({t(w::reg), t(w::name), t(w::asFound), t(w::computed), t(w::asLeft), t(w::difference)}, true);
    // Starts from the registers the course reads as found and adds any computed one that is not
    // among them, so nothing computed is left out and none of it gets a second row.
    std::vector<int> shown = courseRegisters(s.course);
    for (const ComputedValue& v : s.computed) {
        if (std::find(shown.begin(), shown.end(), v.reg) == shown.end())
            shown.push_back(v.reg);
    }
    for (int reg : shown) {
        const auto found = s.asFound ? valueOf(*s.asFound, reg) : std::nullopt;
        // What the sensor holds now: what it read back, or, where nothing was written, as found.
        auto left = valueOf(s.readBack, reg);
        // A register in the written list without a read-back stays blank: its write was echoed, so
        // the as-found value can no longer be relied on, and the new one was not confirmed.
        if (!left && !valueOf(s.written, reg))
            left = found;
        QString computedText;
        for (const ComputedValue& v : s.computed) {
            if (v.reg == reg)
                computedText = v.text;
        }
        // The subtraction is made in shown units and rounded to the row's own places: 12.5 - 12.3
        // falls just short of 0.2 in binary and comes out as 0.2 at three places. A register that
        // lacks either value shows no difference.
        QString diff;
        if (found && left)
            diff = numberText(shownValue(reg, *left) - shownValue(reg, *found), decimalsOf(reg));
        // The as-found cell says not read when the session has no as-found values at all; it is
        // blank when they exist without this register.
        regs += row({QString::number(reg), esc(registerName(reg, lang)),
                     found ? registerText(reg, *found) : (s.asFound ? QString() : t(w::notRead)),
                     esc(computedText), left ? registerText(reg, *left) : QString(), diff});
    }
    html += table(regs);

    html += QStringLiteral("<h2>%1</h2>\n").arg(t(w::verification));
    // The engine sets the verification when its polling has run to the end; a failed or abandoned
    // one leaves it unset and gives the sentence instead. Moisture or temperature can still be
    // missing inside it, when no reading carried them.
    if (s.verification) {
        const Verification& v = *s.verification;
        QString ver = row({t(w::moisture), t(w::temperature), t(w::raw), t(w::readings)}, true);
        ver += row({v.moisture ? numberText(*v.moisture, 1) : QString(),
                    v.temperature ? numberText(*v.temperature, 1) : QString(),
                    v.raw ? numberText(*v.raw, 1) : QString(), QString::number(v.readings)});
        html += table(ver);
    } else {
        html += QStringLiteral("<p>%1</p>\n").arg(t(w::noVerification));
    }

    html += QStringLiteral("<h2>%1</h2>\n<p><b>%2</b>").arg(t(w::outcome), t(kOutcomeWords.at(s.outcome)));
    if (!s.message.isEmpty())
        html += QStringLiteral("<br>") + esc(s.message);
    html += QStringLiteral("</p>\n");

    // Used twice, with all four values in one arg() call, so a percent sign and digit in the
    // operator's name are not taken for a marker. The second line has a blank in place of a name,
    // to be filled in by hand.
    const QString signLine = QStringLiteral("<tr><td>%1: %2</td><td>%3: ____________________</td>"
                                            "<td>%4: ______________</td></tr>\n");
    html += QStringLiteral("<p>&nbsp;</p>\n<table border=\"0\" width=\"100%\">\n") +
            signLine.arg(t(w::calibratedBy), esc(s.operatorName), t(w::signature), t(w::date)) +
            signLine.arg(t(w::checkedBy), QStringLiteral("____________"), t(w::signature), t(w::date)) +
            QStringLiteral("</table>\n");
    html += QStringLiteral("</body></html>\n");
    return html;
}

} // namespace calib
