// The themed labels: KZStatic in the theme's control colours and font 8, a
// header (font 9) and a title (font 2, white), and two labels that show the
// drawing library's units of measure (nothing without one).
#pragma once

#include "gadgetry/CEStatic.h"

class KZStatic : public CEStatic {
    DECLARE_DYNAMIC(KZStatic)

protected:
    void PreSubclassWindow() override;
};

class KZStaticHeader : public KZStatic {
    DECLARE_DYNAMIC(KZStaticHeader)

protected:
    void PreSubclassWindow() override;
};

class KZStaticTitle : public KZStatic {
    DECLARE_DYNAMIC(KZStaticTitle)

protected:
    void PreSubclassWindow() override;
};

// The unit that texts are measured in; a page refreshes it after the units
// changed.
class KZStaticTextUnit : public KZStatic {
    DECLARE_DYNAMIC(KZStaticTextUnit)

public:
    void UpdateUnitsDisplayed();

protected:
    void PreSubclassWindow() override;
};

// The unit of lengths, taken when the window is attached. It has no
// run-time class of its own: it reports KZStatic's.
class KZStaticLinearUnit : public KZStatic {
protected:
    void PreSubclassWindow() override;
};
