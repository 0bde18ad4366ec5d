// KZPrevArrow and KZNextArrow: labels that paint a small filled triangle,
// pointing up and down, centred across the label and as far from its top
// (bottom) edge as from its sides. Enabled, the triangle is black; disabled,
// grey. Sizes are device pixels.
#pragma once

#include "KZStatic.h"

// What the two arrows share. It has no run-time class of its own: it reports
// KZStatic's.
class KZArrow : public KZStatic {
public:
    // Repaints only when the state changes.
    void Enabled(bool enabled) override;
    using KZStatic::Enabled;

protected:
    explicit KZArrow(bool pointsUp) : m_bPointsUp(pointsUp) {}

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int m_nArrowWidth = 22;
    int m_nArrowHeight = 14;

private:
    bool m_bPointsUp;
};

class KZPrevArrow : public KZArrow {
    DECLARE_DYNAMIC(KZPrevArrow)

public:
    KZPrevArrow() : KZArrow(true) {}
};

class KZNextArrow : public KZArrow {
    DECLARE_DYNAMIC(KZNextArrow)

public:
    KZNextArrow() : KZArrow(false) {}
};
