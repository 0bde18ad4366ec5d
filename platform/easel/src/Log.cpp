#include "easel/Log.h"

#include "wince/CodePage.h"

#include <cstdio>
#include <mutex>

namespace easel {

namespace {

std::mutex g_logMutex;
LogSink g_sink;

} // namespace

void Log(std::wstring_view line)
{
    std::lock_guard lock(g_logMutex);
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fprintf(stderr, "easel: %s\n", wince::Narrow(line).c_str());
}

void SetLogSink(LogSink sink)
{
    std::lock_guard lock(g_logMutex);
    g_sink = std::move(sink);
}

} // namespace easel
