// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The course's points: each reference typed, its reading captured once stable; any point of the
// table can be taken again.

#include "window/assistant/reading_page.h"

class QLineEdit;
class QTableWidget;

namespace window::assistant {

class PointsPage : public ReadingPage
{
    Q_OBJECT

public:
    explicit PointsPage(CourseState& course);

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    bool isComplete() const override;

protected:
    bool readyToCapture() const override;
    void captureNow() override;

private:
    void showPointRow(int point);
    // The reference typed, or the one the point usually is where the field is empty.
    QString referenceInEffect() const;
    void selectPoint(int point);

    QTableWidget* m_pointTable = nullptr;
    QLabel* m_pointTitle = nullptr;
    QLineEdit* m_reference = nullptr;
    QLabel* m_sameRaw = nullptr;
    QLabel* m_referenceWarning = nullptr;
    int m_point = 0;
};

} // namespace window::assistant
