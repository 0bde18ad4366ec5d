/*
 * A static control that owns the drawing core and its print interface: both are made in the
 * constructor and deleted in the destructor after the frame. Initialize builds the CMainFrame
 * child that shows the label view. Bounds and OnSize keep that frame the size of the control.
 * GetLabelSettings reads the label's size from the main drawing core, in inches or millimetres.
 */
#include "ESControl.h"

#include "CMainFrame.h"
#include "MainDrawingCore.h"
#include "PanelLog.h"

#include "bedrock/CEResizer.h"
#include "easel/YInterface.h"
#include "keystore/CRegistryManager.h"
#include "mfc/CWinApp.h"
#include "platen/YPrintInterface.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(ESControl, CEStatic)

BEGIN_MESSAGE_MAP(ESControl, CEStatic)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// "English" when the registry holds no SystemLanguage.
CString SystemLanguage()
{
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\RHK\\SysSetup");
    return registry.GetRegistryString(L"LocalSetup", L"SystemLanguage", L"English");
}

} // namespace

// m_pYInterface's initializer reads m_pPrintInterface. That works only if m_pPrintInterface is
// declared first in the class, since members are initialized in declaration order.
ESControl::ESControl()
    : m_pPrintInterface(new YPrintInterface), m_pYInterface(new YInterface(AfxGetApp(), m_pPrintInterface, nullptr))
{
    m_pYInterface->SetCanResizeFreeformTextObjects(1);
    m_pYInterface->SetCanStretchFreeformTextObjects(1);
    m_pYInterface->SetLanguage(SystemLanguage());
    m_pYInterface->SetMaxDrawObjectValues(120, 120);
    m_pYInterface->SetupTemplateDirInfo();
}

// The frame goes first, as it holds the core. The core goes before the print interface it was
// given.
ESControl::~ESControl()
{
    DeleteFrame();
    delete m_pYInterface;
    delete m_pPrintInterface;
}

// Works with no frame, since deleting null does nothing. Resetting the pointer makes a second call
// do nothing.
void ESControl::DeleteFrame()
{
    if (m_pMainFrame && ::IsWindow(m_pMainFrame->m_hWnd)) {
        m_pMainFrame->DestroyWindow();
    }
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
}

// Can be called again: any old frame is removed first. The client rect stays empty while the
// control has no window yet.
bool ESControl::Initialize()
{
    DontDrawBackground(true);
    DeleteFrame();
    m_pMainFrame = new CMainFrame(this, m_pYInterface);
    CRect client(0, 0, 0, 0);
    if (::IsWindow(m_hWnd)) {
        GetClientRect(&client);
    }
    // On failure the frame is logged, deleted and reset, so m_pMainFrame is null.
    if (!m_pMainFrame->Create(nullptr, L"Varnel Control", WS_CHILD, client, this)) {
        PanelLog(L"drawing library: the frame window of the label view could not be made; the label is not shown");
        DeleteFrame();
        return false;
    }
    m_pMainFrame->ShowWindow(SW_SHOW);
    m_pMainFrame->UpdateWindow();
    return true;
}

void ESControl::FitFrame(int width, int height)
{
    if (m_pMainFrame && ::IsWindow(m_pMainFrame->m_hWnd)) {
        m_pMainFrame->MoveWindow(0, 0, width, height, TRUE);
    }
}

void ESControl::Bounds(const CRect& bounds, bool repaint)
{
    CEStatic::Bounds(bounds, repaint);
    if (::IsWindow(m_hWnd)) {
        // Bounds come in logical units, and CEResizer turns them into the LCD's pixels for the
        // frame.
        FitFrame(CEResizer::XToActual(bounds.Width()), CEResizer::YToActual(bounds.Height()));
    }
}

void ESControl::OnSize(UINT type, int cx, int cy)
{
    CEStatic::OnSize(type, cx, cy);
    // WM_SIZE gives the size in the LCD's pixels already.
    FitFrame(cx, cy);
}

void ESControl::GetLabelSettings(float& width, float& height, int& color, int& portrait, DWORD& flags,
                                 int labelIndex, POSITION* position, int metric, int option)
{
    // Every output is zeroed first, so a missing core leaves zeros.
    width = height = 0;
    color = portrait = 0;
    flags = 0;
    const YInterface* core = MainDrawingCore();
    if (!core) {
        return;
    }
    const POSITION at = position ? *position : nullptr;
    portrait = core->IsLabelPrinterPortrait(labelIndex, at);
    float labelWidth = 0, gap = 0, length = 0;
    int value2 = 0, value3 = 0;
    core->GetLabelData(labelWidth, gap, length, flags, color, value2, value3, labelIndex, at);

    // At least 1, so the divisions below never divide by zero.
    const float unitsPerInch = static_cast<float>(std::max(1, core->GetUnitsPerInch()));
    CSize size;
    core->GetLabelSize(labelIndex, size, 0, 0, at, option);
    // Portrait swaps the sides. For example, size 400 by 200 at 100 units per inch in portrait
    // gives a width of 2 and a height of 4.
    width = static_cast<float>(portrait ? size.cy : size.cx) / unitsPerInch;
    height = static_cast<float>(portrait ? size.cx : size.cy) / unitsPerInch;
    // When the page size is not limited, the width is taken again from label 0 with the third
    // argument set to 1.
    if (!core->IsLabelPageSizeLimited(0, nullptr)) {
        core->GetLabelSize(0, size, 1, 0, at, option);
        width = static_cast<float>(portrait ? size.cy : size.cx) / unitsPerInch;
    }
    // Metric output is millimetres, so 2 inches becomes 50.8.
    const float factor = metric && core->IsMetricScale() ? 25.4f : 1.0f;
    width *= factor;
    height *= factor;
}
