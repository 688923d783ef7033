// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page that reads a point until it settles, live, with its trend and stability: the points
// page and the as-left page. The dialog hands the page being read each sample.

#include <QWizardPage>

class QLabel;
class QPushButton;
namespace modbus {
struct Transaction;
} // namespace modbus

namespace window::assistant {

class CourseState;
class TrendView;

class ReadingPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ReadingPage(CourseState& course);

    void onSampled(double value);
    void onSampleFailed(const modbus::Transaction& t);
    // The stability shown and the capture button enabled as the readings so far say.
    void updateState();

protected:
    // Whether a stable reading may be captured as it stands.
    virtual bool readyToCapture() const = 0;
    virtual void captureNow() = 0;

    CourseState& m_course;
    QLabel* m_live = nullptr;
    QLabel* m_stability = nullptr;
    TrendView* m_trend = nullptr;
    QPushButton* m_capture = nullptr;
};

} // namespace window::assistant
