#include "mfc/CDialog.h"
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
        EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.expected)
            << c.object->GetRuntimeClass()->m_lpszClassName << " kind of " << c.cls->m_lpszClassName;
    }
    EXPECT_STREQ(undeclared.GetRuntimeClass()->m_lpszClassName, "Base");
}

TEST(RuntimeClass, OnlyDynCreateClassesCreateObjects)
{
    CObject* made = RUNTIME_CLASS(Derived)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Derived)));
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(Base)->CreateObject(), nullptr);
}

} // namespace
