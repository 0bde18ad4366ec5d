// The rows of a node list as the menu counts them: null entries are skipped
// and take no position.
#pragma once

#include "CMenuNode.h"

#include <vector>

namespace menuing {

inline std::vector<CMenuNode*> RowsOf(CMenuNode::NodeList* list)
{
    std::vector<CMenuNode*> rows;
    if (!list) {
        return rows;
    }
    rows.reserve(static_cast<size_t>(list->GetCount()));
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        if (CMenuNode* row = list->GetNext(pos)) {
            rows.push_back(row);
        }
    }
    return rows;
}

inline bool HasRows(CMenuNode::NodeList* list)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        if (list->GetNext(pos)) {
            return true;
        }
    }
    return false;
}

} // namespace menuing
