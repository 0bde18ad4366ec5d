#include "CMenuNodeFonts.h"

#include "MenuPageSupport.h"

IMPLEMENT_DYNAMIC(CMenuNodeFonts, CMenuNode)

CMenuNodeFonts::CMenuNodeFonts(FONT_MENU_TYPE type, CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption,
                               UINT menuingMsg, const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font),
      m_pPrinterProperties(MainPrinterProperties()), m_nType(type), m_nMenuingMsg(menuingMsg), m_Font(font)
{
}

CMenuNodeFonts::~CMenuNodeFonts() = default;

bool CMenuNodeFonts::execute()
{
    return true;
}

void CMenuNodeFonts::setFullFileName(const CString& folder, const CString& name)
{
    m_strFolder = folder;
    m_strFileName = name;
    m_strFullFileName = folder + L"\\" + name;
}

void CMenuNodeFonts::ResetFontFileList()
{
    CleanNodeList();
}
