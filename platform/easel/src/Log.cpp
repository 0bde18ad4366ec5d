#include "easel/Log.h"

#include "wince/CodePage.h"
#include "wince/Excerpt.h"

#include <cstdio>
#include <mutex>

namespace easel {

namespace {

std::mutex g_logMutex;
LogSink g_sink;

} // namespace

void Log(std::wstring_view line)
{
    // Whatever a line quotes, the log takes a line of bounded length.
    std::wstring cut;
    if (line.size() > kMostLineCharacters) {
        cut = wince::Excerpt(line, kMostLineCharacters);
        line = cut;
    }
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
