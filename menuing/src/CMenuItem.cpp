/*
 * Registers CMenuItem's run-time class information, with CWnd as its base.
 */
#include "CMenuItem.h"

IMPLEMENT_DYNAMIC(CMenuItem, CWnd)
