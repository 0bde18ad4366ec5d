// The codes of the menuing message: what the menu and its pages ask the main
// window to do (the message's wParam). One list for the posters and the
// main window that carries them out.
#pragma once

#include <wince/WinTypes.h>

enum MenuingCode : WPARAM {
    MENUING_CLOSE_MENU = 2,
    MENUING_PRINT_FILE = 3,
    MENUING_UPGRADE_FROM_USB = 4,
    MENUING_OUTSIDE_ACTIVITY_BEGINS = 5,
    MENUING_OUTSIDE_ACTIVITY_ENDS = 6,
    MENUING_SHOW_MESSAGE = 7,
    MENUING_PRINT_TEST_LABEL = 9,
    MENUING_PRINT_CONFIG_LABEL = 10,
    MENUING_PRINT_FONT_LIST = 0xb,
    MENUING_DEMO_LABEL = 0xc,
    MENUING_PRINT_GRAPHICS_LIST = 0xf,
    MENUING_IMPORT_FONT = 0x10,
    MENUING_IMPORT_GRAPHIC = 0x11,
    MENUING_DELETE_FONT = 0x12,
    MENUING_DELETE_GRAPHIC = 0x13,
    MENUING_STOP_STANDBY = 0x14,
    MENUING_RESTART_STANDBY = 0x15,
    MENUING_RESTART_PRINT_SERVER = 0x16,
    MENUING_EJECT_AND_CUT = 0x17,
    MENUING_DIALOG_ENDED = 0x18,
};
