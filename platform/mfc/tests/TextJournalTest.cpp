// The text journal reads the texts on the LCD: each with its place and
// window, until something paints over it; an inverted text still counts.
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

TEST_F(TextJournal, ATextPaintedOverIsGoneAndAnInvertedOneStays)
{
    CClientDC dc(&m_window);
    dc.TextOut(0, 0, CString(L"Kept"));
    dc.TextOut(0, 20, CString(L"Covered"));
    dc.FillSolidRect(0, 22, 30, 3, RGB(0, 0, 0));
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Kept"});

    CRect row(0, 0, 120, 20);
    dc.InvertRect(&row);
    ASSERT_EQ(m_journal.Shown().size(), 1u);
    EXPECT_TRUE(m_journal.Shown()[0].inverted) << "a highlighted row is still read";
    EXPECT_EQ(m_journal.Drawn().size(), 2u);
}

TEST_F(TextJournal, TheSameTextDrawnAgainCountsOnceAndBlanksOrHiddenTextsNever)
{
    CClientDC dc(&m_window);
    for (int i = 0; i < 3; ++i) dc.TextOut(0, 0, CString(L"Again"));
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Again"});
    dc.TextOut(200, 0, CString(L"Outside the window"));
    dc.TextOut(60, 20, CString(L"   "));
    // A run cut to its last, blank column (a marquee's text leaving by the
    // left edge) left no ink either.
    dc.TextOut(1 - dc.GetTextExtent(CString(L"Gone =")).cx, 20, CString(L"Gone ="));
    EXPECT_EQ(Shown(), std::vector<std::wstring>{L"Again"}) << "nothing of these shows";
}

} // namespace
