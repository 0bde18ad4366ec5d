/*
 * Helpers shared by the lists. One builds a scroll bar inside a list dialog and keeps it at the
 * list's right edge. Others map an item index to the first item of its page and set the bar's
 * range and step. Two run case-insensitive searches over the item texts, one by leading text and
 * one by whole text.
 */
#include "ListParts.h"

#include <algorithm>

namespace kzcontrols {

namespace {

constexpr int kScrollbarId = 6118;

} // namespace

std::unique_ptr<KZVerticalScrollbar> MakeListScrollbar(CEDialog& list)
{
    // The bar gets the list as parent and the fixed id before Create makes its window. Placement
    // needs that window, since PlaceScrollbarAtRightEdge returns early without one.
    auto bar = std::make_unique<KZVerticalScrollbar>(KZVerticalScrollbar::IDD, &list, kScrollbarId);
    bar->Create(KZVerticalScrollbar::IDD, &list);
    bar->Visible(true);
    PlaceScrollbarAtRightEdge(bar.get(), list);
    return bar;
}

void PlaceScrollbarAtRightEdge(KZVerticalScrollbar* bar, CWnd& list)
{
    if (!bar || !::IsWindow(bar->m_hWnd)) {
        return;
    }
    CRect client;
    list.GetClientRect(&client);
    CRect place;
    bar->GetWindowRect(&place);
    // Only the width is kept from the bar's current rectangle. x puts the bar's right side on the
    // client's right, at top 0, over the full client height.
    bar->MoveWindow(client.right - place.Width(), 0, place.Width(), client.Height());
}

int StartOfPage(const KZVerticalScrollbar* bar, int index)
{
    if (!bar) {
        return 0;
    }
    // The page is at least 1, so a LargeChange of 0 cannot divide by zero. Example: page 5,
    // Minimum 0, index 7 gives 5 * (7 / 5) = 5.
    const int page = std::max(bar->LargeChange(), 1);
    return page * ((index - bar->Minimum()) / page);
}

int FirstOfPage(const KZVerticalScrollbar* bar)
{
    return bar ? StartOfPage(bar, bar->Value()) : 0;
}

void SetRange(KZVerticalScrollbar& bar, int items, int perPage, bool notify)
{
    bar.Minimum(0);
    bar.Maximum(items - 1);
    bar.LargeChange(perPage);
    bar.SmallChange(perPage);
    bar.Value(0, notify);
}

void SetPages(KZVerticalScrollbar& bar, int items, int perPage, bool notify)
{
    bar.PageSize(perPage);
    SetRange(bar, items, perPage, notify);
}

int FindItemStart(const CArray<CString, CString>& items, int start, const wchar_t* text)
{
    const CString part(text ? text : L"");
    // Searching starts one past start, so a search can go on after the last match. A negative
    // start searches from the first item.
    for (INT_PTR i = start < 0 ? 0 : start + 1; i < items.GetSize(); ++i) {
        const CString& item = items[i];
        // Only the first part.GetLength() characters are compared, so an empty text matches the
        // first item searched.
        if (item.GetLength() >= part.GetLength() && item.Left(part.GetLength()).CompareNoCase(part) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindItemExact(const CArray<CString, CString>& items, int start, const wchar_t* text)
{
    const CString whole(text ? text : L"");
    // Unlike FindItemStart, the item at start itself is examined.
    for (INT_PTR i = std::max(start, 0); i < items.GetSize(); ++i) {
        if (items[i].CompareNoCase(whole) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace kzcontrols
