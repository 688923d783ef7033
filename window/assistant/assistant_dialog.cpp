// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/assistant_dialog.h"

#include "core/calib/record_file.h"
#include "core/modbus/request_cycle.h"
#include "core/numbers/number_rules.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "core/port/ms_comm.h"
#include "core/text/language.h"
#include "core/text/translated.h"
#include "window/assistant/port_lease.h"
#include "window/assistant/report_pdf.h"
#include "window/assistant/trend_view.h"
#include "window/calib/calib_texts.h"
#include "window/main/controls.h"
#include "window/main/language_choice.h"
#include "window/main/line_texts.h"
#include "window/main/reference_follower.h"
#include "window/main/typed_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

#include <cmath>
#include <functional>

using window::Controls;
using window::toolSettingsPath;
using window::typedModbusFields;

namespace assistant {

namespace {

// A page whose completeness, start and end the dialog decides.
class StepPage : public QWizardPage
{
public:
    std::function<bool()> complete;
    std::function<void()> init;
    std::function<bool()> validate;
    std::function<void()> cleanup;

    bool isComplete() const override { return complete ? complete() : true; }
    void initializePage() override
    {
        if (init)
            init();
    }
    bool validatePage() override { return validate ? validate() : true; }
    void cleanupPage() override
    {
        if (cleanup)
            cleanup();
    }
    void changed() { emit completeChanged(); }
};

StepPage* stepPage(QWizard* wizard, int id)
{
    return static_cast<StepPage*>(wizard->page(id));
}

QTableWidget* makeTable(const QString& name, const QStringList& headers)
{
    auto* table = new QTableWidget(0, headers.size());
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    // Compact rows: the six points fit without scrolling.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    if (table->rowCount() <= row)
        table->setRowCount(row + 1);
    auto* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

std::optional<std::uint16_t> valueOf(const std::vector<calib::RegisterValue>& values, int reg)
{
    for (const auto& v : values) {
        if (v.reg == reg)
            return v.value;
    }
    return std::nullopt;
}

const char* const kRecordKey = "assistant/record";
const char* const kAsLeftKey = "assistant/asLeft";

// A field that is empty or holds a number; the number, when it does.
bool optionalNumber(const QLineEdit* field, std::optional<double>& value)
{
    value.reset();
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return true;
    value = num::parseNumber(text);
    return value.has_value();
}

} // namespace

QString AssistantDialog::settingsPath()
{
    // The tool's own settings file, beside the language chosen; never comm.set.
    return toolSettingsPath();
}

AssistantDialog::AssistantDialog(const AssistantContext& context, QWidget* parent)
    : QWizard(parent), m_context(context)
{
    setObjectName(QStringLiteral("calibrationAssistant"));
    setWindowTitle(tr("标定向导"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnLastPage, false);
    setPage(SetupPage, makeSetupPage());
    setPage(AsFoundPage, makeAsFoundPage());
    setPage(PointsPage, makePointsPage());
    setPage(ResultsPage, makeResultsPage());
    setPage(WritePage, makeWritePage());
    setPage(AsLeftPage, makeAsLeftPage());
    // Once written, the course only goes on: the values before are gone from the sensor.
    setOption(QWizard::DisabledBackButtonOnLastPage, true);
    setButtonText(QWizard::NextButton, tr("下一步 >"));
    setButtonText(QWizard::BackButton, tr("< 上一步"));
    setButtonText(QWizard::FinishButton, tr("完成"));
    setButtonText(QWizard::CancelButton, tr("取消"));
    resize(820, 720);
}

AssistantDialog::~AssistantDialog()
{
    if (!m_recorded && m_engine)
        record(m_writingEnded && !m_failure ? calib::Outcome::Calibrated
                                            : m_failure.value_or(calib::Outcome::Abandoned),
               m_failureMessage);
    m_engine.reset();
    m_lease.reset();
}

namespace {

QLineEdit* lineEdit(const char* name, const QString& placeholder = QString())
{
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(placeholder);
    return field;
}

} // namespace

QWidget* AssistantDialog::makeIdentification()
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
    for (const text::Language language : {text::Language::Chinese, text::Language::English})
        m_language->addItem(text::ownName(language), text::languageCode(language));
    // The report follows the window's language unless chosen otherwise.
    m_language->setCurrentIndex(text::usedLanguage() == text::Language::English ? 1 : 0);
    recordForm->addRow(tr("记录文件："), m_recordPath);
    recordForm->addRow(tr("报告语言："), m_language);
    grid->addWidget(record, 1, 1);

    // What the user typed last time, but the probe's own fields: the next probe is another.
    QSettings settings(settingsPath(), QSettings::IniFormat);
    m_recordPath->setText(settings.value(QLatin1String(kRecordKey)).toString());
    for (const auto& [key, field] : rememberedFields())
        field->setText(settings.value(QLatin1String(key)).toString());
    const int choice = m_asLeftChoice->findData(settings.value(QLatin1String(kAsLeftKey)));
    m_asLeftChoice->setCurrentIndex(std::max(0, choice));
    return box;
}

std::vector<std::pair<const char*, QLineEdit*>> AssistantDialog::rememberedFields() const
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

void AssistantDialog::rememberSetup()
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    if (!m_recordPath->text().trimmed().isEmpty())
        settings.setValue(QLatin1String(kRecordKey), m_recordPath->text().trimmed());
    for (const auto& [key, field] : rememberedFields())
        settings.setValue(QLatin1String(key), field->text().trimmed());
    settings.setValue(QLatin1String(kAsLeftKey), m_asLeftChoice->currentData());
}

QWizardPage* AssistantDialog::makeSetupPage()
{
    auto* page = new StepPage;
    page->setTitle(tr("标定项目与记录"));
    page->setSubTitle(tr("选择标定项目，填写探头、参考仪器和环境。只有按下\"写入\"才会写传感器。"));
    auto* layout = new QVBoxLayout(page);

    auto* course = new QGroupBox(tr("标定项目"));
    auto* courseLayout = new QHBoxLayout(course);
    m_moisture = new QRadioButton(tr("土壤水分曲线（六点）"));
    m_moisture->setObjectName(QStringLiteral("courseMoisture"));
    m_pt100 = new QRadioButton(tr("PT100 温度（两点）"));
    m_pt100->setObjectName(QStringLiteral("coursePt100"));
    m_moisture->setChecked(true);
    courseLayout->addWidget(m_moisture);
    courseLayout->addWidget(m_pt100);
    layout->addWidget(course);
    layout->addWidget(makeIdentification());

    auto* stability = new QGroupBox(tr("稳定判据"));
    auto* sform = new QGridLayout(stability);
    const calib::StabilitySettings defaults;
    m_interval = new QSpinBox;
    m_interval->setObjectName(QStringLiteral("interval"));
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
    const auto warnOfDue = [this] {
        const QDate due = QDate::fromString(m_referenceDue->text().trimmed(), Qt::ISODate);
        m_setupWarning->setText(due.isValid() && due < QDate::currentDate()
                                    ? tr("参考仪器的校准有效期已过（%1）。").arg(due.toString(Qt::ISODate))
                                    : QString());
    };
    connect(m_referenceDue, &QLineEdit::textChanged, this, warnOfDue);
    warnOfDue(); // the date remembered from the last course
    page->validate = [this] { return startSession(); };
    return page;
}

bool AssistantDialog::readSetup(calib::Session& s)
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
    s.referenceDue = QDate::fromString(due, Qt::ISODate);
    if (!due.isEmpty() && !s.referenceDue.isValid()) {
        m_setupError->setText(tr("校准有效期不是日期 YYYY-MM-DD：%1").arg(due));
        return false;
    }
    const struct
    {
        QLineEdit* field;
        std::optional<double>* value;
        QString name;
    } numbers[] = {{m_ambientTemperature, &s.ambientTemperature, tr("环境温度")},
                   {m_ambientHumidity, &s.ambientHumidity, tr("相对湿度")},
                   {m_tolerance, &s.tolerance, tr("允差")}};
    for (const auto& n : numbers) {
        if (!optionalNumber(n.field, *n.value) ||
            (n.value == &s.tolerance && s.tolerance && *s.tolerance < 0)) {
            m_setupError->setText(tr("%1不是数：%2").arg(n.name, n.field->text()));
            return false;
        }
    }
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

bool AssistantDialog::startSession()
{
    port::MSComm& comm = m_context.comm;
    if (!comm.portOpen()) {
        m_setupError->setText(
            text::translated("Messages", modbus::kPortClosedMessage) + QLatin1Char('\n') +
            linetext::portClosedAdvice(m_context.ui.Combo1->currentIndex() >= 0, comm.openFailure()));
        return false;
    }
    m_setupError->clear();
    calib::Session typed;
    typed.course = m_pt100->isChecked() ? calib::Course::Pt100 : calib::Course::Moisture;
    if (!readSetup(typed))
        return false;
    if (!m_lease)
        m_lease = std::make_unique<PortLease>(comm, m_context.polling);
    // A session begun again (after going back) is a new session; the old one was not carried out.
    if (m_engine && !m_recorded && m_engine->session().asFound)
        record(calib::Outcome::Abandoned, QString());
    m_recorded = false;
    m_failure.reset();
    m_failureMessage.clear();
    m_writingStarted = m_writingEnded = false;
    m_leftIndex = 0;
    m_leftDone = false;

    const calib::Course course = m_pt100->isChecked() ? calib::Course::Pt100 : calib::Course::Moisture;
    modbus::MasterSettings master;
    master.baud = comm.baudRate();
    m_engine = std::make_unique<calib::AssistantEngine>(comm.device(), master,
                                                        typedModbusFields(m_context.ui), course);
    calib::Session& s = m_engine->session();
    readSetup(s);
    s.program = QStringLiteral("tr58h61-tool");
    s.port = comm.networkLine() ? comm.lineName()
                                : QStringLiteral("COM%1 (%2)")
                                      .arg(comm.commPort())
                                      .arg(port::MSComm::devicePath(comm.commPort()));
    s.lineSettings = QStringLiteral("%1,N,8,1").arg(comm.baudRate());
    calib::StabilitySettings st;
    st.intervalMs = m_interval->value();
    st.minReadings = m_readings->value();
    st.windowMs = static_cast<int>(std::lround(m_window->value() * 1000));
    st.bound = m_bound->value();
    st.autoCapture = m_autoCapture->isChecked();
    m_engine->setStabilitySettings(st);
    rememberSetup();

    connect(m_engine.get(), &calib::AssistantEngine::asFoundRead, this, &AssistantDialog::showAsFound);
    connect(m_engine.get(), &calib::AssistantEngine::sampled, this, &AssistantDialog::onSampled);
    connect(m_engine.get(), &calib::AssistantEngine::sampleFailed, this,
            [this](const modbus::Transaction& t) {
                if (!m_active)
                    return;
                m_active->live->setText(tr("原始值：%1").arg(transactionText(t)));
                m_active->live->setStyleSheet(QStringLiteral("color: #c00000"));
                updatePointState();
            });
    connect(m_engine.get(), &calib::AssistantEngine::registerWritten, this,
            &AssistantDialog::onRegisterWritten);
    connect(m_engine.get(), &calib::AssistantEngine::verified, this, &AssistantDialog::onVerified);
    connect(m_engine.get(), &calib::AssistantEngine::verificationReading, this,
            [this](const measure::Reading& r) {
                m_verification->setText(
                    tr("标定后读数：水分 %1 %，温度 %2 ℃")
                        .arg(r.moisture ? number(*r.moisture, 1) : QStringLiteral("-"),
                             r.temperature ? number(*r.temperature, 1) : QStringLiteral("-")));
            });
    connect(m_engine.get(), &calib::AssistantEngine::failed, this, &AssistantDialog::onFailed);
    return true;
}

QWizardPage* AssistantDialog::makeAsFoundPage()
{
    auto* page = new StepPage;
    page->setTitle(tr("标定前的参数"));
    page->setSubTitle(tr("先读出标定会改变的寄存器，记作标定前的值。"));
    auto* layout = new QVBoxLayout(page);
    m_asFoundTable = makeTable(QStringLiteral("asFoundTable"), {tr("寄存器"), tr("名称"), tr("标定前")});
    layout->addWidget(m_asFoundTable);
    m_asFoundState = new QLabel;
    m_asFoundState->setObjectName(QStringLiteral("asFoundState"));
    m_asFoundState->setWordWrap(true);
    layout->addWidget(m_asFoundState);
    m_readAgain = new QPushButton(tr("重新读取"));
    m_readAgain->setObjectName(QStringLiteral("readAgain"));
    m_readAgain->setVisible(false);
    layout->addWidget(m_readAgain, 0, Qt::AlignLeft);
    connect(m_readAgain, &QPushButton::clicked, this, [this] {
        m_readAgain->setVisible(false);
        m_asFoundState->setText(tr("正在读取……"));
        m_engine->readAsFound();
    });
    page->init = [this] {
        m_asFoundTable->setRowCount(0);
        m_asFoundState->setText(tr("正在读取……"));
        m_readAgain->setVisible(false);
        m_engine->readAsFound();
    };
    page->complete = [this] { return m_engine && m_engine->session().asFound.has_value(); };
    return page;
}

void AssistantDialog::showAsFound()
{
    const calib::ReportLanguage language = reportLanguage();
    const auto& found = *m_engine->session().asFound;
    m_asFoundTable->setRowCount(0);
    for (int i = 0; i < static_cast<int>(found.size()); ++i) {
        setCell(m_asFoundTable, i, 0, QString::number(found[static_cast<std::size_t>(i)].reg));
        setCell(m_asFoundTable, i, 1, calib::registerName(found[static_cast<std::size_t>(i)].reg, language));
        setCell(m_asFoundTable, i, 2,
                calib::registerText(found[static_cast<std::size_t>(i)].reg,
                                    found[static_cast<std::size_t>(i)].value));
    }
    m_asFoundTable->resizeColumnsToContents();
    m_asFoundState->setText(tr("已读出 %1 个寄存器。").arg(found.size()));
    stepPage(this, AsFoundPage)->changed();
}

QWizardPage* AssistantDialog::makePointsPage()
{
    auto* page = new StepPage;
    page->setTitle(tr("标定点"));
    page->setSubTitle(
        tr("把探头放入参考介质，输入参考值，等读数稳定后按\"采集\"。点表中的一点可以重新采集。"));
    auto* layout = new QVBoxLayout(page);
    m_referenceWarning = new QLabel;
    m_referenceWarning->setObjectName(QStringLiteral("referenceWarning"));
    m_referenceWarning->setStyleSheet(QStringLiteral("color: #c00000"));
    m_referenceWarning->setWordWrap(true);
    layout->addWidget(m_referenceWarning);
    m_pointTable = makeTable(QStringLiteral("pointTable"), {tr("点"), tr("参考值"), tr("平均值"), tr("波动"),
                                                            tr("读数次数"), tr("标定前读数")});
    m_pointTable->setMaximumHeight(190);
    layout->addWidget(m_pointTable);
    connect(m_pointTable, &QTableWidget::cellClicked, this, [this](int row, int) { selectPoint(row); });

    m_pointTitle = new QLabel;
    m_pointTitle->setObjectName(QStringLiteral("pointTitle"));
    layout->addWidget(m_pointTitle);
    auto* row = new QHBoxLayout;
    m_reference = new QLineEdit;
    m_reference->setObjectName(QStringLiteral("reference"));
    row->addWidget(new QLabel(tr("参考值：")));
    row->addWidget(m_reference);
    m_capture = new QPushButton(tr("采集"));
    m_capture->setObjectName(QStringLiteral("capture"));
    row->addWidget(m_capture);
    layout->addLayout(row);
    m_live = new QLabel;
    m_live->setObjectName(QStringLiteral("live"));
    layout->addWidget(m_live);
    m_stability = new QLabel;
    m_stability->setObjectName(QStringLiteral("stability"));
    layout->addWidget(m_stability);
    m_sameRaw = new QLabel;
    m_sameRaw->setObjectName(QStringLiteral("sameRaw"));
    m_sameRaw->setStyleSheet(QStringLiteral("color: #c00000"));
    m_sameRaw->setWordWrap(true);
    layout->addWidget(m_sameRaw);
    m_trend = new TrendView;
    layout->addWidget(m_trend, 1);
    m_pointWidgets = {m_live, m_stability, m_trend, m_capture, m_reference};
    connect(m_reference, &QLineEdit::textChanged, this, [this] { updatePointState(); });
    connect(m_reference, &QLineEdit::textEdited, this, [this] { followReference(referenceInEffect()); });
    connect(m_capture, &QPushButton::clicked, this, &AssistantDialog::captureNow);

    page->init = [this] {
        m_engine->setPhase(calib::AssistantEngine::Phase::AsFound);
        m_sameRaw->clear();
        // Said before the first capture: a point taken against an instrument past its date
        // counts for nothing in an audit.
        const calib::Session& s = m_engine->session();
        m_referenceWarning->setText(calib::referenceOverdue(s, QDate::currentDate())
                                        ? tr("参考仪器的校准有效期已过（%1）：请先确认参考仪器。")
                                              .arg(s.referenceDue.toString(Qt::ISODate))
                                        : QString());
        const int count = calib::pointCount(m_engine->course());
        m_pointTable->setRowCount(count);
        for (int k = 0; k < count; ++k)
            showPointRow(k);
        int first = 0;
        while (first < count - 1 &&
               !m_engine->session().points[static_cast<std::size_t>(first)].value.isEmpty())
            ++first;
        selectPoint(first);
    };
    page->cleanup = [this] { m_engine->stopSampling(); };
    page->validate = [this] {
        m_engine->stopSampling();
        return true;
    };
    page->complete = [this] { return m_engine && m_engine->allCaptured(); };
    return page;
}

void AssistantDialog::showPointRow(int k)
{
    const calib::CalibrationPoint& p = m_engine->session().points[static_cast<std::size_t>(k)];
    QString label = QString::number(k + 1);
    if (m_engine->course() == calib::Course::Pt100)
        label = k == 0 ? tr("低温点") : tr("高温点");
    setCell(m_pointTable, k, 0, label);
    setCell(m_pointTable, k, 1, p.reference);
    setCell(m_pointTable, k, 2, p.mean ? number(*p.mean, 2) : QString());
    setCell(m_pointTable, k, 3, p.spread ? number(*p.spread, 2) : QString());
    setCell(m_pointTable, k, 4, p.mean ? QString::number(p.readings) : QString());
    setCell(m_pointTable, k, 5, p.found ? number(*p.found, 2) : QString());
}

QString AssistantDialog::referenceInEffect() const
{
    // An empty field takes the reference the point usually is, which it offers.
    const QString typed = m_reference->text().trimmed();
    return typed.isEmpty() ? m_reference->placeholderText() : typed;
}

void AssistantDialog::followReference(const QString& reference)
{
    const window::ReferenceFollower& follow = window::referenceFollower();
    if (!follow || !m_engine)
        return;
    if (const auto value = num::parseNumber(reference))
        follow(m_engine->course(), *value);
}

void AssistantDialog::selectPoint(int point)
{
    m_point = point;
    m_pointTable->selectRow(point);
    const bool pt100 = m_engine->course() == calib::Course::Pt100;
    const QString unit = pt100 ? tr("电阻 (Ω)") : tr("水分 (%)");
    const QString name = pt100 ? (point == 0 ? tr("低温点") : tr("高温点")) : tr("第%1点").arg(point + 1);
    m_pointTitle->setText(tr("%1：参考%2").arg(name, unit));
    m_reference->setPlaceholderText(calib::usualReference(m_engine->course(), point));
    m_reference->setText(m_engine->session().points[static_cast<std::size_t>(point)].reference);
    m_reference->setFocus();
    m_active = &m_pointWidgets;
    m_trend->clear();
    m_live->setText(tr("原始值：-"));
    followReference(referenceInEffect());
    m_engine->startSampling(point);
    updatePointState();
}

void AssistantDialog::onSampled(double value)
{
    if (!m_active)
        return;
    m_active->trend->add(value);
    updatePointState();
    QString live = tr("原始值：%1").arg(number(value, 0));
    if (const auto reported = m_engine->reportedMean())
        live += m_engine->course() == calib::Course::Moisture ? tr("，读数 %1 %").arg(number(*reported, 1))
                                                              : tr("，读数 %1 ℃").arg(number(*reported, 1));
    m_active->live->setText(live);
    m_active->live->setStyleSheet(QString());
    if (m_engine->stabilitySettings().autoCapture && m_active->capture->isEnabled()) {
        if (m_active == &m_pointWidgets)
            captureNow();
        else
            m_active->capture->click();
    }
}

void AssistantDialog::updatePointState()
{
    if (!m_engine || !m_active)
        return;
    const calib::StabilityWindow& w = m_engine->window();
    const bool stable = w.stable();
    const auto& s = m_engine->stabilitySettings();
    m_active->trend->setBand(w.mean(), s.bound, stable);
    QLabel* label = m_active->stability;
    if (!w.spread())
        label->setText(tr("等待读数……"));
    else if (stable)
        label->setText(tr("稳定：最近 %1 个读数的波动 %2，平均 %3")
                           .arg(w.count())
                           .arg(number(*w.spread(), 1), number(*w.mean(), 2)));
    else
        label->setText(tr("未稳定：最近 %1 个读数的波动 %2（需要至少 %3 个读数，波动不超过 %4）")
                           .arg(w.count())
                           .arg(number(*w.spread(), 1))
                           .arg(s.minReadings)
                           .arg(number(s.bound, 1)));
    label->setStyleSheet(stable ? QStringLiteral("color: #007000") : QStringLiteral("color: #a06000"));
    const bool ready =
        m_active->reference ? num::isNumber(referenceInEffect()) : m_engine->reportedMean().has_value();
    m_active->capture->setEnabled(stable && ready);
}

void AssistantDialog::captureNow()
{
    const int point = m_point;
    if (!m_engine->capture(referenceInEffect()))
        return;
    // The same raw value as an earlier point: most likely the probe is still in the last
    // reference. Said at once, not first by the computation.
    if (const auto same = m_engine->sameRawAs(point)) {
        const auto& points = m_engine->session().points;
        m_sameRaw->setText(
            tr("注意：第%1点的原始值 %2 与第%3点的 %4 相差不超过波动上限 %5，探头是否已放入新的参考？")
                .arg(point + 1)
                .arg(points[static_cast<std::size_t>(point)].value)
                .arg(*same + 1)
                .arg(points[static_cast<std::size_t>(*same)].value)
                .arg(number(m_engine->stabilitySettings().bound, 1)));
    } else {
        m_sameRaw->clear();
    }
    showPointRow(point);
    stepPage(this, PointsPage)->changed();
    // On to the next point not taken yet; once all are, the readings stop.
    const int count = calib::pointCount(m_engine->course());
    for (int k = 1; k <= count; ++k) {
        const int next = (point + k) % count;
        if (m_engine->session().points[static_cast<std::size_t>(next)].value.isEmpty()) {
            selectPoint(next);
            return;
        }
    }
    m_trend->clear();
    m_stability->setText(tr("所有点已采集。可以点表中的一点重新采集，或按\"下一步\"计算。"));
    m_stability->setStyleSheet(QString());
    m_capture->setEnabled(false);
}

QWizardPage* AssistantDialog::makeResultsPage()
{
    auto* page = new StepPage;
    page->setTitle(tr("计算结果"));
    page->setSubTitle(tr("与主窗口的\"计算\"按钮相同的计算。左边是标定前的值，右边是新值。"));
    auto* layout = new QVBoxLayout(page);
    m_resultTable = makeTable(QStringLiteral("resultTable"),
                              {tr("寄存器"), tr("名称"), tr("标定前"), tr("新值"), tr("差值")});
    layout->addWidget(m_resultTable);
    m_resultMessage = new QLabel;
    m_resultMessage->setObjectName(QStringLiteral("resultMessage"));
    m_resultMessage->setStyleSheet(QStringLiteral("color: #c00000"));
    m_resultMessage->setWordWrap(true);
    layout->addWidget(m_resultMessage);
    page->init = [this] { showResults(); };
    page->complete = [this] { return m_engine && m_engine->computation().ok(); };
    return page;
}

QString AssistantDialog::computationMessage() const
{
    const calib::Computation& c = m_engine->computation();
    // The main window's own words for the same stop.
    if (c.moisture)
        return window::calibration::moistureText(*c.moisture);
    if (c.temperature)
        return window::calibration::temperatureText(*c.temperature);
    return QString();
}

void AssistantDialog::showResults()
{
    const calib::Computation& c = m_engine->compute();
    const calib::ReportLanguage language = reportLanguage();
    m_resultTable->setRowCount(0);
    m_resultMessage->setText(c.ok() ? QString() : computationMessage());
    const auto& found = m_engine->session().asFound;
    for (int i = 0; i < static_cast<int>(c.values.size()); ++i) {
        const calib::ComputedValue& v = c.values[static_cast<std::size_t>(i)];
        const auto before = found ? valueOf(*found, v.reg) : std::nullopt;
        setCell(m_resultTable, i, 0, QString::number(v.reg));
        setCell(m_resultTable, i, 1, calib::registerName(v.reg, language));
        setCell(m_resultTable, i, 2, before ? calib::registerText(v.reg, *before) : QString());
        setCell(m_resultTable, i, 3, v.text);
        QString difference;
        if (before && v.value) {
            const int row = params::rowOfRegister(v.reg);
            const double scale = params::kRegisterMap[static_cast<std::size_t>(row)].scale;
            // Between the numbers as shown: 65535 in a coefficient is -0.001, not 65.535.
            const double d = static_cast<double>(params::readAllValue(row, *v.value) -
                                                 params::readAllValue(row, *before)) /
                             scale;
            difference = QString::number(d, 'f', scale == 1000 ? 3 : scale == 10 ? 1 : 0);
        }
        setCell(m_resultTable, i, 4, difference);
    }
    m_resultTable->resizeColumnsToContents();
    stepPage(this, ResultsPage)->changed();
}

QWizardPage* AssistantDialog::makeWritePage()
{
    auto* page = new StepPage;
    page->setTitle(tr("写入与验证"));
    page->setSubTitle(tr("按\"写入\"把新值写入传感器，每个值写后读回比较；然后显示标定后的读数。"));
    auto* layout = new QVBoxLayout(page);
    m_write = new QPushButton(tr("写入"));
    m_write->setObjectName(QStringLiteral("write"));
    layout->addWidget(m_write, 0, Qt::AlignLeft);
    m_writeTable =
        makeTable(QStringLiteral("writeTable"), {tr("寄存器"), tr("名称"), tr("写入"), tr("读回")});
    layout->addWidget(m_writeTable);
    m_writeState = new QLabel;
    m_writeState->setObjectName(QStringLiteral("writeState"));
    m_writeState->setWordWrap(true);
    layout->addWidget(m_writeState);
    m_verification = new QLabel;
    m_verification->setObjectName(QStringLiteral("verification"));
    layout->addWidget(m_verification);
    connect(m_write, &QPushButton::clicked, this, &AssistantDialog::startWriting);
    page->init = [this] {
        m_writeTable->setRowCount(0);
        m_writeState->clear();
        m_verification->clear();
        m_write->setEnabled(!m_writingStarted);
    };
    page->complete = [this] { return m_writingEnded; };
    return page;
}

QWizardPage* AssistantDialog::makeAsLeftPage()
{
    auto* page = new StepPage;
    page->setTitle(tr("标定后复测"));
    page->setSubTitle(tr("把探头依次放回参考点，读数稳定后按\"采集\"：记下标定后的读数、误差和判定。"));
    auto* layout = new QVBoxLayout(page);
    m_leftTable =
        makeTable(QStringLiteral("leftTable"), {tr("点"), tr("参考值"), tr("标定前读数"), tr("误差"),
                                                tr("标定后读数"), tr("误差"), tr("允差"), tr("判定")});
    m_leftTable->setMaximumHeight(190);
    layout->addWidget(m_leftTable);
    m_leftTitle = new QLabel;
    m_leftTitle->setObjectName(QStringLiteral("leftTitle"));
    layout->addWidget(m_leftTitle);
    auto* row = new QHBoxLayout;
    auto* live = new QLabel;
    live->setObjectName(QStringLiteral("leftLive"));
    auto* capture = new QPushButton(tr("采集"));
    capture->setObjectName(QStringLiteral("leftCapture"));
    capture->setEnabled(false);
    row->addWidget(live, 1);
    row->addWidget(capture);
    layout->addLayout(row);
    auto* stability = new QLabel;
    stability->setObjectName(QStringLiteral("leftStability"));
    layout->addWidget(stability);
    auto* trend = new TrendView;
    layout->addWidget(trend, 1);
    m_leftWidgets = {live, stability, trend, capture, nullptr};
    m_courseVerdict = new QLabel;
    m_courseVerdict->setObjectName(QStringLiteral("courseVerdict"));
    m_courseVerdict->setWordWrap(true);
    layout->addWidget(m_courseVerdict);

    auto* pdfRow = new QHBoxLayout;
    m_pdfPath = new QLineEdit;
    m_pdfPath->setObjectName(QStringLiteral("pdfPath"));
    m_savePdf = new QPushButton(tr("保存PDF报告"));
    m_savePdf->setObjectName(QStringLiteral("savePdf"));
    pdfRow->addWidget(new QLabel(tr("报告：")));
    pdfRow->addWidget(m_pdfPath);
    pdfRow->addWidget(m_savePdf);
    layout->addLayout(pdfRow);
    m_pdfState = new QLabel;
    m_pdfState->setObjectName(QStringLiteral("pdfState"));
    layout->addWidget(m_pdfState);
    connect(m_savePdf, &QPushButton::clicked, this, &AssistantDialog::savePdf);
    connect(capture, &QPushButton::clicked, this, [this] {
        const auto& order = m_engine->session().asLeftPoints;
        if (m_leftIndex >= order.size() || !m_engine->capture(QString()))
            return;
        showLeftTable();
        if (++m_leftIndex < order.size())
            selectLeftPoint(order[m_leftIndex]);
        else
            finishAsLeft();
    });

    page->init = [this] {
        m_pdfState->clear();
        m_courseVerdict->clear();
        const QString folder = m_recordPath->text().isEmpty()
                                   ? QDir::homePath()
                                   : QFileInfo(m_recordPath->text()).absolutePath();
        m_pdfPath->setText(QDir(folder).filePath(
            QStringLiteral("calibration-%1.pdf")
                .arg(m_engine->session().started.toString(QStringLiteral("yyyyMMdd-HHmmss")))));
        showLeftTable();
        const auto& order = m_engine->session().asLeftPoints;
        // After writes that stopped there is no new curve to check.
        if (m_failure || order.empty()) {
            m_leftTitle->setText(m_failure ? tr("写入未完成：不复测。") : QString());
            finishAsLeft();
            return;
        }
        m_engine->setPhase(calib::AssistantEngine::Phase::AsLeft);
        m_leftIndex = 0;
        m_leftDone = false;
        m_savePdf->setEnabled(false);
        selectLeftPoint(order.front());
    };
    page->complete = [this] { return m_leftDone; };
    return page;
}

void AssistantDialog::selectLeftPoint(int point)
{
    const calib::Session& s = m_engine->session();
    const QString reference = s.points[static_cast<std::size_t>(point)].reference;
    const QString unit = s.course == calib::Course::Pt100 ? QStringLiteral("Ω") : QStringLiteral("%");
    m_leftTitle->setText(tr("第%1点：把探头放入参考 %2 %3（第 %4 个，共 %5 个）")
                             .arg(point + 1)
                             .arg(reference, unit)
                             .arg(m_leftIndex + 1)
                             .arg(s.asLeftPoints.size()));
    m_active = &m_leftWidgets;
    m_leftWidgets.trend->clear();
    m_leftWidgets.live->setText(tr("原始值：-"));
    m_leftTable->selectRow(point);
    followReference(reference);
    m_engine->startSampling(point);
    updatePointState();
}

QString AssistantDialog::verdictText(calib::Verdict verdict) const
{
    switch (verdict) {
    case calib::Verdict::Pass:
        return tr("合格");
    case calib::Verdict::Fail:
        return tr("不合格");
    case calib::Verdict::NotJudged:
        break;
    }
    return tr("未判定");
}

void AssistantDialog::showLeftTable()
{
    const calib::Session& s = m_engine->session();
    const int count = static_cast<int>(s.points.size());
    m_leftTable->setRowCount(count);
    auto signedNumber = [](const std::optional<double>& e) {
        if (!e)
            return QString();
        return (*e >= 0 ? QStringLiteral("+") : QString()) + number(*e, 2);
    };
    for (int k = 0; k < count; ++k) {
        const calib::CalibrationPoint& p = s.points[static_cast<std::size_t>(k)];
        setCell(m_leftTable, k, 0,
                s.course == calib::Course::Pt100 ? (k == 0 ? tr("低温点") : tr("高温点"))
                                                 : QString::number(k + 1));
        setCell(m_leftTable, k, 1, p.reference);
        setCell(m_leftTable, k, 2, p.found ? number(*p.found, 2) : QString());
        setCell(m_leftTable, k, 3, signedNumber(calib::foundError(s, k)));
        setCell(m_leftTable, k, 4, p.left ? number(*p.left, 2) : QString());
        setCell(m_leftTable, k, 5, signedNumber(calib::leftError(s, k)));
        setCell(m_leftTable, k, 6, s.tolerance ? QStringLiteral("± ") + number(*s.tolerance, 2) : QString());
        setCell(m_leftTable, k, 7, p.left ? verdictText(calib::pointVerdict(s, k)) : QString());
    }
    m_leftTable->resizeColumnsToContents();
}

void AssistantDialog::finishAsLeft()
{
    m_engine->stopSampling();
    m_active = nullptr;
    m_leftWidgets.capture->setEnabled(false);
    m_leftDone = true;
    const calib::Session& s = m_engine->session();
    const calib::Verdict verdict = calib::courseVerdict(s);
    m_courseVerdict->setText(s.tolerance ? tr("结论：%1").arg(verdictText(verdict))
                                         : tr("结论：未给出允差，不作判定。"));
    m_courseVerdict->setStyleSheet(verdict == calib::Verdict::Fail   ? QStringLiteral("color: #c00000")
                                   : verdict == calib::Verdict::Pass ? QStringLiteral("color: #007000")
                                                                     : QString());
    if (!m_failure)
        record(calib::Outcome::Calibrated, QString());
    m_savePdf->setEnabled(true);
    stepPage(this, AsLeftPage)->changed();
}

void AssistantDialog::startWriting()
{
    m_writeState->setText(tr("正在写入……"));
    // The record shows the run before the sensor changes, and each register as it is written:
    // a tool killed half-way leaves a run that reads as abandoned with what it wrote.
    calib::Session& s = m_engine->session();
    if (!m_recordPath->text().trimmed().isEmpty()) {
        s.run = calib::newRunId();
        QJsonObject started = calib::recordObject(s);
        started.insert(QStringLiteral("event"), QStringLiteral("started"));
        started.insert(QStringLiteral("outcome"), QStringLiteral("unfinished"));
        if (!appendToRecord(calib::recordLine(started))) {
            s.run.clear();
            m_writeState->setText(m_writeState->text() + QLatin1Char('\n') + tr("未写入传感器。"));
            return;
        }
    }
    m_writingStarted = true;
    m_write->setEnabled(false);
    button(QWizard::BackButton)->setEnabled(false);
    m_engine->writeAndVerify();
}

void AssistantDialog::onRegisterWritten(int reg, std::uint16_t value, std::uint16_t readBack)
{
    const QString run = m_engine->session().run;
    if (!run.isEmpty())
        appendToRecord(calib::writtenLine(run, {reg, value}, readBack));
    const int row = m_writeTable->rowCount();
    setCell(m_writeTable, row, 0, QString::number(reg));
    setCell(m_writeTable, row, 1, calib::registerName(reg, reportLanguage()));
    setCell(m_writeTable, row, 2, calib::registerText(reg, value));
    setCell(m_writeTable, row, 3, calib::registerText(reg, readBack));
    m_writeTable->scrollToBottom();
}

void AssistantDialog::onVerified()
{
    showInMainWindow();
    const auto& v = m_engine->session().verification;
    m_writeState->setText(tr("全部写入并读回一致。"));
    if (v)
        m_verification->setText(tr("标定后读数（%1 次平均）：水分 %2 %，温度 %3 ℃，原始值 %4")
                                    .arg(v->readings)
                                    .arg(v->moisture ? number(*v->moisture, 1) : QStringLiteral("-"),
                                         v->temperature ? number(*v->temperature, 1) : QStringLiteral("-"),
                                         v->raw ? number(*v->raw, 1) : QStringLiteral("-")));
    m_writingEnded = true;
    // Recorded once the points are checked as left, or when the assistant closes before.
    stepPage(this, WritePage)->changed();
}

QString AssistantDialog::transactionText(const modbus::Transaction& t) const
{
    using S = modbus::Transaction::Status;
    switch (t.status) {
    case S::Answered:
        return tr("已应答");
    case S::Exception:
        return tr("异常应答 %1").arg(t.exceptionCode);
    case S::NoAnswer:
        return tr("%1 次均无应答").arg(t.attempts);
    case S::BadCrc:
        return tr("CRC 错误");
    case S::Malformed:
        return tr("应答格式不符");
    case S::LineLost:
        return tr("串口已断开");
    case S::Interrupted:
        return tr("已中断");
    }
    return QString();
}

QString AssistantDialog::failureText(const calib::StepFailure& f) const
{
    using K = calib::StepFailure::Kind;
    switch (f.kind) {
    case K::None:
        break;
    case K::NoAnswer:
        return tr("寄存器%1：%2").arg(f.reg).arg(transactionText(f.transaction));
    case K::ReadBackDiffers:
        return tr("寄存器%1写入 %2，读回 %3，写入已停止")
            .arg(f.reg)
            .arg(calib::registerText(f.reg, f.expected), calib::registerText(f.reg, f.readBack));
    case K::Refused:
        return tr("寄存器%1的新值无法写入，未写入任何值").arg(f.reg);
    case K::NotComputed:
        return computationMessage();
    }
    return QString();
}

void AssistantDialog::onFailed(const calib::StepFailure& f)
{
    const QString text = failureText(f);
    if (currentId() == AsFoundPage) {
        m_asFoundState->setText(tr("读取失败：") + text);
        m_readAgain->setVisible(true);
        return;
    }
    using K = calib::StepFailure::Kind;
    m_failure = f.kind == K::ReadBackDiffers ? calib::Outcome::ReadBackDiffers
                : f.kind == K::Refused       ? calib::Outcome::Refused
                : f.kind == K::NotComputed   ? calib::Outcome::NotComputed
                                             : calib::Outcome::Failed;
    m_failureMessage = text;
    m_writeState->setText(tr("失败：") + text);
    m_writeState->setStyleSheet(QStringLiteral("color: #c00000"));
    // What reached the sensor is shown in the main window all the same.
    showInMainWindow();
    m_writingEnded = true;
    record(*m_failure, text);
    stepPage(this, WritePage)->changed();
}

void AssistantDialog::showInMainWindow()
{
    // As if each row had been read: the field shows what the sensor holds now.
    const Controls& ui = m_context.ui;
    for (const calib::RegisterValue& v : m_engine->session().readBack) {
        if (!params::isRowRegister(v.reg))
            continue;
        const int row = params::rowOfRegister(v.reg);
        // The row's own read shows the register unsigned.
        ui.txtsetValue[static_cast<std::size_t>(row)]->setText(params::rowText(row, v.value));
    }
}

void AssistantDialog::record(calib::Outcome outcome, const QString& message)
{
    if (m_recorded || !m_engine)
        return;
    m_recorded = true;
    calib::Session& s = m_engine->session();
    s.outcome = outcome;
    s.message = message;
    s.finished = QDateTime::currentDateTimeUtc();
    appendToRecord(calib::recordLine(s));
}

bool AssistantDialog::appendToRecord(const QString& line)
{
    const QString path = m_recordPath->text().trimmed();
    if (path.isEmpty())
        return true;
    calib::RecordFile file;
    kinds::FileError failure = file.open(path);
    if (failure)
        failure = file.append(line);
    if (!failure && m_writeState) {
        const QString reason = kinds::fileErrorReason(failure);
        const QString error = failure.kind == kinds::FileError::Kind::Open
                                  ? tr("无法打开标定记录 %1：%2").arg(path, reason)
                                  : tr("无法写入标定记录 %1：%2").arg(path, reason);
        m_writeState->setText(m_writeState->text() + QLatin1Char('\n') + error);
    }
    return static_cast<bool>(failure);
}

calib::ReportLanguage AssistantDialog::reportLanguage() const
{
    return calib::reportLanguageNamed(m_language->currentData().toString())
        .value_or(calib::ReportLanguage::Chinese);
}

void AssistantDialog::savePdf()
{
    QString error;
    if (assistant::writeReportPdf(m_engine->session(), reportLanguage(), m_pdfPath->text(), error))
        m_pdfState->setText(tr("报告已保存：%1").arg(QDir::toNativeSeparators(m_pdfPath->text())));
    else
        m_pdfState->setText(tr("报告无法保存：%1").arg(error));
}

void AssistantDialog::done(int result)
{
    if (m_engine) {
        // Closed before the end: nothing more goes out, and the session is kept as abandoned.
        if (!m_recorded) {
            // Written and read back, the as-left check cut short: calibrated all the same.
            const bool calibrated = m_writingEnded && !m_failure;
            m_engine->abandon();
            record(calibrated ? calib::Outcome::Calibrated : m_failure.value_or(calib::Outcome::Abandoned),
                   m_failureMessage);
        }
        m_engine->stopSampling();
    }
    m_lease.reset();
    QWizard::done(result);
}

AssistantDialog* openAssistant(const AssistantContext& context)
{
    auto* dialog = new AssistantDialog(context, context.ui.frmMain);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    return dialog;
}

} // namespace assistant
