// The MFC stand-in as one include: strings, containers and geometry.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CList.h"
#include "mfc/CMap.h"
#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/Geometry.h"
#include "wince/CodePage.h"
#include "wince/WinTypes.h"
