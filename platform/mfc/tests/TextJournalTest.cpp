// The text journal reads the texts on the LCD: each with its place and
// window, while any of its ink shows; an inverted text still counts, and so
// does one drawn into a memory bitmap and copied on.
#include "WindowFixture.h"

#include "mfc/CWnd.h"
#include "mfc/Screen.h"
#include "mfc/TextJournal.h"
#include "mfc/WindowDC.h"

namespace {

class TextJournal : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        mfc::InstallScreen(&m_lcd);
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(10, 20, 130, 60), nullptr, 0));
        mfc::RunUntilIdle();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        mfc::InstallScreen(nullptr);
    }

    std::vector<std::wstring> Shown() const
    {
        std::vector<std::wstring> texts;
        for (const mfc::JournalText& shown : m_journal.Shown()) texts.push_back(shown.text);
        return texts;
    }

    mfc::Surface m_lcd{mfc::kLcdWidth, mfc::kLcdHeight};
    mfc::TextJournal m_journal;
    CWnd m_window;
};

// A bar's band in memory, a text line high, for copies onto the LCD.
struct MemoryBand {
    MemoryBand(CDC& screen, int width)
    {
        memory.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, width, 16);
        memory.SelectObject(&bitmap);
    }
    CDC memory;
    CBitmap bitmap;
};

TEST_F(TextJournal, ReadsTextsTopToBottomWithPlaceAndWindow)
{
    CClientDC dc(&m_window);
    dc.TextOut(40, 20, CString(L"Lower"));
    CRect box(0, 0, 120, 20);
    dc.DrawText(CString(L"Upper &line"), &box, DT_SINGLELINE);
    const auto shown = m_journal.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, L"Upper line") << "the prefix mark is no text";
    EXPECT_EQ(shown[0].place.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(shown[1].text, L"Lower");
    EXPECT_EQ(shown[1].place.TopLeft(), CPoint(50, 40));
    EXPECT_EQ(shown[1].window, m_window.m_hWnd);
    EXPECT_FALSE(shown[1].inverted);
}

TEST_F(TextJournal, ATextCoveredWhollyIsGoneOneCutInPartStaysAndAnInvertedOneStays)
{
    CClientDC dc(&m_window);
    dc.TextOut(0, 0, CString(L"Kept"));
    dc.TextOut(0, 20, CString(L"Covered"));
    const CSize covered = dc.GetTextExtent(CString(L"Covered"));
    // Two fills and a frame, none over the whole text alone.
    dc.FillSolidRect(0, 20, covered.cx / 2, covered.cy, RGB(255, 255, 255));
    dc.FillSolidRect(covered.cx / 2, 20, covered.cx, covered.cy, RGB(0, 0, 0));
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Kept"});

    // A frame over all but the first columns, as a selected menu row draws
    // one over its caption's last column: what is left still reads.
    dc.TextOut(30, 0, CString(L"Framed"));
    const int framedWidth = dc.GetTextExtent(CString(L"Framed")).cx;
    CBrush black(RGB(0, 0, 0));
    CRect frame(32, 0, 30 + framedWidth, 16);
    dc.FrameRect(&frame, &black);
    dc.FillSolidRect(33, 1, framedWidth - 4, 14, RGB(255, 255, 255));
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Kept", L"Framed"}));
    dc.FillSolidRect(30, 0, 2, 16, RGB(255, 255, 255));
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Kept"}) << "covered by three drawings in all";

    // Drawing the same pixels again over a text is no less a cover.
    dc.TextOut(60, 0, CString(L"Same"));
    const CSize same = dc.GetTextExtent(CString(L"Same"));
    dc.BitBlt(60, 0, same.cx, same.cy, &dc, 60, 0, SRCCOPY);
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Kept"});

    CRect row(0, 0, 120, 20);
    dc.InvertRect(&row);
    ASSERT_EQ(m_journal.Shown().size(), 1u);
    EXPECT_TRUE(m_journal.Shown()[0].inverted) << "a highlighted row is still read";
    EXPECT_EQ(m_journal.Drawn().size(), 4u);
}

TEST_F(TextJournal, TheSameTextDrawnAgainCountsOnceAndBlanksOrHiddenTextsNever)
{
    CClientDC dc(&m_window);
    for (int i = 0; i < 3; ++i) dc.TextOut(0, 0, CString(L"Again"));
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Again"});
    // A part of it painted again, as when a window over it closes.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(4, 4, 20, 10);
    dc.TextOut(0, 0, CString(L"Again"));
    dc.RestoreDC(saved);
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Again"});
    dc.TextOut(200, 0, CString(L"Outside the window"));
    dc.TextOut(60, 20, CString(L"   "));
    // A run cut to its last, blank column (a marquee's text leaving by the
    // left edge) left no ink either.
    dc.TextOut(1 - dc.GetTextExtent(CString(L"Gone =")).cx, 20, CString(L"Gone ="));
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Again"}) << "nothing of these shows";
}

// A marquee's text drawn a column further on at each step, its band filled
// first, as an hour of a key-hint bar's steps draws it: it reads once, and
// the texts held for that stay few however long it runs.
TEST_F(TextJournal, AMarqueeRunningForLongHoldsNoMoreTextsThanItShows)
{
    CClientDC dc(&m_window);
    dc.TextOut(0, 0, CString(L"Title"));
    for (int step = 0; step < 24000; ++step) {
        dc.FillSolidRect(0, 20, 120, 16, RGB(255, 255, 255));
        dc.TextOut(step % 100, 20, CString(L"OK = Continue"));
        ASSERT_LE(m_journal.Held(), 64u) << "step " << step;
    }
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Title", L"OK = Continue"}));
    EXPECT_EQ(m_journal.Drawn().size(), mfc::TextJournal::kHistory);
}

// A bar rendered once into a memory bitmap and copied on as a ring, the
// band's start after its end: its texts read where the copies put them,
// plain or inverted, but not one painted over in the bitmap since.
TEST_F(TextJournal, TextsDrawnIntoAMemoryBitmapReadWhereItsCopiesPutThem)
{
    CClientDC dc(&m_window);
    MemoryBand band(dc, 200);
    CDC& memory = band.memory;
    memory.TextOut(0, 0, CString(L"Select = OK"));
    memory.TextOut(150, 0, CString(L"Exit ="));
    memory.TextOut(100, 0, CString(L"Gone"));
    memory.FillSolidRect(100, 0, 40, 16, RGB(0, 0, 0));
    EXPECT_TRUE(Shown().empty()) << "nothing is on the LCD yet";

    dc.BitBlt(0, 0, 50, 16, &memory, 140, 0, SRCCOPY);
    dc.BitBlt(60, 0, 60, 16, &memory, 0, 0, SRCCOPY);
    const auto shown = m_journal.Shown();
    ASSERT_EQ(shown.size(), 2u) << "the black fill took the text under it";
    EXPECT_EQ(shown[0].text, L"Exit =");
    EXPECT_EQ(shown[0].place.TopLeft(), CPoint(20, 20)) << "the window's 10 and the band's";
    EXPECT_EQ(shown[0].window, m_window.m_hWnd);
    EXPECT_EQ(shown[1].text, L"Select = OK") << "cut at the window's edge, it still reads";
    EXPECT_EQ(shown[1].place.TopLeft(), CPoint(70, 20));

    dc.BitBlt(0, 20, 120, 16, &memory, 0, 0, NOTSRCCOPY);
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Exit =", L"Select = OK", L"Select = OK"}));
    // The copy's source moves on: a text left out of it is not read there.
    dc.BitBlt(0, 0, 120, 16, &memory, 20, 0, SRCCOPY);
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Select = OK", L"Select = OK"}));
}

// A marquee under a pop-up: each step draws the bar's text again a pixel
// further left, its top hidden by the pop-up, directly or by copying a band
// rendered in memory. The LCD shows the text once; the pixels under the
// pop-up were never the bar's. A text of the pop-up that lies in a hole of a
// later run's drawing still reads.
TEST_F(TextJournal, ATextPartlyUnderAWindowOwnsOnlyWhatItDrew)
{
    const int width = CClientDC(&m_window).GetTextExtent(CString(L"Select = OK")).cx;
    CWnd popUp;
    // Over the top rows of the text's right end, all black as a frame's
    // edge is where it meets the bar.
    ASSERT_TRUE(popUp.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(10 + width / 2, 10, 130, 26), nullptr, 0));
    mfc::RunUntilIdle();
    CClientDC(&popUp).FillSolidRect(0, 0, 200, 40, RGB(0, 0, 0));

    CClientDC dc(&m_window);
    MemoryBand band(dc, 240);
    band.memory.TextOut(0, 0, CString(L"Select = OK"));
    for (int step = 1; step <= 5; ++step) {
        dc.FillSolidRect(0, 0, 120, 16, RGB(255, 255, 255));
        dc.TextOut(-step, 0, CString(L"Select = OK"));
        dc.BitBlt(0, 20, 120, 16, &band.memory, step, 0, SRCCOPY);
    }
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Select = OK", L"Select = OK"})) << "one drawn, one copied";

    popUp.DestroyWindow();
    CWnd message;
    ASSERT_TRUE(message.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(40, 20, 80, 40), nullptr, 0));
    mfc::RunUntilIdle();
    CClientDC(&message).TextOut(2, 0, CString(L"OK"));
    CClientDC(&m_window).TextOut(0, 0, CString(L"Select = OK    Scroll ="));
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Select = OK    Scroll =", L"OK", L"Select = OK"}));
}

} // namespace
