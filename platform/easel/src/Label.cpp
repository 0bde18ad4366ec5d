#include "easel/Label.h"

#include <algorithm>
#include <cmath>

namespace easel {

namespace {

// The engine takes at most this many lines a label.
constexpr double kMaxLabelLines = 65535;

int ClampedDots(double dots, double most)
{
    return static_cast<int>(std::clamp(std::round(dots), 1.0, most));
}

} // namespace

int Label::WidthDots(const PrinterProfile& printer) const
{
    // Nothing prints beyond the print head.
    return ClampedDots(double(widthInches) * printer.dpi, std::max(printer.printWidthDots, 1));
}

int Label::LengthDots(const PrinterProfile& printer) const
{
    return ClampedDots(double(lengthInches) * printer.dpi, kMaxLabelLines);
}

YDrawObj* Label::Find(int id) const
{
    for (const auto& object : objects) {
        if (object->GetID() == id) {
            return object.get();
        }
    }
    return nullptr;
}

YDrawObj* Label::Add(std::unique_ptr<YDrawObj> object)
{
    objects.push_back(std::move(object));
    return objects.back().get();
}

bool Label::Remove(const YDrawObj* object)
{
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == objects.end()) {
        return false;
    }
    objects.erase(it);
    return true;
}

int Label::NextFreeId() const
{
    int id = 0;
    for (const auto& object : objects) {
        id = std::max(id, object->GetID());
    }
    return id + 1;
}

bool Label::HasPromptedFields() const
{
    return std::any_of(objects.begin(), objects.end(),
                       [](const auto& o) { return o->m_nDataSource == DATASOURCE_PROMPT || o->GetPromptFlag(0); });
}

int PrintDataEntry::LabelCount() const
{
    const long long copies = static_cast<long long>(std::max(quantity, 0)) * std::max(step, 1);
    const long long serials = kind == PRINTDATA_SEQUENCE ? std::max(sequenceCount, 1) : 1;
    return static_cast<int>(std::min<long long>(copies * serials, 1'000'000'000LL));
}

int PrintDataEntry::SerialIndex(int label) const
{
    if (kind != PRINTDATA_SEQUENCE) {
        return 0;
    }
    const long long copies = static_cast<long long>(std::max(quantity, 1)) * std::max(step, 1);
    return static_cast<int>(label / copies);
}

} // namespace easel
