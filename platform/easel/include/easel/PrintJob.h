// A print job as the drawing library hands it to the print interface, and
// the interface that prints it (YPrintInterface implements it).
#pragma once

#include "easel/Label.h"
#include "wince/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace easel {

class LabelRenderer;

struct PrintJob {
    const Label* label = nullptr;
    PrinterProfile printer;
    PrintOptions options;
    std::vector<PrintDataEntry> entries;
    LabelRenderer* renderer = nullptr;
    // Asks the operator for the label's prompted fields; false when a field
    // was not entered (the job then checks whether it was cancelled).
    std::function<bool()> askPrompts;
};

class LabelPrinter {
public:
    virtual ~LabelPrinter() = default;
    // Prints every label of the job; false when the job did not complete.
    virtual bool PrintLabels(const PrintJob& job) = 0;
    // Labels of the last job that reached the printer, also of one that
    // did not complete.
    virtual int GetLabelsPrinted() const = 0;
    // Why the printer ended the last job or commit early (what failed, with
    // the engine's error code); empty when it did not, or the job was
    // cancelled.
    virtual std::wstring GetEngineFailure() const { return {}; }
    // Has the labels printed since the last commit put on the card, so that
    // a power cut cannot take them once a job is reported done; false, with
    // why in GetEngineFailure, when they may not be.
    virtual bool CommitPrintedLabels() { return true; }
};

} // namespace easel
