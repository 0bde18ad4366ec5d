// JPLData: the label data of the JPL language: the ZPL family's attributes
// and defaults, with a JPL bar-code height and a text reset that leaves the
// size to the drawing library. Bar-code settings, quantity, offsets and the
// image name that JPL jobs write carry over to the next JPL job.
#pragma once

#include "ZPLData.h"

class JPLData : public ZPLData {
public:
    JPLData();

    // The ZPL defaults, with a bar-code height of "10".
    void ResetAllDefaults() override;
    // The ZPL text defaults, with sizing "AUTOSIZE" and the text size and
    // both extents left at "0".
    void ResetTextDefaults() override;
};
