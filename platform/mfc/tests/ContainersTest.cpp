/*
 * Checks the MFC-style containers and geometry types. CArray is tested for index-based editing,
 * growth past the end and range exceptions, CList for POSITION walks in both directions and
 * in-place removal, and CMap for replacement on duplicate keys and iteration. CRect is tested for
 * its half-open edge rules. Each TEST builds its own objects, so none share state.
 */
#include "mfc/Mfc.h"

#include <gtest/gtest.h>

namespace {

// Trace: b,d, then a inserted at 0 gives a,b,d, then c inserted at 2 gives a,b,c,d. RemoveAt(1, 2)
// removes b and c, leaving a,d with an upper bound of size-1 = 1.
TEST(CArray, AddInsertRemoveKeepOrder)
{
    CArray<CString> a;
    EXPECT_EQ(a.Add(L"b"), 0);
    EXPECT_EQ(a.Add(L"d"), 1);
    a.InsertAt(0, L"a");
    a.InsertAt(2, L"c");
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[0], L"a");
    EXPECT_EQ(a[3], L"d");
    a.RemoveAt(1, 2);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(1), L"d");
    EXPECT_EQ(a.GetUpperBound(), 1);
}

// SetAtGrow(3) on an empty array grows it to 4, filling the gap with value-initialized 0s.
// InsertAt(6) on size 4 grows it to 7 and puts 9 at index 6.
TEST(CArray, SetAtGrowAndInsertPastEndGrow)
{
    CArray<int> a;
    a.SetAtGrow(3, 7);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[3], 7);
    a.InsertAt(6, 9);
    EXPECT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[6], 9);
}

// RemoveAt(0, 2) on one element throws instead of removing just what exists. Negative indexes
// throw through operator[] too.
TEST(CArray, OutOfRangeThrows)
{
    CArray<int> a;
    a.Add(1);
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    EXPECT_THROW(a[-1], std::out_of_range);
    EXPECT_THROW(a.RemoveAt(0, 2), std::out_of_range);
}

// Unlike std::vector<bool>, operator[] must give an assignable element. After flags[0] = true both
// flags are set, so the range-for counts 2.
TEST(CArray, BoolElementsAreAddressable)
{
    CArray<bool> flags;
    flags.Add(false);
    flags.Add(true);
    flags[0] = true;
    EXPECT_TRUE(flags.GetAt(0));
    int count = 0;
    for (bool f : flags) {
        count += f;
    }
    EXPECT_EQ(count, 2);
}

// Append returns the index where the new elements start, the old size 1. Copy then replaces b's
// two elements with a's three.
TEST(CArray, CopyAndAppend)
{
    CArray<int> a, b;
    a.Add(1);
    b.Add(2);
    b.Add(3);
    EXPECT_EQ(a.Append(b), 1);
    EXPECT_EQ(a.GetSize(), 3);
    b.Copy(a);
    EXPECT_EQ(b.GetSize(), 3);
    EXPECT_EQ(b[2], 3);
}

// GetNext returns the element at pos and advances it, leaving it null after the tail, and GetPrev
// does the same towards the head. After removing 2, inserting 5 after head 1 makes 5 the element
// at index 1. GetHead on an empty list throws.
TEST(CList, WalksBothWaysAndRemovesInPlace)
{
    CList<int> list;
    list.AddTail(2);
    list.AddTail(3);
    list.AddHead(1);
    POSITION pos = list.GetHeadPosition();
    std::vector<int> seen;
    while (pos) {
        seen.push_back(list.GetNext(pos));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

    list.RemoveAt(list.Find(2));
    EXPECT_EQ(list.GetCount(), 2);
    pos = list.GetTailPosition();
    EXPECT_EQ(list.GetPrev(pos), 3);
    EXPECT_EQ(list.GetPrev(pos), 1);
    EXPECT_EQ(pos, nullptr);

    list.InsertAfter(list.GetHeadPosition(), 5);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), 5);
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(list.RemoveTail(), 3);
    EXPECT_EQ(list.GetHead(), 5);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.GetHead(), std::out_of_range);
}

// Setting "speed" a second time replaces its value, so the count stays 2. The walk sums 6 + 5 = 11
// without relying on key order. A second RemoveKey finds nothing and returns false.
TEST(CMap, LookupSetRemoveAndWalk)
{
    CMap<CString, const CString&, int, int> map;
    map.SetAt(L"speed", 4);
    map[L"energy"] = 5;
    map.SetAt(L"speed", 6);
    int v = 0;
    EXPECT_TRUE(map.Lookup(L"speed", v));
    EXPECT_EQ(v, 6);
    EXPECT_FALSE(map.Lookup(L"none", v));
    EXPECT_EQ(map.GetCount(), 2);

    int sum = 0;
    CString key;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, v);
        sum += v;
    }
    EXPECT_EQ(sum, 11);
    EXPECT_TRUE(map.RemoveKey(L"speed"));
    EXPECT_FALSE(map.RemoveKey(L"speed"));
    EXPECT_EQ(map.GetCount(), 1);
}

// Right and bottom are exclusive, so (30, 10) is outside. The overlap with (25,0,40,15) is
// (25,10,30,15). A failed intersection leaves i empty, and DeflateRect(2, 2) moves every side
// inward by 2.
TEST(CRect, GeometryFollowsMfc)
{
    CRect r(10, 10, 30, 20);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 10);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 10)));
    CRect i;
    EXPECT_TRUE(i.IntersectRect(&r, CRect(25, 0, 40, 15)));
    EXPECT_EQ(i, CRect(25, 10, 30, 15));
    EXPECT_FALSE(i.IntersectRect(&r, CRect(40, 40, 50, 50)));
    EXPECT_TRUE(i.IsRectEmpty());
    r.DeflateRect(2, 2);
    EXPECT_EQ(r, CRect(12, 12, 28, 18));
}

} // namespace
