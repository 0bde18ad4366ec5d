// LabelCommand: one command of a label as a parser produces it and the label
// session carries it out: a command id and its parameters as texts.
#pragma once

#include "mfc/CArray.h"
#include "mfc/CString.h"

// The command ids; the ids 3, 4, 6, 8 and 38 are not used.
enum LabelCommandId {
    LC_NEW_LABEL = 1,
    LC_END_LABEL = 2,
    LC_PRINT_LABEL = 5,
    LC_FONT = 7,
    LC_BARCODE = 9,
    LC_LINE = 10,
    LC_DATE_TIME = 11,
    LC_MIRROR = 12,
    LC_PRINT_ORIENTATION = 13,
    LC_PRINT_QUANTITY = 14,
    LC_CONFIG_LABEL = 15,
    LC_LABEL_LENGTH = 16,
    LC_TEAR_OFF = 17,
    LC_SHAPE = 18,
    LC_STATIC_TEXT = 19,
    LC_PROMPT_TEXT = 20,
    LC_SEQUENCE_TEXT = 21,
    LC_DATE_TIME_TEXT = 22,
    LC_PROMPT_BARCODE = 23,
    LC_SEQUENCE_BARCODE = 24,
    LC_ARROW = 25,
    LC_CUT_OPTION = 26,
    LC_GRAPHIC = 27,
    LC_LABEL_NEGATIVE = 28,
    LC_LABEL_ORIENTATION = 29,
    LC_LABEL_OFFSET = 30,
    LC_UNITS = 31,
    LC_PRINT_ROTATION = 32,
    LC_PRINT_SPEED = 33,
    LC_PRINT_DENSITY = 34,
    LC_MATCH_RIBBON = 35,
    LC_MATCH_TAPE = 36,
    LC_SCRIPT_ERROR = 37,
    LC_POLYGON = 39,
};

struct LabelCommand {
    LabelCommand() = default;
    explicit LabelCommand(int commandId) : id(commandId) {}

    // The parameter at index; an empty text when the list is shorter.
    CString GetParam(INT_PTR index) const;
    // The parameter at index as a decimal number: leading white space and a
    // sign are taken, reading stops at the first non-digit, an empty or
    // non-numeric text gives 0, and a value beyond int is held at its limit.
    int GetParamInt(INT_PTR index) const;

    int id = 0;
    CArray<CString, CString> params;
};

// The decimal-number reading of GetParamInt, for any text.
int DecimalTextToInt(const CString& text);
