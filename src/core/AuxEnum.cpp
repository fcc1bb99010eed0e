/*
 * Converts stored names to numbers and back by position in two constant tables, one for modes and
 * one for tool-bar entries. Lookups by text, from any of three string types, end in one exact
 * linear search that answers 0 for unknown text; lookups by number are bounds-checked indexing.
 * Because position is the number, inserting or reordering a name shifts the meaning of stored
 * values. The short tables at the end are plain data that no function here uses.
 */
#include "core/AuxEnum.h"

#include "core/Platform.h"

#include <cstring>

namespace {

// Position = MatchMode number.
const char* const MODE_NAMES[] = {"NON",
                                  "BIN_FILE",
                                  "BIN_DIR_PLAIN",
                                  "BIN_DIR_FULL",
                                  "COLOR_FILE",
                                  "COLOR_DIR_PLAIN",
                                  "COLOR_DIR_FULL",
                                  "Y_FILE",
                                  "Y_DIR_PLAIN",
                                  "Y_DIR_FULL",
                                  "SURF_FILE",
                                  "SURF_DIR_PLAIN",
                                  "SURF_DIR_FULL",
                                  "OPENCV_FILE",
                                  "OPENCV_DIR_PLAIN",
                                  "OPENCV_DIR_FULL",
                                  "RE_DIR",
                                  "BIN_GROUP",
                                  "COLOR_GROUP",
                                  "OPENCV_GROUP",
                                  "AVGHASH_FILE",
                                  "AVGHASH_GROUP",
                                  "_END"};
// Counts "_END" too, so it is 23 and the highest valid index is 22.
constexpr int MODE_COUNT = int(sizeof(MODE_NAMES) / sizeof(MODE_NAMES[0]));
// Catches a missing or extra name only; two swapped names still compile, so the order must be
// checked by hand against the enum.
static_assert(MODE_COUNT == int(MatchMode::_END) + 1, "one name per mode");

// Position = ToolbarId number.
const char* const TOOLBAR_NAMES[] = {"NON",
                                     "MODE",
                                     "FILE_LOAD",
                                     "FILE_SAVE",
                                     "FILE_ADD",
                                     "FILE_CLEAR",
                                     "FILE_CLEAR_ALL",
                                     "EDIT_UNDO",
                                     "EDIT_REDO",
                                     "EDIT_RE_THUMB",
                                     "EDIT_RE_VIEW",
                                     "EDIT_RE_EDGE",
                                     "EDIT_RE_NODE",
                                     "EDIT_RE_TARGET",
                                     "EDIT_NODE_LEVEL_PLUS",
                                     "EDIT_NODE_LEVEL_MINUS",
                                     "EDIT_NODE_LEVEL_CUSTOM",
                                     "EDIT_EDGE_LEVEL_PLUS",
                                     "EDIT_EDGE_LEVEL_MINUS",
                                     "EDIT_EDGE_LEVEL_CUSTOM",
                                     "EDIT_NODE_ZIP",
                                     "VIEW_SIM_TYPE",
                                     "VIEW_SIM_VAL_LIMIT_HIGH",
                                     "VIEW_SIM_VAL_LIMIT_LOW",
                                     "VIEW_SIM_VAL_LIMIT_EDGE",
                                     "OPT_CLEAR_DUST",
                                     "HELP_DOC_HTML",
                                     "HELP_VERSION",
                                     "--",
                                     "_END"};
constexpr int TOOLBAR_COUNT = int(sizeof(TOOLBAR_NAMES) / sizeof(TOOLBAR_NAMES[0]));
// 30 names against _END = 29; as with the modes, the order is not checked.
static_assert(TOOLBAR_COUNT == int(ToolbarId::_END) + 1, "one name per tool-bar entry");

// Index of the first of names[0 .. last] equal to name byte for byte, else 0.
int indexOf(const char* const names[], int last, const QByteArray& name)
{
    // last is inclusive, so callers pass the highest number that may be found, not a count.
    for (int i = 0; i <= last; ++i) {
        const int n = int(std::strlen(names[i]));
        // Comparing lengths first keeps memcmp inside both buffers and rejects mere prefixes:
        // "BIN_FILE" (8 bytes) does not match "BIN_FILE_X" (10).
        if (n == name.size() && std::memcmp(names[i], name.constData(), size_t(n)) == 0)
            return i;
    }
    // 0 is also the position of "NON", so a caller cannot tell that name from an unknown one.
    return 0;
}

} // namespace

namespace AuxEnum {

int modeFromName(const QByteArray& name)
{
    // Stopping at 21 leaves "_END" out of the search, so that text gives 0 and not 22.
    return indexOf(MODE_NAMES, int(MatchMode::AVGHASH_GROUP), name);
}

int modeFromName(const QString& name)
{
    return modeFromName(Platform::localCodec()->fromUnicode(name));
}

int modeFromName(const char* name)
{
    // Null becomes an empty array, which equals no name and so gives 0. The explicit QByteArray
    // also selects the searching overload.
    return modeFromName(QByteArray(name ? name : ""));
}

QString modeName(int mode)
{
    // The bound admits 22, so "_END" can be written by number but does not read back:
    // modeFromName("_END") is 0.
    if (mode < 0 || mode >= MODE_COUNT)
        return QString();
    return QString::fromLatin1(MODE_NAMES[mode]);
}

QString modeName(MatchMode mode)
{
    // The cast selects the int overload; without it this function would call itself.
    return modeName(int(mode));
}

int toolbarIdFromName(const QByteArray& name)
{
    // The separator is the last entry searched: "--" gives 28, while "_END" at 29 gives 0.
    return indexOf(TOOLBAR_NAMES, int(ToolbarId::SEPARATOR), name);
}

int toolbarIdFromName(const QString& name)
{
    return toolbarIdFromName(Platform::localCodec()->fromUnicode(name));
}

int toolbarIdFromName(const char* name)
{
    return toolbarIdFromName(QByteArray(name ? name : ""));
}

QString toolbarIdName(int id)
{
    // Negative ids are refused as well, since the id indexes the array directly; 29 still yields
    // "_END".
    if (id < 0 || id >= TOOLBAR_COUNT)
        return QString();
    return QString::fromLatin1(TOOLBAR_NAMES[id]);
}

// These constants have external linkage only because the included header declares them extern.
// That declaration gives no size, so code elsewhere must stop at the nullptr rather than use
// sizeof.
const char* const COMP_TYPE_NAMES[] = {"NON", "SELF", "QUERY", "_END", nullptr};
const char* const GRP_SIM_TYPE_NAMES[] = {"NON", "FRIST", "BOUND2", "FULL", "_END", nullptr};
const char* const VIEW_NODE_COMP_NAMES[] = {"NON", "PATH", "NAME", "LEVEL", "DATE", "SIZE", "_END", nullptr};
const char* const VIEW_NODE_NAME_NAMES[] = {"NON", "ABS", "REL", "TERM", "_END", nullptr};
// Values count from 0 at "NON", so "OVER" is 4 and "NE_BOTH" is 7. No assertion guards these
// tables' lengths.
const char* const VIEW_FILTER_LEVEL_NAMES[] = {"NON",   "ALL",     "NE",      "EQ",   "OVER",
                                               "UNDER", "EQ_BOTH", "NE_BOTH", "_END", nullptr};
const char* const VIEW_SIM_TYPE_NAMES[] = {"NON",  "BD111", "BD110", "BD10", "BD01",
                                           "BD00", "BF11",  "BF10",  "_END", nullptr};
const char* const PAIR_TYPE_NAMES[] = {"NON", "SAME", "PAIR", "FREE", "_END", nullptr};
const char* const END_REASON_NAMES[] = {"NON", "UNKNOWN", "MEM_MAX", "_END", nullptr};
const char* const SORT_KIND_NAMES[] = {"NON", "ASCII", "NUM", "DATE", "SIZE", "_END", nullptr};

} // namespace AuxEnum
