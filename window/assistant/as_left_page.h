// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points checked again after the writing: each reading as left, its error and verdict, the
// course's verdict, and the report saved as a PDF.

#include "core/calib/calib_session.h"
#include "window/assistant/reading_page.h"

#include <cstddef>

class QLineEdit;
class QTableWidget;

namespace window::assistant {

class AsLeftPage : public ReadingPage
{
    Q_OBJECT

public:
    explicit AsLeftPage(CourseState& course);

    void initializePage() override;
    bool isComplete() const override;

protected:
    bool readyToCapture() const override;
    void captureNow() override;

private:
    void selectLeftPoint(int point);
    void showLeftTable();
    void finishAsLeft();
    void savePdf();
    QString verdictText(calib::Verdict verdict) const;

    QTableWidget* m_leftTable = nullptr;
    QLabel* m_leftTitle = nullptr;
    QLabel* m_courseVerdict = nullptr;
    QLineEdit* m_pdfPath = nullptr;
    QPushButton* m_savePdf = nullptr;
    QLabel* m_pdfState = nullptr;
    std::size_t m_leftIndex = 0; // into the session's as-left points
    bool m_leftDone = false;
};

} // namespace window::assistant
