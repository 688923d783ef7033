// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calibration assistant: a window of its own that walks a technician through a moisture or a
// PT100 calibration. It reads what the sensor holds, waits at each point until the raw reading has
// settled, computes with the main window's calibration math, writes each value with a read-back,
// shows the reading after, appends the session to the record and lays its report out as a PDF.
// It borrows the main window's port for as long as it is open (port_lease.h).

#include "core/calib/assistant_engine.h"
#include "core/calib/calib_report.h"
#include "window/assistant/assistant_context.h"

#include <QWizard>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QWizardPage;

namespace assistant {

class PortLease;
class TrendView;

class AssistantDialog : public QWizard
{
    Q_OBJECT

public:
    enum Page
    {
        SetupPage,
        AsFoundPage,
        PointsPage,
        ResultsPage,
        WritePage,
        AsLeftPage,
    };

    explicit AssistantDialog(const AssistantContext& context, QWidget* parent = nullptr);
    ~AssistantDialog() override;

    // The engine of the session under way; null before the first page is left.
    calib::AssistantEngine* engine() { return m_engine.get(); }
    // Where the user's record file is remembered: the tool's settings file.
    static QString settingsPath();
    // Whether the session has gone to the record (or there was no record to go to).
    bool recorded() const { return m_recorded; }

    void done(int result) override;

private:
    // The controls of a page that reads a point until it settles: the points page and the
    // as-left page.
    struct PointWidgets
    {
        QLabel* live = nullptr;
        QLabel* stability = nullptr;
        TrendView* trend = nullptr;
        QPushButton* capture = nullptr;
        QLineEdit* reference = nullptr; // the points page's alone
    };

    QWizardPage* makeSetupPage();
    QWizardPage* makeAsFoundPage();
    QWizardPage* makePointsPage();
    QWizardPage* makeResultsPage();
    QWizardPage* makeWritePage();
    QWizardPage* makeAsLeftPage();
    QWidget* makeIdentification();
    void rememberSetup();
    std::vector<std::pair<const char*, QLineEdit*>> rememberedFields() const;
    bool readSetup(calib::Session& session);
    QString referenceInEffect() const;
    void followReference(const QString& reference);
    void selectLeftPoint(int point);
    void showLeftTable();
    void finishAsLeft();
    QString verdictText(calib::Verdict verdict) const;

    bool startSession();
    void showAsFound();
    void selectPoint(int point);
    void onSampled(double value);
    void updatePointState();
    void captureNow();
    void showPointRow(int point);
    void showResults();
    void startWriting();
    void onRegisterWritten(int reg, std::uint16_t value, std::uint16_t readBack);
    void onVerified();
    void onFailed(const calib::StepFailure& failure);
    void showInMainWindow();
    void record(calib::Outcome outcome, const QString& message);
    // One line onto the record file, if one is named; false, and the reason shown, when it fails.
    bool appendToRecord(const QString& line);
    void savePdf();
    calib::ReportLanguage reportLanguage() const;
    QString failureText(const calib::StepFailure& failure) const;
    QString computationMessage() const;
    QString transactionText(const modbus::Transaction& t) const;

    AssistantContext m_context;
    std::unique_ptr<PortLease> m_lease;
    std::unique_ptr<calib::AssistantEngine> m_engine;
    bool m_recorded = false;
    bool m_writingStarted = false;
    bool m_writingEnded = false;
    std::optional<calib::Outcome> m_failure;
    QString m_failureMessage;

    // Setup
    QRadioButton* m_moisture = nullptr;
    QRadioButton* m_pt100 = nullptr;
    QLineEdit* m_operator = nullptr;
    QLineEdit* m_instrument = nullptr;
    QLineEdit* m_probeSerial = nullptr;
    QLineEdit* m_probeTag = nullptr;
    QLineEdit* m_site = nullptr;
    QLineEdit* m_job = nullptr;
    QLineEdit* m_referenceSerial = nullptr;
    QLineEdit* m_referenceCertificate = nullptr;
    QLineEdit* m_referenceDue = nullptr;
    QLineEdit* m_ambientTemperature = nullptr;
    QLineEdit* m_ambientHumidity = nullptr;
    QLineEdit* m_tolerance = nullptr;
    QComboBox* m_asLeftChoice = nullptr;
    QLabel* m_setupWarning = nullptr;
    QLineEdit* m_recordPath = nullptr;
    QComboBox* m_language = nullptr;
    QSpinBox* m_interval = nullptr;
    QSpinBox* m_readings = nullptr;
    QDoubleSpinBox* m_window = nullptr;
    QDoubleSpinBox* m_bound = nullptr;
    QCheckBox* m_autoCapture = nullptr;
    QLabel* m_setupError = nullptr;
    // As found
    QTableWidget* m_asFoundTable = nullptr;
    QLabel* m_asFoundState = nullptr;
    QPushButton* m_readAgain = nullptr;
    // Points
    QTableWidget* m_pointTable = nullptr;
    QLabel* m_pointTitle = nullptr;
    QLineEdit* m_reference = nullptr;
    QLabel* m_live = nullptr;
    QLabel* m_stability = nullptr;
    TrendView* m_trend = nullptr;
    QPushButton* m_capture = nullptr;
    QLabel* m_sameRaw = nullptr;
    QLabel* m_referenceWarning = nullptr;
    int m_point = 0;
    PointWidgets m_pointWidgets;
    const PointWidgets* m_active = nullptr; // the page whose point is being read
    // Results
    QTableWidget* m_resultTable = nullptr;
    QLabel* m_resultMessage = nullptr;
    // Write
    QPushButton* m_write = nullptr;
    QTableWidget* m_writeTable = nullptr;
    QLabel* m_writeState = nullptr;
    QLabel* m_verification = nullptr;
    // As left
    QTableWidget* m_leftTable = nullptr;
    QLabel* m_leftTitle = nullptr;
    QLabel* m_courseVerdict = nullptr;
    PointWidgets m_leftWidgets;
    std::size_t m_leftIndex = 0; // into the session's as-left points
    bool m_leftDone = false;
    QLineEdit* m_pdfPath = nullptr;
    QPushButton* m_savePdf = nullptr;
    QLabel* m_pdfState = nullptr;
};

// Opens the assistant over the tool's main window (modal: the window's own requests wait).
AssistantDialog* openAssistant(const AssistantContext& context);

} // namespace assistant
