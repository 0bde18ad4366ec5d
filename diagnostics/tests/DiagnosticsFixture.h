// The fixture of the diagnostics program's window tests, on the UI harness:
// the lists run modally while queued steps press keys and look at them.
#pragma once

#include "CListMenuItems.h"
#include "CTovraMenuScrollingWnd.h"
#include "MenuLists.h"

#include "testkit/UiTest.h"

namespace diagnostics_test {

// A list that shows its layout and counts its paints.
class ProbeList : public CListMenuItems {
public:
    using CListMenuItems::CListMenuItems;
    ProbeList(CWnd* parent, std::span<const ListItem> rows)
        : CListMenuItems(parent, rows.data(), static_cast<int>(rows.size()), nullptr)
    {
    }

    void PaintList(CDC* dc) override
    {
        ++paints;
        CListMenuItems::PaintList(dc);
    }

    int Offset() const { return m_nOffset; }
    int Highlight() const { return m_nHighlight; }
    bool HasScrollBar() const { return !m_bNoScrollBar; }
    const RECT& ListRect() const { return m_rcList; }
    RECT Thumb() const { return m_ScrollBar.Thumb(m_nOffset, m_nVisibleHeight, m_nContentHeight); }

    int paints = 0;
};

class DiagnosticsTest : public testkit::UiTest {
protected:
    // The modal window on top now, and its key-hint bar.
    static CListMenuItems* TopList() { return dynamic_cast<CListMenuItems*>(CWnd::GetActiveWindow()); }
    static CTovraMenuScrollingWnd* TopBar() { return TopList() ? TopList()->GetKeyHintBar() : nullptr; }

    // A key with Ctrl, Alt and Shift as given.
    void ThenPress(UINT key, unsigned modifiers)
    {
        Then([key, modifiers] { mfc::PostKeyPress(key, modifiers); });
    }
    using UiTest::ThenPress;
};

} // namespace diagnostics_test
