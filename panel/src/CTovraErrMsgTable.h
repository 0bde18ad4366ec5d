// The printer-message table: one row per message code with its texts,
// dialog type, whether it cancels the print job, and its rules.
#pragma once

#include "CTovraErrMsgHandler.h"

#include <initializer_list>
#include <span>

namespace tovra {

// A rule as the table writes it: the previous code it asks of the oldest
// entry of the history (ANY_PREVIOUS_CODE for any), its action and its
// history flag.
struct ErrMsgRuleRow {
    UINT previous;
    CTovraErrMsgHandler::TovraMsgCodeActions_t action;
    UINT historyFlag;
};

struct ErrMsgRow {
    UINT code;
    const wchar_t* debugName;
    bool cancelsPrintJob;
    CTovraErrMessageDlg::TovraMsgCodeDlg_t dlgType;
    UINT titleId;
    UINT messageId;
    UINT detailsId;
    std::initializer_list<ErrMsgRuleRow> rules; // in the order they are tried
};

// The rows in the order the elements are built.
std::span<const ErrMsgRow> ErrMsgTable();

// Code 15's message without the cutter option.
constexpr UINT kDoorOpenNoCutterMessageId = 9623;

} // namespace tovra
