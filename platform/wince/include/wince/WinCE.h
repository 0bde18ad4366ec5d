// The Windows CE stand-in as one include.
#pragma once

#include "wince/CodePage.h"
#include "wince/DeviceFolder.h"
#include "wince/Devices.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/Processes.h"
#include "wince/Time.h"
#include "wince/WinTypes.h"
