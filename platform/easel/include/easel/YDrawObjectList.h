// YDrawObjectList: a list of label objects that the list does not own, such
// as the selection.
#pragma once

#include "easel/YDrawObj.h"

class YDrawObjectList : public CList<YDrawObj*, YDrawObj*> {
public:
    // The first object, or null for an empty list.
    YDrawObj* GetHeadObject() const { return IsEmpty() ? nullptr : GetHead(); }
};
