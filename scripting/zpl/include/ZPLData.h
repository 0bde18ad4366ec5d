// ZPLData: the label data of the ZPL family: the attribute defaults of ZPL
// objects, the field defaults that ^FW, ^BY and ^CF change for every later
// ZPL job, and the names of the ZPL font letters.
#pragma once

#include "ScriptData.h"

#include "mfc/CString.h"

#include <map>

class ZPLData : public ScriptData {
public:
    ZPLData();

    void ResetAllDefaults() override;
    void ResetTextDefaults() override;

    // The font name of a font letter, in either case; "Arial" for a letter
    // that names no font.
    CString GetFontName(CString letter) const;

    // Default orientation letter of bar codes (^FW).
    CString GetFieldOrientation() const { return m_strFieldOrientation; }
    void SetFieldOrientation(CString value) { m_strFieldOrientation = value; }
    // Module width in dots, wide-to-narrow ratio and height in dots of bar
    // codes (^BY).
    CString GetBarcodeModuleWidth() const { return m_strBarcodeModuleWidth; }
    void SetBarcodeModuleWidth(CString value) { m_strBarcodeModuleWidth = value; }
    CString GetBarcodeRatio() const { return m_strBarcodeRatio; }
    void SetBarcodeRatio(CString value) { m_strBarcodeRatio = value; }
    CString GetBarcodeHeight() const { return m_strBarcodeHeight; }
    void SetBarcodeHeight(CString value) { m_strBarcodeHeight = value; }
    // Font letter, height and width in dots that a bare ^A takes (^CF).
    CString GetDefaultFontName() const { return m_strDefaultFontName; }
    void SetDefaultFontName(CString value) { m_strDefaultFontName = value; }
    CString GetDefaultFontHeight() const { return m_strDefaultFontHeight; }
    void SetDefaultFontHeight(CString value) { m_strDefaultFontHeight = value; }
    CString GetDefaultFontWidth() const { return m_strDefaultFontWidth; }
    void SetDefaultFontWidth(CString value) { m_strDefaultFontWidth = value; }

private:
    std::map<CString, CString> m_FontNames;
    CString m_strFieldOrientation;
    CString m_strBarcodeModuleWidth;
    CString m_strBarcodeRatio;
    CString m_strBarcodeHeight;
    CString m_strDefaultFontName;
    CString m_strDefaultFontHeight;
    CString m_strDefaultFontWidth;
};
