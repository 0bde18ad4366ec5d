// The six print options of the drawing library, read and written as one.
#pragma once

#include "easel/YInterface.h"

struct PrintOptionValues {
    // cut: 0 after every label, 1 after the job, 2 never.
    int negative = 0, separator = 0, cut = 0, pause = 0, collate = 0, mirror = 0;

    void Read(const YInterface& drawing) { drawing.GetPrintOptions(negative, separator, cut, pause, collate, mirror); }
    void Write(YInterface& drawing) const { drawing.SetPrintOptions(negative, separator, cut, pause, collate, mirror); }
};
