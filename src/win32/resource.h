// Numbers of the Windows resources and controls, shared by the resource script and the dialog code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN 102
#define IDS_SOCKETS_INIT_FAILED 103
#define IDR_MAINFRAME 128

// The system-menu command of the About item; its four low bits are clear, as WM_SYSCOMMAND requires.
#define IDM_ABOUTBOX 0x0010

#define IDC_PERIOD 1001
#define IDC_CLOCK 1002
#define IDC_START_HOUR 1003
#define IDC_START_HOUR_SPIN 1004
#define IDC_START_MIN 1005
#define IDC_START_MIN_SPIN 1006
#define IDC_START_SEC 1007
#define IDC_START_SEC_SPIN 1008
#define IDC_START_TENTHS 1009
#define IDC_START_TENTHS_SPIN 1010
#define IDC_ADDITIONAL 1011
#define IDC_ADDITIONAL_SPIN 1012
#define IDC_UPDATE_ADDITIONAL 1013
#define IDC_SCORE1 1014
#define IDC_SCORE1_SPIN 1015
#define IDC_SCORE2 1016
#define IDC_SCORE2_SPIN 1017
#define IDC_PORT 1018
#define IDC_PORT_SPIN 1019
#define IDC_RUN_AT_PORT 1020
// The shoot-out's controls: always in the template, shown only when the format ends in penalties.
#define IDC_KICK1_SCORED 1021
#define IDC_KICK1_MISSED 1022
#define IDC_KICK2_SCORED 1023
#define IDC_KICK2_MISSED 1024
#define IDC_STATUS_LINE 1025
#define IDC_UNDO_KICK 1026
// The team names over the score fields, empty without teams.
#define IDC_TEAM1_NAME 1027
#define IDC_TEAM2_NAME 1028

