/*
 * Tests ESControl as host of the drawing core. The core's language comes from the system registry,
 * and the view frame is made as a child that fills the control and follows its size. A frame that
 * cannot be made is logged, and label settings come back in inches or millimetres.
 */
#include "MainWndFixture.h"
#include "RecordingCore.h"

#include "CMainFrame.h"

#include "bedrock/CEResizer.h"
#include "keystore/CRegistryManager.h"

#include <gtest/gtest.h>

namespace {

using DrawingHost = MainWndFixture;

TEST_F(DrawingHost, TheCoreSpeaksTheSystemsLanguage)
{
    // With no SystemLanguage value in the registry, the core speaks English.
    ESControl unset;
    EXPECT_EQ(unset.GetYInterface()->GetLanguage(), L"English");

    CRegistryManager registry;
    registry.SetMainKey(L"Software\\RHK\\SysSetup");
    // Set before german is built, so that control's core picks up the value.
    registry.SetRegistryString(L"LocalSetup", L"SystemLanguage", L"German");
    ESControl german;
    EXPECT_EQ(german.GetYInterface()->GetLanguage(), L"German");
}

TEST_F(DrawingHost, TheViewsFrameFillsTheControlAndFollowsItsSize)
{
    TestMainWnd& main = Main();
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    ESControl control;
    // A 50 x 35 area at (10,5). The view rectangle and the frame start at 0,0 in the control's own
    // coordinates.
    ASSERT_TRUE(control.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 5, 60, 40), &main, 1003));
    ASSERT_TRUE(control.Initialize());
    CMainFrame* frame = control.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetParent(), &control);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(control.GetYInterface()->GetViewRect(), CRect(0, 0, 50, 35));
    EXPECT_EQ(control.GetYInterface()->GetViewFrame(), frame);

    auto frameRect = [&] {
        CRect rect;
        frame->GetWindowRect(&rect);
        // Converted to client coordinates so the frame is compared with the control's own area.
        control.ScreenToClient(&rect);
        return rect;
    };
    EXPECT_EQ(frameRect(), CRect(0, 0, 50, 35));
    control.MoveWindow(0, 0, 80, 20);
    EXPECT_EQ(frameRect(), CRect(0, 0, 80, 20));
    // Bounds takes logical units, and the frame follows in actual pixels through CEResizer.
    control.Bounds(CRect(0, 0, 400, 240));
    EXPECT_EQ(frameRect(), CRect(0, 0, CEResizer::XToActual(400), CEResizer::YToActual(240)));
}

TEST_F(DrawingHost, AFrameThatCannotBeMadeIsReportedAndLogged)
{
    // The control was never created, so Initialize has no parent window for the frame and fails.
    ESControl control; // no window to put the frame in
    EXPECT_FALSE(control.Initialize());
    EXPECT_EQ(control.GetMainFrame(), nullptr);
    EXPECT_TRUE(Logged(L"frame window")) << "nothing logged";
}

TEST_F(DrawingHost, LabelSettingsInInchesOrMillimetres)
{
    struct Case {
        bool portrait;
        bool pageLimited;
        bool metric;
        bool metricScale;
        float width;
        float height;
    };
    // The label is 3000 x 2000 drawing units, 5000 x 2000 with the printable
    // width, at 1000 units an inch.
    const Case cases[] = {
        {false, true, false, false, 3.0f, 2.0f},   {true, true, false, false, 2.0f, 3.0f},
        {false, false, false, false, 5.0f, 2.0f},  {true, false, false, false, 2.0f, 3.0f},
        {false, true, true, true, 76.2f, 50.8f},   {false, true, true, false, 3.0f, 2.0f},
        {false, true, false, true, 3.0f, 2.0f},    {true, false, true, true, 50.8f, 76.2f},
    };
    CallLog log;
    RecordingControl control(log);
    Main().m_pControl = &control;
    RecordingCore& core = control.Core();
    // At 1000 units an inch the label is 3 x 2 inches, and an unlimited page uses the printable
    // 5000, giving 5 inches. Both portrait cases give 2 x 3, so the printable width plays no part
    // there.
    core.m_labelSize = CSize(3000, 2000);
    core.m_printableLabelSize = CSize(5000, 2000);
    // Flags 0x24 and colour 3 must come back unchanged in every case.
    core.SetLabelData(4.0f, 0.1f, 6.0f, 0x24, 3, 0, 0, 0);
    for (const Case& c : cases) {
        core.SetLabelOrientation(c.portrait, 0, nullptr);
        core.SetPageSizeUnlimited(!c.pageLimited, nullptr);
        core.SetMetricScale(c.metricScale);
        float width = 0, height = 0;
        int color = 0, portrait = 0;
        DWORD flags = 0;
        // Millimetres come back only when both the metric argument and the core's metric scale are
        // set: 3 inches times 25.4 is 76.2.
        ESControl::GetLabelSettings(width, height, color, portrait, flags, 0, nullptr, c.metric, 0);
        const std::string name = std::string(c.portrait ? "portrait" : "landscape") +
                                 (c.pageLimited ? ", limited" : ", unlimited") + (c.metric ? ", metric" : "") +
                                 (c.metricScale ? ", metric scale" : "");
        EXPECT_FLOAT_EQ(width, c.width) << name;
        EXPECT_FLOAT_EQ(height, c.height) << name;
        EXPECT_EQ(portrait != 0, c.portrait) << name;
        EXPECT_EQ(flags, 0x24u) << name;
        EXPECT_EQ(color, 3) << name;
    }

    // Without a drawing core, nothing.
    Main().m_pControl = nullptr;
    float width = 1, height = 1;
    int color = 1, portrait = 1;
    DWORD flags = 1;
    // Without a control every output is zeroed, even with metric asked for.
    ESControl::GetLabelSettings(width, height, color, portrait, flags, 0, nullptr, 1, 0);
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(flags, 0u);
}

} // namespace
