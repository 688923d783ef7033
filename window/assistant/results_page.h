// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the course computed from its points, beside the as-found ones.

#include <QWizardPage>

class QLabel;
class QTableWidget;

namespace window::assistant {

class CourseState;

class ResultsPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ResultsPage(CourseState& course);

    void initializePage() override;
    bool isComplete() const override;

private:
    CourseState& m_course;
    QTableWidget* m_resultTable = nullptr;
    QLabel* m_resultMessage = nullptr;
};

} // namespace window::assistant
