// The ids of the dialog demo's resources.
#pragma once

// Apart from the translator's templates, which uiscenario carries too.
#define IDD_GENERAL 7006
#define IDC_LANGUAGE_LABEL 542
#define IDC_LANGUAGE 543
#define IDC_SPLIT_GROUP 553
#define IDC_HORIZONTAL 552
#define IDC_VERTICAL 554
#define IDC_AUTO_TRANSLATE 520
#define IDC_WORD_GRABBER 548
#define IDC_SHOW_TIPS 570
#define IDC_IDLE_TRANSLATE 571
#define IDC_NAME_LABEL 561
#define IDC_NAME 560
#define IDC_TAP_HERE 562
#define IDC_COLOUR 610
#define IDC_MENU 600
#define IDC_HELP 9
