#pragma once

// What the walks that make nodes (the searches, the group listings, the query list, the
// categoriser's folder search) leave out beyond what every listing leaves out:
//
// - the program's own folders: a folder that holds the dust box marker, the configured dust
//   boxes (DUST_PATH; with B_UNION_DUST off also DRIVE_DUST_PATH below the mount point of each
//   file system the walk enters) and the cache folder. A deleted file waiting in a dust box is
//   no copy of its original. The folders are known by identity (device and inode), found once
//   per walk (a file system's own box when the walk first enters that file system), so that a
//   walked folder costs nothing beyond the look-up the walk makes anyway;
// - a symbolic link to a file: the file is searched under its own name, or not at all;
// - with oneNamePerFile, a file met before in the same walk under another name (a hard link,
//   or a second way to it): the first name met stays. The same name met again (targets that
//   overlap) is kept, as the walk lists it again.
//
// Each folder left out is logged once per walk, each file name left out once. One object
// serves one walk (one run of a search), in one thread.

#include "core/PlatformFile.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The files a walk has kept, each with a tag of the name it was kept under: lean enough for
// one entry per file of a large walk (24 bytes a slot, open addressing, kept at most 3/4 full).
class FileIdSet
{
public:
    enum Result
    {
        Added,    // not there before
        SameName, // there under the same name (a name listed again)
        OtherName // there under another name
    };
    // Adds id under the name's tag. An id of inode 0 is never added (Added is returned).
    Result insert(const Platform::FileId& id, quint64 nameTag);
    bool contains(const Platform::FileId& id) const;
    int size() const { return count; }

private:
    struct Slot
    {
        Platform::FileId id; // inode 0: a free slot
        quint64 tag = 0;
    };
    size_t slotOf(const Platform::FileId& id) const;
    void grow();

    std::vector<Slot> table;
    int count = 0;
};

class WalkRules
{
public:
    // Reads the dust box and cache folder settings.
    explicit WalkRules(bool oneNamePerFile);

    // Why a walk leaves out the folder with the identity id (a dust box, the cache folder),
    // empty when it does not; marked tells that its listing showed the dust box marker. The
    // first time a folder is left out it is logged.
    QString leavesOutFolder(const QString& dpath, const Platform::FileId& id, bool marked);
    // Why a walk leaves out a target, a folder or a file: it is or lies in a dust box (by the
    // settings, or a folder holding the marker) or the cache folder. Logged; empty when the
    // target is walked.
    QString leavesOutTarget(const QString& path);
    // Whether the walk keeps the file fpath: not a link to a file (link), and, with
    // oneNamePerFile, not met before in this walk under another name. dev and ino come from the folder's
    // listing; a name that seems met before is checked with a look-up of its own, so a file
    // system that gives no true inode numbers in its listings loses no file. Logs a file it
    // leaves out.
    bool keepsFile(const QString& fpath, quint64 dev, quint64 ino, bool link);
    // The same for a file met by path alone (a single-file target).
    bool keepsFile(const QString& fpath);
    // With oneNamePerFile: files the walk is to count as met before under their own names (the
    // nodes an earlier search made), so that another name of one of them (a hard link in a
    // folder added later) is left out too. One look-up a file; a file that is gone is skipped.
    void knowFiles(const QStringList& fpaths);
    // keepsFile with the one-name rule whatever the walk's (a zip archive, which is a node of
    // its own in a walk whose folders' files are not).
    bool keepsOneName(const QString& fpath, quint64 dev, quint64 ino, bool link);

    // A folder the walk had to leave out by a failure (it cannot be listed, or looked at: no
    // permission, a path longer than the system takes): told to the sink the walk's owner set
    // (which counts and logs it), else logged.
    void failedFolder(const QString& dpath, bool listed);
    void setFailureSink(std::function<void(const QString& path, const QString& why)> sink)
    {
        failures = std::move(sink);
    }
    // A dust box the walk leaves out (a folder that is one, or a target in one): told once per
    // folder to the sink the walk's owner set, so that the run can say it beside the log.
    void setDustBoxSink(std::function<void(const QString& path)> sink) { dustBoxes = std::move(sink); }

    // The texts of the two reasons a folder is left out.
    static QString dustBoxReason();
    static QString cacheReason();

private:
    bool keeps(const QString& fpath, quint64 dev, quint64 ino, bool link, bool oneName);
    // Adds the dust box of the file system of dpath when the walk has not been on it yet.
    void learnDevice(const QString& dpath, quint64 dev);

    const bool oneNamePerFile;
    bool driveBoxes = false;          // B_UNION_DUST off and DRIVE_DUST_PATH names a folder
    QString driveRel;                 // DRIVE_DUST_PATH below a mount point
    QStringList boxPaths;             // the configured dust boxes, clean absolute paths
    QString cachePath;                // the cache folder, clean absolute
    QSet<Platform::FileId> boxIds;    // the dust boxes found
    Platform::FileId cacheId;         // inode 0 when there is no cache folder
    QSet<quint64> devices;            // the file systems whose dust box has been looked for
    QSet<Platform::FileId> loggedOut; // folders left out and logged
    FileIdSet files;                  // oneNamePerFile: every file kept
    std::function<void(const QString&, const QString&)> failures;
    std::function<void(const QString&)> dustBoxes;
};
