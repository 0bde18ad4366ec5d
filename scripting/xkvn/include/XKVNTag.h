// XKVNTag: one tag of an XKVN document, and the cutting of a document into
// its tags. Element and attribute names are searched in the upper-cased tag
// without the text of its quoted values, and the values are taken from the
// raw tag: a value of megabytes is held once, in the tag as it came.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

using XKVNTagList = CArray<CString, CString>;

// The document's text cut into tags, each from its "<" to its ">". A ">"
// inside a quoted value does not end a tag, a comment runs from "<!--" to
// "-->", and the text between tags is not read. False, with the message
// for the log, when the text cannot be cut: a tag without its ">" (or a
// tag that opens inside another), a ">" with no tag left to close, or a
// quoted value that never ends. The tags are then those cut so far.
bool CutIntoTags(const CString& text, XKVNTagList& tags, CString& error);
// The same, each tag handed to take as it is cut; take answers false to
// stop the cutting there (true is then the result).
using TakeTag = std::function<bool(CString tag)>;
bool CutIntoTags(const CString& text, const TakeTag& take, CString& error);
// The same over a job's bytes, each tag widened from the job code page on
// its own: the document is never held as wide text whole.
bool CutIntoTags(std::string_view bytes, const TakeTag& take, CString& error);

class XKVNTag {
public:
    explicit XKVNTag(CString raw);

    // How an attribute stands in the tag.
    enum Lookup {
        ATTRIBUTE_ABSENT,
        ATTRIBUTE_QUOTED,
        // The name stands without a quoted value after it (NAME=value).
        ATTRIBUTE_UNQUOTED,
    };

    bool IsEmpty() const { return m_raw.IsEmpty(); }
    const CString& Raw() const { return m_raw; }

    // True when the name occurs in the upper-cased tag outside its quoted
    // values: element names are searched this way.
    bool Holds(const wchar_t* name) const;

    // The element's name, upper-cased, after "<" and an optional "/".
    const CString& ElementName() const { return m_element; }
    bool IsClosing() const { return m_closing; }

    // The attribute of that name (a whole name, outside quoted values):
    // its value is the quoted text after the name and an optional "=".
    // Upper-cased unless keepCase; empty unless quoted; value is left as it
    // is when the tag does not have the attribute.
    Lookup GetValue(const wchar_t* name, CString& value, bool keepCase = false) const;

    // The first quoted value after the name, whatever stands between: the
    // form of a source tag whose content is its one value.
    Lookup GetFirstValueAfter(const wchar_t* name, CString& value, bool keepCase) const;

private:
    // The first whole attribute name at or after from; -1 when none.
    int FindName(const wchar_t* name) const;
    // The quoted value whose opening quote is at quote (of m_names).
    CString QuotedValue(int quote, bool keepCase) const;
    // Where the quote at quote of m_names stands in the raw tag.
    int RawPlaceOf(int quote) const;

    CString m_raw;
    // The upper-cased tag without the text of its quoted values (their
    // quotes kept), so that names are never found inside values.
    CString m_names;
    // Each quote's place in m_names and in m_raw, in order.
    std::vector<std::pair<int, int>> m_quotes;
    CString m_element;
    bool m_closing = false;
};
