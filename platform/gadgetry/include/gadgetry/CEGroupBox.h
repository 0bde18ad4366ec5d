// CEGroupBox and CEGasGauge: a framed group with a caption, and a level
// gauge between a lowest and a highest value.
#pragma once

#include "gadgetry/CEControl.h"
#include "mfc/CStatic.h"

class CEGroupBox : public CStatic, public CEControl {
    DECLARE_DYNAMIC(CEGroupBox)

public:
    // Stored through BoxStyle; the shown paint code frames the box with FrameRect.
    enum BoxStyle_t { BoxStyle_Square = 0, BoxStyle_Rounded = 1 };

    CEGroupBox();

    // Unlike BoxColor, TextAlignment and LineThickness, these setters do not call Repaint, so a
    // change only shows at the next paint.
    void BoxStyle(int style) { m_boxStyle = style; }
    int BoxStyle() const { return m_boxStyle; }
    void BoxRadius(int radius) { m_boxRadius = radius; }
    int BoxRadius() const { return m_boxRadius; }
    void BoxColor(COLORREF color);
    COLORREF BoxColors() const { return m_boxColor; }
    void TextAlignment(int alignment);
    int TextAlignment() const { return m_textAlignment; }
    void LineThickness(int thickness);
    int LineThickness() const { return m_lineThickness; }
    // x is the inset from the left edge, or from the right edge under Align_Right, and is ignored
    // under Align_Center. y is the drop from the top. This setter does not repaint.
    void TextOffset(int x, int y)
    {
        m_textOffset = CPoint(x, y);
    }
    CPoint TextOffset() const { return m_textOffset; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int m_boxStyle = BoxStyle_Square;
    int m_boxRadius = 0;
    COLORREF m_boxColor = RGB(0, 0, 0);
    int m_textAlignment = Align_Left;
    int m_lineThickness = 1;
    CPoint m_textOffset{4, 0};
};

class CEGasGauge : public CStatic, public CEControl {
    DECLARE_DYNAMIC(CEGasGauge)

public:
    CEGasGauge();

    // If highest is not above lowest, the gauge paints with a span of 1.
    void LowestValue(int value);
    int LowestValue() const { return m_lowest; }
    void HighestValue(int value);
    int HighestValue() const { return m_highest; }
    // Lowest is set before highest, and each call repaints separately.
    void SetRange(int lowest, int highest)
    {
        LowestValue(lowest);
        HighestValue(highest);
    }
    // Setting repaints when the value changed.
    virtual void Value(int value);
    int Value() const { return m_value; }
    // SetPos goes through the virtual Value, so an override of Value also catches SetPos.
    void SetPos(int value) { Value(value); }
    void FullBackground(int bitmapId);
    int FullBackground() const { return m_fullBackground; }
    void EmptyBackground(int bitmapId);
    int EmptyBackground() const { return m_emptyBackground; }
    // While the value is at or below this number the empty background is shown: with 20, a value
    // of 20 shows empty and 21 shows full.
    void FullEmptySwitchValue(int value);
    int FullEmptySwitchValue() const { return m_switchValue; }
    void WipeoutColor(COLORREF color);
    COLORREF WipeoutColor() const { return m_wipeoutColor; }
    void BorderWidth(int width);
    int BorderWidth() const { return m_borderWidth; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int m_value = 0;

private:
    int m_lowest = 0;
    int m_highest = 100;
    // -1 means no picture, and the part up to the value is filled with the fore colour.
    int m_fullBackground = -1;
    int m_emptyBackground = -1;
    int m_switchValue = 0;
    COLORREF m_wipeoutColor = RGB(0, 0, 0);
    int m_borderWidth = 1;
};
