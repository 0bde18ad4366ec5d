// The Bedrock stand-in as one include: printer object, system helpers, ini
// files, resource images, screen scaling and file helpers.
#pragma once

#include "bedrock/Bedrocktem.h"
#include "bedrock/CCeFileFind.h"
#include "bedrock/CEFile.h"
#include "bedrock/CEPrinter.h"
#include "bedrock/CEResizer.h"
#include "bedrock/CIniFile.h"
#include "bedrock/CLanguageIni.h"
#include "bedrock/COrbelPrinter.h"
#include "bedrock/CResourceImage.h"
#include "bedrock/PrinterModel.h"
