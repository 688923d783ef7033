// SPDX-License-Identifier: GPL-3.0-or-later
// bench_shots: the window in fixed states, grabbed from the X server, so that two builds can be
// compared pixel by pixel:
//   bench_shots --device PATH --out PREFIX [--language zh|en]
// against `bench_sensor --baud 4800` (its readings step at every answer, the same from its start;
// the 50 ms the line takes leaves time to grab a poll on its way). Writes PREFIX-start.png (the
// window opened), -sent.png (a timed poll on the line), -answered.png (its answer shown) and
// -polled.png (polling stopped after a few answered polls).

#include "bench/bench_support.h"
#include "core/text/language.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

using window::Controls;

namespace {

bool waitUntil(const std::function<bool()>& done, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool grab(QWidget* window, const std::string& prefix, const char* state)
{
    const QString path =
        QString::fromStdString(prefix) + QLatin1Char('-') + QLatin1String(state) + QStringLiteral(".png");
    const bool saved = window->screen()->grabWindow(window->winId()).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    std::string device;
    std::string prefix;
    std::optional<text::Language> language = text::Language::Chinese;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--device"))
            device = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            prefix = argv[i + 1];
        else if (!std::strcmp(argv[i], "--language"))
            language = text::languageNamed(QString::fromLatin1(argv[i + 1]));
    }
    if (device.empty() || prefix.empty() || !language) {
        std::fprintf(stderr, "usage: bench_shots --device PATH --out PREFIX [--language zh|en]\n");
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    text::useLanguage(*language);
    bench::ToolUnderTest t(device, 4800);
    if (!t.start())
        return 1;
    const Controls& ui = t.ui();
    QWidget* window = ui.frmMain->window();
    settle(1000);
    bool ok = grab(window, prefix, "start");

    const auto answers = [&t] { return t.tool().vars().RecvCount; };
    ui.txtTimerSet->setText(QStringLiteral("200"));
    ui.cmdOneM->click();
    // 15 ms after the first tick the request is on the line and its answer 35 ms away.
    bool sent = false;
    QObject::connect(ui.Timer2, &QTimer::timeout, [&] {
        if (sent)
            return;
        sent = true;
        QTimer::singleShot(15, [&] { ok = grab(window, prefix, "sent") && ok; });
    });
    ok = waitUntil([&] { return answers() >= 2; }) && ok;
    ui.cmdStopOnce->click();
    settle(300);
    ok = grab(window, prefix, "answered") && ok;

    ui.txtTimerSet->setText(QStringLiteral("100"));
    ui.cmdOneM->click();
    ok = waitUntil([&] { return answers() >= 6; }) && ok;
    ui.cmdStopOnce->click();
    settle(300);
    ok = grab(window, prefix, "polled") && ok;
    return ok && t.messagesShown() == 0 ? 0 : 1;
}
