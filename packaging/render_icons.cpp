// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the tool's picture for the icon theme at build time: a scalable SVG and PNGs of the
// given sizes, all from the same painting code as the window's icon.
//   tr58h61-render-icons OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/scalable/apps/tr58h61-tool.svg and OUTPUT_FOLDER/NxN/apps/tr58h61-tool.png.

#include "window/main/tool_icon.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>
#include <cstdio>

using window::paintToolIcon;

namespace {

constexpr int kSvgSize = 32;

bool writeSvg(const QString& path)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kSvgSize, kSvgSize));
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setResolution(96); // so that the picture is 32 pixels wide, not 32 points
    svg.setTitle(QStringLiteral("TR58H61"));
    svg.setDescription(QStringLiteral("A probe in soil with a drop of water"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    // Every group carries the painter's font; without an application it has no size, which SVG
    // readers warn about. The picture has no text.
    painter.setFont(QFont(QStringLiteral("sans-serif"), 8));
    paintToolIcon(painter, kSvgSize);
    return painter.end();
}

bool writePng(const QString& path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintToolIcon(painter, size);
    painter.end();
    return image.save(path, "PNG");
}

bool makeFolder(const QString& path)
{
    return QDir().mkpath(path);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tr58h61-render-icons OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString scalable = out.filePath(QStringLiteral("scalable/apps"));
    if (!makeFolder(scalable) || !writeSvg(QDir(scalable).filePath(QStringLiteral("tr58h61-tool.svg")))) {
        std::fprintf(stderr, "tr58h61-render-icons: cannot write the SVG icon in %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        const QString folder = out.filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (size <= 0 || !makeFolder(folder) ||
            !writePng(QDir(folder).filePath(QStringLiteral("tr58h61-tool.png")), size)) {
            std::fprintf(stderr, "tr58h61-render-icons: cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
