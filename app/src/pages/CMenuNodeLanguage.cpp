#include "CMenuNodeLanguage.h"

#include "CMenuNodeSensors.h"
#include "CTovraMainWnd.h"
#include "CTovraMenu.h"
#include "CTovraPopupMsgDlg.h"
#include "KZSettings.h"
#include "MenuPageSupport.h"
#include "TovraSupport.h"

#include "easel/YInterface.h"

namespace {

constexpr UINT IDS_PLEASE_WAIT = 2210;
constexpr const wchar_t* kEnglish = L"English";
constexpr const wchar_t* kEnglishPrefix = L"EN_";

// Stores the language and switches the program over, with "Please wait…"
// up until the menu has been built again. The rebuild deletes every row,
// the caller's included: nothing here touches a row.
void SwitchLanguage(CTovraMainWnd& main, const CString& language, const CString& prefix)
{
    OrbelSettings()->SetLanguage(language, prefix);
    // Over the menu, which outlives its rows.
    auto notice = std::make_unique<CTovraPopupMsgDlg>(main.TovraMenu(),
                                                      TovraSupport::getLoadStringResource(IDS_PLEASE_WAIT), true);
    // Painted now: the switch keeps the loop busy until the notice goes.
    notice->UpdateWindow();
    main.ChangeLanguage(language);
    main.KeepUntilMenuRebuilt(std::move(notice));
}

} // namespace

IMPLEMENT_DYNAMIC(CMenuNodeLanguage, CMenuNode)

CMenuNodeLanguage::CMenuNodeLanguage(CWnd* parentWnd, const RECT& rect, int bitmapId, CString caption, UINT menuingMsg,
                                     const LOGFONTW& font)
    : CMenuNode(parentWnd, rect, static_cast<UINT>(bitmapId), caption, 0u, font), m_nMenuingMsg(menuingMsg),
      m_pPrinterProperties(MainPrinterProperties())
{
    menu_pages::RegisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pLanguageNode, this);
}

CMenuNodeLanguage::~CMenuNodeLanguage()
{
    menu_pages::UnregisterResetHook(m_pPrinterProperties, &TovraPrinterProperties::m_pLanguageNode, this);
}

// The rows name the languages in the language now shown; the settings keep
// the prefix and the untranslated name.
bool CMenuNodeLanguage::execute()
{
    CTovraMainWnd* main = TovraMainWnd();
    if (!main) {
        return true;
    }
    const CString core = main->GetESControl()->GetYInterface()->GetLanguage();
    const CLanguageIni& languages = main->LanguageIni();
    const CArray<CString> names = languages.GetTranslatedLanguages(core);
    const CString chosen = getIndex() >= 0 && getIndex() < names.GetSize() ? names[getIndex()] : CString(kEnglish);
    const CString prefix = languages.GetLanguagePrefixFromTranslatedLanguage(core, chosen);
    if (prefix == OrbelSettings()->LanguagePrefix()) {
        return true;
    }
    menu_pages::ShowChoiceInParent(this, prefix.Left(2));
    SwitchLanguage(*main, languages.UnTranslatedLanguage(core, chosen), prefix);
    return true;
}

// Restore Defaults: back to English, ending on the status screen.
bool CMenuNodeLanguage::updatetext()
{
    CTovraMainWnd* main = TovraMainWnd();
    if (!main || OrbelSettings()->LanguagePrefix() == kEnglishPrefix) {
        return true;
    }
    if (CMenuNode* parent = getParentMenuNode()) {
        parent->setCurrentMenuItemText(CString(kEnglishPrefix).Left(2));
        parent->setDefIndex(0);
    }
    SwitchLanguage(*main, kEnglish, kEnglishPrefix);
    g_bPrinterMessagesEnabled = true;
    CMenuNodeSensors::EnableSensorMonitor(false);
    if (CTovraMenu* menu = main->TovraMenu()) {
        menu->ResetToRoot();
    }
    main->ShowIdleScreen();
    return true;
}
