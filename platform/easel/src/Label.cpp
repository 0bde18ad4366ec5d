/*
 * Converts a label's inches to dot counts bounded by the printer, and keeps the label's owned
 * drawing objects along with the largest id among them, so that Find can skip a search for any
 * higher id. Add refuses objects once the label is full and logs only the first refusal until
 * RemoveAll. Add, Remove and RemoveAll all keep m_highestId up to date. PrintDataEntry turns
 * quantity, step and sequence count into a label total and gives the serial value each label uses.
 */
#include "easel/Label.h"

#include "easel/Log.h"

#include <algorithm>
#include <cmath>

namespace easel {

namespace {

// The engine takes at most this many lines a label.
constexpr double kMaxLabelLines = 65535;

int ClampedDots(double dots, double most)
{
    // Rounds, then clamps to [1, most]: 0.3 inch at 203 dpi gives 60.9, which becomes 61, and a
    // zero or negative size gives 1.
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
    // No object held has an id above m_highestId, so a larger id cannot be found.
    if (id > m_highestId) {
        return nullptr;
    }
    // From the newest: the object just made is the one looked for most.
    auto it = std::find_if(objects.rbegin(), objects.rend(), [id](const auto& o) { return o->GetID() == id; });
    return it == objects.rend() ? nullptr : it->get();
}

YDrawObj* Label::Add(std::unique_ptr<YDrawObj> object)
{
    if (!object) {
        return nullptr;
    }
    if (IsFull()) {
        if (!m_bFullLogged) {
            Log(L"The label holds " + std::to_wstring(kMaxObjects) + L" objects, the most it can: the others are "
                L"left out");
            m_bFullLogged = true;
        }
        return nullptr;
    }
    m_highestId = std::max(m_highestId, object->GetID());
    objects.push_back(std::move(object));
    return objects.back().get();
}

bool Label::Remove(const YDrawObj* object)
{
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == objects.end()) {
        return false;
    }
    const int id = (*it)->GetID();
    objects.erase(it);
    // The maximum is recounted only when the removed object held it, and an empty label gives 0.
    if (id == m_highestId) {
        m_highestId = 0;
        for (const auto& o : objects) {
            m_highestId = std::max(m_highestId, o->GetID());
        }
    }
    return true;
}

void Label::RemoveAll()
{
    objects.clear();
    m_highestId = 0;
    m_bFullLogged = false;
}

bool Label::HasPromptedFields() const
{
    return std::any_of(objects.begin(), objects.end(),
                       [](const auto& o) { return o->m_nDataSource == DATASOURCE_PROMPT || o->GetPromptFlag(0); });
}

long long PrintDataEntry::RequestedLabels() const
{
    // A negative quantity counts as 0 and a step below 1 as 1. For example, quantity 3, step 2 and
    // 4 serial values give 24 labels.
    const long long copies = static_cast<long long>(std::max(quantity, 0)) * std::max(step, 1);
    return copies * SerialValues();
}

int PrintDataEntry::SerialValues() const
{
    // A prompt on the label makes the kind 2; its sequence runs all the same.
    return kind == PRINTDATA_FIXED ? 1 : std::max(sequenceCount, 1);
}

int PrintDataEntry::LabelCount() const
{
    // The count is capped while still a long long, before it is narrowed to int.
    return static_cast<int>(std::min<long long>(RequestedLabels(), MAX_LABELS_OF_A_PRINT));
}

int PrintDataEntry::SerialIndex(int label) const
{
    if (SerialValues() == 1) {
        return 0;
    }
    // Here quantity is at least 1, so the divisor is never zero. With quantity 3 and step 2,
    // labels 0–5 use value 0 and labels 6–11 use value 1.
    const long long copies = static_cast<long long>(std::max(quantity, 1)) * std::max(step, 1);
    return static_cast<int>(label / copies);
}

} // namespace easel
