/*
 * Static printer helpers that copy the firmware's KTR block into the registry and then,
 * optionally, refresh the drawing core's printer view. They also read the sensor channels, convert
 * the label margins from dots to inches or millimetres, and clear the printer's messaging window.
 */
#include "KZSupport.h"

#include "KZMainWnd.h"
#include "MainDrawingCore.h"

#include "bedrock/CEPrinter.h"
#include "easel/YInterface.h"
#include "keystore/CRegistryManager.h"

#include <array>
#include <vector>

namespace {

// The KTR block is 255 bytes, read in full and compared in full.
constexpr DWORD kKtrSize = 255;
constexpr UINT kFirstSensorChannel = 248;
constexpr UINT kSecondSensorChannel = 249;
constexpr UINT kThirdSensorChannel = 250;

} // namespace

void KZSupport::UpdatePrinterDataFromFirmwareToRegistry(bool updateView, bool fullStatus)
{
    std::array<BYTE, kKtrSize> ktr{};
    CEPrinter::GetKTRData(ktr.data());
    // Through the main window's manager when there is one; the registry is
    // the same either way.
    CRegistryManager own;
    KZMainWnd* main = MainKZWnd();
    // The main window's manager is reused when it exists; otherwise a local one is used for this
    // call.
    CRegistryManager& registry = main ? *main->RegObj() : own;
    registry.SetMainKey(L"Software\\RHK");
    // A block the registry holds already is not written again: each start and
    // each supply update would otherwise rewrite the registry file.
    if (registry.GetRegistryBytes(L"KTR", L"data") != std::vector<BYTE>(ktr.begin(), ktr.end())) {
        registry.SetRegistryBytes(L"KTR", L"data", ktr.data(), kKtrSize);
    }
    registry.SaveRegistry();

    YInterface* core = MainDrawingCore();
    if (updateView && core) {
        // Orientation is re-read from the core before the status update.
        core->SetPrinterOrient(core->IsLabelPrinterPortrait(0, nullptr));
        core->UpdatePrinterStatus(fullStatus ? 1 : 0);
    }
}

void KZSupport::GetSensorValues(UINT& first, UINT& second, UINT& third)
{
    if (!GetCEPrinter()->CEPrinterExists()) {
        // Without a printer, every sensor reads 1.
        first = second = third = 1;
    } else if (CEPrinter::GetPrinterType() == 58) {
        second = CEPrinter::GetEpotVal(kFirstSensorChannel);
        first = CEPrinter::GetEpotVal(kSecondSensorChannel);
        third = 0;
    } else {
        second = CEPrinter::GetEpotVal(kSecondSensorChannel);
        first = CEPrinter::GetEpotVal(kFirstSensorChannel);
        third = CEPrinter::GetEpotVal(kThirdSensorChannel);
    }
}

void KZSupport::GetLabelSupplyMargins(float margins[4], bool metric)
{
    int dots[4] = {};
    CEPrinter::GetMargins(dots);
    const YInterface* core = MainDrawingCore();
    const int dpi = core ? core->GetPrinterDPI() : 0;
    const float factor = metric && core && core->IsMetricScale() ? 25.4f : 1.0f;
    for (int i = 0; i < 4; ++i) {
        // Dots divided by dpi give inches, times 25.4 for millimetres. At 300 dpi, 150 dots give
        // 0.5 in or 12.7 mm. No core, or a dpi of 0, gives zeros.
        margins[i] = dpi > 0 ? static_cast<float>(dots[i]) * (1.0f / static_cast<float>(dpi)) * factor : 0.0f;
    }
}

void KZSupport::ClearMainWnd()
{
    CEPrinter::SetMessagingWindow(nullptr);
}
