// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window over the network: the dialog for host and port behind the right-click entry
// "通过网络连接…", and the line remembered for the user (in the tool's own settings file, beside the
// language) so that the next start connects again. The dialog's "改用串口" button goes back to the
// serial port, as does choosing a COM entry in the port list.

#include "core/port/host_port.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QLabel;
class QPushButton;

namespace window {

// The line remembered in `settingsPath`, if any and still well formed.
std::optional<port::HostPort> rememberedNetworkLine(const QString& settingsPath);
// Remembers `line`, or with nullopt that the serial port is used; false when it could not be saved.
bool rememberNetworkLine(const QString& settingsPath, const std::optional<port::HostPort>& line);

// Asks for the host and port of an RTU-over-TCP device server (the field station's front).
class NetworkDialog : public QDialog
{
    Q_OBJECT

public:
    NetworkDialog(const std::optional<port::HostPort>& shown, QWidget* parent);

signals:
    // "连接" with a host and port that are well formed; the dialog then closes.
    void lineChosen(const port::HostPort& line);
    // "串口": back to the serial port; the dialog then closes.
    void serialChosen();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setTexts();
    void tryConnect();

    QLabel* m_hostLabel;
    QLabel* m_portLabel;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QPushButton* m_connect;
    QPushButton* m_serial;
    QPushButton* m_cancel;
};

} // namespace window
