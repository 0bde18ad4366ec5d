// The label model: the printer the labels are made for, the label's media
// and placement settings, its objects, and the print data of a job.
#pragma once

#include "easel/YDrawObj.h"

#include <memory>
#include <vector>

namespace easel {

// The printer: resolution, drawing units and the media loaded. Defaults are
// those of a 4-inch, 203 dpi thermal-transfer printer with 4 x 6 inch labels.
struct PrinterProfile {
    int dpi = 203;
    int unitsPerInch = 1000;
    int printWidthDots = 832;          // width of the print head; set it with the resolution
    float mediaWidthInches = 4.0f;
    float mediaLengthInches = 6.0f;
};

// The six print options, in the order GetPrintOptions hands them out.
struct PrintOptions {
    int negative = 0;      // the whole label printed white on black
    int separator = 0;     // a blank label between batches
    int cut = 1;           // 0 cut after every label, 1 after the job, 2 never
    int pause = 0;         // pause between labels
    int collate = 0;
    int mirror = 0;        // the label printed right to left
};

class Label {
public:
    // Dots per drawing unit.
    double Scale(const PrinterProfile& printer) const { return double(printer.dpi) / printer.unitsPerInch; }
    // The raster's size in dots: the media width across the head, the label
    // length along the feed.
    int WidthDots(const PrinterProfile& printer) const;
    int LengthDots(const PrinterProfile& printer) const;

    // A label holds at most this many objects: a job that makes more would
    // hold the printer for as long as drawing them all takes.
    static constexpr size_t kMaxObjects = 10000;

    YDrawObj* Find(int id) const;
    // The object, now on the label; null, with a log line the first time,
    // when the label is full.
    YDrawObj* Add(std::unique_ptr<YDrawObj> object);
    bool Remove(const YDrawObj* object);
    void RemoveAll();
    bool IsFull() const { return objects.size() >= kMaxObjects; }
    // One more than the highest id on the label. Objects are added, removed
    // and looked up through the members above, which keep that id at hand:
    // a label of many objects is built in linear time.
    int NextFreeId() const { return m_highestId + 1; }
    bool HasPromptedFields() const;

    CString name;
    CString appType;
    float widthInches = 4.0f;
    float gapInches = 0.0f;
    float lengthInches = 6.0f;
    DWORD flags = 0;
    int color = 0;
    COLORREF ribbonColor = 0;          // the colour its objects print in
    int dataValues[3] = {};            // further label data, kept as given
    bool portrait = true;              // design x across the print head
    bool pageSizeUnlimited = false;
    float offsetXInches = 0.0f;
    float offsetYInches = 0.0f;
    int rotationTenths = 0;            // counter-clockwise, about the label's centre
    std::vector<std::unique_ptr<YDrawObj>> objects;

private:
    int m_highestId = 0;
    bool m_bFullLogged = false;
};

// Print-data kinds: what varies from label to label.
constexpr int PRINTDATA_FIXED = 0;
constexpr int PRINTDATA_SEQUENCE = 1;
constexpr int PRINTDATA_PROMPT = 2;

// The most labels one print makes; the labels of an entry are held there.
constexpr int MAX_LABELS_OF_A_PRINT = 1'000'000'000;

// One entry of a job's print data: a label printed quantity times; a label
// with a sequence prints sequenceCount serial values, each quantity x step
// times in a row.
struct PrintDataEntry {
    CString labelName;
    int quantity = 1;
    int step = 1;
    int sequenceCount = 1;
    int kind = PRINTDATA_FIXED;

    // The labels the entry asks for, and those it prints: as many, held at
    // MAX_LABELS_OF_A_PRINT.
    long long RequestedLabels() const;
    int LabelCount() const;
    // The serial values the entry prints, 1 without a sequence.
    int SerialValues() const;
    // The serial value's index (0 the first) of the label counted from 0.
    int SerialIndex(int label) const;
};

} // namespace easel
