// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/port_settings.h"

#include "core/numbers/number_rules.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "core/port/settings_file.h"
#include "core/port/settings_location.h"
#include "core/text/translated.h"
#include "window/main/controls.h"
#include "window/main/lamp.h"
#include "window/main/line_texts.h"
#include "window/main/message_box.h"
#include "window/main/port_list.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <cstdio>

namespace window {

namespace {

constexpr std::int16_t kDefaultRate = 9600;

QString lineSettings(std::int16_t rate)
{
    return QString::number(rate) + QStringLiteral(",N,8,1");
}

int networkEntry(const Controls& ui)
{
    for (int i = 0; i < ui.Combo1->count(); ++i)
        if (networkLineOfEntry(ui, i))
            return i;
    return -1;
}

// Closes the port and takes the chosen entry as the port number, or as the network line; false
// when none is chosen.
bool takeChosenPort(PortContext& ctx)
{
    if (ctx.comm.portOpen())
        ctx.comm.setPortOpen(false);
    const int chosen = ctx.ui.Combo1->currentIndex();
    if (chosen < 0) {
        showMessage(text::translated("Messages", "请选择端口"));
        return false;
    }
    const std::optional<HostPort> network = networkLineOfEntry(ctx.ui, chosen);
    ctx.comm.setNetworkLine(network);
    if (!network) {
        ctx.comm.setCommPort(chosen + 1);
        ctx.vars.CommNum = static_cast<std::int16_t>(ctx.comm.commPort());
    }
    return true;
}

// After an attempt to open: the reason of a failure where the operator looks (the chosen entry's
// tooltip and the red lamp's, which a request brings forward), and once on standard error, where
// a technician starting the tool from a terminal sees it. An open that worked clears both.
void showOpenOutcome(PortContext& ctx)
{
    const Controls& ui = ctx.ui;
    const PortOpenFailure& failure = ctx.comm.openFailure();
    for (int i = 0; i < ui.Combo1->count(); ++i)
        ui.Combo1->setItemData(i, QVariant(), kOpenFailureRole);
    showPortEntryTips(ui.Combo1);
    if (!failure.failed()) {
        showPortTexts(ctx);
        ctx.lastReportedFailure.clear();
        return;
    }
    const int chosen = ui.Combo1->currentIndex();
    ui.Combo1->setItemData(chosen, true, kOpenFailureRole);
    showPortTexts(ctx);
    const QString text = failure.text();
    // The same failure again (the operator choosing the port once more) is not repeated.
    if (text == ctx.lastReportedFailure)
        return;
    ctx.lastReportedFailure = text;
    const QByteArray line = (QCoreApplication::applicationName() +
                             QStringLiteral(": %1: ").arg(ctx.comm.lineName()) + text + QLatin1Char('\n'))
                                .toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

void showReadoutsLive(PortContext& ctx)
{
    if (!ctx.readoutsGrey)
        return;
    ctx.readoutsGrey = false;
    for (std::size_t k = 0; k < ctx.ui.txtValue.size(); ++k) {
        QLineEdit* readout = ctx.ui.txtValue[k];
        QPalette palette = readout->palette();
        palette.setColor(QPalette::Text, ctx.liveColours[k]);
        readout->setPalette(palette);
        readout->setToolTip(QString());
    }
}

} // namespace

void showPortTexts(PortContext& ctx)
{
    const Controls& ui = ctx.ui;
    const QString text = ctx.comm.openFailure().text();
    bool failed = false; // an entry still shows why it did not open
    for (int i = 0; i < ui.Combo1->count(); ++i) {
        if (ui.Combo1->itemData(i, kOpenFailureRole).isNull())
            continue;
        ui.Combo1->setItemData(i, text, kOpenFailureRole);
        ui.Combo1->setItemData(i, text, Qt::ToolTipRole);
        failed = true;
    }
    showLampToolTips(ui, failed ? ctx.comm.openFailure() : PortOpenFailure{}, ctx.comm.lineEchoes());
}

std::optional<HostPort> networkLineOfEntry(const Controls& ui, int entry)
{
    const QVariant line = ui.Combo1->itemData(entry, kNetworkLineRole);
    return line.isNull() ? std::nullopt : parseHostPort(line.toString());
}

void chooseNetworkLine(PortContext& ctx, const HostPort& line)
{
    QComboBox* ports = ctx.ui.Combo1;
    int entry = networkEntry(ctx.ui);
    if (entry < 0) {
        ports->addItem(line.name());
        entry = ports->count() - 1;
    }
    ports->setItemText(entry, line.name());
    ports->setItemData(entry, line.name(), kNetworkLineRole);
    ports->setCurrentIndex(entry);
    onPortChosen(ctx);
}

void chooseSerialPort(PortContext& ctx)
{
    QComboBox* ports = ctx.ui.Combo1;
    const int entry = networkEntry(ctx.ui);
    if (entry < 0)
        return; // on the serial port already
    const bool wasChosen = ports->currentIndex() == entry;
    ports->removeItem(entry);
    if (!wasChosen)
        return;
    ctx.comm.setPortOpen(false);
    ctx.comm.setNetworkLine(std::nullopt);
    const int com = ctx.vars.CommNum - 1;
    ports->setCurrentIndex(com >= 0 && com < ports->count() ? com : -1);
    if (ports->currentIndex() >= 0)
        onPortChosen(ctx);
}

void onPortLost(PortContext& ctx)
{
    // The lamp stays as the request cycle left it: the next request finds the port closed.
    if (ctx.readoutsGrey)
        return;
    ctx.readoutsGrey = true;
    const QString tip = ctx.lastAnswer.isValid() ? window::linetext::lastAnswerAt(ctx.lastAnswer) : QString();
    for (std::size_t k = 0; k < ctx.ui.txtValue.size(); ++k) {
        QLineEdit* readout = ctx.ui.txtValue[k];
        QPalette palette = readout->palette();
        ctx.liveColours[k] = palette.color(QPalette::Text);
        palette.setColor(QPalette::Text, Qt::gray);
        readout->setPalette(palette);
        readout->setToolTip(tip);
    }
}

void onPortReturned(PortContext& ctx)
{
    showOpenOutcome(ctx);
    OpenOnComm(ctx.comm);
    ctx.vars.PortReady = true;
    showReadoutsLive(ctx);
}

void OpenOnComm(port::MSComm& comm)
{
    comm.setRThreshold(1);
    comm.setInputMode(1);
}

void startUp(PortContext& ctx)
{
    const Controls& ui = ctx.ui;
    port::FormVars& vars = ctx.vars;
    port::MSComm& comm = ctx.comm;

    ui.PictureShow->setVisible(true);
    // A missing or damaged file leaves both at 0: 9600 is used, and the port is the one USB
    // adapter plugged in, or none.
    const auto saved = loadSettings(settingsFileToRead(ctx.settingsFolder));
    if (saved) {
        vars.CommNum = saved->port;
        vars.CommRate = saved->rate;
    } else {
        vars.CommNum = static_cast<std::int16_t>(soleAdapterPort(ctx.byIdFolder));
    }
    ui.txtStationID->setText(QStringLiteral("1"));

    comm.setCommPort(vars.CommNum); // a port number the component rejects simply matches no entry below
    comm.setInputMode(1);
    comm.setInputLen(0);
    comm.setInBufferCount(0);
    comm.setOutBufferCount(0);
    comm.setSThreshold(0);
    comm.setRThreshold(1);
    comm.setInputMode(1);

    if (vars.CommRate == 0)
        vars.CommRate = kDefaultRate;
    if (!comm.setSettings(lineSettings(vars.CommRate))) {
        // A rate the port cannot run at: come up at the default rate instead.
        vars.CommRate = kDefaultRate;
        comm.setSettings(lineSettings(vars.CommRate));
    }

    for (int i = 0; i < 4 && i < ui.Combo2->count(); ++i) {
        const auto rate = num::parseNumber(ui.Combo2->itemText(i));
        if (rate && *rate == vars.CommRate)
            ui.Combo2->setCurrentIndex(i);
    }

    if (ctx.startNetworkLine) {
        chooseNetworkLine(ctx, *ctx.startNetworkLine);
        return;
    }
    const QString wanted = QStringLiteral("COM") + QString::number(vars.CommNum);
    for (int i = 0; i < ui.Combo1->count(); ++i) {
        if (ui.Combo1->itemText(i) == wanted) {
            ui.Combo1->setCurrentIndex(i);
            onPortChosen(ctx); // selecting by code runs the selection handler
            break;
        }
    }
    if (!saved && ui.Combo1->currentIndex() < 0 && ctx.tellNoPortChosen) {
        // A technician starting the tool from a terminal learns at once why nothing polls.
        const QByteArray line = (QCoreApplication::applicationName() + QStringLiteral(": ") +
                                 window::linetext::noPortChosen(listSerialDevices())
                                     .replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                                 QLatin1Char('\n'))
                                    .toLocal8Bit();
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
}

void onPortChosen(PortContext& ctx)
{
    port::FormVars& vars = ctx.vars;
    port::MSComm& comm = ctx.comm;

    if (!takeChosenPort(ctx))
        return;
    comm.setSettings(lineSettings(vars.CommRate));
    if (comm.portOpen())
        return;
    // A failure shows at the first request, and its reason in the tooltips.
    if (comm.setPortOpen(true))
        showReadoutsLive(ctx);
    showOpenOutcome(ctx);
    OpenOnComm(comm);
    vars.PortReady = true;
}

void onSaveSettings(PortContext& ctx)
{
    const Controls& ui = ctx.ui;
    port::FormVars& vars = ctx.vars;
    port::MSComm& comm = ctx.comm;

    if (!takeChosenPort(ctx))
        return;

    // Only a chosen entry counts; typed text never does.
    const int rateIndex = ui.Combo2->currentIndex() >= 0 ? ui.Combo2->currentIndex() : 0;
    if (const auto rate = num::parseNumber(ui.Combo2->itemText(rateIndex)))
        vars.CommRate = static_cast<std::int16_t>(*rate);
    comm.setSettings(lineSettings(vars.CommRate));

    if (comm.portOpen()) {
        showMessage(text::translated("Messages", "所选的串行端口已被其他设备所使用!"),
                    text::translated("Messages", "系统信息"), MessageIcon::Exclamation);
        return;
    }
    comm.setPortOpen(true);
    showOpenOutcome(ctx);
    OpenOnComm(comm);
    vars.PortReady = true;

    const QString path = settingsPath(ctx.settingsFolder);
    QDir().mkpath(ctx.settingsFolder); // the per-user folder does not exist before the first save
    if (!saveSettings(path, PortSetting{vars.CommNum, vars.CommRate})) {
        // Telling the operator it was saved when it was not would lose the setting silently.
        showMessage(text::translated("Messages", "串口设置保存失败：%1").arg(path),
                    text::translated("Messages", "系统提示"));
        return;
    }
    showMessage(text::translated("Messages", "串口设置保存成功"), text::translated("Messages", "系统提示"));
}

} // namespace window
