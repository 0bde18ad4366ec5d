/*
 * Finds handlers in message maps. Each map is an entry table ended by an End entry, and it may
 * name a function that returns a base map. Both searches walk from the object's own map up through
 * these bases and stop at the first match.
 */
#include "mfc/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const mfc::MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const mfc::MessageMapEntry entries[] = {mfc::MessageMapEntry{}};
    static const mfc::MessageMap map{nullptr, entries};
    return &map;
}

const mfc::MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message) const
{
    using Kind = mfc::MessageMapEntry::Kind;
    for (const mfc::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const mfc::MessageMapEntry* e = map->entries; e->kind != Kind::End; ++e) {
            const bool matches = (e->kind == Kind::Message && e->message == message) ||
                                 (e->kind == Kind::Registered && message != 0 && *e->registeredId == message);
            if (matches) {
                return e;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code)
{
    using Kind = mfc::MessageMapEntry::Kind;
    for (const mfc::MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const mfc::MessageMapEntry* e = map->entries; e->kind != Kind::End; ++e) {
            if (e->kind == Kind::Command && e->code == static_cast<UINT>(code) && id >= e->firstId &&
                id <= e->lastId) {
                // The handler gets the id and notification code packed into wParam as WM_COMMAND
                // carries them; only the first matching entry runs.
                e->handler(this, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0);
                return TRUE;
            }
        }
    }
    return FALSE;
}
