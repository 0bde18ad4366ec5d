// CMenuNodeRootPassword: Tools > "Password", the row whose list the menu
// opens only after the User password, whatever the protection setting.
#pragma once

#include "CMenuNode.h"

class CMenuNodeRootPassword : public CMenuNode {
    DECLARE_DYNAMIC(CMenuNodeRootPassword)

public:
    using CMenuNode::CMenuNode;
};
