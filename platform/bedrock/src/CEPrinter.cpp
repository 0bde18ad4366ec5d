#include "bedrock/CEPrinter.h"

#include "bedrock/PrinterModel.h"
#include "devices/PrinterDriverCodes.h"
#include "mfc/MessageLoop.h"
#include "wince/Devices.h"
#include "wince/Files.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace bedrock {

namespace {

PrinterModel& TheModel()
{
    static PrinterModel model;
    return model;
}

// Where the printer's codes go. Kept apart from the printer object: making
// it binds the print engine, which at once reports the conditions it holds.
struct Messaging {
    std::mutex mutex;
    HWND window = nullptr;
    bool hadWindow = false;
    // Codes reported before the first messaging window, each once: the
    // conditions that held when the program started.
    std::vector<UINT> early;
};

Messaging& TheMessaging()
{
    static Messaging messaging;
    return messaging;
}

std::function<void()>& RebootHandler()
{
    static std::function<void()> handler;
    return handler;
}

// One request on the printer driver; false when there is no driver or it
// does not answer with the whole record.
template <class Out>
bool Request(DWORD code, const void* in, DWORD inSize, Out& out)
{
    CEPrinter* printer = GetCEPrinter();
    DWORD returned = 0;
    return printer->CEPrinterExists() &&
           DeviceIoControl(printer->PRN(), code, const_cast<void*>(in), inSize, &out, sizeof out, &returned,
                           nullptr) &&
           returned >= sizeof out;
}

HANDLE OpenDriver(LPCWSTR name)
{
    return CreateFile(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

const PrinterModel& Model()
{
    return TheModel();
}

void SetPrinterModel(const PrinterModel& model)
{
    TheModel() = model;
}

void SetRebootHandler(std::function<void()> handler)
{
    RebootHandler() = std::move(handler);
}

bool PostPrinterMessage(UINT code)
{
    Messaging& messaging = TheMessaging();
    std::lock_guard lock(messaging.mutex);
    if (!messaging.hadWindow) {
        if (std::find(messaging.early.begin(), messaging.early.end(), code) == messaging.early.end()) {
            messaging.early.push_back(code);
        }
        return false;
    }
    const HWND window = messaging.window;
    if (window && !::IsWindow(window)) {
        // The window is gone: no code reaches it, nor a later window that
        // might take its place.
        messaging.window = nullptr;
        return false;
    }
    return window && ::PostMessage(window, kPrinterMessage, code, 0);
}

} // namespace bedrock

using bedrock::Model;

CEPrinter::CEPrinter()
    : m_printer(bedrock::OpenDriver(L"PRN1:")), m_keyboard(bedrock::OpenDriver(L"KBD1:"))
{
    // The driver's codes go to the messaging window, and the loop watches
    // for what the driver notices outside the process (conditions that a
    // user sets in the device folder).
    if (!CEPrinterExists()) {
        return;
    }
    m_listener = wince::ListenToDevice(m_printer, [](DWORD code) { bedrock::PostPrinterMessage(code); });
    const int events = wince::DeviceEventDescriptor(m_printer);
    if (events >= 0) {
        const HANDLE printer = m_printer;
        m_eventSource = mfc::AddInputSource(
            events, [printer] { wince::CheckDeviceEvents(printer); }, mfc::SourceKind::Watch);
    }
}

CEPrinter::~CEPrinter()
{
    if (m_eventSource >= 0) {
        mfc::RemoveInputSource(m_eventSource);
    }
    wince::StopListening(m_listener);
    for (HANDLE handle : {m_printer, m_keyboard}) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
}

CEPrinter* GetCEPrinter()
{
    static CEPrinter printer;
    return &printer;
}

int CEPrinter::GetPrinterType()
{
    return Model().type;
}

bool CEPrinter::PrinterHasPartialTovraUI()
{
    return Model().partialUi;
}

bool CEPrinter::PrinterSupportsRDQ()
{
    return Model().supportsRdq;
}

bool CEPrinter::PrinterIsFullColor()
{
    return Model().fullColor;
}

double CEPrinter::PrinterDensity()
{
    double density = 1.0;
    return bedrock::Request(IOCTL_PRN_GET_ENERGY_DENSITY, nullptr, 0, density) ? density : 1.0;
}

int CEPrinter::GetPrintSpeed()
{
    DWORD speed = 0;
    return bedrock::Request(IOCTL_PRN_GET_PRINT_SPEED, nullptr, 0, speed) ? static_cast<int>(speed) : 0;
}

bool CEPrinter::AlwaysUseEnglishForSharedControlsLibraries()
{
    return Model().englishSharedControls;
}

void CEPrinter::GetMargins(int margins[4])
{
    std::copy(Model().margins.begin(), Model().margins.end(), margins);
}

void CEPrinter::GetKTRData(BYTE* data)
{
    std::copy(Model().ktr.begin(), Model().ktr.end(), data);
}

UINT CEPrinter::GetEpotVal(UINT channel)
{
    BYTE value = 0xAA;
    const DWORD in = channel;
    bedrock::Request(IOCTL_PRN_READ_CHANNEL, &in, sizeof in, value);
    return value;
}

bool CEPrinter::SetRTC(tm& time)
{
    PrinterTimeRecord record{time.tm_sec,  time.tm_min,  time.tm_hour, time.tm_mday, time.tm_mon,
                             time.tm_year, time.tm_wday, time.tm_yday, time.tm_isdst};
    CEPrinter* printer = GetCEPrinter();
    DWORD returned = 0;
    return printer->CEPrinterExists() && DeviceIoControl(printer->PRN(), IOCTL_PRN_SET_RTC, &record, sizeof record,
                                                         nullptr, 0, &returned, nullptr);
}

void CEPrinter::RebootPrinter()
{
    std::fprintf(stderr, "printer: reboot\n");
    if (auto& handler = bedrock::RebootHandler()) {
        handler();
    } else {
        PostQuitMessage(bedrock::kRebootExitCode);
    }
}

void CEPrinter::SetupDummyValues() {}

void CEPrinter::SetMessagingWindow(HWND window)
{
    // The printer object listens to the engine from its making on.
    GetCEPrinter();
    bedrock::Messaging& messaging = bedrock::TheMessaging();
    std::lock_guard lock(messaging.mutex);
    messaging.window = window;
    if (window && !messaging.hadWindow) {
        // A condition that held at start is shown as one that comes later.
        messaging.hadWindow = true;
        for (const UINT code : messaging.early) {
            ::PostMessage(window, bedrock::kPrinterMessage, code, 0);
        }
        messaging.early.clear();
    }
}

HWND CEPrinter::GetMessagingWindow()
{
    bedrock::Messaging& messaging = bedrock::TheMessaging();
    std::lock_guard lock(messaging.mutex);
    return messaging.window;
}

int CEPrinter::GetCleanPrintheadReminderInches() const
{
    return Model().printheadReminderInches;
}

int CEPrinter::GetCleanCutterReminderCycles() const
{
    return Model().cutterReminderCycles;
}

double CEPrinter::GetMinLabelLength() const
{
    return Model().minLabelLength;
}
