// Which cards a power cut lays (testkit/PowerCut.h): a table of chosen ways,
// bounded whatever the run changed, and a few drawn at random with a seed
// where every file and folder goes its own way.
#pragma once

#include "CutCard.h"
#include "testkit/PowerCut.h"

#include <vector>

namespace testkit::cut {

// The worst (only what was synced) first, as a kill leaves it (nothing
// lost) last.
std::vector<CardAfterCut> ChooseCards(const CutCard& card, unsigned seed);

} // namespace testkit::cut
