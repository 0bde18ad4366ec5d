/*
 * Moves bar-code settings between this object's fields and the drawing core. ReadSelectedObject
 * fills the fields from the one selected bar code, or from the stored preferences when there is
 * none. UpdateSelectedObject writes them back to that bar code and then stores them as the new
 * preferences. The core keeps the X dimension and the ratio as indexes, so the preference methods
 * convert both ways. After each read the symbology name is taken again from its id.
 */
#include "CBarcodeData.h"

#include "KZMainWnd.h"
#include "MainDrawingCore.h"

#include "easel/Barcode.h"
#include "easel/YDrawObj.h"
#include "easel/YInterface.h"

#include <cmath>

namespace {

// The ratios that preference indexes 0, 1 and 2 stand for.
constexpr float kRatios[] = {2.0f, 2.5f, 3.0f};

// The one selected object when it is a bar code, else null.
YDrawObj* SelectedBarcodeOf(YInterface& core)
{
    YDrawObjectList* selected = core.GetSelectedObjects();
    if (selected->GetCount() != 1 || core.GetSelectedObjectType() != OBJ_BARCODE) {
        return nullptr;
    }
    return selected->GetHeadObject();
}

// Stored floats are matched with a tolerance of 0.001, so a ratio of 2.5004 still reads as index
// 1.
bool Near(float value, float target)
{
    return std::fabs(value - target) < 0.001f;
}

} // namespace

bool CBarcodeData::Is2DSymbology() const
{
    return m_nSymbologyID == 16 || m_nSymbologyID == 54;
}

// Any ratio near neither 2.0 nor 2.5 gives index 2; for example, 2.7 gives 2.
int CBarcodeData::IntRatio() const
{
    if (Near(m_fRatio, kRatios[0])) {
        return 0;
    }
    return Near(m_fRatio, kRatios[1]) ? 1 : 2;
}

// Any index other than 0 or 1, negative ones included, sets 3.0.
void CBarcodeData::IntRatio(int index)
{
    m_fRatio = index == 0 || index == 1 ? kRatios[index] : kRatios[2];
}

// Empty when easel finds no symbology with this id.
CString CBarcodeData::IDToSymbology(int id)
{
    const easel::Symbology* symbology = easel::FindSymbology(id);
    return symbology ? CString(symbology->name) : CString();
}

// Clears options that the listed ids do not take. Ids 16 and 54 also clear m_bFromObject and then
// fall through to clear the three check-character flags, while id 7 clears only the start/stop
// flag.
void CBarcodeData::GuaranteeValidSettings()
{
    switch (m_nSymbologyID) {
    case 16:
    case 54:
        m_bFromObject = 0;
        [[fallthrough]];
    case 1:
    case 3:
    case 8:
        m_nCheckCharON = 0;
        m_nHRCheckCharON = 0;
        m_nHRStartStopCharON = 0;
        break;
    case 7:
        m_nHRStartStopCharON = 0;
        break;
    default:
        break;
    }
}

void CBarcodeData::ReadPreferenceData()
{
    YInterface* core = MainDrawingCore();
    if (!core) {
        return;
    }
    int xDimensionIndex = 0;
    int ratioIndex = 0;
    core->GetBarcodePreferences(xDimensionIndex, ratioIndex, m_nSymbologyID, m_nHumanReadableType, m_bFromObject,
                                m_nHRCheckCharON, m_nHRStartStopCharON, m_nCheckCharON, m_fBarHeight);
    // Turns the core's ratio index back into a float through kRatios.
    IntRatio(ratioIndex);
    // Index 2 gives 30. UpdatePreferenceData reverses this: (30 - 10) / 10 = 2. A value off the
    // grid is truncated, so 25 stores as 1.
    m_nXDimension = xDimensionIndex * 10 + 10;
    m_strSymbology = IDToSymbology(m_nSymbologyID);
}

void CBarcodeData::UpdatePreferenceData()
{
    if (YInterface* core = MainDrawingCore()) {
        core->SetBarcodePreferences((m_nXDimension - 10) / 10, IntRatio(), m_nSymbologyID, m_nHumanReadableType,
                                    m_bFromObject, m_nHRCheckCharON, m_nHRStartStopCharON, m_nCheckCharON,
                                    m_fBarHeight);
    }
}

// With no core, or without exactly one selected bar code, the fields come from the preferences and
// false tells the caller they describe no object.
bool CBarcodeData::ReadSelectedObject()
{
    YInterface* core = MainDrawingCore();
    if (!core || !SelectedBarcodeOf(*core)) {
        ReadPreferenceData();
        return false;
    }
    core->GetSelectedBarcodeProperties(m_strSymbology, m_nSymbologyID, m_fBarHeight, m_nXDimension, m_fRatio,
                                       m_nHumanReadableType, m_nCheckCharON, m_nHRCheckCharON, m_nHRStartStopCharON,
                                       m_nObjectOption, m_nAutoSizeON, m_strText);
    m_strSymbology = IDToSymbology(m_nSymbologyID);
    // Set to 1 after an object is read, whatever the preferences held.
    m_bFromObject = 1;
    return true;
}

bool CBarcodeData::UpdateSelectedObject(int)
{
    YInterface* core = MainDrawingCore();
    YDrawObj* barcode = core ? SelectedBarcodeOf(*core) : nullptr;
    if (!barcode) {
        return false;
    }
    // Auto-size is applied first. GuaranteeValidSettings then clears unsupported options before
    // the properties are written.
    core->SetObjectAutoSize(barcode, m_nAutoSizeON);
    GuaranteeValidSettings();
    int error = 0;
    // On failure this returns before the controls are refreshed or the preferences stored.
    if (!core->SetSelectedBarcodeProperties(m_strSymbology, m_fBarHeight, m_nXDimension, m_fRatio,
                                            m_nHumanReadableType, m_nCheckCharON, m_nHRCheckCharON,
                                            m_nHRStartStopCharON, m_nObjectOption, m_strText, &error, 1)) {
        return false;
    }
    if (KZMainWnd* main = MainKZWnd()) {
        main->UpdateControls(false);
    }
    // The values just written become what the next ReadPreferenceData returns.
    UpdatePreferenceData();
    return true;
}
