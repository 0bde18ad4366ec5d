// MenuTreeBuilder: TovraII's menu tree as data. Each list is one table of
// rows (caption, icon, flags, the page that makes the row, its value text,
// the list below it), built by one loop; lists made of numbers, languages or
// counters have a loop of their own. Which lists and rows a printer gets
// follows its model (the partial front panel) and its cutter. The values,
// flags and default indices are read from the settings model at build time.
#pragma once

#include "CMenuNode.h"

#include <span>
#include <vector>

class CTovraMenu;
class TovraPrinterProperties;

class MenuTreeBuilder {
public:
    // Row flags.
    static constexpr unsigned SUB_MENU = 1;
    static constexpr unsigned LEAF = 2;
    static constexpr unsigned REVOLVING = 4;
    static constexpr unsigned PROTECTED = 8;

    // The first row is at firstRow; each further row one rowHeight lower.
    MenuTreeBuilder(CTovraMenu& menu, const RECT& firstRow, int rowHeight, const LOGFONTW* font);

    // The top list under root, and every list below it.
    void AddTopList(CMenuNode* root);

    // What a table row's maker is given.
    struct Row {
        RECT rect;
        int icon;
        CString caption;
    };
    using MakeRow = CMenuNode* (*)(MenuTreeBuilder&, const Row&);
    using ValueText = CString (*)(MenuTreeBuilder&);
    using AddList = void (MenuTreeBuilder::*)(CMenuNode*);
    struct RowSpec {
        UINT caption = 0;
        UINT icon = 0;
        unsigned flags = 0;
        // The page of the row; null for a plain row.
        MakeRow make = nullptr;
        // The value text of a plain row; null for a row without one.
        ValueText value = nullptr;
        // The list below the row; null for none (or one the page builds).
        AddList list = nullptr;
    };

private:
    void AddRows(CMenuNode* parent, std::span<const RowSpec> rows);
    // Makes row the position-th child of parent with the flags.
    CMenuNode* Place(CMenuNode* parent, int position, CMenuNode* row, unsigned flags);
    // A plain row with (or without, for null) a value text.
    CMenuNode* PlainRow(int position, const CString& caption, const CString* value, UINT icon = 0);
    RECT RowRect(int position) const;

    void AddStatusInfoList(CMenuNode* parent);
    void AddVersionsList(CMenuNode* parent);
    void AddOutputList(CMenuNode* parent);
    void AddCutList(CMenuNode* parent);
    void AddMirrorList(CMenuNode* parent);
    void AddOffsetList(CMenuNode* parent);
    void AddPrinterSettingsList(CMenuNode* parent);
    void AddLanguageList(CMenuNode* parent);
    void AddUnitsList(CMenuNode* parent);
    void AddStandbyList(CMenuNode* parent);
    void AddDateTimeList(CMenuNode* parent);
    void AddDateList(CMenuNode* parent);
    void AddTimeList(CMenuNode* parent);
    void AddTimeFormatList(CMenuNode* parent);
    void AddConnectionList(CMenuNode* parent);
    void AddToolsList(CMenuNode* parent);
    void AddImportList(CMenuNode* parent);
    void AddDeleteList(CMenuNode* parent);
    void AddPasswordList(CMenuNode* parent);
    void AddProtectionList(CMenuNode* parent);
    void AddDiagnosticsList(CMenuNode* parent);
    void AddSensorsList(CMenuNode* parent);
    void AddCopyLogsList(CMenuNode* parent);
    void AddKeyboardList(CMenuNode* parent);
    void AddLifetimeList(CMenuNode* parent);
    void AddAdvancedList(CMenuNode* parent);
    void AddPebList(CMenuNode* parent);
    void AddPebValuesList(CMenuNode* parent);
    void AddPebRestoreList(CMenuNode* parent);
    // A date or time part with its list of values, opened on the stored
    // value.
    void AddDatePart(CMenuNode* parent, int position, UINT caption, int item, const std::vector<CString>& values);
    // The index of the drawing library's language among the languages file's
    // English names; 0 when it is not there.
    int CurrentLanguageIndex() const;

    CTovraMenu& m_menu;
    TovraPrinterProperties& m_settings;
    RECT m_firstRow;
    int m_nRowHeight;
    LOGFONTW m_font{};
    UINT m_nMenuingMsg;
    bool m_bPartialUi;
};
