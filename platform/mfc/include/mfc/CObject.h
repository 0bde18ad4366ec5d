// CObject: the root of the MFC class tree; objects are deleted through it.
// Run-time classes (DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC, RUNTIME_CLASS,
// IsKindOf) let code test an object's class by its record.
#pragma once

#include "wince/WinTypes.h"

class CObject;

// The record of one class: its name, its base's record and, for classes
// declared with DECLARE_DYNCREATE, a factory. The base is reached through a
// function so that records in different libraries need no start-up order.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    const CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
    // True for this class and for every class it names as its base, directly or not.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // A new object of the class, or null when the class is not dynamically creatable.
    CObject* CreateObject() const;
};

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    static const CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const { return GetThisClass(); }
    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                    \
public:                                                                \
    static const CRuntimeClass* GetThisClass();                        \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                  \
    DECLARE_DYNAMIC(class_name)                                        \
    static CObject* CreateObject();

#define MFC_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, factory)                    \
    const CRuntimeClass* class_name::GetThisClass()                                         \
    {                                                                                       \
        static const CRuntimeClass record{#class_name, static_cast<int>(sizeof(class_name)), \
                                          0xFFFF, factory, &base_class_name::GetThisClass}; \
        return &record;                                                                     \
    }                                                                                       \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return class_name::GetThisClass(); }

// The base named here is the one that IsKindOf follows; it need not be the
// C++ base class.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    MFC_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                 \
    CObject* class_name::CreateObject() { return new class_name; }        \
    MFC_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
