/*
 * Constructors for the label drawing objects. Each passes its type tag, frame and id to YDrawObj,
 * then sets what its kind needs: a default face for text, end points for a line, a one-dot pen for
 * a multi-line, and the path and shared image for a graphic.
 */
#include "easel/YDrawObj.h"

#include "easel/Raster.h"

#include <algorithm>
#include <cwchar>

namespace {

LOGFONTW DefaultTextFont()
{
    LOGFONTW font;
    std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
    return font;
}

} // namespace

YDrawText::YDrawText(const CRect& frame, int id) : YDrawObj(OBJ_TEXT, frame, id), m_Font(DefaultTextFont()) {}

// The line runs from the frame's top-left corner to its bottom-right, so a normalized frame gives
// a line sloping down to the right.
YDrawLine::YDrawLine(const CRect& frame, int id)
    : YDrawObj(OBJ_LINE, frame, id), m_ptStart(frame.left, frame.top), m_ptEnd(frame.right, frame.bottom)
{
}

YDrawMultiLine::YDrawMultiLine(const CRect& frame, int id, std::vector<CPoint> points)
    : YDrawObj(OBJ_MULTILINE, frame, id), m_aPoints(std::move(points))
{
    m_fPenWidth = 1.0f;
}

YDrawGraphic::YDrawGraphic(const CRect& frame, int id, const CString& path,
                           std::shared_ptr<const easel::Raster> image)
    : YDrawObj(OBJ_GRAPHIC, frame, id), m_strPath(path), m_pImage(std::move(image))
{
}
