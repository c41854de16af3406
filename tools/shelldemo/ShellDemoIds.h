#pragma once

// Resource ids apart from the other demos' (uiscenario links them all).
#define IDD_DEMO_OPTIONS 7101
#define IDM_DEMO_MAIN 7102
#define IDR_DEMO_MENUBAR 7103
#define IDS_DEMO_EDIT 7104
#define IDS_DEMO_TOOLS 7105
#define IDC_DEMO_TOOLS 45049
#define IDC_DEMO_EDIT 45048
#define IDC_DEMO_TEXT 7106
