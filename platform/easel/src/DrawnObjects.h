// The objects drawn on the last label, each kept under a key that holds all
// that its drawing depends on: an object that the next label draws the same
// way is taken from here instead of being drawn again. What is kept is
// bounded in objects and in bytes.
#pragma once

#include "easel/Raster.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace easel {

// The key of a drawing: the values it depends on, one after the other.
class DrawingKey {
public:
    template <class T>
    DrawingKey& Add(const T& value)
    {
        static_assert(std::is_arithmetic_v<T>);
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    DrawingKey& Add(const std::wstring& text)
    {
        Add(text.size());
        m_bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class DrawnObjects {
public:
    // The raster kept for the object at index under key; null when none is.
    const Raster* Find(size_t index, const DrawingKey& key) const;
    // Keeps a copy of drawn for the object at index, when it fits within
    // budgetBytes together with the others kept; forgets the object's last
    // drawing otherwise.
    void Keep(size_t index, const DrawingKey& key, const Raster& drawn, size_t budgetBytes);

private:
    struct Entry {
        std::string key;
        Raster raster;
    };
    std::vector<Entry> m_entries;
    size_t m_bytes = 0;
};

} // namespace easel
