// Supply changes: the label brought in line with the media and ribbon that
// the printer reports, and ribbon colours the print interface does not know
// kept in the colour profile.
#include "KZMainWnd.h"

#include "ESControl.h"
#include "KZSettings.h"

#include "easel/YInterface.h"
#include "platen/YPrintInterface.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The mismatch bit of a label whose length differs from the media's.
constexpr int kLengthMismatch = 2;
constexpr int kAllMismatchChecks = 31;
constexpr int kPortraitTextDirection = 90;

// Printer dots of a length in inches, formed in single precision and cut to
// an int, never past the int's range.
int DotsOf(int dpi, float inches)
{
    // For example, 300 dpi times 2.5 inches gives 750 dots. The product is formed in float, so
    // large values lose precision before the clamp.
    const float dots = static_cast<float>(dpi) * inches;
    // Casting NaN to int is undefined, so it maps to 0. The clamp happens in double because
    // INT_MAX is exact there, while in float it rounds up past the int's range.
    if (std::isnan(dots)) {
        return 0;
    }
    return static_cast<int>(std::clamp<double>(dots, INT_MIN, INT_MAX));
}

// Only the low 24 bits are compared, so any value in the top byte of either colour is ignored.
bool SameRgb(COLORREF a, COLORREF b)
{
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

// Spot colours are checked first, then process colours. The whole COLORREF must be equal, top byte
// included. An entry whose query fails is skipped, and empty lists give false.
bool IsKnownColor(const YPrintInterface& print, COLORREF color)
{
    CString name, name2;
    COLORREF known = 0;
    for (int j = 0; j < print.GetSpotColorInfoCount(); ++j) {
        if (print.GetSpotColorInfo(j, name, name2, known) && known == color) {
            return true;
        }
    }
    for (int j = 0; j < print.GetProcessColorInfoCount(); ++j) {
        if (print.GetProcessColorInfo(j, name, name2, known) && known == color) {
            return true;
        }
    }
    return false;
}

} // namespace

float KZMainWnd::DoSupplyChange(bool force, bool keepOrientation, float f1, int i1, float f2, int i2,
                                bool checkColor)
{
    // While a change is under way, a further call does nothing and returns 1.
    if (m_bInSupplyChange) {
        return 1.0f;
    }
    ESControl* control = GetESControl();
    YInterface* core = control ? control->GetYInterface() : nullptr;
    if (!core) {
        return 1.0f;
    }

    core->CloseSelected(0);
    core->DeselectAll();
    m_bInSupplyChange = true;
    // The comparison is prepared here and again once the change ends, so each change starts and
    // finishes from a fresh state.
    core->PrepareForRibbonChangeComparison();
    int width = 0;
    int length = 0;
    // The printer's printable area is the default size. A label that is not of standard size uses
    // its own size in dots instead, with width and height swapped when it is portrait.
    core->GetPrinterPrintableArea(length, width);
    if (!core->IsLabelStandardSize(0)) {
        float labelWidth = 0, labelHeight = 0;
        int color = 0, portrait = 0;
        DWORD flags = 0;
        ESControl::GetLabelSettings(labelWidth, labelHeight, color, portrait, flags, 0, nullptr, 0, 1);
        const int dpi = core->GetPrinterDPI();
        width = DotsOf(dpi, portrait ? labelHeight : labelWidth);
        length = DotsOf(dpi, portrait ? labelWidth : labelHeight);
    }
    // The label colour is read before and after UpdatePrinterData. The old colour feeds the label
    // comparison, and the new one is what the label takes.
    const COLORREF oldLabelColor = core->GetPrinterLabelColor();
    UpdatePrinterData(true, false);
    const COLORREF newLabelColor = core->GetPrinterLabelColor();
    COLORREF printerColor = 0, ribbonColor = 0;
    core->GetRibbonAndPrinterColors(printerColor, ribbonColor);
    // This check runs only when checkColor is set: a ribbon with the same RGB as the new label
    // colour shows the media mismatch.
    if (checkColor && SameRgb(ribbonColor, newLabelColor)) {
        ShowMediaTypeMismatch();
    }

    float result = 1.0f;
    // A nonzero status means the supplies changed. With force the steps below run even without a
    // change.
    const bool changed = core->UpdatePrinterStatus(1) != 0;
    if (changed || force) {
        CompareCurrentRibbonColor();
        // Without force, the user is prompted and AcceptSupplyChange decides. With force, accept
        // keeps its value, but force itself lets the later steps run.
        bool accept = changed;
        if (!force) {
            PromptLabelPrinterMismatch(kAllMismatchChecks, this, nullptr);
            accept = AcceptSupplyChange();
        }
        const int match = core->ComparePrinterDataToLabel(width, length, oldLabelColor, 0, 0, nullptr);
        const int direction = core->GetPrinterDefaultTextDirection();
        // The orientation follows the printer's default text direction only for an accepted or
        // forced change, with keepOrientation unset and an empty label. It is set only when it
        // differs.
        if ((accept || force) && !keepOrientation && !LabelHasData()) {
            const int portrait = direction == kPortraitTextDirection ? 1 : 0;
            if ((core->IsLabelPrinterPortrait(0, nullptr) != 0) != (portrait != 0)) {
                core->SetPrinterOrient(portrait);
                core->SetLabelOrientation(portrait, 0, nullptr);
                OrbelSettings()->m_prefs.m_bLabelRotated = portrait != 0;
            }
        }
        // A custom-size label whose length mismatches keeps its orientation when
        // AdjustLabelForSupply runs.
        if (!core->IsLabelStandardSize(0) && (match & kLengthMismatch)) {
            keepOrientation = true;
        }
        // The label is updated when the change is accepted and any mismatch bit is set, or when
        // forced. Otherwise the result stays 1.
        if ((accept && match != 0) || force) {
            core->SetCurrentLabelColor(newLabelColor);
            CurrentObjectColor(ribbonColor);
            // The ribbon colour goes to every object unless the printer uses a spot colour and no
            // spot/process mismatch is reported.
            if (!core->IsPrinterSpotColor(0) || core->GetSpotAndProcessColorMismatch()) {
                core->SetLabelRibbonColorForAllObjects(0, nullptr, ribbonColor, 1);
            }
            if (core->GetXYObjectMismatch()) {
                core->UpdateAllCutObjectsToPrintObjects(0, nullptr);
            }
            result = AdjustLabelForSupply(keepOrientation, f1, i1, f2, i2);
        }
    }

    core->PrepareForRibbonChangeComparison();
    // The guard goes first: the application refreshes nothing during a change.
    m_bInSupplyChange = false;
    UpdateSupplyDisplay();
    return result;
}

void KZMainWnd::CompareCurrentRibbonColor()
{
    ESControl* control = GetESControl();
    YInterface* core = control ? control->GetYInterface() : nullptr;
    YPrintInterface* print = control ? control->GetYPrintInterface() : nullptr;
    if (!core || !print) {
        return;
    }
    const int count = core->GetPrinterCurrentRibbonColorCount();
    for (int i = 0; i < count; ++i) {
        COLORREF color = 0;
        CString name;
        core->GetPrinterCurrentRibbonColorInfo(i, color, name);
        if (!IsKnownColor(*print, color)) {
            // Each unknown colour is appended to the store's Color.ini as a new numbered section,
            // and the printer DLL is then sent the colour information.
            WriteColorProfileString(L"ColorCount", L"Ribbon", color, OrbelSettings()->m_strStoreDir + L"\\Color.ini");
            core->SendColorInfoToPrinterDLL();
        }
    }
}
