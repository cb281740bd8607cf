#pragma once

#include <QApplication>
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

/// Ends the run when a promise of the code under test is broken; libFuzzer keeps the input.
inline void require(bool holds, const char *promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken: %s\n", promise);
    std::abort();
}

inline QByteArray inputBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

/// Qt's own event loop rather than GLib's: GLib keeps allocations of one input into the next,
/// and libFuzzer then searches every such input for leaks, which took most of the run.
inline void useLeanEventLoop()
{
    qputenv("QT_NO_GLIB", "1");
}

/// The one application of a target that needs widgets, on the offscreen platform, never
/// destroyed: libFuzzer ends the process from inside the run.
inline QApplication &offscreenApplication()
{
    static int argc = 1;
    static char name[] = "padcraft-fuzz";
    static char *argv[] = { name, nullptr };
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        useLeanEventLoop();
        return new QApplication(argc, argv);
    }();
    return *app;
}
