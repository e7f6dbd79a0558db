#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

// How long a choice made in a window takes, and how long the window stays frozen meanwhile.
struct WindowTiming {
    double totalMs = 0;  // the choice, from its start to its end
    double frozenMs = 0; // the longest the window's thread handled no event
};

// Runs `choice` from the event loop of the window's thread, as a menu choice or a click runs, while a
// timer of that thread notes every gap between its ticks: the longest gap is the time the window is not
// repainted and offers no Annulla. `clock`, when given, is started with the choice, so that what the
// choice does can be noted on it.
inline WindowTiming timeOnWindow(const std::function<void()>& choice, QElapsedTimer* clock = nullptr) {
    QElapsedTimer own;
    QElapsedTimer& orologio = clock ? *clock : own;
    WindowTiming timing;
    qint64 last = 0;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = orologio.elapsed();
        timing.frozenMs = std::max(timing.frozenMs, double(now - last));
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        orologio.start();
        beat.start();
        choice();
        timing.totalMs = double(orologio.nsecsElapsed()) / 1e6;
        timing.frozenMs = std::max(timing.frozenMs, double(orologio.elapsed() - last));
        beat.stop();
        loop.quit();
    });
    loop.exec();
    return timing;
}
