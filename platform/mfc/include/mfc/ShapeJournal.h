// The journal of the shapes that device contexts draw (rectangles and
// polygons) with the colours and widths of their pen and brush, which the
// one-bit LCD does not keep: a test reads what a control drew, in the
// coordinates the control drew in.
#pragma once

#include "mfc/Geometry.h"
#include "mfc/WinUser.h"

#include <optional>
#include <vector>

namespace mfc {

struct DrawnShape {
    enum class Kind { Rectangle, Polygon };
    Kind kind = Kind::Rectangle;
    // The context's coordinates: a rectangle's two corners, a polygon's
    // corners in order.
    std::vector<CPoint> points;
    std::optional<COLORREF> pen; // none for a null pen
    int penWidth = 0;
    std::optional<COLORREF> brush; // none for a null brush
    HWND window = nullptr; // whose device context drew it (null: a memory context's)
};

class ShapeJournal {
public:
    // Starts recording; one journal records at a time (the newest).
    ShapeJournal();
    ~ShapeJournal();
    ShapeJournal(const ShapeJournal&) = delete;
    ShapeJournal& operator=(const ShapeJournal&) = delete;

    const std::vector<DrawnShape>& Drawn() const { return m_drawn; }
    // The shapes drawn by window's contexts.
    std::vector<DrawnShape> DrawnBy(HWND window) const;
    void Clear() { m_drawn.clear(); }

    // CDC's report of a shape it drew.
    void Note(DrawnShape shape) { m_drawn.push_back(std::move(shape)); }

private:
    std::vector<DrawnShape> m_drawn;
};

// The journal recording now; null when none.
ShapeJournal* CurrentShapeJournal();

} // namespace mfc
