// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/later_parts.h"

#include <QCoreApplication>
#include <QLibrary>

// Defined where the module's code is linked into the program; null otherwise.
extern "C" __attribute__((weak)) window::LaterParts* tr58h61_make_later_parts(window::ToolApp& tool);

namespace window {

namespace {

using Maker = LaterParts* (*)(ToolApp&);

Maker moduleMaker(QString& error)
{
    // Found from the program's folder, as installed (and as the build tree mirrors it): never from
    // the working folder or a search path.
    static QLibrary module(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" TR58H61_MODULE_FROM_BIN "/tr58h61-charts.so"));
    static Maker maker = nullptr;
    if (!maker) {
        if (module.load())
            maker = reinterpret_cast<Maker>(module.resolve("tr58h61_make_later_parts"));
        if (!maker)
            error = module.errorString();
    }
    return maker;
}

} // namespace

std::unique_ptr<LaterParts> makeLaterParts(ToolApp& tool, QString& error)
{
    Maker maker = tr58h61_make_later_parts;
    if (!maker)
        maker = moduleMaker(error);
    return std::unique_ptr<LaterParts>(maker ? maker(tool) : nullptr);
}

} // namespace window
