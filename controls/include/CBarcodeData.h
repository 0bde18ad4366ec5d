// CBarcodeData: the settings of one bar code carried between an editing
// screen and the drawing core: read from the one selected bar-code object,
// or from the core's bar-code preferences when none is selected, and written
// back to both.
#pragma once

#include "mfc/CString.h"

class CBarcodeData {
public:
    CString Text() const { return m_strText; }
    void Text(const CString& text) { m_strText = text; }
    CString Symbology() const { return m_strSymbology; }
    void Symbology(const CString& symbology) { m_strSymbology = symbology; }
    float BarHeight() const { return m_fBarHeight; }
    void BarHeight(float height) { m_fBarHeight = height; }
    // Thousandths of an inch: a preference step n is n x 10 + 10.
    int XDimension() const { return m_nXDimension; }
    void XDimension(int xDimension) { m_nXDimension = xDimension; }
    float Ratio() const { return m_fRatio; }
    void Ratio(float ratio) { m_fRatio = ratio; }
    int HumanReadableType() const { return m_nHumanReadableType; }
    void HumanReadableType(int type) { m_nHumanReadableType = type; }
    int CheckCharON() const { return m_nCheckCharON; }
    void CheckCharON(int on) { m_nCheckCharON = on; }
    int HRCheckCharON() const { return m_nHRCheckCharON; }
    void HRCheckCharON(int on) { m_nHRCheckCharON = on; }
    int HRStartStopCharON() const { return m_nHRStartStopCharON; }
    void HRStartStopCharON(int on) { m_nHRStartStopCharON = on; }
    int SymbologyID() const { return m_nSymbologyID; }
    void SymbologyID(int id) { m_nSymbologyID = id; }
    int AutoSizeON() const { return m_nAutoSizeON; }
    void AutoSizeON(int on) { m_nAutoSizeON = on; }

    // PDF 417 and QR Code.
    bool Is2DSymbology() const;
    // The ratio as an index: 0 for 2.0, 1 for 2.5, 2 for anything else.
    int IntRatio() const;
    // The ratio of an index: 2.0, 2.5, or 3.0 for any other.
    void IntRatio(int index);
    // The drawing library's name of a symbology number; empty when unknown.
    static CString IDToSymbology(int id);
    // Clears the flags a symbology cannot have.
    void GuaranteeValidSettings();

    void ReadPreferenceData();
    void UpdatePreferenceData();
    // From the one selected bar code (true), else the preferences (false).
    bool ReadSelectedObject();
    // To the one selected bar code and the preferences; false when there is
    // none, or the bar code refuses the settings (it then keeps its own).
    bool UpdateSelectedObject(int reserved);

    int m_nObjectOption = 0;
    int m_bFromObject = 0;

private:
    CString m_strText;
    CString m_strSymbology;
    float m_fBarHeight = 0;
    int m_nXDimension = 0;
    float m_fRatio = 0;
    int m_nHumanReadableType = 0;
    int m_nCheckCharON = 0;
    int m_nHRCheckCharON = 0;
    int m_nHRStartStopCharON = 0;
    int m_nAutoSizeON = 0;
    int m_nSymbologyID = 0;
};
