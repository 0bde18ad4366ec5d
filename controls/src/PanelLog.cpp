#include "PanelLog.h"

#include "wince/BoundedLog.h"
#include "wince/DeviceFolder.h"
#include "wince/Files.h"
#include "wince/Time.h"
#include "wince/Utf8.h"

#include <cstdio>
#include <iostream>

namespace {

PanelLogSink& Sink()
{
    static PanelLogSink sink;
    return sink;
}

} // namespace

void PanelLog(const CString& line)
{
    if (Sink()) {
        Sink()(line);
        return;
    }
    const std::string text = wince::ToUtf8(static_cast<const wchar_t*>(line));
    std::cerr << "panel: " << text << '\n';

    SYSTEMTIME t;
    GetLocalTime(&t);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%02i/%02i/%4i, %02i:%02i:%02i] ", t.wMonth, t.wDay, t.wYear, t.wHour,
                  t.wMinute, t.wSecond);
    // The log is a help, not a duty: a card that cannot take the line drops it
    // (the line went to the error output above). It keeps to a megabyte and
    // one older copy, whatever the panel meets.
    CreateDirectory(L"\\SD\\Store\\Logging", nullptr);
    if (const auto log = wince::MapCePath(L"\\SD\\Store\\Logging\\PANEL_LOG.TXT"))
        wince::AppendToBoundedLog(*log, stamp + text + "\r\n");
}

void SetPanelLogSink(PanelLogSink sink)
{
    Sink() = std::move(sink);
}
