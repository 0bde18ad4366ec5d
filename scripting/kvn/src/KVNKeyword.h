// One row of the KVN keyword table: the keyword, its handler and what the
// handler needs to know of it.
#pragma once

#include "KVNParser.h"

struct KVNParser::Keyword {
    const wchar_t* name = nullptr;
    Handler handler = nullptr;
    // The value keeps the letter case of the script; others are upper-cased.
    bool keepsCase = false;
    // The blocks of which one must be open for the keyword; none when 0.
    UINT blocks = 0;
    // Logged when none of those blocks is open.
    const wchar_t* refusal = nullptr;
    // The attributes the value goes to.
    CString KVNData::*first = nullptr;
    CString KVNData::*second = nullptr;
    // Logged, followed by the value, for a pair value without its comma.
    const wchar_t* syntax = nullptr;
    // The command a label-level keyword sends.
    int command = 0;
    // The command sets the label itself, which a new label forgets.
    bool perLabel = false;
    // An object block: its bit, the reset when it opens, the builder when it
    // closes and the attribute without which it builds nothing.
    UINT block = 0;
    void (KVNData::*reset)() = nullptr;
    void (KVNCommandBuilder::*build)(LabelCommand*) const = nullptr;
    CString KVNData::*required = nullptr;
};
