// XKVNTag: one tag of an XKVN document, and the cutting of a document into
// its tags. A tag is read through its upper-cased copy, in which element and
// attribute names are searched outside the quoted values, and its values are
// taken from the same places of the upper or of the raw copy.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <functional>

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
bool CutIntoTags(const CString& text, const std::function<bool(const CString&)>& take, CString& error);

class XKVNTag {
public:
    explicit XKVNTag(const CString& raw);

    // How an attribute stands in the tag.
    enum Lookup {
        ATTRIBUTE_ABSENT,
        ATTRIBUTE_QUOTED,
        // The name stands without a quoted value after it (NAME=value).
        ATTRIBUTE_UNQUOTED,
    };

    bool IsEmpty() const { return m_upper.IsEmpty(); }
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
    // The quoted value whose opening quote is at quote.
    CString QuotedValue(int quote, bool keepCase) const;

    CString m_raw;
    CString m_upper;
    // The upper-cased tag with the text of its quoted values blanked out,
    // so that names are never found inside values.
    CString m_names;
    CString m_element;
    bool m_closing = false;
};
