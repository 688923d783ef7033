// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's one window, built from a declarative table of controls with places in twips.

#include "window/main/controls.h"
#include "window/main/window_layout.h"

#include <QByteArray>
#include <QWidget>
#include <vector>

namespace window {

class FrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMain(QWidget* parent = nullptr);
    // The window of another table, for tests of the table's checks: a fault stops the program.
    explicit FrmMain(const std::vector<window::layout::ControlDef>& table, QWidget* parent = nullptr);

    const Controls& controls() const { return m_controls; }

    // Puts every design text and tooltip of the table in the language now loaded: the one place
    // the window's texts are set again, at each LanguageChange.
    void setTexts();

signals:
    // After setTexts: for the texts the table does not hold (the lamp's reason, say).
    void textsSet();

protected:
    void changeEvent(QEvent* event) override;

private:
    // What setTexts needs of a table entry, kept: a test's table may not outlive the window.
    struct Text
    {
        QWidget* widget;
        window::layout::Kind kind;
        window::layout::Binding binding;
        QByteArray text;
        QByteArray toolTip;
        QByteArray context;
    };

    Controls m_controls;
    std::vector<Text> m_texts;
};

} // namespace window
