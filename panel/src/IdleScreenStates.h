// The states of the status screen as data: which requests each state takes,
// and what each does to the screen's three texts and its icon.
#pragma once

#include "wince/WinTypes.h"

namespace tovra {

// What entering a state does to one of the texts.
struct IdleText {
    enum Change { KEEP, CLEAR, LOAD } change;
    UINT stringId; // for LOAD
};

struct IdleStateRow {
    int state;
    IdleText title;
    IdleText message;
    IdleText hint;
    bool ready;    // the ready layout: the ready icon and the gauges
    bool paintNow; // painted before SetState returns, not at the next paint
};

// The row of a state that SetState knows; null for 4, 9 and unknown values.
const IdleStateRow* IdleStateOf(int state);

// Whether the screen in state from enters requested: 1 to 3 are refused
// while labels are composed (5), 6 while it is already 6, and 10 is taken
// only from 5.
bool IdleStateTakes(int from, int requested);

} // namespace tovra
