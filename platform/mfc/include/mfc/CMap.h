// CMap: MFC's hash map, walked by POSITION with GetStartPosition and
// GetNextAssoc (in insertion order here).
#pragma once

#include "mfc/CList.h"

#include <functional>
#include <unordered_map>
#include <utility>

// A map that keeps its entries in a CList in insertion order, with an unordered_map from each key
// to the POSITION of its entry. Lookups go through the index; walking goes through the list. Every
// change updates both, so the index never holds a POSITION of a removed entry. KEY needs std::hash
// and ==.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    using Entry = std::pair<KEY, VALUE>;

public:
    INT_PTR GetCount() const { return m_entries.GetCount(); }
    INT_PTR GetSize() const { return m_entries.GetCount(); }
    bool IsEmpty() const { return m_entries.IsEmpty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            return FALSE;
        }
        value = m_entries.GetAt(it->second).second;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key)
    {
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            // A missing key is appended at the tail with a value-initialized VALUE: on an empty
            // map, m[k] = 5 leaves a count of 1 with k at the head.
            it = m_index.emplace(key, m_entries.AddTail(Entry{key, VALUE{}})).first;
        }
        return m_entries.GetAt(it->second).second;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key)
    {
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            return FALSE;
        }
        // The entry leaves both structures together; a POSITION held by a walk over that entry is
        // no longer valid.
        m_entries.RemoveAt(it->second);
        m_index.erase(it);
        return TRUE;
    }
    void RemoveAll()
    {
        m_entries.RemoveAll();
        m_index.clear();
    }

    POSITION GetStartPosition() const { return m_entries.GetHeadPosition(); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        // Copies out the key and value, then moves pos to the next entry; pos is null after the
        // last one.
        const Entry& entry = m_entries.GetNext(pos);
        key = entry.first;
        value = entry.second;
    }

private:
    CList<Entry> m_entries;
    std::unordered_map<KEY, POSITION> m_index;
};
