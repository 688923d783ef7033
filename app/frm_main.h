#pragma once
// The tool's one window, built from a declarative table of controls with places in twips.

#include "app/controls.h"

#include <QWidget>

class FrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMain(QWidget* parent = nullptr);

    const Controls& controls() const { return m_controls; }

private:
    Controls m_controls;
};
