// CTovraMainWnd: the switch to another language while the program runs. The
// language libraries, the user-interface font and the unit texts change at
// once; the menu is built again once the page operation that asked for the
// switch has returned, since the tree it is rebuilt from holds that page.
#include "CTovraMainWnd.h"

#include "CTovraApp.h"
#include "CTovraMenu.h"
#include "CTovraMenuScrollingWnd.h"
#include "KZSettings.h"
#include "TovraControlsLanguage.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include "easel/YInterface.h"
#include "keystore/CRegistryManager.h"
#include "mfc/CWinApp.h"

#include <cwchar>

namespace {

// The user-interface font's face, height and weight, as the language has them.
constexpr UINT IDS_UI_FONT_FACE = 1600;
constexpr UINT IDS_UI_FONT_HEIGHT = 1601;
constexpr UINT IDS_UI_FONT_WEIGHT = 1602;

} // namespace

LOGFONTW CTovraMainWnd::UserInterfaceFont()
{
    LOGFONTW font{};
    const CString face = TovraSupport::getLoadStringResource(IDS_UI_FONT_FACE);
    // The face field keeps its last place for the terminating zero.
    std::wcsncpy(font.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    font.lfHeight = static_cast<LONG>(std::wcstol(TovraSupport::getLoadStringResource(IDS_UI_FONT_HEIGHT), nullptr, 10));
    font.lfWeight = static_cast<LONG>(std::wcstol(TovraSupport::getLoadStringResource(IDS_UI_FONT_WEIGHT), nullptr, 10));
    font.lfCharSet = DEFAULT_CHARSET;
    return font;
}

// The caller has stored the language and its prefix in the settings
// (KZSettings::SetLanguage).
void CTovraMainWnd::ChangeLanguage(CString language)
{
    m_ESControl.GetYInterface()->SetLanguage(language);
    CRegistryManager systemSetup;
    systemSetup.SetMainKey(L"Software\\RHK\\SysSetup");
    systemSetup.SetRegistryString(L"LocalSetup", L"SystemLanguage", language);
    systemSetup.SaveRegistry();

    const CString prefix = OrbelSettings()->LanguagePrefix();
    TovraControlsLoadLanguageDLL(prefix);
    // As at start-up: a library that does not load leaves the program's own
    // English current.
    if (auto* app = dynamic_cast<CTovraApp*>(AfxGetApp())) {
        app->LoadLanguageResources(prefix);
    }
    m_lfLanguageFont = UserInterfaceFont();
    m_PrinterProperties.LoadUnits();

    if (m_pTovraMenu) {
        PostMessage(WM_REBUILD_FOR_LANGUAGE);
    }
}

void CTovraMainWnd::KeepUntilMenuRebuilt(std::unique_ptr<CTovraPopupMsgDlg> notice)
{
    if (m_pTovraMenu) {
        m_pLanguageNotice = std::move(notice);
    }
}

LRESULT CTovraMainWnd::OnRebuildForLanguage(WPARAM, LPARAM)
{
    // The notice of the switch goes when the rebuild is done, or when there
    // is none to do.
    const std::unique_ptr<CTovraPopupMsgDlg> notice = std::move(m_pLanguageNotice);
    if (!m_pTovraMenu) {
        return 0;
    }
    // The old tree goes first: its rows hold the old language's texts.
    m_pTovraMenu->ClearMenuTree();
    TovraSupport::setTovraFont(m_lfLanguageFont);
    if (m_pScrollingWnd) {
        m_pScrollingWnd->LoadIcons();
        m_pScrollingWnd->SetDefaultHints();
    }
    if (m_pIdleWnd) {
        m_pIdleWnd->ReloadIcons();
        m_pIdleWnd->UpdateFont();
    }
    // The tree in the new language and font, at its top list; the menu
    // stays shown when it was.
    m_pTovraMenu->RebuildMenuTree(&m_lfLanguageFont);
    return 0;
}
