// TovraSupport: the instance and its devices, strings and the shared font.
#include "TovraSupport.h"

#include "PanelLog.h"
#include "mfc/DriverDC.h"
#include "wince/Files.h"

#include <algorithm>

namespace {

// Opens an existing driver for reading and writing with shared access; it answers
// INVALID_HANDLE_VALUE when it fails.
HANDLE OpenDriver(LPCWSTR name)
{
    return CreateFile(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

// The single instance. Devices opens its drivers on first use.
TovraSupport TovraSupport::s_instance;

TovraSupport::TovraSupport()
{
    emptyLOGFonts(m_logFont);
}

TovraSupport::~TovraSupport()
{
    for (HANDLE handle : {m_hPRN, m_hKBD}) {
        // A handle that failed to open holds INVALID_HANDLE_VALUE and is not closed.
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    // The display is a device context, which is null when absent, unlike the two file handles.
    if (m_hDSP) {
        DeleteDC(m_hDSP);
    }
}

TovraSupport& TovraSupport::Devices()
{
    // A driver missing now stays missing: nothing opens it again.
    if (!s_instance.m_bDevicesOpened) {
        s_instance.m_bDevicesOpened = true;
        s_instance.m_hPRN = OpenDriver(L"PRN1:");
        s_instance.m_hKBD = OpenDriver(L"KBD1:");
        // The display is opened as a device context through its driver library rather than with
        // CreateFile.
        s_instance.m_hDSP = CreateDC(L"nt75451_lib.dll", nullptr, nullptr, nullptr);
    }
    return s_instance;
}

HANDLE TovraSupport::PRN()
{
    return Devices().m_hPRN;
}

HANDLE TovraSupport::KBD()
{
    return Devices().m_hKBD;
}

HDC TovraSupport::DSP()
{
    return Devices().m_hDSP;
}

bool TovraSupport::getPRNHandle(HANDLE& out)
{
    // Each call opens a new handle, which the caller owns and must close.
    out = OpenDriver(L"PRN1:");
    return out != INVALID_HANDLE_VALUE;
}

CString TovraSupport::getLoadStringResource(UINT id)
{
    CString text;
    if (!text.LoadString(id)) {
        CString line;
        line.Format(L"string %u is on no library of the resource chain", id);
        PanelLog(line);
        // When loading fails, the id is logged and this fixed text is shown in its place.
        return L"Menu Not Found";
    }
    return text;
}

void TovraSupport::setTovraFont(const LOGFONTW& lf)
{
    // Stores the description for later createTovraFont calls that pass no font of their own.
    copyLOGFonts(lf, s_instance.m_logFont);
}

bool TovraSupport::createTovraFont(CFont* font, const LOGFONTW* lf)
{
    if (!font) {
        return false;
    }
    LOGFONTW description;
    // A null lf falls back to the stored description.
    copyLOGFonts(lf ? *lf : s_instance.m_logFont, description);
    return font->CreateFontIndirect(&description) != FALSE;
}

void TovraSupport::copyLOGFonts(const LOGFONTW& from, LOGFONTW& to)
{
    LOGFONTW copy = from;
    // The face name is read up to its first null, or at most LF_FACESIZE - 1 characters. The rest
    // is filled with zeros, so the copy always ends in a null; "Arial" gives 5 characters followed
    // by 27 zeros.
    const WCHAR* faceEnd = std::find(from.lfFaceName, from.lfFaceName + LF_FACESIZE - 1, L'\0');
    std::fill(std::copy(from.lfFaceName, faceEnd, copy.lfFaceName), copy.lfFaceName + LF_FACESIZE, L'\0');
    to = copy;
}

void TovraSupport::emptyLOGFonts(LOGFONTW& lf)
{
    lf = LOGFONTW{};
    lf.lfWeight = 0; // the one field whose default is not zero
}

CString TovraSupport::GetEthernetSetting(ENetworkType)
{
    // Answers an empty string for every network type.
    return CString();
}

void TovraSupport::GetMemoryStatus() {}

void TovraSupport::GetDefaultMonitorInfo() {}

void TovraSupport::RunTestCode() {}
