// LabelRenderer: draws a label into a one-bit raster at the printer's
// resolution, one label at a time, with the values its variable fields take
// on that label.
#pragma once

#include "easel/Label.h"
#include "easel/Raster.h"

#include <memory>
#include <string>

namespace easel {

// What varies from label to label: the serial value's index and the time.
// The first label of a job looks its font files up again; the later ones
// use what it found, unless the fonts changed meanwhile.
struct FieldContext {
    int serialIndex = 0;
    SYSTEMTIME time{2026, 1, 4, 1, 12, 0, 0, 0};
    bool firstOfJob = true;
};

class LabelRenderer {
public:
    LabelRenderer();
    ~LabelRenderer();
    LabelRenderer(const LabelRenderer&) = delete;
    LabelRenderer& operator=(const LabelRenderer&) = delete;

    // Resizes raster to the label and draws every object. Returns the number
    // of objects that could not be drawn (each is logged).
    int Render(const Label& label, const PrinterProfile& printer, const PrintOptions& options,
               const FieldContext& context, Raster& raster);

    // The text a text field shows, or the data a bar code encodes, on a label.
    static CString FieldValue(const YDrawObj& object, const FieldContext& context);
    // The same without copying fixed data: the object's own text, or made
    // filled with the value of this label.
    static const CString& FieldValue(const YDrawObj& object, const FieldContext& context, CString& made);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The serial value of a sequence after steps increments: a trailing number
// in the start text counts up (or down), keeping its width.
CString SerialValue(const YSequence& sequence, int steps);
// A date and time picture filled in ("dddd, MMMM d, yyyy", "hh:mm tt", ...).
CString FormatDateTime(const CString& picture, const SYSTEMTIME& time);

} // namespace easel
