#pragma once

// What the edits of the group data sets (Bin group, AvgHash group, OpenCV group) share: which
// file names stay inside a group, the checked moves on disk (a whole group, one file, a list
// of renames that may exchange names), and the new order of a group's names together with the
// payload that travels with them (a digest or a feature per name).
//
// Every move here checks its result and logs the step and the cause of a failure. Nothing is
// ever replaced on disk: a move onto a taken name fails, or picks a free "(n)" name where the
// edit asks for one.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class Data;
class Edge;
class Node;

namespace GroupEdit {

// An edge of a node with its partner and the side it is filed on.
struct EdgePartner
{
    Edge* edge;
    Node* partner;
    int side;
};
// The node's edges of both sides (self first) with their partners, each edge once per partner.
// The caller holds Data's lock.
QList<EdgePartner> edgePartners(const Data& data, Node* node);

// A file name relative to a group folder that stays inside it: not empty, not absolute, in
// its clean form (no "." or ".." parts, no doubled or trailing "/"), and neither "." nor "..".
bool isMemberName(const QString& name);

// A name a folder group can hold: isMemberName, and an image file by its suffix.
bool isImageMemberName(const QString& name);

// The name of a file relative to the folder dpath, or empty when the path lies outside it.
QString memberNameOf(const QString& dpath, const QString& fpath);

// Moves a whole group to target: a folder with AuxFile::moveDirUnique ("(n)" after the whole
// name), a zip archive with AuxFile::renameFileUnique ("(n)" before the first dot). target
// becomes the final path that was used or tried. who names the data set in the log.
bool moveGroup(const QString& path, bool bDir, QString& target, const char* who);

// Deletes a group into the dust box: when anything stands at path, it goes to
// IniMng::getDustPath(path) through moveGroup and dpath receives its final place. True when
// nothing stood there (dpath left as it was) or the move succeeded.
bool moveGroupToDust(const QString& path, QString& dpath, const char* who);

// Moves one file to target with AuxFile::moveUnique ("(n)" before the last dot); target
// becomes the final path. Logs a failure.
bool moveMember(const QString& src, QString& target, const char* who);

// Moves the files names of the folder src (whose group holds srcNames) into the folder dst
// under toNames (a taken name gets "(n)"). For each file moved, toNames[i] becomes its final
// name, gone receives its position in srcNames and added that final name. Nothing is touched
// when the lists differ in length or a name is not an image name inside its folder. True
// when every file moved; a name that srcNames does not hold (or holds once, asked twice)
// does not move.
bool moveMembers(const QString& src, const QStringList& srcNames, const QString& dst, const QStringList& names,
                 QStringList& toNames, QList<int>& gone, QStringList& added, const char* who);

// Deletes the file name of the folder dpath into the dust box: DUST_PATH + "/" + the last part
// of its name, a taken name getting "(n)" before the last dot. dust receives the final place
// when the move succeeded. Refused (false, nothing touched) for a name that leaves the folder.
bool moveMemberToDust(const QString& dpath, const QString& name, QString& dust, const char* who);

// Renames the files from[i] of the folder dpath to to[i], all at once, so that names may be
// exchanged in cycles: every file first goes to a temporary name that is free on disk and
// taken by no name of either list (another one when it is taken meanwhile), then to its new
// name (with uniqueTargets a taken name becomes the first free "(n)" form, else the step
// fails). Every step is checked; after a failure the steps already done are undone. where receives, for each i, the name under which
// the file from[i] now is (to[i] or its "(n)" form when everything worked). False when a name
// is refused, the lists differ in length or repeat an old name, or any step failed. Two empty
// lists rename nothing and succeed.
// Refused as well: an old name that held (the group's names) does not hold, and a new name
// that is no image name.
bool renameList(const QString& dpath, const QStringList& held, const QStringList& from, const QStringList& to,
                bool uniqueTargets, QStringList& where, const char* who);

// Where an entry of an edited name list takes its payload from: position index of the
// group's own list, of the other group's list (a move between groups), or nowhere (a file that
// comes back from the dust box: the caller computes it from the file).
struct Pick
{
    enum From
    {
        OWN,
        OTHER,
        FILE,
    };
    From from = OWN;
    int index = -1;
};

// An edited name list and where each name's payload comes from.
struct Layout
{
    QStringList names;
    QVector<Pick> picks;
};

// The names but those at the positions gone, in their order.
Layout without(const QStringList& names, const QList<int>& gone);
// The names with from[i] renamed to where[i], in ascending order (a name met twice keeps the
// payload of its later entry).
Layout renamed(const QStringList& names, const QStringList& from, const QStringList& where);
// The own names and the added ones (taking the payload at otherIndex[i] of the other group),
// in ascending order; a name met twice keeps the payload of its later entry.
Layout merged(const QStringList& names, const QStringList& added, const QList<int>& otherIndex);
// The names and one more whose payload comes from its file, in ascending order.
Layout withFile(const QStringList& names, const QString& added);

// The payload list of a layout; fromFile(name) gives the payload of a FILE pick.
template <class T, class FromFile>
QList<T> payloadOf(const Layout& layout, const QList<T>& own, const QList<T>& other, FromFile fromFile)
{
    QList<T> out;
    out.reserve(layout.picks.size());
    for (int i = 0; i < layout.picks.size(); ++i) {
        const Pick& p = layout.picks.at(i);
        if (p.from == Pick::FILE)
            out.append(fromFile(layout.names.at(i)));
        else
            out.append((p.from == Pick::OWN ? own : other).value(p.index));
    }
    return out;
}

} // namespace GroupEdit
