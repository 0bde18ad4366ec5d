// How the library's routines reach the application: its main window, when
// that is a KZMainWnd, and the drawing core that the window's ESControl owns.
#pragma once

class KZMainWnd;
class YInterface;

// Null when the application has no main window of this kind.
KZMainWnd* MainKZWnd();
// Null without such a main window, or when it has no ESControl.
YInterface* MainDrawingCore();
