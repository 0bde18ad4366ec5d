// The themed labels: KZStatic in the theme's control colours and font 8, a
// header (font 9) and a title (font 2, white).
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
