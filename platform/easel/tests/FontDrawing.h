// A text drawn in a face at a size as the LCD draws it (a device context on a
// surface) and as a label prints it (the label renderer), as bytes: a
// drawing of a running program can be compared with a new start's
// (font_drawing_program).
#pragma once

#include "easel/LabelRenderer.h"
#include "easel/YInterface.h"
#include "mfc/CDC.h"
#include "mfc/CFont.h"
#include "mfc/Surface.h"

#include <cwchar>
#include <memory>
#include <string>

namespace font_drawing {

inline constexpr const wchar_t* kText = L"Hamburgefonts 049";

inline LOGFONTW FontOf(const std::wstring& face, int pixels)
{
    LOGFONTW font;
    font.lfHeight = -pixels;
    std::wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return font;
}

// The rows of a one-bit picture (a surface, a raster), one after the other.
template <class Picture>
std::string BytesOf(const Picture& picture)
{
    std::string bytes;
    for (int y = 0; y < picture.Height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(picture.Row(y)), static_cast<size_t>(picture.Stride()));
    }
    return bytes;
}

// A font of the LCD, made once and drawn with again and again, as the
// panel's fonts are.
class LcdFont {
public:
    LcdFont(const std::wstring& face, int pixels)
    {
        const LOGFONTW font = FontOf(face, pixels);
        m_font.CreateFontIndirect(&font);
    }

    std::string Draw()
    {
        mfc::Surface surface(320, 64);
        CDC dc;
        dc.AttachSurface(surface, POINT{0, 0}, RECT{0, 0, surface.Width(), surface.Height()});
        dc.SelectObject(&m_font);
        CRect rect(0, 0, surface.Width(), surface.Height());
        dc.DrawText(kText, -1, &rect, DT_SINGLELINE);
        return BytesOf(surface);
    }

private:
    CFont m_font;
};

// A label with the text in a face, printed again and again, as a job's
// labels are.
class LabelText {
public:
    explicit LabelText(const std::wstring& face)
    {
        m_text = static_cast<YDrawText*>(m_yi.CreateNewObject(117, CRect(100, 100, 3900, 1100), 1, 0));
        m_text->SetText(kText);
        std::wcsncpy(m_text->m_Font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    }

    std::string Print(int points, bool firstOfJob)
    {
        m_text->m_nPointSize = points;
        easel::FieldContext context;
        context.firstOfJob = firstOfJob;
        easel::Raster raster;
        m_yi.Renderer().Render(m_yi.CurrentLabel(), m_yi.GetPrinterProfile(), {}, context, raster);
        return BytesOf(raster);
    }

private:
    YInterface m_yi;
    YDrawText* m_text = nullptr;
};

} // namespace font_drawing
