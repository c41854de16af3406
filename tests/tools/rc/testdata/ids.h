#define IDD_PROGRESS 662
#define IDC_BAR 1001 // the bar
#define IDS_HELLO (100 + 2)
