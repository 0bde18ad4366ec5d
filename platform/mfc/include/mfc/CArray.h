// CArray: MFC's growable array. An index outside the array throws
// std::out_of_range instead of reading or writing past it.
#pragma once

#include "mfc/CObject.h"
#include "wince/WinTypes.h"

#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace mfc_detail {
// vector<bool> hands out no bool&, so booleans are kept one to a cell.
struct BoolCell {
    // The one member that Ref hands out a bool& to.
    bool value = false;
    BoolCell() = default;
    BoolCell(bool v) : value(v) {}
};
// BoolCell is used only when TYPE is bool. Every other TYPE is stored directly.
template <class T>
using ArrayCell = std::conditional_t<std::is_same_v<T, bool>, BoolCell, T>;
} // namespace mfc_detail

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    // Declaring the move members deletes the implicit copy constructor and copy assignment, so
    // copies go through Copy.
    CArray(CArray&& other) noexcept : m_items(std::move(other.m_items)) {}
    CArray& operator=(CArray&& other) noexcept
    {
        m_items = std::move(other.m_items);
        return *this;
    }

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }

    // growBy is ignored, and a zero or negative size empties the array.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) { m_items.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0); }
    void RemoveAll() { m_items.clear(); }
    void FreeExtra() { m_items.shrink_to_fit(); }

    // Checked rejects a negative index, and at() throws std::out_of_range for one at or past the
    // size.
    const TYPE& GetAt(INT_PTR index) const { return Ref(m_items.at(Checked(index))); }
    TYPE& GetAt(INT_PTR index) { return Ref(m_items.at(Checked(index))); }
    TYPE& ElementAt(INT_PTR index) { return GetAt(index); }
    const TYPE& ElementAt(INT_PTR index) const { return GetAt(index); }
    void SetAt(INT_PTR index, ARG_TYPE value) { GetAt(index) = value; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return GetAt(index); }
    // An empty array gives null, so begin() == end() and a range-for does nothing.
    TYPE* GetData() { return m_items.empty() ? nullptr : &Ref(m_items.front()); }
    const TYPE* GetData() const { return m_items.empty() ? nullptr : &Ref(m_items.front()); }

    void SetAtGrow(INT_PTR index, ARG_TYPE value)
    {
        // For example, SetAtGrow(5, v) on 2 elements resizes to 6, default-filling indexes 2 to 4.
        const size_t at = Checked(index);
        if (at >= m_items.size()) {
            m_items.resize(at + 1);
        }
        Ref(m_items[at]) = value;
    }
    // An argument taken by value is moved on, not copied again.
    INT_PTR Add(ARG_TYPE value)
    {
        // With the default const TYPE& argument, std::move yields a const rvalue, so the value is
        // still copied.
        m_items.push_back(std::move(value));
        return GetUpperBound();
    }
    // Moved in rather than copied: a field of megabytes is held once.
    INT_PTR Add(TYPE&& value)
        requires(!std::is_same_v<ARG_TYPE, TYPE>)
    {
        // The requires clause drops this overload when ARG_TYPE is TYPE, where it would clash with
        // Add(TYPE) for rvalues.
        m_items.push_back(std::move(value));
        return GetUpperBound();
    }
    INT_PTR Append(const CArray& other)
    {
        const INT_PTR oldSize = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        // The index that other's first element now has.
        return oldSize;
    }
    void Copy(const CArray& other)
    {
        if (&other != this) {
            m_items = other.m_items;
        }
    }
    // Inserting past the end grows the array, as MFC does.
    void InsertAt(INT_PTR index, ARG_TYPE value, INT_PTR count = 1)
    {
        // A negative index throws even when count is 0, because Checked runs first.
        const size_t at = Checked(index);
        if (count <= 0) {
            return;
        }
        // For example, InsertAt(5, v, 2) on 3 elements pads to 5 with default elements, then puts
        // v at 5 and 6.
        if (at > m_items.size()) {
            m_items.resize(at);
        }
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(count), value);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        const size_t at = Checked(index);
        // The whole span must lie inside the array. For example, RemoveAt(3, 2) on 4 elements
        // throws, while a count of 0 at index == size removes nothing.
        if (count < 0 || at + static_cast<size_t>(count) > m_items.size()) {
            throw std::out_of_range("CArray::RemoveAt out of range");
        }
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at),
                      m_items.begin() + static_cast<std::ptrdiff_t>(at + static_cast<size_t>(count)));
    }

    // Range-for over the elements.
    TYPE* begin() { return GetData(); }
    // The pointer arithmetic depends on the vector's storage being contiguous.
    TYPE* end() { return GetData() + m_items.size(); }
    const TYPE* begin() const { return GetData(); }
    const TYPE* end() const { return GetData() + m_items.size(); }

private:
    using Cell = mfc_detail::ArrayCell<TYPE>;
    static TYPE& Ref(Cell& cell)
    {
        if constexpr (std::is_same_v<TYPE, bool>) {
            return cell.value;
        } else {
            return cell;
        }
    }
    static const TYPE& Ref(const Cell& cell)
    {
        if constexpr (std::is_same_v<TYPE, bool>) {
            return cell.value;
        } else {
            return cell;
        }
    }

    static size_t Checked(INT_PTR index)
    {
        if (index < 0) {
            throw std::out_of_range("CArray index out of range");
        }
        return static_cast<size_t>(index);
    }

    std::vector<Cell> m_items;
};
