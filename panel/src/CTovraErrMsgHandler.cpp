/*
 * Turns printer message codes into panel actions and display texts. The constructor builds one
 * element per table row, owned by m_Elements and indexed by code in m_Table as raw pointers.
 * HandlePrinterMsg picks one of the code's rules by the oldest entry of a bounded history, may
 * clear that history, appends the element and returns the rule's action. The string getters read
 * the same elements and fall back to a bare code text for codes the table lacks.
 */
#include "CTovraErrMsgHandler.h"

#include "CTovraErrMsgTable.h"
#include "devices/PrinterDriverCodes.h"
#include "TovraSupport.h"
#include "wince/Files.h"

#include <algorithm>

namespace {

// Messages from 9000 up are the panel's own: their titles carry no code.
constexpr UINT kFirstPanelMessage = 9000;
// The developer tools page lists the elements as the table's hash map walked
// them: 60 buckets of code / 16, the latest added first within a bucket.
constexpr UINT kListBuckets = 60;

bool CutterInstalled()
{
    DWORD options = 0;
    DWORD returned = 0;
    if (!DeviceIoControl(TovraSupport::PRN(), IOCTL_PRN_GET_INSTALLED_OPTIONS, nullptr, 0, &options,
                         sizeof options, &returned, nullptr)) {
        // A failed query counts as no cutter, so the door-open message is then swapped.
        options = 0;
    }
    return (options & INSTALLED_OPTION_CUTTER) != 0;
}

CString CodeOnly(UINT code)
{
    CString text;
    // Code 53, for example, gives "Msg # 53".
    text.Format(L"Msg # %d", code);
    return text;
}

} // namespace

CTovraErrMsgHandler::CTovraErrMsgHandler()
{
    InitTovraErrMsgTable();
}

CTovraErrMsgHandler::~CTovraErrMsgHandler() = default;

void CTovraErrMsgHandler::InitTovraErrMsgTable()
{
    m_Table.clear();
    m_Elements.clear();
    m_History.RemoveAll();
    for (const tovra::ErrMsgRow& row : tovra::ErrMsgTable()) {
        const auto code = static_cast<COrbelPrinter::AppMessage_t>(row.code);
        auto element = std::make_unique<CTovraErrMsgCodeElements>(CTovraErrMsgCodeElements{
            code, row.titleId, row.messageId, row.detailsId, row.debugName, row.cancelsPrintJob, row.dlgType, {}});
        for (const tovra::ErrMsgRuleRow& rule : row.rules) {
            element->m_Rules.push_back(
                {code, static_cast<COrbelPrinter::AppMessage_t>(rule.previous), rule.action, rule.historyFlag});
        }
        // The map keeps only a raw pointer; the unique_ptr moved into m_Elements next owns the
        // element, whose address does not move when the vector grows.
        m_Table[row.code] = element.get();
        m_Elements.push_back(std::move(element));
    }
    if (!CutterInstalled()) {
        // at() needs this code to be in the table; only the message text is replaced, and the
        // title and details stay as the row gives them.
        m_Table.at(devices::SwitchDoorOpenBeforePrinting)->m_nMessageID = tovra::kDoorOpenNoCutterMessageId;
    }
}

CTovraErrMsgHandler::TovraMsgCodeActions_t CTovraErrMsgHandler::HandlePrinterMsg(COrbelPrinter::AppMessage_t code)
{
    CTovraErrMsgCodeElements* element = getErrMsgCodeElement(code);
    // Unknown codes return MSG_ACTION_NONE and leave the cancel flag and the history untouched. A
    // code with no rules, such as 52, still sets the cancel flag from its row but is not recorded.
    if (!element) {
        return MSG_ACTION_NONE;
    }
    m_bPrintJobCancelled = element->m_bCancelsPrintJob;
    if (element->m_Rules.empty()) {
        return MSG_ACTION_NONE;
    }
    const CTovraErrMsgCodeStateElements& rule = ChooseRule(*element);
    // The history is cleared before this element is appended, so the element becomes the head that
    // later rules match against; after 0 arrives the history is [0], and 1 then 2 make it [0, 1,
    // 2].
    if (rule.m_nHistoryFlag == HISTORY_RESET) {
        clearErrMsgCodeElementHistory();
        m_bPrintJobCancelled = false;
    }
    addErrMsgElement(element);
    return rule.m_nAction;
}

// The first rule whose previous code is that of the message that opened the
// history (or any); the last rule when none is, and the first when the
// history is empty.
const CTovraErrMsgHandler::CTovraErrMsgCodeStateElements&
CTovraErrMsgHandler::ChooseRule(const CTovraErrMsgCodeElements& element) const
{
    const auto& rules = element.m_Rules;
    if (rules.size() == 1 || m_History.IsEmpty()) {
        return rules.front();
    }
    const COrbelPrinter::AppMessage_t oldest = m_History.GetHead()->m_nMsgCode;
    // The search stops before the last rule, so when nothing matches, find_if returns end() - 1,
    // the last rule. For code 53, an oldest entry of 2 picks {2, SHOW_INTERRUPTED}, while an
    // oldest entry of 0 or 7 matches none of the first four and falls to {0, SHOW_DIALOG_ALT}.
    const auto match = std::find_if(rules.begin(), rules.end() - 1, [oldest](const auto& rule) {
        return rule.m_nPreviousMsgCode == oldest || rule.m_nPreviousMsgCode == ANY_PREVIOUS_CODE;
    });
    return *match;
}

CTovraErrMsgHandler::CTovraErrMsgCodeElements*
CTovraErrMsgHandler::getErrMsgCodeElement(COrbelPrinter::AppMessage_t code) const
{
    const auto it = m_Table.find(code);
    return it == m_Table.end() ? nullptr : it->second;
}

COrbelPrinter::AppMessage_t CTovraErrMsgHandler::getMsgNumber(const CTovraErrMsgCodeElements* element)
{
    return element->m_nMsgCode;
}

UINT CTovraErrMsgHandler::getMsgTitleID(const CTovraErrMsgCodeElements* element)
{
    return element->m_nTitleID;
}

UINT CTovraErrMsgHandler::getMessageID(const CTovraErrMsgCodeElements* element)
{
    return element->m_nMessageID;
}

CTovraErrMessageDlg::TovraMsgCodeDlg_t
CTovraErrMsgHandler::getMsgCodeDlgType(const CTovraErrMsgCodeElements* element)
{
    return element->m_nDlgType;
}

CString CTovraErrMsgHandler::getMsgDebugStr(const CTovraErrMsgCodeElements* element)
{
    return element->m_strDebugName;
}

CString CTovraErrMsgHandler::getMsgTitleStr(const CTovraErrMsgCodeElements* element) const
{
    if (element->m_nTitleID == 0) {
        return CString();
    }
    CString title = TovraSupport::getLoadStringResource(element->m_nTitleID);
    // Code 53 gets its loaded title followed by "-53", while 9600 keeps its title alone.
    if (element->m_nMsgCode < kFirstPanelMessage) {
        CString code;
        code.Format(L"-%d", element->m_nMsgCode);
        title += code;
    }
    return title;
}

CString CTovraErrMsgHandler::getMessageStr(const CTovraErrMsgCodeElements* element) const
{
    CString message;
    if (element->m_nMessageID != 0) {
        // With a details ID of 0, as for 9641, the text ends in this space; with only details
        // there is no leading space.
        message = TovraSupport::getLoadStringResource(element->m_nMessageID) + L" ";
    }
    if (element->m_nDetailsID != 0) {
        message += TovraSupport::getLoadStringResource(element->m_nDetailsID);
    }
    return message;
}

CString CTovraErrMsgHandler::getMsgDetailsStr(const CTovraErrMsgCodeElements* element) const
{
    CString details;
    details.Format(L"Msg # %d ", element->m_nMsgCode);
    return details + element->m_strDebugName + L"\n";
}

CString CTovraErrMsgHandler::getMsgTitleStr(COrbelPrinter::AppMessage_t code) const
{
    const CTovraErrMsgCodeElements* element = getErrMsgCodeElement(code);
    CString title = element ? getMsgTitleStr(element) : CString();
    // Code 5 has title ID 0, so it gets "Msg # 5", as does any code absent from the table.
    return title.IsEmpty() ? CodeOnly(code) : title;
}

CString CTovraErrMsgHandler::getMessageStr(COrbelPrinter::AppMessage_t code) const
{
    const CTovraErrMsgCodeElements* element = getErrMsgCodeElement(code);
    CString message = element ? getMessageStr(element) : CString();
    return message.IsEmpty() ? CodeOnly(code) : message;
}

CString CTovraErrMsgHandler::getMsgDetailsStr(COrbelPrinter::AppMessage_t code) const
{
    if (const CTovraErrMsgCodeElements* element = getErrMsgCodeElement(code)) {
        return getMsgDetailsStr(element);
    }
    CString details;
    details.Format(L"Msg # %d unknown\n", code);
    return details;
}

void CTovraErrMsgHandler::LoadErrMsgList(ElementList* list) const
{
    std::vector<CTovraErrMsgCodeElements*> ordered;
    // Reversing first and then sorting stably by bucket keeps later rows ahead within a bucket.
    // Codes 0 to 15 and 9600 to 9615 all land in bucket 0, since 9600 / 16 = 600 and 600 % 60 = 0,
    // so 9611 is listed before 9600, which comes before 15.
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it) {
        ordered.push_back(it->get());
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->m_nMsgCode / 16 % kListBuckets < b->m_nMsgCode / 16 % kListBuckets;
    });
    for (CTovraErrMsgCodeElements* element : ordered) {
        list->AddTail(element);
    }
}

int CTovraErrMsgHandler::getNumberErrMsgs() const
{
    return static_cast<int>(m_Elements.size());
}

void CTovraErrMsgHandler::clearErrMsgCodeElementHistory()
{
    m_History.RemoveAll();
}

void CTovraErrMsgHandler::addErrMsgElement(CTovraErrMsgCodeElements* element)
{
    // Once the history is full, the new element takes the place of the second entry, so the head
    // stays and the count stays at MAX_HISTORY.
    if (m_History.GetCount() >= MAX_HISTORY) {
        // Only the oldest entry is ever read: drop the one after it.
        POSITION second = m_History.GetHeadPosition();
        m_History.GetNext(second);
        m_History.RemoveAt(second);
    }
    m_History.AddTail(element);
}
