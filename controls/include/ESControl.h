// ESControl: the static control that owns the application's drawing core,
// a YPrintInterface and the YInterface built over it, with the frame window
// that hosts the core's view in the control's rectangle. The main window
// embeds one; every routine of the library that works on the label reaches
// the core through the main window's GetESControl.
#pragma once

#include "gadgetry/CEStatic.h"
#include "mfc/Position.h"

class CMainFrame;
class YInterface;
class YPrintInterface;

class ESControl : public CEStatic {
    DECLARE_DYNAMIC(ESControl)

public:
    // Builds both interfaces; the core speaks the system's language
    // ("SystemLanguage", English when none is set).
    ESControl();
    ~ESControl() override;

    // Makes the view's frame window over the control's window; false, with a
    // line in the panel's log, when it cannot be made (the label is then not
    // shown).
    bool Initialize();

    YInterface* GetYInterface() const { return m_pYInterface; }
    YPrintInterface* GetYPrintInterface() const { return m_pPrintInterface; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }

    // The frame follows the control's size.
    void Bounds(const CRect& bounds, bool repaint = true) override;
    using CEStatic::Bounds;
    void PrinterDataHasChanged() {}
    void Close() {}

    // The main window's label: width and height in inches (millimetres when
    // metric is asked and the core's scale is metric), its colour, whether it
    // is portrait, and its flags. All 0 without a drawing core.
    static void GetLabelSettings(float& width, float& height, int& color, int& portrait, DWORD& flags,
                                 int labelIndex, POSITION* position, int metric, int option);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    void DeleteFrame();
    // Puts the frame at the control's top-left corner, width x height pixels.
    void FitFrame(int width, int height);

    CMainFrame* m_pMainFrame = nullptr;
    YPrintInterface* m_pPrintInterface = nullptr;
    YInterface* m_pYInterface = nullptr;
};
