// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The course chosen, the probe, the reference instrument and the conditions identified, the
// stability settings, and where the session is recorded; leaving the page starts the session.

#include "core/calib/calib_report.h"

#include <QWizardPage>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
namespace calib {
struct Session;
} // namespace calib

namespace window::assistant {

class CourseState;

class SetupPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit SetupPage(CourseState& state);

    // Starts the session: the port lent, a new engine, the setup read into it.
    bool validatePage() override;

    // The record file as typed.
    QString recordPath() const;
    calib::ReportLanguage reportLanguage() const;
    // Where the user's fields are remembered: the tool's settings file.
    static QString settingsPath();

signals:
    // A new engine is under way in the course.
    void sessionStarted();

private:
    QWidget* makeIdentification();
    std::vector<std::pair<const char*, QLineEdit*>> rememberedFields() const;
    void rememberSetup();
    bool readSetup(calib::Session& session);

    CourseState& m_course;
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
};

} // namespace window::assistant
