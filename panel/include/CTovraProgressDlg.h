// CTovraProgressDlg: the small modal dialog with a title, a picture, a level
// number "(n)" and a bar, whose level Up and Down move; the energy and
// contrast dialogs give the level its meaning. It ends with 1 for Return,
// 2 for Left, CancelDialog or its time-out (the fourth 20-second tick, keys
// or not), and 3 for the Menu key (the subclasses).
#pragma once

#include "bedrock/CResourceImage.h"
#include "gadgetry/CEDialog.h"
#include "mfc/CFont.h"
#include "mfc/CString.h"

#include <memory>

class CTovraProgressDlg : public CEDialog {
    DECLARE_DYNAMIC(CTovraProgressDlg)

public:
    // The bar's frame, in client coordinates, and its height in pixels.
    static constexpr int BAR_LEFT = 75;
    static constexpr int BAR_TOP = 6;
    static constexpr int BAR_RIGHT = 115;
    static constexpr int BAR_BOTTOM = 46;
    static constexpr int BAR_HEIGHT = BAR_BOTTOM - BAR_TOP;
    // The end code of the Menu key, beside IDOK and IDCANCEL.
    static constexpr int ID_MENU_KEY = 3;

    CTovraProgressDlg(CWnd* parent, int bitmapId, int maximum);
    ~CTovraProgressDlg() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    void setProgressLevel(int level) { m_nLevel = level; }
    int getProgressLevel() const { return m_nLevel; }
    // The level brought into 1 to the maximum.
    int CheckProgressValue(int level) const;
    // The bar's height for the level now.
    int BarHeight() const;

    // Moves to the level when the subclass's device takes it; here the
    // level stays.
    virtual void ChangeProgressDlg(int level) {}

    void StartTimer();
    void StopTimer();
    void KeyUpPressed();
    void KeyDownPressed();
    void KeyReturnPressed();
    void KeyLeftPressed();
    void CancelDialog();

protected:
    void setMenuText(const CString& title) { m_strTitle = title; }
    CString getMenuText() const { return m_strTitle; }

    // Every end goes through here. The device keeps the last step whatever
    // the end: putting it back or saving is the caller's work.
    void EndLevelDialog(int result);

    void DoDataExchange(CDataExchange* dx) override;
    afx_msg virtual void OnPaint();
    afx_msg virtual void OnKeyDown(UINT key, UINT repeats, UINT flags);
    afx_msg virtual void OnTimer(UINT_PTR id);
    // The Menu key ends the dialog with ID_MENU_KEY; the subclasses map it.
    afx_msg void OnSysKeyDown(UINT key, UINT repeats, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    CString m_strTitle;
    UINT_PTR m_nTimerID = 0;
    int m_nTickCount = 0;
    std::unique_ptr<CResourceImage> m_pPicture;
    int m_nLevel = 0;
    int m_nMaxLevel;
};
