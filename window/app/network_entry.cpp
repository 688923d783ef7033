// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/network_entry.h"

#include "core/port/ms_comm.h"
#include "core/text/translated.h"
#include "window/app/context_menu.h"
#include "window/main/port_settings.h"
#include "window/network/network_choice.h"

#include <QAction>

namespace window {

// Puts one entry in the menu whose action builds a fresh dialog each time. Whichever way the
// dialog ends in a choice, the choice is stored under the settings path first and then applied to
// the port.
void addNetworkEntry(ContextMenu& menu, PortContext& port, QWidget* parent, const QString& settingsPath)
{
    // The lambdas run long after this call returns, so they hold a pointer to the port context and
    // their own copy of the path; the context must outlive the entry.
    PortContext* ctx = &port;
    QAction* entry = menu.addAction(
        [] { return text::translated("ContextMenu", "通过网络连接…"); },
        [ctx, parent, settingsPath] {
            // A line in use now is shown in preference to the remembered one.
            const std::optional<port::HostPort> shown =
                ctx->comm.networkLine() ? ctx->comm.networkLine() : rememberedNetworkLine(settingsPath);
            auto* dialog = new NetworkDialog(shown, parent);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(dialog, &NetworkDialog::lineChosen, parent,
                             [ctx, settingsPath](const port::HostPort& line) {
                                 rememberNetworkLine(settingsPath, line);
                                 chooseNetworkLine(*ctx, line);
                             });
            QObject::connect(dialog, &NetworkDialog::serialChosen, parent, [ctx, settingsPath] {
                rememberNetworkLine(settingsPath, std::nullopt);
                chooseSerialPort(*ctx);
            });
            dialog->open();
        });
    entry->setObjectName(QStringLiteral("connectOverNetwork"));
}

} // namespace window
