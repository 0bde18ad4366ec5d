// KZPrevArrow and KZNextArrow: labels that paint a small filled triangle,
// pointing up and down, centred across the label and as far from its top
// (bottom) edge as from its sides. Enabled, the triangle is black; disabled,
// grey. Sizes are device pixels.
#pragma once

#include "KZStatic.h"

class KZPrevArrow : public KZStatic {
    DECLARE_DYNAMIC(KZPrevArrow)

public:
    // Repaints only when the state changes.
    void Enabled(bool enabled) override;
    using KZStatic::Enabled;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int m_nArrowWidth = 22;
    int m_nArrowHeight = 14;
};

class KZNextArrow : public KZStatic {
    DECLARE_DYNAMIC(KZNextArrow)

public:
    void Enabled(bool enabled) override;
    using KZStatic::Enabled;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int m_nArrowWidth = 22;
    int m_nArrowHeight = 14;
};
