// Shapes, lines, arrows, polygons and graphics.
#include "CSessionManager.h"
#include "GraphicsStore.h"
#include "SessionParams.h"

#include "easel/YInterface.h"
#include "wince/Excerpt.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Names are compared exactly and case-sensitively: CreateArrow uppercases its name first, while
// CreateShape passes its text as given.
struct NamedType {
    const wchar_t* name;
    int type;
    // Degrees added to the script's rotation before the arrow's turn is computed; only the
    // straight arrows have a nonzero value.
    int addedRotation;
};

// A name missing from this table makes GetObjectShapeIdentifier return 0, which CreateShape treats
// as unsupported.
const NamedType kShapes[] = {
    {L"RECTANGLE", OBJ_RECTANGLE, 0}, {L"CIRCLE", OBJ_CIRCLE, 0},     {L"STAR", OBJ_STAR, 0},
    {L"NOT", OBJ_NOT, 0},             {L"SEAL", OBJ_SEAL, 0},         {L"TRIANGLE", OBJ_TRIANGLE, 0},
    {L"CROSS", OBJ_CROSS, 0},         {L"DIAMOND", OBJ_DIAMOND, 0},
};

// The three rotational names share the same type and no added rotation, so they create the same
// object.
const NamedType kArrows[] = {
    {L"ARROW_RIGHT", OBJ_STRAIGHT_ARROW, 0},
    {L"ARROW_LEFT", OBJ_STRAIGHT_ARROW, 180},
    {L"ARROW_UP", OBJ_STRAIGHT_ARROW, 270},
    {L"ARROW_DOWN", OBJ_STRAIGHT_ARROW, 90},
    {L"ARROW_CLOCKWISE", OBJ_ROTATIONAL_ARROW, 0},
    {L"ARROW_COUNTERCLOCKWISE", OBJ_ROTATIONAL_ARROW, 0},
    {L"ARROW_BOTHDIRECTIONS", OBJ_ROTATIONAL_ARROW, 0},
};

// This is a linear search: it returns a pointer to the first matching entry, or null.
template <size_t N>
const NamedType* FindNamed(const NamedType (&table)[N], const CString& name)
{
    auto it = std::find_if(std::begin(table), std::end(table), [&](const NamedType& t) { return name == t.name; });
    return it == std::end(table) ? nullptr : it;
}

// A fill text holding "S" (SOLID) fills the object.
int HatchOf(const CString& fill)
{
    // Any S anywhere in the text counts, so SOLID and HS both fill; CreatePolygon passes
    // unconverted text, so a lowercase s there gives no fill.
    return fill.Find(L'S') >= 0 ? HATCH_SOLID : HATCH_NONE;
}

} // namespace

int CSessionManager::GetObjectShapeIdentifier(CString name)
{
    const NamedType* shape = FindNamed(kShapes, name);
    return shape ? shape->type : 0;
}

void CSessionManager::CreateShape(LabelParams& params)
{
    const SessionParams p(params);
    // Parameter 0 is the name, 1 to 4 the frame, 5 the pen width in hundredths (150 gives 1.5), 7
    // the corner size, 8 the fill and 9 the rotation.
    const CRect frame = ReadScale().ToFrame(p.Int(1), p.Int(2), p.Int(3), p.Int(4));
    const float penWidth = float(p.Int(5)) * 0.01f;
    // Example: a corner value of 4 on a 400 by 200 frame gives 4 * 0.125 * 100 = 50, which becomes
    // 100 after doubling; the result is clamped before the cast to int.
    const double corner = 2.0 * std::trunc((p.Int(7) * 0.125) * (std::min(frame.Width(), frame.Height()) * 0.5));
    const int roundness = static_cast<int>(std::clamp(corner, double(-UNITS_LIMIT), double(UNITS_LIMIT)));
    if (!m_pDrawing) {
        return;
    }
    const CString name = p.Text(0);
    const int type = GetObjectShapeIdentifier(name);
    if (type == 0) {
        Log(L"Unsupported Object Type:" + wince::Excerpt(name.str()));
        return;
    }
    auto* object = dynamic_cast<YDrawObj*>(m_pDrawing->CreateNewObject(type, frame, m_pDrawing->GetNextFreeObjectId(), 0));
    if (!object) {
        return;
    }
    // Roundness applies only to rectangles and is set on the object directly, before selection.
    if (type == OBJ_RECTANGLE) {
        m_pDrawing->SetRectangleRoundness(object, CPoint(roundness, roundness));
    }
    m_pDrawing->SetSelectByObject(object, 0);
    m_pDrawing->SetHatchPattern(HatchOf(p.Upper(8)), 1);
    m_pDrawing->SetPenWidth(penWidth);
    m_pDrawing->RotateSelectedObject(p.Int(9));
}

bool CSessionManager::CreateDiagonalLine(LabelParams& params)
{
    const SessionParams p(params);
    const DrawingScale scale = ReadScale();
    const int x1 = scale.ToUnits(p.Int(0));
    const int y1 = scale.ToUnits(p.Int(1));
    const int x2 = scale.ToUnits(p.Int(2));
    const int y2 = scale.ToUnits(p.Int(3));
    // Normalising the corners makes the box valid whichever end the script gives first.
    const CRect box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    // y grows downward: a line from the box's bottom-left or top-right corner
    // rises. Horizontal and vertical lines count as rising.
    const bool rises = (x1 == box.left && y1 == box.bottom) || (x1 == box.right && y1 == box.top);
    if (!m_pDrawing) {
        return true;
    }
    auto* object = dynamic_cast<YDrawObj*>(m_pDrawing->CreateNewObject(OBJ_LINE, box, m_pDrawing->GetNextFreeObjectId(), 0));
    if (!object) {
        return true;
    }
    m_pDrawing->SetSelectByObject(object, 0);
    m_pDrawing->SetHatchPattern(HATCH_NONE, 1);
    float penWidth;
    int startX, startY, endX, endY, style, startCap, endCap, flags;
    // Example: from (0,100) to (100,0), x1 is the box's left edge and y1 its bottom, so the line
    // rises and the y values are swapped to run from bottom-left to top-right.
    if (m_pDrawing->GetSelectedLineProperties(penWidth, startX, startY, endX, endY, style, startCap, endCap, flags)) {
        if (rises) {
            std::swap(startY, endY);
        }
        // Parameter 4 becomes the pen width directly, without the hundredths scaling used for
        // shapes, and the flags are replaced by 0.
        m_pDrawing->SetSelectedLineProperties(float(p.Int(4)), startX, startY, endX, endY, style, startCap, endCap, 0);
    }
    return true;
}

void CSessionManager::CreateArrow(LabelParams& params)
{
    const SessionParams p(params);
    const CRect frame = ReadScale().ToFrame(p.Int(1), p.Int(2), p.Int(3), p.Int(4));
    const int rotation = p.Int(5);
    const float penWidth = float(p.Int(6)) * 0.01f;
    const int hatch = HatchOf(p.Upper(7));
    if (!m_pDrawing) {
        return;
    }
    const CString name = p.Upper(0);
    const NamedType* arrow = FindNamed(kArrows, name);
    if (!arrow) {
        Log(L"Unsupported Arrow Type:" + wince::Excerpt(name.str()));
        return;
    }
    auto* object =
        dynamic_cast<YDrawObj*>(m_pDrawing->CreateNewObject(arrow->type, frame, m_pDrawing->GetNextFreeObjectId(), 0));
    if (!object) {
        return;
    }
    m_pDrawing->SetSelectByObject(object, 0);
    m_pDrawing->SetHatchPattern(hatch, 1);
    m_pDrawing->SetPenWidth(penWidth);
    // The arrow is drawn turned the other way round: r degrees become the
    // turn that completes them to a whole circle.
    const long long r = static_cast<long long>(rotation) + arrow->addedRotation;
    // Examples: ARROW_LEFT at 30 degrees gives r = 210 and a turn of 360 - 210 = 150; r = 0 gives
    // 360; r = 360 gives 720 - 360 = 360.
    m_pDrawing->RotateSelectedObject(static_cast<int>(((r / 360) + 1) * 360 - r));
}

void CSessionManager::CreatePolygon(LabelParams& params)
{
    const SessionParams p(params);
    // The count is held in long long so that 2 * points + 3 cannot overflow. Example: 3 points
    // need 9 parameters, namely the count, six coordinates, the fill and the thickness.
    const long long points = p.Int(0);
    // The list must hold every point it counts, then the fill and the line
    // thickness.
    if (points < 0 || 2 * points + 3 > p.Count()) {
        CString message;
        message.Format(L"Polygon not drawn: %lld points announced, %d parameters given", points,
                       static_cast<int>(p.Count()));
        Log(message);
        return;
    }
    if (!m_pDrawing) {
        return;
    }
    // The cast fits in int because the check above bounds points by Count().
    const int n = static_cast<int>(points);
    // The list is cleared before and after creation, so points from another polygon never mix in,
    // even when creation fails.
    m_pDrawing->ClearMultiLinePoints();
    for (int i = 1; i <= n; ++i) {
        // Point coordinates are passed as given, not converted through ReadScale as the frames of
        // the other objects are.
        m_pDrawing->AddMultiLinePoints(CPoint(p.Int(2 * i - 1), p.Int(2 * i)));
    }
    const int hatch = HatchOf(p.Text(2 * n + 1));
    const float thickness = float(p.Int(2 * n + 2));
    YDrawObj* object = m_pDrawing->CreateMultiLine();
    m_pDrawing->ClearMultiLinePoints();
    if (!object) {
        return;
    }
    m_pDrawing->SetSelectByObject(object, 0);
    m_pDrawing->SetHatchPattern(hatch, 1);
    m_pDrawing->SetPenWidth(thickness);
}

void CSessionManager::CreateGraphics(LabelParams& params)
{
    const SessionParams p(params);
    const CRect frame = ReadScale().ToFrame(p.Int(1), p.Int(2), p.Int(3), p.Int(4));
    const bool reverse = p.Flag(5);
    const CString name = p.Text(0);
    // The name is checked against the graphics store before it is joined to the folder, so the
    // path always lies in that folder.
    if (!IsGraphicsStoreFileName(name)) {
        Log(L"Graphic not drawn, not a file name of the graphics store: " + wince::QuotedExcerpt(name.str()));
        return;
    }
    const CString path = GRAPHICS_STORE_FOLDER + name;
    if (!m_pDrawing) {
        return;
    }
    const int id = m_pDrawing->GetNextFreeObjectId();
    YDrawObj* object =
        m_pDrawing->CreateNewGraphic(frame.TopLeft(), frame.BottomRight(), path, OBJ_GRAPHIC, id, false, reverse);
    if (!object) {
        return;
    }
    // The reverse flag is passed at creation and also set on the object itself.
    object->m_bReverse = reverse;
    m_pDrawing->SetSelectByID(object->GetID(), 0);
    // The graphic is opened only when the object selected by its ID really is a graphic.
    if (m_pDrawing->GetSelectedObjectType() != OBJ_GRAPHIC) {
        return;
    }
    // While the graphic opens, the drawing library's question for its image
    // file is answered with the path.
    const YInterface::FileNameCallback keptCallback = m_pDrawing->m_pfnFileName;
    const LPARAM keptParam = m_pDrawing->GetCallbackParam();
    m_pDrawing->m_pfnFileName = &CSessionManager::AnswerGraphicPath;
    m_pDrawing->SetCallbackParam(reinterpret_cast<LPARAM>(&path));
    m_pDrawing->OpenSelected();
    m_pDrawing->CloseSelected(0);
    // The callback parameter points to the local path, so the kept handler and parameter must be
    // put back before returning; later file requests then reach the main program's handler.
    m_pDrawing->m_pfnFileName = keptCallback;
    m_pDrawing->SetCallbackParam(keptParam);
}

bool CSessionManager::AnswerGraphicPath(CString& path, int& given, LPARAM param)
{
    // The parameter must be the address of a CString; its text is copied out, and given is set to
    // 1 to report that a path was supplied.
    path = *reinterpret_cast<const CString*>(param);
    given = 1;
    return true;
}
