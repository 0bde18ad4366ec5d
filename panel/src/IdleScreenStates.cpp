/*
 * Holds the states of the status screen as a table. Each row says whether a state keeps, clears or
 * loads each of its three texts, whether it uses the ready layout, and whether it paints at once.
 * IdleStateOf finds a row by a linear search, and IdleStateTakes decides whether the screen may
 * move from one state to another. The idle window's SetState checks both before it applies a row.
 */
#include "IdleScreenStates.h"

#include "TovraIdleWnd.h"

#include <algorithm>
#include <iterator>

namespace tovra {

namespace {

using W = TovraIdleWnd;

constexpr IdleText KEEP{IdleText::KEEP, 0};
constexpr IdleText CLEAR{IdleText::CLEAR, 0};
constexpr IdleText Load(UINT id)
{
    return {IdleText::LOAD, id};
}

// The string resource ids of the screen's texts.
constexpr UINT kReady = 1500;
constexpr UINT kPrinting = 1501;
constexpr UINT kPressMenuToCancel = 1503;
constexpr UINT kReceivingData = 1506;
constexpr UINT kParsingData = 1507;
constexpr UINT kPrintingCancelled = 1509;
constexpr UINT kPrintingInterrupted = 1510;
constexpr UINT kResumeOrQuit = 1511;
constexpr UINT kPressOk = 1512;
constexpr UINT kInitializing = 1518;
constexpr UINT kReadyUsbOnly = 1519;

// A state with no row here is refused by SetState, because IdleStateOf returns null for it.
constexpr IdleStateRow kStates[] = {
    // state, title, message, hint, ready, painted at once
    {W::READY_STATE, Load(kReady), KEEP, KEEP, true, false},
    {W::RECEIVING_DATA_STATE, Load(kPrinting), Load(kReceivingData), Load(kPressMenuToCancel), false, true},
    {W::PARSING_STATE, Load(kPrinting), Load(kParsingData), Load(kPressMenuToCancel), false, true},
    {W::PRINTING_STATE, Load(kPrinting), Load(kReceivingData), Load(kPressMenuToCancel), false, true},
    {W::PRINTING_UPDATE_STATE, Load(kPrinting), KEEP, KEEP, false, true},
    {W::PRINTING_USB_STATE, Load(kPrinting), CLEAR, CLEAR, false, true},
    {W::PRINTING_USB_UPDATE_STATE, KEEP, KEEP, KEEP, false, false},
    {W::PRINTING_CANCELLED_STATE, Load(kPrintingCancelled), Load(kPressOk), CLEAR, false, false},
    {W::PRINTING_INTERUPTED_STATE, Load(kPrintingInterrupted), Load(kResumeOrQuit), KEEP, false, false},
    {W::INITIALIZING_STATE, Load(kInitializing), KEEP, KEEP, true, false},
    {W::READY_STATE_USBONLY, Load(kReadyUsbOnly), KEEP, KEEP, true, false},
};

} // namespace

const IdleStateRow* IdleStateOf(int state)
{
    const auto row = std::find_if(std::begin(kStates), std::end(kStates),
                                  [state](const IdleStateRow& r) { return r.state == state; });
    // The pointer points into the static table, so it stays valid for the program's whole life.
    return row == std::end(kStates) ? nullptr : row;
}

bool IdleStateTakes(int from, int requested)
{
    switch (requested) {
    case W::RECEIVING_DATA_STATE:
    case W::PARSING_STATE:
    case W::PRINTING_STATE:
        return from != W::PRINTING_UPDATE_STATE;
    case W::PRINTING_USB_STATE:
        return from != W::PRINTING_USB_STATE;
    case W::PRINTING_INTERUPTED_STATE:
        return from == W::PRINTING_UPDATE_STATE;
    default:
        // Any other state is taken from every state, as long as it has a row.
        return IdleStateOf(requested) != nullptr;
    }
}

} // namespace tovra
