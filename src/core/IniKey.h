/*
 * Expands one macro list into both the enum of setting ids and the table of their value types, so
 * an entry's place in the list fixes its id in both. Two families of fifty slots lie in the list
 * as adjacent pairs, and small functions reach a slot by stepping two ids at a time from the first
 * pair. iniKeyValid bounds an id before the type table is indexed with it. The static_asserts at
 * the end stop the build when an entry added or removed shifts one of the checked ids.
 */
#pragma once

// Every setting of the program: its id, its key in the ini file (the id's name), its value
// type and its default, in one list. Ids count from 1 in the order of the list; id 0 (_INI)
// and the id after the last (_END) only bound the table and never hold a value.
//
// Defaults marked "computed" are worked out by IniMng::setDefault (machine memory, fonts,
// programs, the per-mode lists); the value given here is only their neutral starting value.
//
// The list is expanded with X(name, type, default); type is one of the IniType names and
// default an expression of that type (QString / QStringList / QList need their Qt
// headers where the list is expanded with its defaults).

#include <QtGlobal>

// clang-format off
#define RUVO_INI_KEYS(X) \
    X(VERSION, String, "6.1.0") \
    X(BIN_DIR, String, "./") \
    X(B_LOG, Bool, false) \
    X(LANG, String, "ja") \
    X(NODE_LEVEL_DEF, Int, 1) \
    X(EDGE_LEVEL_DEF, Int, 1) \
    X(FC_NSIZE, Int, 128) \
    X(FC_N_DIV_X, Int, 4) \
    X(FC_N_DIV_Y, Int, 4) \
    X(FC_COLOR_VAL_SAMP, Int, 32) \
    X(DP_SIM_VAL_SINGLE, Bool, true) \
    X(FRM_MODE_ORG_LIST, StringList, QStringList()) \
    X(FRM_B_MODE_ORG_LIST, BoolList, QList<bool>()) \
    X(USER_MODE_NAME_ORG_LIST, StringList, QStringList()) \
    X(USER_MODE_EXPLAIN_ORG_LIST, StringList, QStringList()) \
    X(USER_MODE_SUFFIX_ORG_LIST, StringList, QStringList()) \
    X(FRM_MODE_LIST, StringList, (QStringList{"BIN_FILE", "AVGHASH_FILE.16", "OPENCV_FILE.2", "--", "BIN_GROUP", "AVGHASH_GROUP.17", "OPENCV_GROUP.12"})) \
    X(I_MODE, Int, 0) \
    X(USER_MODE_NAME_LIST, StringList, QStringList()) \
    X(USER_MODE_EXPLAIN_LIST, StringList, QStringList()) \
    X(USER_MODE_SUFFIX_LIST, StringList, QStringList()) \
    X(ACT_MODE_OPENCV0_DETECTOR, Int, 0) \
    X(ACT_MODE_OPENCV0_ETC, StringList, (QStringList{"ファイル - EIGEN", "(モード説明)", ".egn_f.ruvo"})) \
    X(ACT_MODE_OPENCV1_DETECTOR, Int, 1) \
    X(ACT_MODE_OPENCV1_ETC, StringList, (QStringList{"ファイル - Harris", "(モード説明)", ".hrr_f.ruvo"})) \
    X(ACT_MODE_OPENCV2_DETECTOR, Int, 2) \
    X(ACT_MODE_OPENCV2_ETC, StringList, (QStringList{"ファイル - FAST", "(モード説明)", ".fst_f.ruvo"})) \
    X(ACT_MODE_OPENCV3_DETECTOR, Int, 3) \
    X(ACT_MODE_OPENCV3_ETC, StringList, (QStringList{"ファイル - STAR", "(モード説明)", ".str_f.ruvo"})) \
    X(ACT_MODE_OPENCV4_DETECTOR, Int, 4) \
    X(ACT_MODE_OPENCV4_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV5_DETECTOR, Int, 5) \
    X(ACT_MODE_OPENCV5_ETC, StringList, (QStringList{"ファイル - SURF", "(モード説明)", ".srf_f.ruvo"})) \
    X(ACT_MODE_OPENCV6_DETECTOR, Int, 6) \
    X(ACT_MODE_OPENCV6_ETC, StringList, (QStringList{"ファイル - MSER", "(モード説明)", ".msr_f.ruvo"})) \
    X(ACT_MODE_OPENCV7_DETECTOR, Int, 7) \
    X(ACT_MODE_OPENCV7_ETC, StringList, (QStringList{"ファイル - ORB", "(モード説明)", ".orb_f.ruvo"})) \
    X(ACT_MODE_OPENCV8_DETECTOR, Int, 5) \
    X(ACT_MODE_OPENCV8_ETC, StringList, (QStringList{"フォルダ - SURF(簡易)", "(モード説明)", ".srf_dp.ruvo"})) \
    X(ACT_MODE_OPENCV9_DETECTOR, Int, 5) \
    X(ACT_MODE_OPENCV9_ETC, StringList, (QStringList{"フォルダ - SURF(全て)", "(モード説明)", ".srf_df.ruvo"})) \
    X(ACT_MODE_OPENCV10_DETECTOR, Int, 5) \
    X(ACT_MODE_OPENCV10_ETC, StringList, (QStringList{"フォルダZIP - SURF", "(モード説明)", ".srf_g.ruvo"})) \
    X(ACT_MODE_OPENCV11_DETECTOR, Int, 8) \
    X(ACT_MODE_OPENCV11_ETC, StringList, (QStringList{"ファイル - BRISK", "(モード説明)", ".bri.ruvo"})) \
    X(ACT_MODE_OPENCV12_DETECTOR, Int, 2) \
    X(ACT_MODE_OPENCV12_ETC, StringList, (QStringList{"フォルダZIP - FAST", "(モード説明)", ".fst_g.ruvo"})) \
    X(ACT_MODE_OPENCV13_DETECTOR, Int, 6) \
    X(ACT_MODE_OPENCV13_ETC, StringList, (QStringList{"フォルダZIP - MSER", "(モード説明)", ".msr_g.ruvo"})) \
    X(ACT_MODE_OPENCV14_DETECTOR, Int, 7) \
    X(ACT_MODE_OPENCV14_ETC, StringList, (QStringList{"フォルダZIP - ORB", "(モード説明)", ".orb_g.ruvo"})) \
    X(ACT_MODE_OPENCV15_DETECTOR, Int, 8) \
    X(ACT_MODE_OPENCV15_ETC, StringList, (QStringList{"フォルダZIP - BRISK", "(モード説明)", ".bri_g.ruvo"})) \
    X(ACT_MODE_OPENCV16_DETECTOR, Int, 9) \
    X(ACT_MODE_OPENCV16_ETC, StringList, (QStringList{"ファイル - AvgHash", "(モード説明)", ".ah_f.ruvo"})) \
    X(ACT_MODE_OPENCV17_DETECTOR, Int, 9) \
    X(ACT_MODE_OPENCV17_ETC, StringList, (QStringList{"フォルダZIP - AvgHash", "(モード説明)", ".ah_g.ruvo"})) \
    X(ACT_MODE_OPENCV18_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV18_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV19_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV19_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV20_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV20_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV21_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV21_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV22_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV22_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV23_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV23_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV24_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV24_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV25_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV25_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV26_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV26_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV27_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV27_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV28_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV28_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV29_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV29_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV30_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV30_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV31_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV31_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV32_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV32_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV33_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV33_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV34_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV34_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV35_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV35_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV36_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV36_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV37_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV37_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV38_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV38_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV39_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV39_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV40_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV40_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV41_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV41_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV42_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV42_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV43_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV43_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV44_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV44_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV45_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV45_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV46_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV46_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV47_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV47_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV48_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV48_ETC, StringList, QStringList()) \
    X(ACT_MODE_OPENCV49_DETECTOR, Int, -1) \
    X(ACT_MODE_OPENCV49_ETC, StringList, QStringList()) \
    X(IMGF_MAX_SIZE_W_DEF, Int, 256) \
    X(IMGF_MAX_SIZE_H_DEF, Int, 256) \
    X(IMGF_W_DIV_DEF, Int, 10) \
    X(IMGF_H_DIV_DEF, Int, 10) \
    X(IMGF_A_DIV_DEF, Int, 8) \
    X(IMGF_N_LIMIT, Int, 40) \
    X(IMGF_SIZE_LIMIT_RATE, Double, 0.9) \
    X(IMGF_GAUSSIAN_DEF, Int, 0) \
    X(USER0_DETECTOR, StringList, (QStringList{"EIGEN", "1000", "0.01", "1.0", "3", "0.04"})) \
    X(USER0_FS, StringList, (QStringList{"256", "256", "10", "10", "8", "40", "0.90", "0"})) \
    X(USER1_DETECTOR, StringList, (QStringList{"HARRIS", "1000", "0.01", "1.0", "3", "0.04"})) \
    X(USER1_FS, StringList, QStringList()) \
    X(USER2_DETECTOR, StringList, (QStringList{"FAST", "1", "true"})) \
    X(USER2_FS, StringList, QStringList()) \
    X(USER3_DETECTOR, StringList, (QStringList{"STAR", "16", "30", "10", "8", "5"})) \
    X(USER3_FS, StringList, QStringList()) \
    X(USER4_DETECTOR, StringList, QStringList()) \
    X(USER4_FS, StringList, QStringList()) \
    X(USER5_DETECTOR, StringList, (QStringList{"SURF", "400", "3", "4"})) \
    X(USER5_FS, StringList, QStringList()) \
    X(USER6_DETECTOR, StringList, (QStringList{"MSER", "4", "5", "100", ".25", ".2", "100", "1.00", ".003", "5"})) \
    X(USER6_FS, StringList, QStringList()) \
    X(USER7_DETECTOR, StringList, (QStringList{"ORB", "100", "2.0", "4", "1", "0", "2", "0", "4"})) \
    X(USER7_FS, StringList, QStringList()) \
    X(USER8_DETECTOR, StringList, (QStringList{"BRISK", "30", "3", "1.0"})) \
    X(USER8_FS, StringList, QStringList()) \
    X(USER9_DETECTOR, StringList, (QStringList{"AVGHASH", "8"})) \
    X(USER9_FS, StringList, QStringList()) \
    X(USER10_DETECTOR, StringList, QStringList()) \
    X(USER10_FS, StringList, QStringList()) \
    X(USER11_DETECTOR, StringList, QStringList()) \
    X(USER11_FS, StringList, QStringList()) \
    X(USER12_DETECTOR, StringList, QStringList()) \
    X(USER12_FS, StringList, QStringList()) \
    X(USER13_DETECTOR, StringList, QStringList()) \
    X(USER13_FS, StringList, QStringList()) \
    X(USER14_DETECTOR, StringList, QStringList()) \
    X(USER14_FS, StringList, QStringList()) \
    X(USER15_DETECTOR, StringList, QStringList()) \
    X(USER15_FS, StringList, QStringList()) \
    X(USER16_DETECTOR, StringList, QStringList()) \
    X(USER16_FS, StringList, QStringList()) \
    X(USER17_DETECTOR, StringList, QStringList()) \
    X(USER17_FS, StringList, QStringList()) \
    X(USER18_DETECTOR, StringList, QStringList()) \
    X(USER18_FS, StringList, QStringList()) \
    X(USER19_DETECTOR, StringList, QStringList()) \
    X(USER19_FS, StringList, QStringList()) \
    X(USER20_DETECTOR, StringList, QStringList()) \
    X(USER20_FS, StringList, QStringList()) \
    X(USER21_DETECTOR, StringList, QStringList()) \
    X(USER21_FS, StringList, QStringList()) \
    X(USER22_DETECTOR, StringList, QStringList()) \
    X(USER22_FS, StringList, QStringList()) \
    X(USER23_DETECTOR, StringList, QStringList()) \
    X(USER23_FS, StringList, QStringList()) \
    X(USER24_DETECTOR, StringList, QStringList()) \
    X(USER24_FS, StringList, QStringList()) \
    X(USER25_DETECTOR, StringList, QStringList()) \
    X(USER25_FS, StringList, QStringList()) \
    X(USER26_DETECTOR, StringList, QStringList()) \
    X(USER26_FS, StringList, QStringList()) \
    X(USER27_DETECTOR, StringList, QStringList()) \
    X(USER27_FS, StringList, QStringList()) \
    X(USER28_DETECTOR, StringList, QStringList()) \
    X(USER28_FS, StringList, QStringList()) \
    X(USER29_DETECTOR, StringList, QStringList()) \
    X(USER29_FS, StringList, QStringList()) \
    X(USER30_DETECTOR, StringList, QStringList()) \
    X(USER30_FS, StringList, QStringList()) \
    X(USER31_DETECTOR, StringList, QStringList()) \
    X(USER31_FS, StringList, QStringList()) \
    X(USER32_DETECTOR, StringList, QStringList()) \
    X(USER32_FS, StringList, QStringList()) \
    X(USER33_DETECTOR, StringList, QStringList()) \
    X(USER33_FS, StringList, QStringList()) \
    X(USER34_DETECTOR, StringList, QStringList()) \
    X(USER34_FS, StringList, QStringList()) \
    X(USER35_DETECTOR, StringList, QStringList()) \
    X(USER35_FS, StringList, QStringList()) \
    X(USER36_DETECTOR, StringList, QStringList()) \
    X(USER36_FS, StringList, QStringList()) \
    X(USER37_DETECTOR, StringList, QStringList()) \
    X(USER37_FS, StringList, QStringList()) \
    X(USER38_DETECTOR, StringList, QStringList()) \
    X(USER38_FS, StringList, QStringList()) \
    X(USER39_DETECTOR, StringList, QStringList()) \
    X(USER39_FS, StringList, QStringList()) \
    X(USER40_DETECTOR, StringList, QStringList()) \
    X(USER40_FS, StringList, QStringList()) \
    X(USER41_DETECTOR, StringList, QStringList()) \
    X(USER41_FS, StringList, QStringList()) \
    X(USER42_DETECTOR, StringList, QStringList()) \
    X(USER42_FS, StringList, QStringList()) \
    X(USER43_DETECTOR, StringList, QStringList()) \
    X(USER43_FS, StringList, QStringList()) \
    X(USER44_DETECTOR, StringList, QStringList()) \
    X(USER44_FS, StringList, QStringList()) \
    X(USER45_DETECTOR, StringList, QStringList()) \
    X(USER45_FS, StringList, QStringList()) \
    X(USER46_DETECTOR, StringList, QStringList()) \
    X(USER46_FS, StringList, QStringList()) \
    X(USER47_DETECTOR, StringList, QStringList()) \
    X(USER47_FS, StringList, QStringList()) \
    X(USER48_DETECTOR, StringList, QStringList()) \
    X(USER48_FS, StringList, QStringList()) \
    X(USER49_DETECTOR, StringList, QStringList()) \
    X(USER49_FS, StringList, QStringList()) \
    X(KDTREE_NLEAF, Int, 0) \
    X(KDTREE_NLOOP_SEARCH, Int, 10) \
    X(NE_MAX, Int, 10) \
    X(B_RENODE_REPAIR, Bool, false) \
    X(THREAD_BUFSIZE_TARGET, Int, 10) \
    X(THREAD_BUFSIZE_NODE, Int, 10000) \
    X(THREAD_BUFSIZE_EDGE, Int, 1000) \
    X(THREAD_BUFSIZE_RENODE, Int, 1000) \
    X(THREAD_BUFSIZE_REEDGE, Int, 1000) \
    X(THREAD_BUFSIZE_DATATR, Int, 100) \
    X(THREAD_PRIORITY, Int, 2) \
    X(N_THREAD, Int, 1) \
    X(CMD_STACK_SIZE, Int, 10) \
    X(KB_DOUBLE_CLICK, String, " ") \
    X(KB_LEVEL_PLUS, String, "z") \
    X(KB_LEVEL_MINUS, String, "x") \
    X(KB_REVIEW, String, "r") \
    X(KB_DELETE, String, "d") \
    X(COMP_TYPE, Int, 1) \
    X(QUERY_PATH_LIST, StringList, QStringList()) \
    X(EXPLORER_PATH, String, QString() /* computed */) \
    X(BROWSER_PATH, String, "xdg-open") /* the desktop's URL opener */ \
    X(BROWSER_ARG_LIST, StringList, QStringList()) \
    X(INIT_AUTO_LOAD, Bool, true) \
    X(LOAD_SAFE, Bool, false) \
    X(RECENT_FILE_LIST, StringList, QStringList()) \
    X(RECENT_FILE_MAX, Int, 8) \
    X(TABLE_STATE, String, "0,1,2,3,4,5,6,7//100,100,50,100,100,50,100,50") \
    X(TABLE_SORT, Bool, true) \
    X(VIEW_COL_THUMB_A, Bool, true) \
    X(VIEW_COL_NAME_A, Bool, true) \
    X(VIEW_COL_LEVEL_A, Bool, false) \
    X(VIEW_COL_THUMB_B, Bool, true) \
    X(VIEW_COL_NAME_B, Bool, true) \
    X(VIEW_COL_LEVEL_B, Bool, false) \
    X(VIEW_COL_SIM_VAL, Bool, true) \
    X(VIEW_COL_SIM_LV, Bool, false) \
    X(VIEW_LIMIT_EDGE, Int, 1000) \
    X(VIEW_LIMIT_EDGE1, Int, 150) \
    X(VIEW_LIMIT_EDGE2, Int, 500) \
    X(VIEW_LIMIT_EDGE3, Int, 1000) \
    X(VIEW_LIMIT_EDGE4, Int, -1) \
    X(VIEW_LIMIT_EDGE5, Int, -1) \
    X(SIM_VAL_FORMAT, String, "%4.2f") \
    X(VIEW_SIM_TYPE, Int, 0) \
    X(GRP_SIM_TYPE, Int, 2) \
    X(VIEW_SIM_VAL_VALID, Double, 0.8) \
    X(VIEW_SIM_VAL_LIMIT_HIGH, Double, 1.0) \
    X(VIEW_SIM_VAL_LIMIT_LOW, Double, 0.8) \
    X(VIEW_SIM_VAL_LIMIT_EDGE, Double, 0.7) \
    X(GRP_SIM_TYPE_DEF, Int, 2) \
    X(VIEW_SIM_VAL_VALID_DEF, Double, 0.8) \
    X(VIEW_SIM_VAL_LIMIT_HIGH_DEF, Double, 1.0) \
    X(VIEW_SIM_VAL_LIMIT_LOW_DEF, Double, 0.8) \
    X(VIEW_SIM_VAL_LIMIT_EDGE_DEF, Double, 0.7) \
    X(GRP_SIM_TYPE_LIST, IntList, QList<int>() /* computed */) \
    X(VIEW_SIM_VAL_VALID_LIST, DoubleList, QList<double>() /* computed */) \
    X(VIEW_SIM_VAL_LIMIT_HIGH_LIST, DoubleList, QList<double>() /* computed */) \
    X(VIEW_SIM_VAL_LIMIT_LOW_LIST, DoubleList, QList<double>() /* computed */) \
    X(VIEW_SIM_VAL_LIMIT_EDGE_LIST, DoubleList, QList<double>() /* computed */) \
    X(VIEW_EDGE_FILTER_LEVEL_ENUM, Int, 1) \
    X(VIEW_EDGE_FILTER_LEVEL_VAL, Int, 0 /* computed */) \
    X(VIEW_NODE_FILTER_LEVEL_ENUM, Int, 1) \
    X(VIEW_NODE_FILTER_LEVEL_VAL, Int, 0 /* computed */) \
    X(VIEW_NODE_COMP_INV_ORDER, Bool, false) \
    X(VIEW_NODE_COMP, Int, 1) \
    X(VIEW_NODE_NAME, Int, 0) \
    X(VIEW_THUMBNAIL, Bool, false) \
    X(VIEW_THUMBNAIL_SIZE_W, Int, 32) \
    X(VIEW_THUMBNAIL_SIZE_H, Int, 32) \
    X(VIEW_THUMBNAIL_SIZE1, Int, 32) \
    X(VIEW_THUMBNAIL_SIZE2, Int, 64) \
    X(VIEW_THUMBNAIL_SIZE3, Int, 128) \
    X(ALWAYS_VIEW_DATA_INFO, Bool, true) \
    X(OPT_AUTO_RESIZE_RC, Bool, false) \
    X(OPT_FONT_FAMILY, String, QString() /* computed */) \
    X(OPT_FONT_POINTSIZE, Int, 0 /* computed */) \
    X(OPT_FONT_WEIGHT, Int, 0 /* computed */) \
    X(OPT_FONT_ITALIC, Bool, false /* computed */) \
    X(OPT_DEF_FONT_FAMILY, String, QString() /* computed */) \
    X(OPT_DEF_FONT_POINTSIZE, Int, 0 /* computed */) \
    X(OPT_DEF_FONT_WEIGHT, Int, 0 /* computed */) \
    X(OPT_DEF_FONT_ITALIC, Bool, false /* computed */) \
    X(B_UNION_DUST, Bool, true) \
    X(DUST_PATH, String, "./dust") \
    X(DRIVE_DUST_PATH, String, "temp_dust") \
    X(APP_MAX_SIZE, Int64, Q_INT64_C(0) /* computed */) \
    X(B_LIMIT_MEM, Bool, true) \
    X(B_CACHE_MEM, Bool, false) \
    X(CACHE_MEM_PATH, String, "./cache") \
    X(CACHE_APP_MAX_SIZE, Int64, Q_INT64_C(0) /* computed */) \
    X(N_CACHE_BLOCK, Int, 10) \
    X(CLEAR_DUST_AT_END, Bool, true) \
    X(CONFIRM_CLOSE_EVENT, Bool, true) \
    X(MAINWINDOW_X, Int, -1) \
    X(MAINWINDOW_Y, Int, -1) \
    X(MAINWINDOW_WIDTH, Int, 500) \
    X(MAINWINDOW_HEIGHT, Int, 200) \
    X(MAINWINDOW_STATE, String, "") \
    X(TOOLBAR_SYS_ID, StringList, (QStringList{"FILE_SAVE", "--", "EDIT_UNDO", "EDIT_REDO", "--", "EDIT_NODE_ZIP"})) \
    X(TOOLBAR_SYS_LBL, StringList, QStringList()) \
    X(TOOLBAR_BIN_ID, StringList, (QStringList{"VIEW_SIM_TYPE"})) \
    X(TOOLBAR_BIN_LBL, StringList, QStringList()) \
    X(TOOLBAR_OPENCV_ID, StringList, (QStringList{"VIEW_SIM_VAL_LIMIT_LOW", "VIEW_SIM_VAL_LIMIT_EDGE"})) \
    X(TOOLBAR_OPENCV_LBL, StringList, QStringList()) \
    X(TOOLBAR_USER0_ID, StringList, QStringList()) \
    X(TOOLBAR_USER0_LBL, StringList, QStringList()) \
    X(TOOLBAR_USER1_ID, StringList, QStringList()) \
    X(TOOLBAR_USER1_LBL, StringList, QStringList()) \
    X(TOOLBAR_USER2_ID, StringList, QStringList()) \
    X(TOOLBAR_USER2_LBL, StringList, QStringList()) \
    X(FRM_DIRCATE_GROUPING, Bool, true) \
    X(FRM_DIRCATE_CTFILE_USE, Bool, true) \
    X(FRM_DIRCATE_CTFILE, String, "") \
    X(FRM_DIRCATE_DC_ACT_MODE, Int, 0) \
    X(FRM_DIRCATE_TREE_SORT, Bool, true) \
    X(VIEW_FILE_INFO_DETAIL, Bool, true) \
    X(IMG_VIEW_MODE_ENUM, Int, 1) \
    X(DLG_FILE_VIEW_X, Int, -1) \
    X(DLG_FILE_VIEW_Y, Int, -1) \
    X(DLG_FILE_VIEW_WIDTH, Int, -1) \
    X(DLG_FILE_VIEW_HEIGHT, Int, -1) \
    X(DLG_FILE_VIEW_TABLE_STATE, String, "") \
    X(HIDE_FILE_VIEW_DIFF_SIM_VAL, Bool, true) \
    X(COMP_EMP_HEAD, String, "<span style=\"font-weight:bold; background:#ffff00;\">") \
    X(COMP_EMP_TAIL, String, "</span>") \
    X(VIEW_FILE_INFO, Bool, false) \
    X(VIEW_COMMAND_BUTTON, Bool, false) \
    X(DLG_IMAGE_VIEWER_X, Int, -1) \
    X(DLG_IMAGE_VIEWER_Y, Int, -1) \
    X(DLG_IMAGE_VIEWER_WIDTH, Int, -1) \
    X(DLG_IMAGE_VIEWER_HEIGHT, Int, -1) \
    X(DLG_DIR_EDIT_X, Int, -1) \
    X(DLG_DIR_EDIT_Y, Int, -1) \
    X(DLG_DIR_EDIT_W, Int, -1) \
    X(DLG_DIR_EDIT_H, Int, -1) \
    X(DLG_QUERY_X, Int, -1) \
    X(DLG_QUERY_Y, Int, -1) \
    X(DLG_QUERY_W, Int, -1) \
    X(DLG_QUERY_H, Int, -1) \
    X(DLG_QUERY_TABLE_STATE, String, "") \
    X(DLG_QUERY_THUMB, Bool, false) \
    X(DLG_IMAGE_LIST_X, Int, -1) \
    X(DLG_IMAGE_LIST_Y, Int, -1) \
    X(DLG_IMAGE_LIST_W, Int, -1) \
    X(DLG_IMAGE_LIST_H, Int, -1) \
    X(DLG_IL_VIEW_BUTTON_FRAME, Bool, true) \
    X(DLG_IL_LIST_VIEW_MODE, Int, 0) \
    X(DLG_IL_ICON_SIZE, Int, 0) \
    X(DLG_IL_ZOOM_TYPE, Int, 0) \
    X(DLG_IL_MOUSE_CLICK_MODE, Int, 2) \
    X(DLG_IL_MOUSE_WHEEL_MODE, Int, 0) \
    X(DLG_IL_MOUSE_WHEEL_SENSITIVE, Int, 5) \
    X(DLG_IL_INIT_SCROLL_AT_REDRAW, Bool, true) \
    X(DLG_IL_SPLIT_SIZE0, Int, 50) \
    X(DLG_IL_SPLIT_SIZE1, Int, 100) \
    X(FRM_RE_DIRE, Bool, false) \
    X(INI_VER, Int, 5) \
    X(BUN, Bool, false) \
    X(DDEBUG, Bool, false)

// clang-format on

enum class IniType : int
{
    // The second argument of every X entry is spliced in after "IniType::", so each type name used
    // in the list must exist here, and a rename has to be made in both places. Bool has the value
    // 0 and is also what iniKeyType answers for an id outside the table, so a Bool answer alone
    // does not prove that the id is a setting.
    Bool,
    // Code that reads these settings has to accept negative values: -1 is the default of
    // MAINWINDOW_X, of VIEW_LIMIT_EDGE4 and of the mode-entry DETECTOR settings from slot 18 on,
    // among others.
    Int,
    // Kept apart from Int for APP_MAX_SIZE and CACHE_APP_MAX_SIZE, the two entries of this type.
    // Their defaults are written with Q_INT64_C so that the expression itself is 64 bits wide.
    Int64,
    // For single rates and limits such as IMGF_SIZE_LIMIT_RATE (0.9). Numbers inside a StringList
    // entry, such as "0.04" in USER0_DETECTOR, are text and do not get this type.
    Double,
    // One text may pack several values: the default of TABLE_STATE is eight numbers, then "//",
    // then eight more.
    String,
    // Defaults with braces stand in an extra pair of parentheses in the list, as in
    // (QStringList{"AVGHASH", "8"}), because the preprocessor splits macro arguments at commas
    // inside braces but not at those inside parentheses. Without them X would receive too many
    // arguments.
    StringList,
    // FRM_B_MODE_ORG_LIST is the one entry of this type; it stands right after FRM_MODE_ORG_LIST
    // and, like it, starts empty.
    BoolList,
    // GRP_SIM_TYPE_LIST is the one entry of this type. The single setting GRP_SIM_TYPE starts at
    // 2, while this list starts empty.
    IntList,
    // Four entries have this type, the VIEW_SIM_VAL_ lists at ids 286 to 289. Each has a Double
    // setting of the same name without _LIST.
    DoubleList,
};

// clang-format off
enum class IniKey : int
{
    // Pinned to 0 so that the first expanded name, VERSION, gets 1. The type table has a matching
    // element at index 0, which keeps id and index equal.
    _INI = 0,
// Keeps the name and drops type and default, so the Qt containers named in the defaults are not
// needed to build the enum. The trailing comma belongs to the macro: every entry ends with one,
// and _END can follow directly.
#define RUVO_INI_KEY_ENUM(name, type, def) name,
    // No entry carries an explicit value, so each id is the one before it plus 1: BIN_DIR is 2,
    // B_LOG is 3. An entry added in the middle raises every id after it, while one added after
    // DDEBUG raises only _END.
    RUVO_INI_KEYS(RUVO_INI_KEY_ENUM)
#undef RUVO_INI_KEY_ENUM
    _END
};
// clang-format on

// Number of slots in each numbered family (mode entries and extractor slots).
constexpr int kIniKeySlotCount = 50;

// One above _INI; a loop over all settings runs from here to kIniKeyLast, both included.
constexpr int kIniKeyFirst = 1;
// Follows the list by itself: with _END at 390 it is 389, the id of DDEBUG.
constexpr int kIniKeyLast = int(IniKey::_END) - 1;

// ACT_MODE_OPENCV<n>_DETECTOR: the extractor slot of the mode entry with suffix ".n".
constexpr IniKey iniKeyActModeDetector(int n)
{
    // Each slot takes two ids, DETECTOR and then ETC, hence the step of 2: n = 12 gives 22 + 24 =
    // 46, ACT_MODE_OPENCV12_DETECTOR, whose default 2 is the slot to pass to iniKeyUserDetector.
    // The caller keeps n within 0 to kIniKeySlotCount - 1; n = 50 would give 122,
    // IMGF_MAX_SIZE_W_DEF, a setting outside the family.
    return IniKey(int(IniKey::ACT_MODE_OPENCV0_DETECTOR) + 2 * n);
}
// ACT_MODE_OPENCV<n>_ETC: [display name, explanation, data-file suffix] of that mode entry.
constexpr IniKey iniKeyActModeEtc(int n)
{
    // Starts from the ETC id of slot 0, which is 23, so the same step lands on odd ids: n = 12
    // gives 47, whose default list ends in ".fst_g.ruvo". For slot 4 and for the slots from 18 on
    // the default list is empty, so its size has to be checked before a part is taken from it.
    return IniKey(int(IniKey::ACT_MODE_OPENCV0_ETC) + 2 * n);
}
// USER<k>_DETECTOR: detector name and parameters of extractor slot k.
constexpr IniKey iniKeyUserDetector(int k)
{
    // k is the value held by a mode entry, not the number of that entry: mode entry 12 holds 2,
    // and k = 2 gives 130 + 4 = 134, USER2_DETECTOR, with the default FAST, 1, true. Mode entries
    // may share a slot, as 5, 8, 9 and 10 do with slot 5. The value -1, the default of mode
    // entries 18 to 49, has to be sorted out before the call, since it would give 128,
    // IMGF_SIZE_LIMIT_RATE, which is no list.
    return IniKey(int(IniKey::USER0_DETECTOR) + 2 * k);
}
// USER<k>_FS: feature-image parameters of extractor slot k.
constexpr IniKey iniKeyUserFs(int k)
{
    // The second id of the same pair: k = 2 gives 131 + 4 = 135. By default only slot 0 holds
    // values here, eight of them, equal to the defaults of the eight IMGF_ settings at 122 to 129
    // and in the same order; the other slots start with an empty list.
    return IniKey(int(IniKey::USER0_FS) + 2 * k);
}

// True for the ids that hold a value (1 to 389).
constexpr bool iniKeyValid(int id)
{
    // Both ends are included, so 0 (_INI) and 390 (_END) fail, as do negative numbers. The
    // parameter is a plain int, so a number can be tested before it is turned into an IniKey.
    return id >= kIniKeyFirst && id <= kIniKeyLast;
}

// The value type of a setting id; IniType::Bool for the bounds and ids outside the table.
inline IniType iniKeyType(IniKey key)
{
    // Index 0 is filled by hand so that the type of a setting stands at the index equal to its id:
    // types[1] is String, for VERSION. _END has no element, so the array has 390 of them, 0 to
    // 389. Being static and constexpr, it is made at compile time and not filled anew on each
    // call.
    static constexpr IniType types[] = {IniType::Bool, // _INI
#define RUVO_INI_KEY_TYPE(name, type, def) IniType::type,
                                        RUVO_INI_KEYS(RUVO_INI_KEY_TYPE)
#undef RUVO_INI_KEY_TYPE
    };
    // An enum class does not convert to int by itself; the cast gives the number used for both the
    // range test and the index.
    const int id = int(key);
    // The test has to come before the index, because an IniKey can hold a number outside the list,
    // for example from a cast, and 390 would already read past the end of types.
    return iniKeyValid(id) ? types[id] : IniType::Bool;
}

// VERSION to USER_MODE_SUFFIX_LIST take the ids 1 to 21, so the first pair starts at 22. The
// checks go from low ids to high ones, so the first one that fails shows the stretch of the list
// where an entry was added or removed.
static_assert(int(IniKey::ACT_MODE_OPENCV0_DETECTOR) == 22, "mode-entry family starts at 22");
// 22 + 2 * 49 + 1 = 121. With the check above, this confirms that the family spans 100 ids, as the
// step of 2 in iniKeyActModeDetector and iniKeyActModeEtc needs. The order of the entries in
// between is not tested, so a new pair has to keep DETECTOR before ETC.
static_assert(int(IniKey::ACT_MODE_OPENCV49_ETC) == 121, "mode-entry family ends at 121");
// The id right after the mode-entry family; the eight IMGF_ entries fill 122 to 129, up to the
// start of the next family.
static_assert(int(IniKey::IMGF_MAX_SIZE_W_DEF) == 122, "feature-image defaults start at 122");
// 122 + 8 = 130. iniKeyUserDetector takes its base from the enum and would follow a shift by
// itself; this check holds the number in place.
static_assert(int(IniKey::USER0_DETECTOR) == 130, "extractor family starts at 130");
// 130 + 2 * 49 + 1 = 229, the same span as the mode-entry family, so kIniKeySlotCount serves both.
// That constant is not read here: changing it alone alters neither the list nor this result.
static_assert(int(IniKey::USER49_FS) == 229, "extractor family ends at 229");
// The first id after the extractor family; the twenty entries from here to QUERY_PATH_LIST take
// 230 to 249.
static_assert(int(IniKey::KDTREE_NLEAF) == 230, "engine settings start at 230");
// 230 + 20 = 250. The 35 entries from here to VIEW_SIM_VAL_LIMIT_EDGE_DEF take 250 to 284.
static_assert(int(IniKey::EXPLORER_PATH) == 250, "program settings");
// The five lists at 285 to 289 stand in the same order as the single values at 275 to 279 and the
// _DEF values at 280 to 284. The three forms of a setting are therefore 5 ids apart: 277, 282 and
// 287 for VIEW_SIM_VAL_LIMIT_HIGH. A new member of the group needs an entry in each of the three
// runs to keep this.
static_assert(int(IniKey::GRP_SIM_TYPE_LIST) == 285, "per-mode lists start at 285");
// The four OPT_FONT_ ids, 305 to 308, are followed by the four OPT_DEF_FONT_ ids, 309 to 312, in
// the same order: family, point size, weight, italic.
static_assert(int(IniKey::OPT_FONT_FAMILY) == 305, "font settings start at 305");
// 305 + 8 = 313. DUST_PATH and DRIVE_DUST_PATH follow at 314 and 315, but CLEAR_DUST_AT_END stands
// apart from them, at 322.
static_assert(int(IniKey::B_UNION_DUST) == 313, "dust settings start at 313");
// Ties the last name to its number. An entry appended after DDEBUG leaves this check true and
// fails the next one.
static_assert(int(IniKey::DDEBUG) == 389, "the last setting is 389");
// Counts the whole list: 389 settings and the place of _INI. One entry added or removed anywhere
// changes it, and then the "1 to 389" named at iniKeyValid has to change too. Swapping two entries
// that no check names leaves every check true although their ids change.
static_assert(int(IniKey::_END) == 390, "the table ends at 390");
