// KZGroupBox, a framed group with a caption in the theme's look, and
// KZGasGauge, a level gauge drawn from kzbitmaps.dll's two backgrounds.
#pragma once

#include "gadgetry/CEGroupBox.h"

class KZGroupBox : public CEGroupBox {
    DECLARE_DYNAMIC(KZGroupBox)

protected:
    void PreSubclassWindow() override;
};

// Its run-time class names KZStatic as its base, so IsKindOf (KZStatic)
// holds although a gauge is no KZStatic: test for KZGasGauge first, and
// never cast a window to KZStatic on that test alone.
class KZGasGauge : public CEGasGauge {
    DECLARE_DYNAMIC(KZGasGauge)

public:
    KZGasGauge();

protected:
    // Brings a value set before the window existed onto it.
    void PreSubclassWindow() override;
};
