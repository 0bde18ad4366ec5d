#include "platen/YPrintInterface.h"

#include "devices/PrinterDriverCodes.h"
#include "devices/RasterStream.h"
#include "easel/LabelRenderer.h"
#include "easel/Log.h"
#include "mfc/MessageLoop.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/Time.h"

#include <string>

namespace {

// Closes the engine's handle when the job ends, however it ends.
class EngineHandle {
public:
    explicit EngineHandle(HANDLE handle) : m_handle(handle) {}
    ~EngineHandle()
    {
        if (IsOpen()) {
            CloseHandle(m_handle);
        }
    }
    EngineHandle(const EngineHandle&) = delete;
    EngineHandle& operator=(const EngineHandle&) = delete;
    bool IsOpen() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

} // namespace

void YPrintInterface::NoteEngineFailure(const wchar_t* what, DWORD error)
{
    m_lastEngineError = error;
    m_engineFailure = std::wstring(what) + L" (engine error " + std::to_wstring(error) + L")";
    easel::Log(L"Print job ended: " + m_engineFailure);
}

bool YPrintInterface::IsCancelled() const
{
    // A quit stops the job as a cancel does, also one that ended a dialog
    // that a callback showed.
    return mfc::QuitPending() || (m_pfnIsJobCancelled && m_pfnIsJobCancelled()) ||
           (m_pfnIsCancelledByPrinter && m_pfnIsCancelledByPrinter()) || mfc::QuitPending();
}

bool YPrintInterface::IsMessageAllowed(void* window, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return !m_pfnMessageFilter || m_pfnMessageFilter(window, message, wParam, lParam);
}

void YPrintInterface::HandleMessages() const
{
    if (m_pfnMessageFilter) {
        mfc::RunUntilIdleHolding(
            [this](const MSG& msg) { return IsMessageAllowed(msg.hwnd, msg.message, msg.wParam, msg.lParam); });
    }
}

YPrintInterface::LabelSent YPrintInterface::SendLabel(HANDLE engine, const easel::Raster& raster,
                                                     const easel::PrintJob& job, DWORD sequence, DWORD& engineLabel)
{
    devices::RasterLabelHeader header;
    header.widthDots = static_cast<DWORD>(raster.Width());
    header.heightLines = static_cast<DWORD>(raster.Height());
    header.bytesPerLine = static_cast<DWORD>(raster.Stride());
    header.dpi = static_cast<DWORD>(job.printer.dpi);
    header.sequence = sequence;
    header.flags = devices::RASTER_MSB_FIRST;
    DWORD returned = 0;
    if (!DeviceIoControl(engine, devices::IOCTL_RASTER_LABEL_START, &header, sizeof header, nullptr, 0, &returned,
                         nullptr)) {
        return EngineFailed(L"the engine refused the label");
    }
    // The raster's lines follow one another: all of them in one write.
    const DWORD size = header.bytesPerLine * header.heightLines;
    DWORD written = 0;
    if (!WriteFile(engine, raster.Row(0), size, &written, nullptr) || written != size) {
        const LabelSent failed = EngineFailed(L"the engine stopped taking lines");
        DeviceIoControl(engine, IOCTL_PRN_CANCEL_PRINTING, nullptr, 0, nullptr, 0, &returned, nullptr);
        return failed;
    }
    engineLabel = 0;
    if (!DeviceIoControl(engine, devices::IOCTL_RASTER_LABEL_END, nullptr, 0, &engineLabel, sizeof engineLabel,
                         &returned, nullptr)) {
        return EngineFailed(L"the engine did not finish the label");
    }
    return LabelSent::Printed;
}

YPrintInterface::LabelSent YPrintInterface::EngineFailed(const wchar_t* what)
{
    const DWORD error = GetLastError();
    // A condition stopped the engine: its printer message is on its way,
    // and the program, which handles it before each label, decides.
    if (error == devices::ERROR_NOT_READY_TO_PRINT && m_pfnMessageFilter) {
        return LabelSent::Stopped;
    }
    NoteEngineFailure(what, error);
    return LabelSent::Failed;
}

bool YPrintInterface::HasCutter(HANDLE engine)
{
    DWORD options = 0;
    DWORD returned = 0;
    return DeviceIoControl(engine, IOCTL_PRN_GET_INSTALLED_OPTIONS, nullptr, 0, &options, sizeof options, &returned,
                           nullptr) &&
           (options & INSTALLED_OPTION_CUTTER);
}

void YPrintInterface::Cut(HANDLE engine)
{
    DWORD returned = 0;
    if (!DeviceIoControl(engine, IOCTL_PRN_FEED_AND_CUT, nullptr, 0, nullptr, 0, &returned, nullptr)) {
        easel::Log(L"The label was not cut (engine error " + std::to_wstring(GetLastError()) + L")");
    }
}

bool YPrintInterface::PrintLabels(const easel::PrintJob& job)
{
    m_labelsPrinted = 0;
    m_lastEngineError = 0;
    m_engineFailure.clear();
    if (m_pfnJobStart) {
        m_pfnJobStart();
    }
    const auto endJob = [&](bool completed) {
        if (m_pfnJobEnd) {
            m_pfnJobEnd();
        }
        return completed;
    };
    if (!job.label || !job.renderer) {
        return endJob(false);
    }
    int total = 0;
    for (const easel::PrintDataEntry& entry : job.entries) {
        total += entry.LabelCount();
    }
    // A print of labels printed before alone is passed over whole.
    if (m_labelsToSkip >= total) {
        m_labelsToSkip -= total;
        return endJob(true);
    }
    // Prompted fields are asked once, before the first label; a field not
    // entered keeps its default unless the operator cancelled the job.
    if (job.label->HasPromptedFields() && job.askPrompts && !job.askPrompts() && IsCancelled()) {
        return endJob(false);
    }
    EngineHandle engine(CreateFile(m_deviceName, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!engine.IsOpen()) {
        NoteEngineFailure(L"no print engine", GetLastError());
        return endJob(false);
    }
    // One raster, reused for every label: the job's size does not matter.
    easel::Raster raster;
    const bool cuts = job.options.cut != 2 && HasCutter(engine.Get());
    int done = 0;
    int passed = 0; // labels printed before, passed over
    for (const easel::PrintDataEntry& entry : job.entries) {
        for (int label = 0; label < entry.LabelCount();) {
            if (m_labelsToSkip > 0) {
                --m_labelsToSkip;
                ++passed;
                ++label;
                continue;
            }
            HandleMessages();
            // The job that asked for this print says how far it got: a
            // cancel ends it whole, of which this print may be one part.
            if (IsCancelled()) {
                return endJob(false);
            }
            const int position = passed + done + 1; // within the print
            if (m_pfnComposingProgress) {
                m_pfnComposingProgress(0, position, total);
            }
            easel::FieldContext context;
            context.serialIndex = entry.SerialIndex(label);
            context.firstOfJob = done == 0; // the first label this print renders
            GetLocalTime(&context.time);
            job.renderer->Render(*job.label, job.printer, job.options, context, raster);
            DWORD engineLabel = 0;
            const LabelSent sent = SendLabel(engine.Get(), raster, job, static_cast<DWORD>(position), engineLabel);
            if (sent == LabelSent::Failed) {
                return endJob(false);
            }
            if (sent == LabelSent::Stopped) {
                continue; // the same label again, unless the condition ends the job
            }
            ++label;
            ++done;
            m_labelsPrinted = done;
            if (m_pfnLabelPrinted) {
                m_pfnLabelPrinted(engineLabel);
            }
            if (cuts && (job.options.cut == 0 || passed + done == total)) {
                Cut(engine.Get());
            }
        }
    }
    return endJob(true);
}

bool YPrintInterface::CommitPrintedLabels()
{
    m_engineFailure.clear();
    EngineHandle engine(CreateFile(m_deviceName, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD returned = 0;
    if (!engine.IsOpen() ||
        !DeviceIoControl(engine.Get(), devices::IOCTL_RASTER_COMMIT_LABELS, nullptr, 0, nullptr, 0, &returned,
                         nullptr)) {
        NoteEngineFailure(L"the labels printed may not be on the card", GetLastError());
        return false;
    }
    return true;
}
