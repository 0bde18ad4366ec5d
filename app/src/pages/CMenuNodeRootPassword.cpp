/*
 * Gives CMenuNodeRootPassword MFC run-time class information, with CMenuNode as its base.
 */
#include "CMenuNodeRootPassword.h"

IMPLEMENT_DYNAMIC(CMenuNodeRootPassword, CMenuNode)
