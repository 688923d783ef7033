// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/setup_page.h"

#include "core/modbus/request_cycle.h"
#include "core/numbers/number_rules.h"
#include "core/port/ms_comm.h"
#include "core/text/language.h"
#include "core/text/translated.h"
#include "window/assistant/course_state.h"
#include "window/assistant/page_parts.h"
#include "window/assistant/port_lease.h"
#include "window/main/controls.h"
#include "window/main/language_choice.h"
#include "window/main/line_texts.h"
#include "window/main/typed_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using window::typedModbusFields;

namespace window::assistant {

namespace {

// Builds the form that opens a calibration course and turns it into a running session. The
// constructor lays out the fields and makeIdentification() fills some of them from the settings
// file. When the user moves on, validatePage() checks the port and the fields, closes an earlier
// session, creates the engine and copies the fields into its session through readSetup(). Only
// then are the fields saved for next time and sessionStarted() emitted. The keys here belong to
// the two settings handled apart from rememberedFields().
const char* const kRecordKey = "assistant/record";
const char* const kAsLeftKey = "assistant/asLeft";

// A field that is empty or holds a number; the number, when it does.
bool optionalNumber(const QLineEdit* field, std::optional<double>& value)
{
    // Cleared before anything else, so an empty or unreadable field cannot leave an older number
    // behind.
    value.reset();
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return true;
    // Text that does not parse leaves the value empty and returns false, which sets it apart from
    // an empty field: that is also without a value but returns true.
    value = num::parseNumber(text);
    return value.has_value();
}

} // namespace

QString SetupPage::settingsPath()
{
    // The tool's own settings file, beside the language chosen; never comm.set.
    return window::toolSettingsPath();
}

// Returned with the spaces the user typed; rememberSetup() trims its own copy before saving.
QString SetupPage::recordPath() const
{
    return m_recordPath->text();
}

// Looks up the code stored with the selected entry, not its visible name, and falls back to
// Chinese when the code names no report language.
calib::ReportLanguage SetupPage::reportLanguage() const
{
    return calib::reportLanguageNamed(m_language->currentData().toString())
        .value_or(calib::ReportLanguage::Chinese);
}

SetupPage::SetupPage(CourseState& state) : m_course(state)
{
    setTitle(tr("标定项目与记录"));
    setSubTitle(tr("选择标定项目，填写探头、参考仪器和环境。只有按下\"写入\"才会写传感器。"));
    auto* layout = new QVBoxLayout(this);

    auto* course = new QGroupBox(tr("标定项目"));
    auto* courseLayout = new QHBoxLayout(course);
    m_moisture = new QRadioButton(tr("土壤水分曲线（六点）"));
    m_moisture->setObjectName(QStringLiteral("courseMoisture"));
    m_pt100 = new QRadioButton(tr("PT100 温度（两点）"));
    m_pt100->setObjectName(QStringLiteral("coursePt100"));
    // The two buttons share a parent and so exclude each other. One is checked from the start,
    // which is why validatePage() need only ask m_pt100.
    m_moisture->setChecked(true);
    courseLayout->addWidget(m_moisture);
    courseLayout->addWidget(m_pt100);
    layout->addWidget(course);
    // Has to come before warnOfDue below, since this call creates m_referenceDue.
    layout->addWidget(makeIdentification());

    auto* stability = new QGroupBox(tr("稳定判据"));
    auto* sform = new QGridLayout(stability);
    // The start values come from the settings type itself, so the page holds no second copy of
    // them.
    const calib::StabilitySettings defaults;
    m_interval = new QSpinBox;
    m_interval->setObjectName(QStringLiteral("interval"));
    // The range is set before the value: a new spin box ends at 99 and setValue() clamps to the
    // range in force, so a larger default would be cut.
    m_interval->setRange(50, 60000);
    m_interval->setSuffix(QStringLiteral(" ms"));
    m_interval->setValue(defaults.intervalMs);
    m_readings = new QSpinBox;
    m_readings->setObjectName(QStringLiteral("minReadings"));
    m_readings->setRange(2, 1000);
    m_readings->setValue(defaults.minReadings);
    m_window = new QDoubleSpinBox;
    m_window->setObjectName(QStringLiteral("windowSeconds"));
    m_window->setRange(0.05, 600);
    m_window->setDecimals(1);
    m_window->setSuffix(QStringLiteral(" s"));
    // Shown in seconds but kept in milliseconds; validatePage() multiplies by 1000 again.
    m_window->setValue(defaults.windowMs / 1000.0);
    m_bound = new QDoubleSpinBox;
    m_bound->setObjectName(QStringLiteral("bound"));
    m_bound->setRange(0, 10000);
    m_bound->setDecimals(1);
    m_bound->setValue(defaults.bound);
    m_autoCapture = new QCheckBox(tr("稳定后自动采集"));
    m_autoCapture->setObjectName(QStringLiteral("autoCapture"));
    // Two settings a row, so the first page fits.
    sform->addWidget(new QLabel(tr("读数间隔：")), 0, 0);
    sform->addWidget(m_interval, 0, 1);
    sform->addWidget(new QLabel(tr("最少读数 N：")), 0, 2);
    sform->addWidget(m_readings, 0, 3);
    sform->addWidget(new QLabel(tr("时间窗 T：")), 1, 0);
    sform->addWidget(m_window, 1, 1);
    sform->addWidget(new QLabel(tr("波动上限（原始值）：")), 1, 2);
    sform->addWidget(m_bound, 1, 3);
    sform->addWidget(m_autoCapture, 2, 0, 1, 4);
    layout->addWidget(stability);

    m_setupWarning = new QLabel;
    m_setupWarning->setObjectName(QStringLiteral("setupWarning"));
    m_setupWarning->setStyleSheet(QStringLiteral("color: #a06000"));
    m_setupWarning->setWordWrap(true);
    layout->addWidget(m_setupWarning);
    m_setupError = new QLabel;
    m_setupError->setObjectName(QStringLiteral("setupError"));
    m_setupError->setStyleSheet(QStringLiteral("color: #c00000"));
    m_setupError->setWordWrap(true);
    layout->addWidget(m_setupError);
    layout->addStretch();
    // Only warns and does not stop the course. A due date of today still counts as valid, and text
    // that is not yet a date clears the warning; readSetup() is what refuses a malformed date.
    const auto warnOfDue = [this] {
        const QDate due = QDate::fromString(m_referenceDue->text().trimmed(), Qt::ISODate);
        m_setupWarning->setText(due.isValid() && due < QDate::currentDate()
                                    ? tr("参考仪器的校准有效期已过（%1）。").arg(due.toString(Qt::ISODate))
                                    : QString());
    };
    // makeIdentification() filled the field before this connection existed, so that change was not
    // seen here and the check is run once by hand.
    connect(m_referenceDue, &QLineEdit::textChanged, this, warnOfDue);
    warnOfDue(); // the date remembered from the last course
}

// Creates the fields first and loads the remembered texts last, since rememberedFields() hands out
// the pointers as they are at the time of the call. The returned box has no parent yet; adding it
// to the page's layout gives it one.
QWidget* SetupPage::makeIdentification()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* probe = new QGroupBox(tr("探头与工单"));
    auto* probeForm = new QFormLayout(probe);
    m_probeSerial = lineEdit("probeSerial");
    m_probeTag = lineEdit("probeTag");
    m_site = lineEdit("site");
    m_job = lineEdit("job");
    probeForm->addRow(tr("探头序列号："), m_probeSerial);
    probeForm->addRow(tr("探头位号："), m_probeTag);
    probeForm->addRow(tr("现场/位置："), m_site);
    probeForm->addRow(tr("客户/工单号："), m_job);
    grid->addWidget(probe, 0, 0);

    auto* reference = new QGroupBox(tr("参考仪器"));
    auto* referenceForm = new QFormLayout(reference);
    m_instrument = lineEdit("instrument");
    m_referenceSerial = lineEdit("referenceSerial");
    m_referenceCertificate = lineEdit("referenceCertificate");
    m_referenceDue = lineEdit("referenceDue", QStringLiteral("YYYY-MM-DD"));
    referenceForm->addRow(tr("名称："), m_instrument);
    referenceForm->addRow(tr("序列号："), m_referenceSerial);
    referenceForm->addRow(tr("证书编号："), m_referenceCertificate);
    referenceForm->addRow(tr("校准有效期至："), m_referenceDue);
    grid->addWidget(reference, 0, 1);

    auto* conditions = new QGroupBox(tr("操作员、环境与判定"));
    auto* conditionsForm = new QFormLayout(conditions);
    m_operator = lineEdit("operatorName");
    m_ambientTemperature = lineEdit("ambientTemperature", QStringLiteral("℃"));
    m_ambientHumidity = lineEdit("ambientHumidity", QStringLiteral("%RH"));
    m_tolerance = lineEdit("tolerance", tr("% 或 ℃，空：不判定"));
    m_asLeftChoice = new QComboBox;
    m_asLeftChoice->setObjectName(QStringLiteral("asLeftPoints"));
    // The second argument is the untranslated code that is saved in the settings and compared in
    // readSetup(), so a change of language does not affect either.
    m_asLeftChoice->addItem(tr("每个点"), QStringLiteral("every"));
    m_asLeftChoice->addItem(tr("首末两点"), QStringLiteral("ends"));
    conditionsForm->addRow(tr("操作员："), m_operator);
    conditionsForm->addRow(tr("环境温度："), m_ambientTemperature);
    conditionsForm->addRow(tr("相对湿度："), m_ambientHumidity);
    conditionsForm->addRow(tr("允差（±）："), m_tolerance);
    conditionsForm->addRow(tr("标定后复测："), m_asLeftChoice);
    grid->addWidget(conditions, 1, 0);

    auto* record = new QGroupBox(tr("记录与报告"));
    auto* recordForm = new QFormLayout(record);
    m_recordPath = lineEdit("recordPath");
    m_language = new QComboBox;
    m_language->setObjectName(QStringLiteral("reportLanguage"));
    // The order matters: the default below is picked by index, 0 for Chinese and 1 for English.
    for (const text::Language language : {text::Language::Chinese, text::Language::English})
        m_language->addItem(text::ownName(language), text::languageCode(language));
    // The report follows the window's language unless chosen otherwise.
    m_language->setCurrentIndex(text::usedLanguage() == text::Language::English ? 1 : 0);
    recordForm->addRow(tr("记录文件："), m_recordPath);
    recordForm->addRow(tr("报告语言："), m_language);
    grid->addWidget(record, 1, 1);

    // What the user typed last time, but the probe's own fields: the next probe is another.
    QSettings settings(settingsPath(), QSettings::IniFormat);
    // An absent key gives an empty text, so on a first run these fields simply start blank.
    m_recordPath->setText(settings.value(QLatin1String(kRecordKey)).toString());
    for (const auto& [key, field] : rememberedFields())
        field->setText(settings.value(QLatin1String(key)).toString());
    // findData() gives -1 for a missing or unknown setting; the maximum turns that into 0, the
    // entry for every point.
    const int choice = m_asLeftChoice->findData(settings.value(QLatin1String(kAsLeftKey)));
    m_asLeftChoice->setCurrentIndex(std::max(0, choice));
    return box;
}

// The one list of keys and fields that both loading and saving walk through, so a field added here
// is remembered both ways. The keys are what existing settings files hold; renaming one loses the
// value saved under it.
std::vector<std::pair<const char*, QLineEdit*>> SetupPage::rememberedFields() const
{
    return {{"assistant/operator", m_operator},
            {"assistant/site", m_site},
            {"assistant/job", m_job},
            {"assistant/instrument", m_instrument},
            {"assistant/referenceSerial", m_referenceSerial},
            {"assistant/referenceCertificate", m_referenceCertificate},
            {"assistant/referenceDue", m_referenceDue},
            {"assistant/ambientTemperature", m_ambientTemperature},
            {"assistant/ambientHumidity", m_ambientHumidity},
            {"assistant/tolerance", m_tolerance}};
}

// An empty record path is not saved and the earlier one stays in the file. The other fields are
// saved even when empty, so clearing one also forgets it.
void SetupPage::rememberSetup()
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    if (!m_recordPath->text().trimmed().isEmpty())
        settings.setValue(QLatin1String(kRecordKey), m_recordPath->text().trimmed());
    for (const auto& [key, field] : rememberedFields())
        settings.setValue(QLatin1String(key), field->text().trimmed());
    settings.setValue(QLatin1String(kAsLeftKey), m_asLeftChoice->currentData());
}

// Copies the fields into the session and stops at the first bad one with a message and false; by
// then the session is already partly filled. The session's course must be set beforehand, because
// the number of its points decides which are checked as left.
bool SetupPage::readSetup(calib::Session& s)
{
    s.operatorName = m_operator->text().trimmed();
    s.instrument = m_instrument->text().trimmed();
    s.probeSerial = m_probeSerial->text().trimmed();
    s.probeTag = m_probeTag->text().trimmed();
    s.site = m_site->text().trimmed();
    s.job = m_job->text().trimmed();
    s.referenceSerial = m_referenceSerial->text().trimmed();
    s.referenceCertificate = m_referenceCertificate->text().trimmed();
    const QString due = m_referenceDue->text().trimmed();
    // An empty field gives an invalid date, which is accepted as no date given. Only text that is
    // present and does not parse is refused.
    s.referenceDue = QDate::fromString(due, Qt::ISODate);
    if (!due.isEmpty() && !s.referenceDue.isValid()) {
        m_setupError->setText(tr("校准有效期不是日期 YYYY-MM-DD：%1").arg(due));
        return false;
    }
    // Pairs each field with its place in the session and the name used in the message, so the
    // three numbers share one check.
    const struct
    {
        QLineEdit* field;
        std::optional<double>* value;
        QString name;
    } numbers[] = {{m_ambientTemperature, &s.ambientTemperature, tr("环境温度")},
                   {m_ambientHumidity, &s.ambientHumidity, tr("相对湿度")},
                   {m_tolerance, &s.tolerance, tr("允差")}};
    for (const auto& n : numbers) {
        // Comparing the pointers picks out the tolerance, the only one of the three that may not
        // be negative: -5 passes as an ambient temperature but not as a tolerance. An empty field
        // passes in all three.
        if (!optionalNumber(n.field, *n.value) ||
            (n.value == &s.tolerance && s.tolerance && *s.tolerance < 0)) {
            // Both texts go into one arg() call, so a percent sign followed by a digit in what the
            // user typed is not taken for a placeholder.
            m_setupError->setText(tr("%1不是数：%2").arg(n.name, n.field->text()));
            return false;
        }
    }
    // Points count from 0. With six points the ends are 0 and 5 and the full list is 0 to 5; with
    // two points both choices give 0 and 1.
    const int count = calib::pointCount(s.course);
    s.asLeftPoints.clear();
    if (m_asLeftChoice->currentData().toString() == QLatin1String("ends")) {
        s.asLeftPoints = {0, count - 1};
    } else {
        for (int k = 0; k < count; ++k)
            s.asLeftPoints.push_back(k);
    }
    return true;
}

// The wizard calls this on Next and stays on the page when it returns false. The checks come first
// and change nothing in the course; after them the steps run through to the end, so a refused page
// leaves an earlier session as it was.
bool SetupPage::validatePage()
{
    port::MSComm& comm = m_course.context.comm;
    // The engine is built on this port's device and baud rate, so an open port is needed before
    // anything else.
    if (!comm.portOpen()) {
        m_setupError->setText(text::translated("Messages", modbus::kPortClosedMessage) + QLatin1Char('\n') +
                              window::linetext::portClosedAdvice(
                                  m_course.context.ui.Combo1->currentIndex() >= 0, comm.openFailure()));
        return false;
    }
    m_setupError->clear();
    calib::Session typed;
    // A throwaway session that takes the fields only to check them. Reading straight into a new
    // engine would mean replacing the old one before knowing that the input is good.
    typed.course = m_pt100->isChecked() ? calib::Course::Pt100 : calib::Course::Moisture;
    if (!readSetup(typed))
        return false;
    // Kept when the user goes back and starts again, so the port is not leased a second time.
    if (!m_course.lease)
        m_course.lease = std::make_unique<PortLease>(comm, m_course.context.polling);
    // A session begun again (after going back) is a new session; the old one was not carried out.
    if (m_course.engine && !m_course.recorded && m_course.engine->session().asFound)
        m_course.record(calib::Outcome::Abandoned, QString());
    // Reset only after the step above, which needs the old flag to tell whether the earlier
    // session is already recorded, and the old engine to have something to record.
    m_course.recorded = false;
    m_course.failure.reset();
    m_course.failureMessage.clear();
    // With writingStarted false again, WritePage::initializePage() enables its button for the new
    // session.
    m_course.writingStarted = m_course.writingEnded = false;

    const calib::Course course = m_pt100->isChecked() ? calib::Course::Pt100 : calib::Course::Moisture;
    modbus::MasterSettings master;
    master.baud = comm.baudRate();
    // Replaces and destroys the former engine together with its session; references taken from it
    // before this line are no longer valid.
    m_course.engine = std::make_unique<calib::AssistantEngine>(
        comm.device(), master, typedModbusFields(m_course.context.ui), course);
    calib::Session& s = m_course.engine->session();
    // The result is not needed: the same fields have just passed with the same course.
    readSetup(s);
    s.program = QStringLiteral("tr58h61-tool");
    // A network line is recorded under its own name, a serial one as its COM number with the
    // device path in brackets.
    s.port = comm.networkLine() ? comm.lineName()
                                : QStringLiteral("COM%1 (%2)")
                                      .arg(comm.commPort())
                                      .arg(port::MSComm::devicePath(comm.commPort()));
    // Baud rate, no parity, eight data bits, one stop bit; at 9600 baud this reads 9600,N,8,1.
    s.lineSettings = QStringLiteral("%1,N,8,1").arg(comm.baudRate());
    calib::StabilitySettings st;
    st.intervalMs = m_interval->value();
    st.minReadings = m_readings->value();
    // Rounded, as tenths of a second are mostly not exact in binary and a plain cast could lose a
    // millisecond; 2.5 s becomes 2500.
    st.windowMs = static_cast<int>(std::lround(m_window->value() * 1000));
    st.bound = m_bound->value();
    st.autoCapture = m_autoCapture->isChecked();
    m_course.engine->setStabilitySettings(st);
    // Reached only with fields that passed, so a mistyped date or number does not come back next
    // time.
    rememberSetup();

    // Sent last, when the engine already holds the session data and the stability settings, so a
    // receiver can use both at once.
    emit sessionStarted();
    return true;
}

} // namespace window::assistant
