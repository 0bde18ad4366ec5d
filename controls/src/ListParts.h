// What the library's lists share: their scroll bar at the right edge, the
// first item of the page it shows, and searching the items.
#pragma once

#include "KZVerticalScrollbar.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <memory>

namespace kzcontrols {

// The scroll bar of a list, made in it and shown, at its right edge.
std::unique_ptr<KZVerticalScrollbar> MakeListScrollbar(CEDialog& list);
// Full height at the list's right edge, keeping its width.
void PlaceScrollbarAtRightEdge(KZVerticalScrollbar* bar, CWnd& list);
// The start of the page that holds index, a page being what the bar's
// arrows move; 0 without a bar.
int StartOfPage(const KZVerticalScrollbar* bar, int index);
// The index of the item that the first row or button shows: the start of
// the bar's page.
int FirstOfPage(const KZVerticalScrollbar* bar);
// The bar's range from 0 to the last item, its arrows moving perPage items,
// at 0. Its page size stays as it was.
void SetRange(KZVerticalScrollbar& bar, int items, int perPage, bool notify);
// The same with a page size of perPage.
void SetPages(KZVerticalScrollbar& bar, int items, int perPage, bool notify);

// Without regard to case; -1 when none matches. An item that starts with
// text, searched after start (from 0 when start is below 0).
int FindItemStart(const CArray<CString, CString>& items, int start, const wchar_t* text);
// An item that is text, searched from start (from 0 when start is below 0).
int FindItemExact(const CArray<CString, CString>& items, int start, const wchar_t* text);

} // namespace kzcontrols
