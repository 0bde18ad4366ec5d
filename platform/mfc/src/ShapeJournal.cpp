/*
 * The journal constructed last becomes current, and destroying it clears the pointer only if it
 * still is. DrawnBy copies the shapes drawn for one window, keeping their recorded order.
 */
#include "mfc/ShapeJournal.h"

#include <algorithm>

namespace mfc {

namespace {

ShapeJournal* g_journal = nullptr;

} // namespace

ShapeJournal* CurrentShapeJournal()
{
    return g_journal;
}

ShapeJournal::ShapeJournal()
{
    g_journal = this;
}

ShapeJournal::~ShapeJournal()
{
    if (g_journal == this) g_journal = nullptr;
}

std::vector<DrawnShape> ShapeJournal::DrawnBy(HWND window) const
{
    std::vector<DrawnShape> shapes;
    std::copy_if(m_drawn.begin(), m_drawn.end(), std::back_inserter(shapes),
                 [window](const DrawnShape& shape) { return shape.window == window; });
    return shapes;
}

} // namespace mfc
