#pragma once

// The file a save or an export writes: a fresh "(n)" name beside the target
// (AuxFile::uniqueFilePath), put in the target's place in one rename once it is complete, so
// that a failed or stopped write never touches a file that stood at the target before. Each
// step that fails records its name and cause for the caller's log.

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

    // Opens the fresh file for writing; text adds QIODevice::Text.
    bool open(bool text);
    // The fresh file, open after open() succeeded.
    QFile& file() { return out; }
    // Flushes and closes the fresh file, checking that everything written reached it.
    bool finish();
    // Renames the finished file over the target.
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

    QString target;
    QString writePath;
    QFile out;
    bool placed = false;
    QString step;
    QString cause;
};
