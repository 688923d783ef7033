// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The new values written to the sensor at the operator's word, each read back, and the reading
// after.

#include <QWizardPage>

#include <cstdint>

class QLabel;
class QPushButton;
class QTableWidget;
namespace measure {
struct Reading;
} // namespace measure

namespace window::assistant {

class CourseState;

class WritePage : public QWizardPage
{
    Q_OBJECT

public:
    explicit WritePage(CourseState& course);

    void initializePage() override;
    bool isComplete() const override;

    void onRegisterWritten(int reg, std::uint16_t value, std::uint16_t readBack);
    void onVerified();
    void showVerificationReading(const measure::Reading& reading);
    void showFailure(const QString& text);
    // A line the record could not take, said under what the page shows.
    void addRecordError(const QString& error);

private:
    void startWriting();

    CourseState& m_course;
    QPushButton* m_write = nullptr;
    QTableWidget* m_writeTable = nullptr;
    QLabel* m_writeState = nullptr;
    QLabel* m_verification = nullptr;
};

} // namespace window::assistant
