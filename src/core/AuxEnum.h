#pragma once

// The enumerations that are stored or shown by name, with their name tables. Every table
// starts with "NON" and ends with "_END"; a value is its position in the table.

#include <QByteArray>
#include <QString>

// The matching modes. Only BIN_FILE, OPENCV_FILE, RE_DIR (the folder categoriser), BIN_GROUP,
// OPENCV_GROUP, AVGHASH_FILE and AVGHASH_GROUP are built; the other numbers name modes of
// older versions that data files and settings may still mention.
enum class MatchMode : int
{
    NON = 0,
    BIN_FILE = 1,
    BIN_DIR_PLAIN = 2,
    BIN_DIR_FULL = 3,
    COLOR_FILE = 4,
    COLOR_DIR_PLAIN = 5,
    COLOR_DIR_FULL = 6,
    Y_FILE = 7,
    Y_DIR_PLAIN = 8,
    Y_DIR_FULL = 9,
    SURF_FILE = 10,
    SURF_DIR_PLAIN = 11,
    SURF_DIR_FULL = 12,
    OPENCV_FILE = 13,
    OPENCV_DIR_PLAIN = 14,
    OPENCV_DIR_FULL = 15,
    RE_DIR = 16,
    BIN_GROUP = 17,
    COLOR_GROUP = 18,
    OPENCV_GROUP = 19,
    AVGHASH_FILE = 20,
    AVGHASH_GROUP = 21,
    _END = 22
};

// The commands that the tool-bar settings list by name ("--" is a separator).
enum class ToolbarId : int
{
    NON = 0,
    MODE = 1,
    FILE_LOAD = 2,
    FILE_SAVE = 3,
    FILE_ADD = 4,
    FILE_CLEAR = 5,
    FILE_CLEAR_ALL = 6,
    EDIT_UNDO = 7,
    EDIT_REDO = 8,
    EDIT_RE_THUMB = 9,
    EDIT_RE_VIEW = 10,
    EDIT_RE_EDGE = 11,
    EDIT_RE_NODE = 12,
    EDIT_RE_TARGET = 13,
    EDIT_NODE_LEVEL_PLUS = 14,
    EDIT_NODE_LEVEL_MINUS = 15,
    EDIT_NODE_LEVEL_CUSTOM = 16,
    EDIT_EDGE_LEVEL_PLUS = 17,
    EDIT_EDGE_LEVEL_MINUS = 18,
    EDIT_EDGE_LEVEL_CUSTOM = 19,
    EDIT_NODE_ZIP = 20,
    VIEW_SIM_TYPE = 21,
    VIEW_SIM_VAL_LIMIT_HIGH = 22,
    VIEW_SIM_VAL_LIMIT_LOW = 23,
    VIEW_SIM_VAL_LIMIT_EDGE = 24,
    OPT_CLEAR_DUST = 25,
    HELP_DOC_HTML = 26,
    HELP_VERSION = 27,
    SEPARATOR = 28, // named "--"
    _END = 29
};

namespace AuxEnum {

// The MatchMode number whose id name equals name exactly (case-sensitive), among 0 to 21;
// 0 (NON) for any other text, "_END" included.
int modeFromName(const QByteArray& name);
int modeFromName(const QString& name); // the text in the local 8-bit code page
int modeFromName(const char* name);

// The id name of mode number 0 to 22 ("_END" for 22); empty for a number outside that range.
QString modeName(int mode);
QString modeName(MatchMode mode);

// The ToolbarId number whose name equals name exactly, among 0 to 28 ("--" included,
// "_END" not); 0 when none does.
int toolbarIdFromName(const QByteArray& name);
int toolbarIdFromName(const QString& name); // the text in the local 8-bit code page
int toolbarIdFromName(const char* name);

// The name of tool-bar entry 0 to 29; empty outside that range.
QString toolbarIdName(int id);

// Name tables kept for the value ranges of some settings; nothing reads them by name today.
// Each ends with nullptr after its "_END" entry.
extern const char* const COMP_TYPE_NAMES[];         // COMP_TYPE
extern const char* const GRP_SIM_TYPE_NAMES[];      // GRP_SIM_TYPE
extern const char* const VIEW_NODE_COMP_NAMES[];    // VIEW_NODE_COMP
extern const char* const VIEW_NODE_NAME_NAMES[];    // VIEW_NODE_NAME
extern const char* const VIEW_FILTER_LEVEL_NAMES[]; // VIEW_EDGE/NODE_FILTER_LEVEL_ENUM
extern const char* const VIEW_SIM_TYPE_NAMES[];     // VIEW_SIM_TYPE
extern const char* const PAIR_TYPE_NAMES[];         // SAME, PAIR, FREE
extern const char* const END_REASON_NAMES[];        // UNKNOWN, MEM_MAX
extern const char* const SORT_KIND_NAMES[];         // ASCII, NUM, DATE, SIZE

} // namespace AuxEnum
