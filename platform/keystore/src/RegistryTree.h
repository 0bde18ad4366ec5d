// The registry held in memory: keys by path, typed values by name. Key paths
// and value names match without regard to case and keep the spelling they
// were first written with.
#pragma once

#include "wince/WinTypes.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keystore {

using Bytes = std::vector<BYTE>;
using Value = std::variant<int, std::wstring, double, Bytes>;

// "Software\TovraII" and "Preferences\Display" give
// "Software\TovraII\Preferences\Display"; empty and repeated separators drop out.
std::wstring JoinKeyPath(std::wstring_view mainKey, std::wstring_view section);

class RegistryTree {
public:
    struct Entry {
        std::wstring name;
        Value value;
    };
    struct Key {
        std::wstring path;
        std::map<std::wstring, Entry> values; // by folded name
    };

    const Value* Find(std::wstring_view keyPath, std::wstring_view name) const;
    // True while the key or a key below it holds a value; the empty path (the
    // root) always exists.
    bool HasKey(std::wstring_view keyPath) const;
    // The key and the keys below it (every key for the empty path).
    RegistryTree Subtree(std::wstring_view keyPath) const;
    void Set(std::wstring_view keyPath, std::wstring_view name, Value value);
    // Takes every value of `other`, over the values held here.
    void Merge(const RegistryTree& other);

    bool IsEmpty() const { return m_keys.empty(); }
    const std::map<std::wstring, Key>& Keys() const { return m_keys; } // by folded path

private:
    std::map<std::wstring, Key> m_keys;
};

} // namespace keystore
