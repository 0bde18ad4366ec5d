// The printer message codes of the printer layer: the codes the print engine
// raises, as the window that SetMessagingWindow names receives them.
#pragma once

#include "devices/PrinterConditions.h"

class COrbelPrinter {
public:
    using AppMessage_t = devices::PrinterMessage;
};
