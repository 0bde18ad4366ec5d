/*
 * A static placeholder control that, once subclassed, creates a KZListBox panel in the same parent
 * window and forwards its item, selection and look calls to that panel. Before the panel exists,
 * each call answers as for an empty list: 0 items, index -1 and empty strings. The list's
 * selection callback is this control's SelHandler, which raises the control's own handler unless a
 * caller has installed a handler of its own through SelectionHandler.
 */
#include "KZListBox.h"

#include "KZSettings.h"

IMPLEMENT_DYNAMIC(KZListBoxControl, CEStatic)

KZListBoxControl::KZListBoxControl(int listControlId, bool multiSelect)
    : m_nListControlId(listControlId), m_bMultiSelect(multiSelect), m_nItemHeight(OrbelSettings()->m_nListItemHeight)
{
}

KZListBoxControl::~KZListBoxControl() = default;

void KZListBoxControl::PreSubclassWindow()
{
    CEStatic::PreSubclassWindow();
    CWnd* parent = GetParent();
    auto* dialog = parent && parent->IsKindOf(RUNTIME_CLASS(CEDialog)) ? static_cast<CEDialog*>(parent) : nullptr;
    // The panel's owning dialog is passed only when the parent is a CEDialog, but the panel is
    // created in the parent either way.
    m_pListBox = std::make_unique<KZListBox>(KZListBox::IDD, dialog, m_nListControlId);
    // The stored item height is given to the list only in multi-select; otherwise the list keeps
    // the height it took from the settings.
    if (m_bMultiSelect) {
        m_pListBox->MultiSelect(true);
        m_pListBox->ItemHeight(m_nItemHeight);
    }
    m_pListBox->Create(KZListBox::IDD, parent);
    m_pListBox->Visible(true);
    m_pListBox->SelectionHandler(SelHandler, this);
}

void KZListBoxControl::SelHandler(KZListBox*, void* user)
{
    auto* self = static_cast<KZListBoxControl*>(user);
    if (!self->m_bOwnHandler) {
        self->InvokeControlHandler(0);
    }
}

void KZListBoxControl::SelectionHandler(KZListBox::SelectionFn handler, void* user)
{
    // From here the caller's handler replaces SelHandler on the list, and SelHandler stays silent
    // if it still runs.
    m_bOwnHandler = true;
    if (m_pListBox) {
        m_pListBox->SelectionHandler(handler, user);
    }
}

int KZListBoxControl::AddString(const wchar_t* text)
{
    return m_pListBox ? m_pListBox->AddString(text, -1) : -1;
}

int KZListBoxControl::DeleteString(unsigned index)
{
    return m_pListBox ? m_pListBox->DeleteString(index) : -1;
}

int KZListBoxControl::GetCount() const
{
    return m_pListBox ? m_pListBox->GetCount() : 0;
}

int KZListBoxControl::GetText(int index, CString& text) const
{
    // An index out of range leaves text unchanged.
    if (m_pListBox && index >= 0 && index < m_pListBox->GetCount()) {
        text = m_pListBox->Items()[index];
    }
    return -1;
}

int KZListBoxControl::FindStringExact(int start, const wchar_t* text) const
{
    return m_pListBox ? m_pListBox->FindStringExact(start, text) : -1;
}

const CArray<CString, CString>& KZListBoxControl::Items() const
{
    // A shared empty array, returned while no list exists.
    static const CArray<CString, CString> kNone;
    return m_pListBox ? m_pListBox->Items() : kNone;
}

void KZListBoxControl::Items(const CArray<CString, CString>& items, bool notify)
{
    if (m_pListBox) {
        m_pListBox->Items(items, notify);
    }
}

void KZListBoxControl::ResetContent()
{
    // Goes through Items, so the rows and scroll bar are refreshed after emptying.
    Items(CArray<CString, CString>(), false);
}

int KZListBoxControl::SelectedIndex() const
{
    return m_pListBox ? m_pListBox->SelectedIndex() : -1;
}

void KZListBoxControl::SelectedIndex(int index, bool notify)
{
    if (m_pListBox) {
        m_pListBox->SelectedIndex(index, notify);
    }
}

CString KZListBoxControl::SelectedString() const
{
    return m_pListBox ? m_pListBox->SelectedString() : CString();
}

bool KZListBoxControl::SelectedString(const CString& text)
{
    return m_pListBox && m_pListBox->SelectedString(text, false);
}

namespace {

// What a control without its list answers: nothing chosen.
CArray<CString, CString>& NoStrings()
{
    static CArray<CString, CString> none;
    // Emptied on each call, since callers receive it by non-const reference and may have filled
    // it.
    none.RemoveAll();
    return none;
}

} // namespace

CArray<CString, CString>& KZListBoxControl::SelectedStrings()
{
    return m_pListBox ? m_pListBox->SelectedStrings() : NoStrings();
}

CArray<CString, CString>& KZListBoxControl::DeselectedStrings()
{
    return m_pListBox ? m_pListBox->DeselectedStrings() : NoStrings();
}

void KZListBoxControl::SelectionOnScroll(bool select)
{
    if (m_pListBox) {
        m_pListBox->SelectionOnScroll(select);
    }
}

void KZListBoxControl::SetScrollbarToStartOnDeselect(bool toStart)
{
    if (m_pListBox) {
        m_pListBox->SetScrollbarToStartOnDeselect(toStart);
    }
}

int KZListBoxControl::ItemHeight() const
{
    // Before the list exists, this is the height taken from the settings at construction.
    return m_pListBox ? m_pListBox->ItemHeight() : m_nItemHeight;
}

void KZListBoxControl::Visible(bool visible)
{
    if (m_pListBox) {
        m_pListBox->Visible(visible);
    }
}
