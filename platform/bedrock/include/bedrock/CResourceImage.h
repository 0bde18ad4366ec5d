// CResourceImage: the picture of a bitmap resource id, found along the
// resource chain (a language library's bitmaps before the program's).
#pragma once

#include "mfc/CImage.h"

class CResourceImage : public CImage {
public:
    // The flag and the colour depth are accepted for the callers' sake: the
    // LCD's pictures are one bit a pixel. IsNull when no module has the id.
    // Every image of an id shares one decoded bitmap, so its pixels are only
    // ever drawn from.
    explicit CResourceImage(UINT id, bool transparent = false, int bitsPerPixel = 1);
    UINT ResourceId() const { return m_id; }

private:
    UINT m_id;
};
