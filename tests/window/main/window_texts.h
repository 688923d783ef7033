// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the operator can read on the window: captions, labels, buttons, group titles, the
// fields' contents, the lists' entries and every tooltip, each named after its control.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <vector>

// Collects the texts of a window and its descendants into a flat list, so that a test can search
// them and name the control at fault. shownTexts walks the widgets and builds the ShownText
// entries; hasChinese tests a single text.
struct ShownText
{
    QString where; // "Label3 text", "imgConnected tooltip"
    QString text;
};

inline std::vector<ShownText> shownTexts(QWidget* window)
{
    std::vector<ShownText> texts;
    const auto add = [&texts](const QWidget* w, const char* what, const QString& text) {
        // Empty texts are dropped, so a control without a tooltip adds no tooltip entry.
        if (!text.isEmpty())
            texts.push_back({w->objectName() + QLatin1Char(' ') + QLatin1String(what), text});
    };
    add(window, "caption", window->windowTitle());
    add(window, "tooltip", window->toolTip());
    // The search goes through all levels, takes in hidden widgets and also finds the line edit
    // inside an editable box.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        add(w, "tooltip", w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(w, "text", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(w, "text", button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            add(w, "title", group->title());
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            add(w, "text", edit->text());
        else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
            add(w, "text", box->toPlainText());
        else if (auto* list = qobject_cast<QComboBox*>(w)) {
            // Entries are not widgets, so the walk above cannot reach them.
            for (int i = 0; i < list->count(); ++i) {
                add(w, "entry", list->itemText(i));
                add(w, "entry tooltip", list->itemData(i, Qt::ToolTipRole).toString());
            }
        }
    }
    return texts;
}

inline bool hasChinese(const QString& text)
{
    // Compiled once, on first use. A single Han character is enough for a match.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}
