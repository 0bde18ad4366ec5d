// The main window's side of the menu: the commands that the menu pages post
// with the menuing message. Labels print only while the printer is ready;
// fonts and graphics are imported into their store and deleted from it.
#include "CTovraMainWnd.h"
#include "MenuingCodes.h"

#include "CLogging.h"
#include "CTovraApp.h"
#include "CMenuNodePrintTest.h"
#include "CSessionManager.h"
#include "CTovraMenu.h"
#include "GraphicsStore.h"
#include "TovraIdleWnd.h"
#include "TovraSupport.h"

#include "easel/ImageFile.h"
#include "jobgate/YServerInterface.h"
#include "wince/DeviceFolder.h"

namespace {

constexpr COrbelPrinter::AppMessage_t kNoGraphics = COrbelPrinter::AppMessage_t(9617);

// Refused store commands are written here.
constexpr const wchar_t* kStoreLogName = L"STORE_ERROR_LOG.TXT";

bool IsGated(WPARAM code)
{
    switch (code) {
    case MENUING_PRINT_TEST_LABEL:
    case MENUING_PRINT_CONFIG_LABEL:
    case MENUING_PRINT_FONT_LIST:
    case MENUING_DEMO_LABEL:
    case MENUING_PRINT_GRAPHICS_LIST:
        return true;
    default:
        return false;
    }
}

bool CarriesPath(WPARAM code)
{
    return code == MENUING_PRINT_FILE || (code >= MENUING_IMPORT_FONT && code <= MENUING_DELETE_GRAPHIC);
}

bool CarriesNames(WPARAM code)
{
    return code == MENUING_PRINT_FONT_LIST || code == MENUING_PRINT_GRAPHICS_LIST;
}

} // namespace

// A store on the SD card and the pop-up texts of its commands.
struct CTovraMainWnd::StoreFolder {
    const wchar_t* folder;
    UINT importing;
    UINT imported;
    UINT notImported;
    UINT deleted;
    UINT notDeleted;
    bool fonts;
};

namespace {

const CTovraMainWnd::StoreFolder kFontStore{L"\\SD\\Store\\Fonts\\", 2201, 2202, 2203, 2206, 2209, true};
const CTovraMainWnd::StoreFolder kGraphicsStore{GRAPHICS_STORE_FOLDER, 2200, 2204, 2205, 2207, 2208, false};

// The file's name in the store when path names one directly in it; empty
// when it leads anywhere else.
CString NameInStore(const CTovraMainWnd::StoreFolder& store, const CString& path)
{
    const CString folder(store.folder);
    if (path.GetLength() <= folder.GetLength() || path.Left(folder.GetLength()).CompareNoCase(folder) != 0) {
        return CString();
    }
    const CString name = path.Mid(folder.GetLength());
    return IsGraphicsStoreFileName(name) ? name : CString();
}

// The graphic reads as an image a label prints.
bool IsPrintableGraphic(const CString& path)
{
    const auto file = wince::MapCePath(path.str());
    std::wstring error;
    return file && easel::LoadImageFile(*file, error) != nullptr;
}

void LogRefusal(const wchar_t* what, const CString& path)
{
    CLogging(kStoreLogName).Log(CString(what) + L": " + path);
}

} // namespace

void CTovraMainWnd::FreeQueuedMenuingData()
{
    MSG msg;
    while (::PeekMessage(&msg, m_hWnd, TovraMainWndMenuingMsgId, TovraMainWndMenuingMsgId, PM_REMOVE)) {
        const WPARAM code = msg.wParam & 0xFF;
        if (CarriesPath(code)) menuing_data::TakePath(msg.lParam);
        if (CarriesNames(code)) menuing_data::TakeNameList(msg.lParam);
    }
}

LRESULT CTovraMainWnd::OnMenuingMsg(WPARAM wParam, LPARAM lParam)
{
    const WPARAM code = wParam & 0xFF;
    // What the page posted is ours from here, whatever becomes of the request.
    std::unique_ptr<CString> path = CarriesPath(code) ? menuing_data::TakePath(lParam) : nullptr;
    std::unique_ptr<menuing_data::NameList> names = CarriesNames(code) ? menuing_data::TakeNameList(lParam) : nullptr;
    if (IsGated(code) && !IsReadyForLabels()) {
        return 0; // the printer is busy: dropped
    }
    switch (code) {
    case MENUING_CLOSE_MENU:
        // The menu keeps its place for the next time.
        if (m_pTovraMenu && m_pTovraMenu->IsWindowVisible()) {
            ShowIdleScreen();
        }
        break;
    case MENUING_PRINT_FILE:
        if (path) {
            PrintFile(*path);
        }
        CloseMenuAndGoIdle();
        break;
    case MENUING_OUTSIDE_ACTIVITY_BEGINS:
        m_bOutsideActivity = true;
        break;
    case MENUING_OUTSIDE_ACTIVITY_ENDS:
        m_bOutsideActivity = false;
        RestartStandbyTimer();
        break;
    case MENUING_SHOW_MESSAGE:
        if (!ShowDueReminder(static_cast<COrbelPrinter::AppMessage_t>(lParam))) {
            ShowMessageOfCode(static_cast<COrbelPrinter::AppMessage_t>(lParam));
        }
        break;
    case MENUING_PRINT_TEST_LABEL:
        PrintTestLabel();
        break;
    case MENUING_PRINT_CONFIG_LABEL:
        PrintConfigurationLabel();
        CloseMenuAndGoIdle();
        break;
    case MENUING_PRINT_FONT_LIST:
        ShowStatusState(TovraIdleWnd::PARSING_STATE);
        m_pSessionManager->PrintFontLabel(names.get());
        CloseMenuAndGoIdle();
        break;
    case MENUING_DEMO_LABEL:
        CloseMenuAndGoIdle();
        break;
    case MENUING_PRINT_GRAPHICS_LIST:
        PrintGraphicsList(names.get());
        CloseMenuAndGoIdle();
        break;
    default:
        RunMenuCommand(code, path.get());
        break;
    }
    return 0;
}

void CTovraMainWnd::RunMenuCommand(WPARAM code, const CString* path)
{
    switch (code) {
    case MENUING_IMPORT_FONT:
    case MENUING_IMPORT_GRAPHIC:
        if (path) {
            ImportStoreFile(code == MENUING_IMPORT_FONT ? kFontStore : kGraphicsStore, *path);
        }
        break;
    case MENUING_DELETE_FONT:
    case MENUING_DELETE_GRAPHIC:
        if (path) {
            DeleteStoreFile(code == MENUING_DELETE_FONT ? kFontStore : kGraphicsStore, *path);
        }
        break;
    case MENUING_STOP_STANDBY:
        StopStandbyTimer();
        break;
    case MENUING_RESTART_STANDBY:
        RestartStandbyTimer();
        break;
    case MENUING_RESTART_PRINT_SERVER:
        // The cut setting changed: the server starts again with it.
        if (m_bPrintServerStarted) {
            m_bPrintServerStarted = false;
            if (m_pPrintServer) {
                m_pPrintServer->StopServer();
            }
            StartPrintServer();
        }
        break;
    case MENUING_EJECT_AND_CUT:
        TovraSupport::EjectAndCut();
        break;
    case MENUING_DIALOG_ENDED:
        CloseMenuAndGoIdle();
        break;
    case MENUING_UPGRADE_FROM_USB:
        UpgradeFromUSB();
        break;
    default:
        break;
    }
}

bool CTovraMainWnd::IsReadyForLabels() const
{
    if (!m_pIdleWnd) {
        return false;
    }
    const int state = m_pIdleWnd->GetState();
    return state == TovraIdleWnd::READY_STATE || state == TovraIdleWnd::READY_STATE_USBONLY ||
           state == TovraIdleWnd::INITIALIZING_STATE;
}

void CTovraMainWnd::PrintTestLabel()
{
    ShowStatusState(TovraIdleWnd::PARSING_STATE);
    CMenuNodePrintTest::DoPrint();
    m_pIdleWnd->SetState(TovraIdleWnd::READY_STATE);
    ShowScreenOfMode();
}

void CTovraMainWnd::PrintGraphicsList(menuing_data::NameList* names)
{
    if (!names || names->IsEmpty()) {
        PostMessage(m_nMenuingMsgId, MENUING_SHOW_MESSAGE, kNoGraphics);
        return;
    }
    ShowStatusState(TovraIdleWnd::PARSING_STATE);
    m_pSessionManager->PrintGraphicsLabel(names);
}

CTovraPopupMsgDlg* CTovraMainWnd::ShowStorePopup()
{
    m_pStorePopup = std::make_unique<CTovraPopupMsgDlg>(this, CString(), true);
    return m_pStorePopup.get();
}

void CTovraMainWnd::ImportStoreFile(const StoreFolder& store, const CString& source)
{
    CString folder(store.folder);
    TovraSupport::createUSBDirectory(folder);
    CTovraPopupMsgDlg* popup = ShowStorePopup();
    popup->setMessageSubText1(TovraSupport::getLoadStringResource(store.importing));
    // The file lands in the store under its bare name, or not at all.
    const CString name = TovraSupport::getOnlyFileName(source);
    bool imported = false;
    if (!IsGraphicsStoreFileName(name)) {
        LogRefusal(L"Import refused, not a plain file name", source);
    } else if (store.fonts && !IsUsableFontFile(source)) {
        // Asked before the store is touched: a bad file never replaces a
        // font or a graphic of its name.
        LogRefusal(L"Import refused, not a font that can be used", source);
    } else if (!store.fonts && !IsPrintableGraphic(source)) {
        LogRefusal(L"Import refused, not a PNG or BMP image that can be printed", source);
    } else {
        CArray<CString> files;
        files.Add(source);
        const bool copied = TovraSupport::CopyFiles(files, folder, popup) >= 1;
        imported = copied && (!store.fonts || RegisterFontFile(folder + name));
        if (copied && !imported) {
            // A font that does not register must not stay for a label to use.
            DeleteFile(folder + name);
            UnregisterFontFile(folder + name);
            LogRefusal(L"Import refused, not a font that can be used", source);
        }
    }
    popup->updateDialogMessageText(TovraSupport::getLoadStringResource(imported ? store.imported : store.notImported));
}

void CTovraMainWnd::DeleteStoreFile(const StoreFolder& store, const CString& path)
{
    CTovraPopupMsgDlg* popup = ShowStorePopup();
    bool deleted = false;
    if (NameInStore(store, path).IsEmpty()) {
        LogRefusal(L"Delete refused outside the store", path);
    } else {
        CArray<CString> files;
        files.Add(path);
        deleted = TovraSupport::DeleteFiles(files) >= 1;
    }
    if (!deleted) {
        popup->updateDialogMessageText(TovraSupport::getLoadStringResource(store.notDeleted));
        return;
    }
    popup->updateDialogMessageText(TovraSupport::getLoadStringResource(store.deleted));
    // Only a font whose file is gone leaves the system.
    if (store.fonts) {
        UnregisterFontFile(path);
        m_pTovraMenu->RefreshFontList();
    } else {
        m_pTovraMenu->RefreshGraphicsList();
    }
}
