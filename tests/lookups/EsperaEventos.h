#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

// Lets the event loop run for `ms` milliseconds: timers fire, windows paint.
inline void espera(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the search timer run until `feito` holds (a busy machine ticks late), at most a few seconds.
inline void esperaAte(const std::function<bool()> &feito)
{
    for (int i = 0; i < 100 && !feito(); ++i)
        espera(50);
}
