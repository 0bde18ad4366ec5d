// Fuzz target of the whole job road: the bytes as a script file into the job
// intake, each job it posts through the label session (its parser, the label
// commands, the drawing library) and printed on the simulated print engine
// of a temporary device folder. The media is a small label, so a run stays
// fast, and a job prints at most a few labels: the print interface is told
// the job was cancelled after that. Every question of the session is
// answered OK.
#include "CProcessScriptLanguageData.h"
#include "CSessionManager.h"
#include "FuzzDeviceFolder.h"
#include "FuzzMainWindow.h"

#include "devices/Devices.h"
#include "easel/ImageFile.h"
#include "easel/YInterface.h"
#include "mfc/CWnd.h"
#include "platen/YPrintInterface.h"
#include "wince/DeviceFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Labels printed of one job before it is cancelled.
constexpr int kLabelsPerJob = 3;
int g_labelsComposed = 0;

bool AnswerOk(bool)
{
    return true;
}

bool AnswerErrorsOk()
{
    return true;
}

void CountLabel(int, int, int)
{
    ++g_labelsComposed;
}

bool CancelAfterFewLabels()
{
    return g_labelsComposed >= kLabelsPerJob;
}

// A 1 x 1 inch label at 203 dpi.
easel::PrinterProfile SmallLabelPrinter()
{
    easel::PrinterProfile printer;
    printer.dpi = 203;
    printer.printWidthDots = 203;
    printer.mediaWidthInches = 1.0f;
    printer.mediaLengthInches = 1.0f;
    return printer;
}

// A small image in the graphics store under the names the parsers place.
void StoreGraphics()
{
    easel::Raster image(24, 16);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); x += 1 + y % 3) {
            image.Set(x, y);
        }
    }
    const fs::path store = wince::DeviceFolder() / "SD" / "Store" / "Graphics";
    for (const char* name : {"ZLOGO.BMP", "LOGO.PNG"}) {
        easel::WritePng(image, store / name);
    }
}

struct Road {
    YPrintInterface print;
    YInterface drawing{nullptr, &print};
    CSessionManager session{&drawing};
    std::vector<LOGFONTW> fonts;

    Road()
    {
        if (!drawing.SetPrinterProfile(SmallLabelPrinter())) {
            std::abort();
        }
        print.m_pfnComposingProgress = &CountLabel;
        print.m_pfnIsJobCancelled = &CancelAfterFewLabels;
        session.ScriptMessageId = fuzz::ScriptMessageId();
        session.MismatchCallback = &AnswerOk;
        session.ScriptErrorCallback = &AnswerErrorsOk;
        SystemFontList list;
        fonts.resize(4);
        const wchar_t* faces[] = {L"Arial", L"Courier", L"Tahoma", L"MS Sans Serif"};
        for (size_t i = 0; i < fonts.size(); ++i) {
            std::wcsncpy(fonts[i].lfFaceName, faces[i], LF_FACESIZE - 1);
            list.Add(&fonts[i]);
        }
        session.SetSystemFonts(&list);
    }
};

void ClearPrintedLabels()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(wince::DeviceFolder() / "Output", error)) {
        fs::remove(entry.path(), error);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseTemporaryDeviceFolder();
    devices::InstallDevices();
    fuzz::MainWindow();
    StoreGraphics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A new session for every input, so a finding replays from its input alone.
    Road road;
    const std::vector<BYTE> bytes(data, data + size);
    CProcessScriptLanguageData intake(&fuzz::MainWindow(), fuzz::ScriptMessageId());
    intake.ProcessIncomingFile(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()));
    // The session's own codes follow the job in the queue and are taken too.
    fuzz::TakeScriptMessages([&road](std::unique_ptr<ScriptingData> job) {
        g_labelsComposed = 0;
        road.session.ProcessData(job.release());
    });
    ClearPrintedLabels();
    fuzz::ClearLogsNowAndThen();
    return 0;
}
