// The panel's log: what its libraries and programs meet that the LCD does not
// show (a language library or a string that is missing, a name refused).
// Lines go to standard error and, with a time stamp, to
// "\SD\Store\Logging\PANEL_LOG.TXT"; a test may take them instead.
#pragma once

#include "mfc/CString.h"

#include <functional>

void PanelLog(const CString& line);

using PanelLogSink = std::function<void(const CString& line)>;
// Lines go to the sink instead; a null sink puts the default back.
void SetPanelLogSink(PanelLogSink sink);
