#pragma once

// The file a save or an export writes: a fresh "(n)" name beside the target
// (AuxFile::uniqueFilePath), put in the target's place in one rename once it is complete and
// on the disk, so that a failed or stopped write never touches a file that stood at the target
// before, and a crash leaves either the old file or the new one.
//
// What the user made of the target stays: a symbolic link is written through (the file it
// names is replaced, the link stays), the new file gets the old one's permission bits and
// group, and a read-only target is refused. The fresh file stays open until it is in place,
// so that a failed write removes it wherever its folder has been moved meanwhile. Each step
// that fails records its name and cause for the caller's log.

#include <QFile>
#include <QString>

class TargetFile
{
public:
    explicit TargetFile(QString target);
    // Discards the fresh file unless it was put in place.
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Opens the fresh file for writing (text adds QIODevice::Text) with the target's
    // permissions; false for a read-only target.
    bool open(bool text);
    // The fresh file, open after open() succeeded.
    QFile& file() { return out; }
    // Flushes the fresh file down to the disk, checking that everything written reached it.
    bool finish();
    // Renames the finished file over the target and closes it.
    bool replace();
    // Closes and removes the fresh file.
    void discard();

    // The cause of a failed write: the file's error text, and errno's text when it has one
    // (Qt reports a short write, as on a full disk, without its cause).
    QString errorText() const;

    // The step that failed last and its cause.
    const QString& failStep() const { return step; }
    const QString& failCause() const { return cause; }

private:
    bool fail(const QString& failedStep, const QString& failCause);

    QString target;     // the path given
    QString realTarget; // the file it names, every symbolic link followed
    QString writePath;  // the fresh file, as it was made
    QFile out;
    bool placed = false;
    QString step;
    QString cause;
};
