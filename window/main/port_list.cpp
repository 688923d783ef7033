// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/port_list.h"

#include "core/port/ms_comm.h"
#include "core/port/serial_device.h"
#include "window/main/controls.h"

#include <QComboBox>

namespace window {

// Chooses each entry's tooltip from the marks stored on it: a failure comes first, then a network
// line, then the device's description. All paths are described in one call, with entry i standing
// for port i + 1.
void showPortEntryTips(QComboBox* ports)
{
    QStringList devices;
    for (int i = 0; i < ports->count(); ++i)
        devices << port::MSComm::devicePath(i + 1);
    const QStringList described = port::describeDevices(devices);
    for (int i = 0; i < ports->count(); ++i) {
        // A mark that is not a string, such as the plain true set by showOpenOutcome, leaves the
        // tooltip alone.
        const QVariant failure = ports->itemData(i, kOpenFailureRole);
        const QVariant network = ports->itemData(i, kNetworkLineRole);
        // A failure's text is put in place by whoever marked it (showPortTexts).
        if (failure.isNull() && !network.isNull())
            ports->setItemData(i, network.toString(), Qt::ToolTipRole);
        else if (failure.isNull())
            ports->setItemData(i, described[i], Qt::ToolTipRole);
        else if (failure.typeId() == QMetaType::QString)
            ports->setItemData(i, failure.toString(), Qt::ToolTipRole);
    }
}

} // namespace window
