// KVNData: the label data of the KVN family (KVN, XKVN and DPL share one
// object): the current attribute values as texts, with the defaults each job
// and each object block starts from.
#pragma once

#include "ScriptData.h"

#include "mfc/CString.h"

// The label lengths of the family, LabelLength, LabelHeight, OffsetX and
// OffsetY, hold printer dots: each parser stores the value it sent, so a
// later job of any of the three languages can send it again as it stands.
// The object attributes hold the job's own units until a command is built.
class KVNData : public ScriptData {
public:
    KVNData();

    void ResetAllDefaults() override;
    void ResetTextDefaults() override;
    virtual void ResetArrowDefaults();
    virtual void ResetBarcodeDefaults();
    // The free-form sizing a text falls back to: 36 points.
    virtual void ResetTextSizingDefaults();

    // Arrows.
    CString DegreesOfArc;
    CString ArrowHeadLength;
    CString ArrowHeadOverhang;
    CString ArrowStemWidth;
    // The question of a prompted text or bar code.
    CString PromptText;

private:
    void ResetSequenceDefaults();
};
