#include "DrawnObjects.h"

namespace easel {

namespace {

// Only the first objects of a label are kept: a label of many small
// objects gains little from it and would hold a key for each.
constexpr size_t kMaxKeptObjects = 64;

size_t BytesOf(const Raster& raster)
{
    return static_cast<size_t>(raster.Stride()) * static_cast<size_t>(raster.Height());
}

} // namespace

const Raster* DrawnObjects::Find(size_t index, const DrawingKey& key) const
{
    if (index >= m_entries.size() || m_entries[index].key.empty() || m_entries[index].key != key.Bytes()) {
        return nullptr;
    }
    return &m_entries[index].raster;
}

void DrawnObjects::Keep(size_t index, const DrawingKey& key, const Raster& drawn, size_t budgetBytes)
{
    if (index >= kMaxKeptObjects) {
        return;
    }
    if (index >= m_entries.size()) {
        m_entries.resize(index + 1);
    }
    Entry& entry = m_entries[index];
    m_bytes -= BytesOf(entry.raster);
    if (m_bytes + BytesOf(drawn) > budgetBytes) {
        entry.key.clear();
        entry.raster = Raster();
        return;
    }
    entry.key = key.Bytes();
    entry.raster = drawn;
    m_bytes += BytesOf(drawn);
}

} // namespace easel
