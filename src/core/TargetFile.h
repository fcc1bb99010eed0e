#pragma once

// The file a save or an export writes: a scratch file beside the target, hidden and named
// ".<name>.<8 random letters>.part" (scratchName), put in the target's place in one rename
// once it is complete and on the disk, so that a failed or stopped write never touches a file
// that stood at the target before, and a crash leaves either the old file or the new one, and
// at most a scratch file that no file dialog lists. Such leftovers of the same target are
// removed at its next save; a scratch file still being written by someone holds a lock and
// stays.
//
// What the user made of the target stays: a symbolic link is written through (the file it
// names is replaced, the link stays), the new file gets the old one's permission bits and
// group, and a read-only target is refused, as is anything but a regular file (a folder, a
// fifo, a device) that stands at the target. The scratch file stays open until it is in
// place, so that a failed write removes it wherever its folder has been moved meanwhile. Each
// step that fails records its name and cause for the caller's log.

#include <QFile>
#include <QString>

class TargetFile
{
public:
    explicit TargetFile(QString target);
    // Discards the scratch file unless it was put in place.
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Opens the scratch file for writing (text adds QIODevice::Text) with the target's
    // permissions; false for a read-only target or one that is no regular file.
    bool open(bool text);
    // The scratch file, open after open() succeeded.
    QFile& file() { return out; }
    // Flushes the scratch file down to the disk, checking that everything written reached it.
    bool finish();
    // Renames the finished file over the target and closes it.
    bool replace();
    // Closes and removes the scratch file.
    void discard();

    // The scratch name of the target named name: "." + name + "." + tag + ".part", the name
    // cut short when the whole would not fit in a file name.
    static QString scratchName(const QString& name, const QString& tag);
    // Whether name is a scratch name of the target named targetName.
    static bool isScratchOf(const QString& name, const QString& targetName);

    // The scratch file being written, empty before open().
    const QString& scratchPath() const { return writePath; }

    // The cause of a failed write: the file's error text, and errno's text when it has one
    // (Qt reports a short write, as on a full disk, without its cause).
    QString errorText() const;

    // The step that failed last and its cause.
    const QString& failStep() const { return step; }
    const QString& failCause() const { return cause; }

private:
    bool fail(const QString& failedStep, const QString& failCause);
    // Why realTarget cannot be replaced (something other than a regular file stands there),
    // empty when it can.
    QString refusal() const;
    // Removes the scratch files earlier saves of the target left behind.
    void removeLeftovers() const;

    QString target;     // the path given
    QString realTarget; // the file it names, every symbolic link followed
    QString writePath;  // the scratch file, as it was made
    QFile out;
    bool placed = false;
    QString step;
    QString cause;
};
