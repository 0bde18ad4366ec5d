// A full frame of the LCD as the error dialog paints it (title bar, icon,
// three wrapped lines of text, page arrows) and that frame shown in the
// terminal. Each should take well under a millisecond: the key-hint bar
// repaints seven times a second and dialogs animate every 250 ms.
#include "console/LcdView.h"
#include "mfc/CDC.h"
#include "mfc/Screen.h"
#include "wince/DeviceFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

void UseDeviceFolder()
{
    static const bool ready = [] {
        wince::SetDeviceFolder(std::filesystem::temp_directory_path() / "tovra-lcd-bench");
        wince::EnsureDeviceFolder();
        return true;
    }();
    (void)ready;
}

class FramePainter {
public:
    FramePainter()
    {
        UseDeviceFolder();
        LOGFONTW logFont;
        logFont.lfHeight = 16;
        logFont.lfWeight = FW_BOLD;
        std::wcsncpy(logFont.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
        m_font.CreateFontIndirect(&logFont);
        const BYTE icon[32] = {0xF0, 0x0F, 0xC0, 0x03, 0x80, 0x01, 0x80, 0x01};
        m_icon.CreateBitmap(16, 16, 1, 1, icon);
        m_iconDc.CreateCompatibleDC(nullptr);
        m_iconDc.SelectObject(&m_icon);
    }

    // step changes the text a little, so that no two frames are alike.
    void Paint(mfc::Surface& lcd, int step)
    {
        CDC dc;
        dc.AttachSurface(lcd, POINT{0, 0}, RECT{0, 0, lcd.Width(), lcd.Height()});
        const int saved = dc.SaveDC();
        dc.SelectObject(&m_font);
        dc.FillSolidRect(0, 0, 132, 64, kWhite);
        dc.BitBlt(116, 0, 16, 16, &m_iconDc, 0, 0, SRCCOPY);
        dc.BitBlt(116, 0, 16, 16, &m_iconDc, 0, 0, NOTSRCCOPY);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kBlack);
        dc.SetTextColor(kWhite);
        CString title(L"Media Out");
        const CSize extent = dc.GetTextExtent(title);
        CRect titleRect(3, 2, 3 + extent.cx, 2 + extent.cy);
        dc.DrawText(title, &titleRect, DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.Rectangle(3, 0, titleRect.right, 2);
        dc.Rectangle(3, 15, titleRect.right, 16);
        dc.Rectangle(titleRect.right, 0, 116, 16);
        dc.Rectangle(0, 0, 3, 16);
        dc.SetBkColor(kWhite);
        dc.SetTextColor(kBlack);
        const wchar_t* lines[] = {L"Load media and", L"press the feed key", step % 2 ? L"to go on." : L"to resume."};
        for (int i = 0; i < 3; ++i) {
            CRect line(3, 18 + 15 * i, 132, 34 + 15 * i);
            dc.FillSolidRect(&line, kWhite);
            dc.DrawText(lines[i], -1, &line, DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER | DT_NOPREFIX);
        }
        dc.SelectStockObject(BLACK_BRUSH);
        const POINT down[] = {{122, 59}, {131, 59}, {127, 63}, {126, 63}, {122, 59}};
        dc.Polygon(down, 5);
        dc.RestoreDC(saved);
    }

private:
    CFont m_font;
    CBitmap m_icon;
    CDC m_iconDc;
};

void BM_PaintLcdFrame(benchmark::State& state)
{
    FramePainter painter;
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    int step = 0;
    for (auto _ : state) {
        painter.Paint(lcd, ++step);
        benchmark::DoNotOptimize(lcd.Row(0));
    }
}
BENCHMARK(BM_PaintLcdFrame)->Unit(benchmark::kMicrosecond);

// The whole frame drawn anew in the terminal (a first draw, or after the
// diagnostics program had the terminal), written to /dev/null: in quadrant
// blocks in a terminal of 40 rows, in braille in one of 24.
void BM_ShowLcdFrameInTerminal(benchmark::State& state)
{
    FramePainter painter;
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    painter.Paint(lcd, 0);
    console::LcdView view(static_cast<int>(state.range(0)), 80);
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state) {
        view.Invalidate();
        const std::string update = view.Update(lcd);
        benchmark::DoNotOptimize(::write(sink, update.data(), update.size()));
    }
    ::close(sink);
}
BENCHMARK(BM_ShowLcdFrameInTerminal)
    ->Arg(40)
    ->Arg(24)
    ->Unit(benchmark::kMicrosecond);

// Painting a frame and showing what changed, as the front end does.
void BM_PaintAndShowLcdFrame(benchmark::State& state)
{
    FramePainter painter;
    mfc::Surface lcd(mfc::kLcdWidth, mfc::kLcdHeight);
    console::LcdView view(40, 80);
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int step = 0;
    for (auto _ : state) {
        painter.Paint(lcd, ++step);
        const std::string update = view.Update(lcd);
        benchmark::DoNotOptimize(::write(sink, update.data(), update.size()));
    }
    ::close(sink);
}
BENCHMARK(BM_PaintAndShowLcdFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
