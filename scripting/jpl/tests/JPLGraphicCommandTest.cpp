// The JPL graphics command: circles and ellipses centred on their position,
// rectangles, horizontal lines, the pen from the line width, and lines
// refused.
#include "JplParserFixture.h"

#include <gtest/gtest.h>

namespace {

// In dots unless the case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Graphics, JplLines,
    ::testing::Values(
        LineCase{"m d\nG 100,100,0;C:50,0,10", {"18|CIRCLE|55|55|91|91|4|0|0|NONE|0"}},
        LineCase{"m d\nG 100,100,0;C:50,30,10", {"18|CIRCLE|55|75|91|51|4|0|0|NONE|0"}},
        LineCase{"m d\nG 100,100,0;C:50,60000,10", {"18|CIRCLE|55|55|91|91|4|0|0|NONE|0"}},
        LineCase{"G 20,20,90;C:5,0,1", {"18|CIRCLE|182|182|109|109|4|0|0|NONE|90"}},
        LineCase{"m d\nG:RING;100,100,0;C:50,0,10", {"18|CIRCLE|55|55|91|91|4|0|0|NONE|0"}},
        LineCase{"m d\nG 100,100,0;R:200,50,10", {"18|RECTANGLE|100|100|200|50|4|0|0|NONE|0"}},
        LineCase{"m d\nG 100,100,45;R:200,50,3", {"18|RECTANGLE|100|100|200|50|1|0|0|NONE|45"}},
        LineCase{"G 10,10,0;R:20,5,1", {"18|RECTANGLE|118|118|236|59|4|0|0|NONE|0"}},
        // The line width is held within 1 to 1500 dots.
        LineCase{"m d\nG 100,100,0;R:200,50,0", {"18|RECTANGLE|100|100|200|50|1|0|0|NONE|0"}},
        LineCase{"m d\nG 100,100,0;R:200,50,5000", {"18|RECTANGLE|100|100|200|50|600|0|0|NONE|0"}},
        LineCase{"m d\nG 100,100,0;L:200,10", {"10|100|100|300|100|4"}},
        LineCase{"m d\nG 100,100,90;L:200.9,10", {"10|100|100|300|100|4"}},
        LineCase{"G 10,10,0;L:20,0.5", {"10|118|118|354|118|2"}},
        // Sizes beyond what a number holds are held at its limit.
        LineCase{"m d\nG 99999999999,99999999999,0;C:99999999999,0,10",
                 {"18|CIRCLE|5|5|2147483647|2147483647|4|0|0|NONE|0"}},
        LineCase{"m d\nG 10,10,0;C:50,0,10",
                 {},
                 {"Circle not drawn, it would reach past the label's left or top edge: G 10,10,0;C:50,0,10"}},
        // A radius of at most half the line width leaves no circle inside the line.
        LineCase{"m d\nG 100,100,0;C:5,0,10",
                 {},
                 {"Circle not drawn, its radius is at most half its line width: G 100,100,0;C:5,0,10"}},
        LineCase{"m d\nG 100,100,0;C:3,0,10",
                 {},
                 {"Circle not drawn, its radius is at most half its line width: G 100,100,0;C:3,0,10"}},
        LineCase{"G 100,100,0;X:1,2,3", {}, {"Unsupported graphic shape: G 100,100,0;X:1,2,3"}},
        LineCase{"G 100,100,0;c:50,0,10", {}, {"Unsupported graphic shape: G 100,100,0;c:50,0,10"}},
        LineCase{"G 100,100,0;C:50,0", {}, {"Too few values: G 100,100,0;C:50,0"}},
        LineCase{"G 100,100,0;R:50,20", {}, {"Too few values: G 100,100,0;R:50,20"}},
        LineCase{"G 100,100,0;L:200", {}, {"Too few values: G 100,100,0;L:200"}},
        LineCase{"G 1,2,3", {}, {"Too few values: G 1,2,3"}}));

} // namespace
