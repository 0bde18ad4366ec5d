// KZSettings: the look and the well-known places of the system, one object
// for the process (OrbelSettings): the language prefix that names every
// language library, the screen font and the theme's fonts, colours and sizes,
// the folders and programs of the platform, the upgrade folders and the
// maintenance intervals. Its fields are read directly.
#pragma once

#include "mfc/CFont.h"
#include "mfc/CString.h"
#include "mfc/Geometry.h"

// Preferences of one run, shared with the main program.
struct KZUserPrefs {
    bool m_bLabelRotated = false;
    // The look of KZListBox rows: 0 the list's colours, 1 radio buttons,
    // another value bitmaps.
    int m_nListButtonStyle = 0;
    bool m_bDisableParentOnPopup = true;
};

class KZSettings {
public:
    // Colours that some controls paint in as a settings object has them after
    // construction, whatever the process's settings say: the arrows and the
    // IME edit's caret.
    static constexpr COLORREF kDefaultArrow = RGB(0, 0, 0);
    static constexpr COLORREF kDefaultArrowDisabled = RGB(165, 162, 165);
    static constexpr COLORREF kDefaultCaret = RGB(213, 211, 245);

    KZSettings();
    ~KZSettings();
    KZSettings(const KZSettings&) = delete;
    KZSettings& operator=(const KZSettings&) = delete;

    // Reads the saved language prefix, once a process.
    void LoadSavedSettings();
    CString LanguagePrefix()
    {
        LoadSavedSettings();
        return m_strLanguagePrefix;
    }
    // Keeps the prefix and saves it with the language's English name; the
    // caller reloads the language libraries.
    void SetLanguage(const CString& untranslatedLanguage, const CString& prefix);
    // The saved language's English name, "English" when none is saved.
    CString GetUntranslatedLanguage();
    void InitScreenFontName();
    CString GraphicsFileWildcardPattern();

    // Registry helpers, all on HKEY_LOCAL_MACHINE. The first forms go to a
    // key directly; the second forms through a registry manager set to
    // mainKey. A read gives the default when the value is absent (a direct
    // read also when the text is longer than 255 characters); a direct
    // write needs the key to exist and answers the platform's result (2 when
    // the key is missing), the other write answers 0.
    static CString GetRegString(const CString& key, const CString& valueName, const CString& defaultValue);
    static CString GetRegString(const CString& mainKey, const CString& section, const CString& valueName,
                                const CString& defaultValue);
    static long SaveRegString(const CString& key, const CString& valueName, CString value);
    static long SaveRegString(const CString& mainKey, const CString& section, const CString& valueName,
                              CString value);

    // True once LoadSavedSettings has run in this process.
    static bool m_bInitialized;

    COLORREF m_crMainWndBack;
    COLORREF m_crControlBack;
    COLORREF m_crPanelOutline;
    COLORREF m_crDialogBack;
    COLORREF m_crDialogOutline;
    COLORREF m_crTransparent;
    COLORREF m_crControlText;
    COLORREF m_crTitleText;
    COLORREF m_crDisabledText;
    COLORREF m_crScrollbarBack;
    COLORREF m_crListSelectedBack;
    COLORREF m_crListItemBack;
    COLORREF m_crListText;
    COLORREF m_crListDownText;
    COLORREF m_crEditText;
    COLORREF m_crEditBack;
    int m_nGroupBoxRadius;
    int m_nGroupBoxLineThickness;
    int m_nListItemHeight;
    int m_nListTextAlignment;
    CString m_strScreenFont;
    // The theme's fonts: font n is m_fonts[n - 1].
    CFont m_fonts[12];
    CSize m_sizeArrowButton;
    CSize m_sizeCommandButton;
    CString m_strProgramDir;
    CString m_strStoreDir;
    CString m_strUSBDir;
    CString m_strFerrulePath;
    CString m_strGimletPath;
    CString m_strSprocketPath;
    CString m_strLanyardPath;
    CString m_strSetupName;
    CString m_strBootUpgradeDir;
    CString m_strSafeUpgradeDir;
    CString m_strAppUpgradeDir;
    CString m_strLanguagesIni;
    CString m_strBollardPath;
    int m_nThumbnailSize;
    int m_nThumbnailSpacing;
    int m_nSleepTimeout;
    int m_nCutterReminderInterval;
    int m_nPrintheadReminderInterval;
    int m_nWiperReminderInterval;
    bool m_bShowCursor;
    CFont m_fontIMEEdit;
    COLORREF m_crArrow;
    COLORREF m_crIMEEditBack;
    COLORREF m_crCaret;
    COLORREF m_crArrowDisabled;
    COLORREF m_crCandidateDown;
    KZUserPrefs m_prefs;
    CString m_strLanguagePrefix;

private:
    void InitPaths();
    void InitTheme();
    void InitFonts();
};

// The process's settings, made on first use.
KZSettings* OrbelSettings();
