// CCmdTarget: the base of every class that has a message map (windows and
// the application); it finds the handler of a message or command.
#pragma once

#include "mfc/CObject.h"
#include "mfc/MessageMap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    // Runs the handler of the command (control id and notification code) that
    // the message maps list; false when none does.
    virtual BOOL OnCmdMsg(UINT id, int code);

    // The first line of the maps, most derived class first, that handles the
    // message; null when none does.
    const mfc::MessageMapEntry* FindMessageEntry(UINT message) const;

protected:
    static const mfc::MessageMap* GetThisMessageMap();
    virtual const mfc::MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
};
