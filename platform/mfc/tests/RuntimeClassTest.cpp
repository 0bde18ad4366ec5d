/*
 * Checks the run-time class records set up by the DECLARE and IMPLEMENT macros. IsKindOf follows
 * the base named in the IMPLEMENT macro rather than the C++ base. A class without its own record
 * reports its base's. Only a DYNCREATE record can create an object. A frame window made from its
 * record can be hosted as a child of a plain window.
 */
#include "mfc/CDialog.h"
#include "mfc/CFrameWnd.h"
#include "mfc/MessageLoop.h"
#include "mfc/CWnd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Base : public CWnd {
    DECLARE_DYNAMIC(Base)
};
IMPLEMENT_DYNAMIC(Base, CWnd)

class Derived : public Base {
    DECLARE_DYNCREATE(Derived)
};
IMPLEMENT_DYNCREATE(Derived, Base)

// A class may name another class than its C++ base as its run-time base.
class NamesAnotherBase : public CWnd {
    DECLARE_DYNAMIC(NamesAnotherBase)
};
// Its C++ base is CWnd, but its record names Base, so IsKindOf answers as if Base were its base.
IMPLEMENT_DYNAMIC(NamesAnotherBase, Base)

// No record of its own: it reports its base's.
class Undeclared : public Base {};

TEST(RuntimeClass, IsKindOfFollowsTheNamedBases)
{
    Derived derived;
    NamesAnotherBase other;
    Undeclared undeclared;
    CDialog dialog;
    struct Case {
        const CObject* object;
        const CRuntimeClass* cls;
        bool expected;
    } cases[] = {
        {&derived, RUNTIME_CLASS(Derived), true},
        {&derived, RUNTIME_CLASS(Base), true},
        {&derived, RUNTIME_CLASS(CWnd), true},
        {&derived, RUNTIME_CLASS(CObject), true},
        {&derived, RUNTIME_CLASS(CDialog), false},
        {&other, RUNTIME_CLASS(Base), true},
        {&undeclared, RUNTIME_CLASS(Base), true},
        {&dialog, RUNTIME_CLASS(CWnd), true},
        {&dialog, RUNTIME_CLASS(Base), false},
    };
    for (const Case& c : cases) {
        // IsKindOf returns a BOOL, so it is compared with FALSE to get a bool for EXPECT_EQ.
        EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.expected)
            << c.object->GetRuntimeClass()->m_lpszClassName << " kind of " << c.cls->m_lpszClassName;
    }
    // Undeclared inherits Base's GetRuntimeClass, so it reports Base's name.
    EXPECT_STREQ(undeclared.GetRuntimeClass()->m_lpszClassName, "Base");
}

TEST(RuntimeClass, OnlyDynCreateClassesCreateObjects)
{
    CObject* made = RUNTIME_CLASS(Derived)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Derived)));
    delete made;
    // Base is only DYNAMIC, so its record has nothing to create and returns null.
    EXPECT_EQ(RUNTIME_CLASS(Base)->CreateObject(), nullptr);
}

// A view's host frame: made by its run-time class, placed as a child of a
// control, without a menu.
TEST(RuntimeClass, AFrameWindowIsMadeByItsClassAndHostsAViewInAControl)
{
    mfc::ManualTimeScope time;
    CWnd control;
    ASSERT_TRUE(control.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 132, 64), nullptr, 0));
    auto* frame = static_cast<CFrameWnd*>(RUNTIME_CLASS(CFrameWnd)->CreateObject());
    ASSERT_NE(frame, nullptr);
    // Giving a menu name makes Create fail; the same call without one succeeds.
    EXPECT_FALSE(frame->Create(nullptr, L"Varnel Control", WS_CHILD, CRect(0, 0, 50, 20), &control, L"Menu"));
    ASSERT_TRUE(frame->Create(nullptr, L"Varnel Control", WS_CHILD, CRect(0, 0, 50, 20), &control, nullptr));
    EXPECT_EQ(frame->GetParent(), &control);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, L"Varnel Control");
    frame->DestroyWindow();
    // The object from CreateObject belongs to the caller, so the window is destroyed first and
    // then the object is deleted.
    delete frame;
}

} // namespace

