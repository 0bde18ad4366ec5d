// The MFC stand-in as one include: strings, containers, geometry, windows,
// dialogs, the application object and the resource chain.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CButton.h"
#include "mfc/CDataExchange.h"
#include "mfc/CDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CList.h"
#include "mfc/CMap.h"
#include "mfc/CObject.h"
#include "mfc/CStatic.h"
#include "mfc/CString.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "mfc/Geometry.h"
#include "mfc/Resources.h"
#include "mfc/WinUser.h"
#include "mfc/WindowDC.h"
#include "wince/CodePage.h"
#include "wince/WinTypes.h"
