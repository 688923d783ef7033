// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registers the course will change, read before it changes them: the as-found values.

#include <QWizardPage>

class QLabel;
class QPushButton;
class QTableWidget;

namespace window::assistant {

class CourseState;

class AsFoundPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit AsFoundPage(CourseState& course);

    void initializePage() override;
    bool isComplete() const override;

    // The values read, once all are.
    void showAsFound();
    // A read that failed, with the chance to read again.
    void showFailure(const QString& text);

private:
    CourseState& m_course;
    QTableWidget* m_asFoundTable = nullptr;
    QLabel* m_asFoundState = nullptr;
    QPushButton* m_readAgain = nullptr;
};

} // namespace window::assistant
