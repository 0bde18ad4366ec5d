// KZVerticalScrollbar: a panel that works as a vertical scroll bar, an up
// button, a down button and a thumb between them. Taps on the buttons and on
// the track move its value by the large change; a change is announced to a
// handler (or the parent dialog's handler for the panel), never from inside
// that announcement. The lists page their rows with it. Made from dialog
// template 6096.
#pragma once

#include "KZPanel.h"
#include "KZThreeStateButton.h"

class KZVerticalScrollbar : public KZPanel {
    DECLARE_DYNAMIC(KZVerticalScrollbar)

public:
    static constexpr UINT IDD = 6096;
    using ScrollHandlerFn = void (*)(KZVerticalScrollbar* scrollbar, void* user);

    KZVerticalScrollbar(int templateId, CEDialog* parent, int placeholderId);
    ~KZVerticalScrollbar() override;

    virtual void ScrollHandler(ScrollHandlerFn handler, void* user);

    int Minimum() const { return m_nMinimum; }
    void Minimum(int minimum) { m_nMinimum = minimum; }
    int Maximum() const { return m_nMaximum; }
    void Maximum(int maximum) { m_nMaximum = maximum; }
    int LargeChange() const { return m_nLargeChange; }
    void LargeChange(int change) { m_nLargeChange = change; }
    int SmallChange() const { return m_nSmallChange; }
    void SmallChange(int change) { m_nSmallChange = change; }
    int PageSize() const { return m_nPageSize; }
    // At least 1: the page divides the range.
    void PageSize(int size);
    bool IndicateThumbByPages() const { return m_bIndicateThumbByPages; }
    void IndicateThumbByPages(bool byPages) { m_bIndicateThumbByPages = byPages; }

    int Value() const { return m_nValue; }
    // Brought into the range; announced when asked and not already inside
    // an announcement.
    void Value(int value, bool announce);
    bool AutoRepeat() const { return m_bAutoRepeat; }
    void AutoRepeat(bool repeat);

    // value limited to the range, the minimum first.
    int AdjustToRange(int value) const;
    // The first value of the page that holds index.
    int TopOfPageIndex(int index) const;
    void ScrollToPageWithIndex(int index);

    BOOL OnInitDialog() override;
    // The buttons and the thumb follow the value.
    void UpdateControls(bool initial) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void DoScrollUp();
    void DoScrollDown();
    void DoScrollHandler();
    void UpdateThumbPosition();
    void MoveDownButtonToFitSize();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    static void BtnHandler(CEThreeStateButton* button, void* user);

    KZUpButton m_btnUp;
    KZDownButton m_btnDown;
    KZThreeStateButton m_btnThumb;
    ScrollHandlerFn m_pfnScrollHandler = nullptr;
    void* m_pScrollHandlerData = nullptr;
    int m_nMinimum = 0;
    int m_nMaximum = 0;
    int m_nValue = 0;
    int m_nLargeChange = 1;
    int m_nSmallChange = 1;
    int m_nPageSize = 1;
    bool m_bAutoRepeat = false;
    bool m_bIndicateThumbByPages = false;
    bool m_bInScrollHandler = false;
};
