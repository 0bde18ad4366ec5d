// CTovraErrMsgHandler: turns a printer message code into what the main window
// does with it (show the message dialog, close it, note a supply change, or
// nothing), from a fixed table of message elements and their rules, and
// builds the texts the message dialog shows.
#pragma once

#include "CTovraErrMessageDlg.h"
#include "bedrock/COrbelPrinter.h"
#include "mfc/CList.h"
#include "mfc/CString.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CTovraErrMsgHandler {
public:
    // What the caller does with a code.
    enum TovraMsgCodeActions_t : UINT {
        MSG_ACTION_NONE = 0,            // nothing; the code counts as not handled
        MSG_ACTION_PROGRESS = 2,        // nothing; not handled
        MSG_ACTION_SHOW_DIALOG = 5,     // shows the code's message dialog unless one is open
        MSG_ACTION_SHOW_DIALOG_ALT = 6, // the same as 5
        MSG_ACTION_CLOSE_DIALOG = 7,    // closes the open message dialog
        MSG_ACTION_SUPPLY_CHANGED = 8,  // brings the label settings in line with the new supply
        MSG_ACTION_POWER_OFF = 10,
        MSG_ACTION_WAKE_UP = 11,
        MSG_ACTION_JOB_STARTED = 12,
        MSG_ACTION_CUT_DONE = 13,
        MSG_ACTION_SHOW_INTERRUPTED = 14, // as 5, then the status screen shows the job interrupted
    };

    static constexpr COrbelPrinter::AppMessage_t ErrorFileNotFound = COrbelPrinter::AppMessage_t(9600);
    static constexpr COrbelPrinter::AppMessage_t InsertUSBDrive = COrbelPrinter::AppMessage_t(9611);
    static constexpr COrbelPrinter::AppMessage_t USBDriveNoScripts = COrbelPrinter::AppMessage_t(9612);
    static constexpr COrbelPrinter::AppMessage_t USBDriveNoFonts = COrbelPrinter::AppMessage_t(9616);
    static constexpr COrbelPrinter::AppMessage_t USBDriveNoGraphics = COrbelPrinter::AppMessage_t(9617);
    static constexpr COrbelPrinter::AppMessage_t PrintingInterupted = COrbelPrinter::AppMessage_t(9630);
    static constexpr COrbelPrinter::AppMessage_t PrintingCanceled = COrbelPrinter::AppMessage_t(9631);
    static constexpr COrbelPrinter::AppMessage_t MediaSizeMismatch = COrbelPrinter::AppMessage_t(9640);
    static constexpr COrbelPrinter::AppMessage_t MediaTypeMismatch = COrbelPrinter::AppMessage_t(9641);
    static constexpr COrbelPrinter::AppMessage_t ErrorMsgCatchAll = COrbelPrinter::AppMessage_t(9999);

    // A rule's previous code that matches whatever opened the history.
    static constexpr COrbelPrinter::AppMessage_t ANY_PREVIOUS_CODE = ErrorMsgCatchAll;
    // The rule's history flag that empties the history; the table's other
    // values (2 and 7) keep it.
    static constexpr UINT HISTORY_RESET = 1;
    // The history keeps its oldest entry, which the rules read, and at most
    // this many entries in all: without a resetting code it would grow for ever.
    static constexpr int MAX_HISTORY = 32;

    // One rule: when the oldest code of the history is the previous code,
    // the action.
    struct CTovraErrMsgCodeStateElements {
        COrbelPrinter::AppMessage_t m_nMsgCode;
        COrbelPrinter::AppMessage_t m_nPreviousMsgCode;
        TovraMsgCodeActions_t m_nAction;
        UINT m_nHistoryFlag;
    };

    // One message element; its rules in the order they were added.
    struct CTovraErrMsgCodeElements {
        COrbelPrinter::AppMessage_t m_nMsgCode;
        UINT m_nTitleID;   // string ids, 0 for none
        UINT m_nMessageID;
        UINT m_nDetailsID;
        CString m_strDebugName;
        bool m_bCancelsPrintJob;
        CTovraErrMessageDlg::TovraMsgCodeDlg_t m_nDlgType;
        std::vector<CTovraErrMsgCodeStateElements> m_Rules;
    };
    using ElementList = CList<CTovraErrMsgCodeElements*>;

    CTovraErrMsgHandler();
    ~CTovraErrMsgHandler();
    CTovraErrMsgHandler(const CTovraErrMsgHandler&) = delete;
    CTovraErrMsgHandler& operator=(const CTovraErrMsgHandler&) = delete;

    // Builds the elements and their rules; the constructor calls it once.
    void InitTovraErrMsgTable();

    // The action for a code; sets the print-job-cancelled flag from its element.
    TovraMsgCodeActions_t HandlePrinterMsg(COrbelPrinter::AppMessage_t code);

    // The element of a code, null when it has none; valid for the handler's life.
    CTovraErrMsgCodeElements* getErrMsgCodeElement(COrbelPrinter::AppMessage_t code) const;
    static COrbelPrinter::AppMessage_t getMsgNumber(const CTovraErrMsgCodeElements* element);
    static UINT getMsgTitleID(const CTovraErrMsgCodeElements* element);
    static UINT getMessageID(const CTovraErrMsgCodeElements* element);
    static CTovraErrMessageDlg::TovraMsgCodeDlg_t getMsgCodeDlgType(const CTovraErrMsgCodeElements* element);
    static CString getMsgDebugStr(const CTovraErrMsgCodeElements* element);

    // The dialog's texts. By element: the title (with "-" and the code below
    // 9000), the message followed by a blank and the details, and
    // "Msg # <code> <debug name>\n". By code: "Msg # <code>" where there is
    // no text, "Msg # <code> unknown\n" for details of a code without element.
    CString getMsgTitleStr(const CTovraErrMsgCodeElements* element) const;
    CString getMessageStr(const CTovraErrMsgCodeElements* element) const;
    CString getMsgDetailsStr(const CTovraErrMsgCodeElements* element) const;
    CString getMsgTitleStr(COrbelPrinter::AppMessage_t code) const;
    CString getMessageStr(COrbelPrinter::AppMessage_t code) const;
    CString getMsgDetailsStr(COrbelPrinter::AppMessage_t code) const;

    // Appends every element to list, in the order the developer tools page
    // lists them; the elements stay the handler's.
    void LoadErrMsgList(ElementList* list) const;
    int getNumberErrMsgs() const;

    // The history: the elements handled since the last reset, oldest first.
    void clearErrMsgCodeElementHistory();
    void addErrMsgElement(CTovraErrMsgCodeElements* element);
    const ElementList& getErrMsgCodeElementHistory() const { return m_History; }

    void setPrintJobCancelledFlag(bool cancelled) { m_bPrintJobCancelled = cancelled; }
    bool getPrintJobCancelledFlag() const { return m_bPrintJobCancelled; }

private:
    const CTovraErrMsgCodeStateElements& ChooseRule(const CTovraErrMsgCodeElements& element) const;

    std::vector<std::unique_ptr<CTovraErrMsgCodeElements>> m_Elements; // in the table's order
    std::unordered_map<UINT, CTovraErrMsgCodeElements*> m_Table;
    ElementList m_History;
    bool m_bPrintJobCancelled = false;
};
