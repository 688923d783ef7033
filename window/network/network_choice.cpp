// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/network/network_choice.h"

#include "core/text/translated.h"
#include "window/main/message_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace window {

namespace {

// Keeps the user's choice between a network line and the serial port in an INI file, and asks for
// host and port in a dialog. What is typed goes from the two text fields through
// port::parseHostPort into lineChosen, while the serial button emits serialChosen instead; both
// ways then accept the dialog. The dialog does not touch the settings: the two free functions do,
// sharing one key whose absence stands for the serial port.
const QString kNetworkKey = QStringLiteral("window/network");

} // namespace

std::optional<port::HostPort> rememberedNetworkLine(const QString& settingsPath)
{
    const QSettings settings(settingsPath, QSettings::IniFormat);
    const QString line = settings.value(kNetworkKey).toString();
    // An absent key reads as an empty string. That and a stored text which does not parse both
    // give nullopt, so the caller cannot tell them apart.
    return line.isEmpty() ? std::nullopt : port::parseHostPort(line);
}

bool rememberNetworkLine(const QString& settingsPath, const std::optional<port::HostPort>& line)
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    if (!line && !settings.contains(kNetworkKey))
        return true; // the serial port already: the file stays as it is (or absent)
    // The text stored here is the one rememberedNetworkLine hands to parseHostPort, so what name()
    // writes must stay readable by that parser.
    if (line)
        settings.setValue(kNetworkKey, line->name());
    else
        settings.remove(kNetworkKey);
    // setValue and remove may only change the copy in memory; sync writes the file now, so that
    // status can tell the caller of a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

NetworkDialog::NetworkDialog(const std::optional<port::HostPort>& shown, QWidget* parent)
    : QDialog(parent), m_hostLabel(new QLabel(this)), m_portLabel(new QLabel(this)),
      m_host(new QLineEdit(this)), m_port(new QLineEdit(this)), m_connect(new QPushButton(this)),
      m_serial(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("networkDialog"));
    m_host->setObjectName(QStringLiteral("networkHost"));
    m_port->setObjectName(QStringLiteral("networkPort"));
    m_connect->setObjectName(QStringLiteral("networkConnect"));
    m_serial->setObjectName(QStringLiteral("networkSerial"));
    m_cancel->setObjectName(QStringLiteral("networkCancel"));
    m_host->setText(shown ? shown->host : QStringLiteral("127.0.0.1"));
    m_port->setText(QString::number(shown ? shown->port : 4001));
    m_host->setMaxLength(260);
    // Five characters are enough for 65535, but 70000 fits as well, so this limit does not replace
    // the check in tryConnect.
    m_port->setMaxLength(5);
    m_hostLabel->setBuddy(m_host);
    m_portLabel->setBuddy(m_port);

    auto* fields = new QGridLayout;
    fields->addWidget(m_hostLabel, 0, 0);
    fields->addWidget(m_host, 0, 1);
    fields->addWidget(m_portLabel, 1, 0);
    fields->addWidget(m_port, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_serial);
    buttons->addStretch();
    buttons->addWidget(m_connect);
    buttons->addWidget(m_cancel);
    auto* layout = new QGridLayout(this);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 1, 0);
    // Enter in either field presses this button and so runs the same check as a click.
    m_connect->setDefault(true);

    // Leads to tryConnect and not straight to accept, so that a refused entry keeps the dialog
    // open.
    connect(m_connect, &QPushButton::clicked, this, &NetworkDialog::tryConnect);
    connect(m_serial, &QPushButton::clicked, this, [this] {
        emit serialChosen();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Needs every label and button to exist, hence last. A new caption belongs in setTexts, or it
    // would keep its old language after a LanguageChange.
    setTexts();
}

void NetworkDialog::setTexts()
{
    setWindowTitle(text::translated("NetworkDialog", "通过网络连接"));
    m_hostLabel->setText(text::translated("NetworkDialog", "主机："));
    m_portLabel->setText(text::translated("NetworkDialog", "端口："));
    m_host->setToolTip(text::translated(
        "NetworkDialog", "RS-485 设备服务器或现场站的 RTU over TCP 入口：主机名、IPv4 或 IPv6 地址"));
    m_connect->setText(text::translated("NetworkDialog", "连接"));
    m_serial->setText(text::translated("NetworkDialog", "改用串口"));
    m_cancel->setText(text::translated("NetworkDialog", "取消"));
}

void NetworkDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setTexts();
    QDialog::changeEvent(event);
}

// Joins both fields into one HOST:PORT text and leaves the judgement to parseHostPort. A refusal
// shows its reason and returns with the dialog open and the input untouched.
void NetworkDialog::tryConnect()
{
    const QString host = m_host->text().trimmed();
    const QString port = m_port->text().trimmed();
    // An IPv6 address is typed bare here; HOST:PORT wants it in brackets.
    const bool bareAddress = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['));
    // fe80::1 with 4001 becomes [fe80::1]:4001, while device with 4001 becomes device:4001. A host
    // already typed in brackets is not wrapped twice.
    const QString typed =
        (bareAddress ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') + port;
    port::HostPortProblem problem = port::HostPortProblem::None;
    const std::optional<port::HostPort> line = port::parseHostPort(typed, &problem);
    if (!line) {
        QString why;
        switch (problem) {
        case port::HostPortProblem::Port:
            why = text::translated("NetworkDialog", "端口应为 1 到 65535 之间的整数：%1").arg(port);
            break;
        case port::HostPortProblem::NoHost:
            why = text::translated("NetworkDialog", "请输入主机名或地址");
            break;
        case port::HostPortProblem::None:
        case port::HostPortProblem::Brackets:
        case port::HostPortProblem::NoColon:
        case port::HostPortProblem::BadHost:
            why = text::translated("NetworkDialog", "不是主机名或地址：%1").arg(host);
            break;
        }
        showMessage(why, QString(), MessageIcon::Exclamation);
        return;
    }
    // Emitted before accept, so a directly connected handler runs while the dialog is still open.
    emit lineChosen(*line);
    accept();
}

} // namespace window
