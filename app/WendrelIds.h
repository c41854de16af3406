// Resource ids of the translator program.
#pragma once
#define IDD_PROGRESS 662
#define IDC_PROGRESS_BAR 20029
#define IDC_PROGRESS_CANCEL 20025
#define IDA_MAIN 563
#define IDI_MAIN 562
#define IDR_MENUBAR 45052
#define IDM_MAIN 664
#define IDB_SPLASH 1011
#define IDC_TOOLS 45049
#define IDC_EDIT 45048
#define IDS_EDIT 203
#define IDS_TOOLS 204
