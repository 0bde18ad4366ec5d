// The raster of one label as the engine receives it, line by line.
#pragma once

#include "devices/RasterStream.h"

#include <cstddef>
#include <vector>

namespace devices {

class RasterLabel {
public:
    // A label announced by its header (checked by the caller).
    static RasterLabel Announced(const RasterLabelHeader& header, DWORD dpi);
    // The plain data of a test pattern: lines of (widthDots / 8) bytes in the
    // default bit order, as many as arrive.
    static RasterLabel Plain(DWORD widthDots, DWORD dpi);

    // Takes whole lines of an announced label up to its height, or any
    // amount of plain data up to RASTER_MAX_LINES lines; false, taking
    // nothing, otherwise.
    bool Append(const BYTE* data, size_t size);

    DWORD Width() const { return m_width; }
    // The announced height (lines not received are blank), or the plain
    // lines received, the last one completed with blank dots.
    DWORD Height() const;
    DWORD Dpi() const { return m_dpi; }
    DWORD Sequence() const { return m_sequence; }
    bool IsAnnounced() const { return m_announced; }
    // Line y as a one-bit image row (most significant bit first, 1 for
    // black): the line as received when it is whole and in that order,
    // otherwise made in scratch, a row's bytes long.
    const BYTE* ImageRow(DWORD y, BYTE* scratch) const;

    // Set when a condition that stops printing came up while the label was
    // being received: it will not print.
    bool spoiled = false;

private:
    RasterLabel() = default;
    size_t LinesReceived() const { return m_bytes.size() / m_bytesPerLine; }

    DWORD m_width = 0;
    DWORD m_bytesPerLine = 0;
    DWORD m_height = 0;
    DWORD m_dpi = 0;
    DWORD m_sequence = 0;
    bool m_msbFirst = false;
    bool m_announced = false;
    std::vector<BYTE> m_bytes;
};

} // namespace devices
