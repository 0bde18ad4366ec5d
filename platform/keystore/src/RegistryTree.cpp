/*
 * Holds registry keys in a map keyed by lowercased path, each key with its values in a map keyed
 * by lowercased name, so lookups ignore case while Key and Entry keep the spelling first given.
 * Find, HasKey and Subtree look up through the folded forms; Set creates keys and entries on
 * demand, and Merge replays another tree through Set.
 */
#include "RegistryTree.h"

#include "mfc/CString.h"

namespace keystore {

namespace {

// The case folding of CString::CompareNoCase, so that keys match as the
// panel's own name comparisons do.
std::wstring Folded(std::wstring_view name)
{
    CString folded(name);
    folded.MakeLower();
    return folded.str();
}

// Splits on backslashes and appends each non-empty segment, with one backslash before it unless
// the path is still empty; "\A\\B\" adds "A\B".
void AppendSegments(std::wstring& path, std::wstring_view text)
{
    size_t start = 0;
    // Running while start <= size takes the segment after the last separator; an empty or trailing
    // one adds nothing.
    while (start <= text.size()) {
        size_t end = text.find(L'\\', start);
        if (end == std::wstring_view::npos) {
            end = text.size();
        }
        if (end > start) {
            if (!path.empty()) {
                path += L'\\';
            }
            path += text.substr(start, end - start);
        }
        start = end + 1;
    }
}

} // namespace

std::wstring JoinKeyPath(std::wstring_view mainKey, std::wstring_view section)
{
    std::wstring path;
    AppendSegments(path, mainKey);
    AppendSegments(path, section);
    return path;
}

const Value* RegistryTree::Find(std::wstring_view keyPath, std::wstring_view name) const
{
    auto key = m_keys.find(Folded(keyPath));
    if (key == m_keys.end()) {
        return nullptr;
    }
    auto entry = key->second.values.find(Folded(name));
    return entry == key->second.values.end() ? nullptr : &entry->second.value;
}

bool RegistryTree::HasKey(std::wstring_view keyPath) const
{
    const std::wstring folded = Folded(keyPath);
    // The empty path is the root and always exists.
    if (folded.empty() || m_keys.count(folded)) {
        return true;
    }
    // The trailing backslash keeps "a\bc" from counting as below "a\b"; the map is sorted, so
    // every key starting with `below` comes at or after lower_bound and the first one found
    // decides.
    const std::wstring below = folded + L'\\';
    const auto next = m_keys.lower_bound(below);
    return next != m_keys.end() && next->first.compare(0, below.size(), below) == 0;
}

RegistryTree RegistryTree::Subtree(std::wstring_view keyPath) const
{
    const std::wstring folded = Folded(keyPath);
    RegistryTree part;
    for (const auto& [path, key] : m_keys) {
        // The same prefix rule as HasKey: the key itself or a path starting with it plus a
        // backslash.
        if (folded.empty() || path == folded || path.starts_with(folded + L'\\')) {
            part.m_keys.emplace(path, key);
        }
    }
    return part;
}

void RegistryTree::Set(std::wstring_view keyPath, std::wstring_view name, Value value)
{
    // An existing key keeps its first spelling; only a new key takes keyPath as given. Names work
    // the same way, while the value is always replaced.
    auto [key, newKey] = m_keys.try_emplace(Folded(keyPath));
    if (newKey) {
        key->second.path = keyPath;
    }
    auto [entry, newEntry] = key->second.values.try_emplace(Folded(name));
    if (newEntry) {
        entry->second.name = name;
    }
    entry->second.value = std::move(value);
}

void RegistryTree::Merge(const RegistryTree& other)
{
    for (const auto& [folded, key] : other.m_keys) {
        for (const auto& [foldedName, entry] : key.values) {
            // Going through Set keeps this tree's spelling for keys and names it already holds.
            Set(key.path, entry.name, entry.value);
        }
    }
}

} // namespace keystore
