// The Gadgetry stand-in as one include: the control mix-in, dialogs,
// pop-ups, panels, the main window and the controls.
#pragma once

#include "gadgetry/CEControl.h"
#include "gadgetry/CEDialog.h"
#include "gadgetry/CEGroupBox.h"
#include "gadgetry/CEMainWnd.h"
#include "gadgetry/CEPanel.h"
#include "gadgetry/CEStatic.h"
#include "gadgetry/CEThreeStateButton.h"
#include "gadgetry/CSortStringArray.h"
