// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's one window, built from a declarative table of controls with places in twips.

#include "main/controls.h"
#include "main/window_layout.h"

#include <QWidget>
#include <vector>

class FrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMain(QWidget* parent = nullptr);
    // The window of another table, for tests of the table's checks: a fault stops the program.
    explicit FrmMain(const std::vector<layout::ControlDef>& table, QWidget* parent = nullptr);

    const Controls& controls() const { return m_controls; }

private:
    Controls m_controls;
};
