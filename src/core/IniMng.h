#pragma once

// The process-wide settings store: one value per setting id (IniKey), typed getters and
// setters, a modified flag that decides whether the ini file is written, and the rule that
// says where a deleted file goes in the dust box.
//
// Worker threads read the store while the GUI thread or a loader thread writes it, so one
// (non-recursive) mutex guards the map and the flag in every getter and setter. Operations
// that combine several reads and writes (defaults, validation, loading) take the lock per
// step, never around a call to another public operation.

#include "core/IniKey.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

class IniMng
{
public:
    // The store; created with every default on first use.
    static IniMng* instance();
    // Deletes the store; the next access creates a fresh one with the defaults.
    static void release();

    // Process-wide getters: create the store when needed, then ask it. A missing id or a value
    // that does not convert gives false, 0, 0.0, the empty string or the empty list.
    static bool getBool(IniKey key) { return instance()->boolValue(key); }
    static int getInt(IniKey key) { return instance()->intValue(key); }
    static qint64 getInt64(IniKey key) { return instance()->int64Value(key); }
    static double getDouble(IniKey key) { return instance()->doubleValue(key); }
    static QString getString(IniKey key) { return instance()->stringValue(key); }
    // A number that changes whenever a setting may have changed (a value stored, the store
    // released): a caller that keeps a value read after it read the number may use it again
    // while the number stays. Any thread, no lock.
    static quint64 generation();
    static QStringList getStringList(IniKey key) { return instance()->stringListValue(key); }
    static QList<int> getIntList(IniKey key) { return instance()->intListValue(key); }
    static QList<double> getDoubleList(IniKey key) { return instance()->doubleListValue(key); }

    // Store-side getters.
    bool boolValue(IniKey key) const;
    int intValue(IniKey key) const;
    qint64 int64Value(IniKey key) const;
    double doubleValue(IniKey key) const;
    QString stringValue(IniKey key) const;
    QStringList stringListValue(IniKey key) const;
    QList<int> intListValue(IniKey key) const;
    QList<double> doubleListValue(IniKey key) const;
    // The value as stored (its variant type is the type it was last stored in).
    QVariant value(IniKey key) const;

    // Setters: store the value in the setter's type; the modified flag is raised only when the
    // value differs from the current one read in that type.
    void setBool(IniKey key, bool value);
    void setInt(IniKey key, int value);
    void setInt64(IniKey key, qint64 value);
    void setDouble(IniKey key, double value);
    void setString(IniKey key, const QString& value);
    void setStringList(IniKey key, const QStringList& value);
    void setBoolList(IniKey key, const QList<bool>& value);
    void setIntList(IniKey key, const QList<int>& value);
    void setDoubleList(IniKey key, const QList<double>& value);

    // True when a setter changed a value since the last defaults, load or save.
    bool modified() const;

    // The key text of an id (0 to 390); empty for any other id.
    static QString keyName(IniKey key);
    static QString keyName(int id);

    // Fills every setting with its default and clears the modified flag.
    void setDefault();

    // Reads the ini file (the given path, remembered for later loads and saves; else the
    // remembered one; else BIN_DIR + "/ruvo.ini", or the user's settings folder + "/ruvo.ini"
    // for an installed copy or a program whose folder is not writable, Platform::ownFolder). A
    // missing file changes nothing.
    void load(const QString& path = QString());
    // Writes the ini file when the store is modified (the given path, remembered; else the
    // remembered one; else the program's folder + "/ruvo.ini", or the user's settings folder
    // as for load). False, with a note, when the file could not be written: it then stays as it
    // was, byte for byte, and the store stays modified.
    bool save(const QString& path = QString());
    // From now on every save is refused (false, with a note naming why): the file the settings
    // belong to cannot be named, and writing them anywhere else would make a second file.
    static void refuseSaves(const QString& why);
    // "gen" for the current format, "org" for the older line format, empty for neither.
    static QString iniFormat(const QString& path);
    // Both readers give every value its setting's own type; a value that does not convert, and
    // in the current format a value in Qt's variant notation that is malformed, claims more
    // than its text holds, nests or is of another type than the setting's, leaves the setting
    // as it was and adds a note. Files larger than a few megabytes are not read.
    void loadGen(const QString& path);
    void loadOrg(const QString& path);
    // Writes the current format. The file is first rewritten without the values that Qt's
    // settings class could not read safely (with a note each), since that class reads the
    // whole file it updates; keys the program does not know stay. The new text is made in a
    // scratch copy, checked to be whole, and put in the file's place through a hidden scratch
    // file beside it (TargetFile): a failed write (a full disk) leaves the file as it was, and
    // a fifo or a device named as the file is refused. False, with a note, on failure.
    bool saveGen(const QString& path);
    // Corrects and migrates the settings after a load: the documented checks, then limits that
    // the engine relies on (keypoint count and area rate above 0, NE_MAX not negative,
    // APP_MAX_SIZE above 0, similarity limits finite), then every count, size and limit brought
    // into the range the program serves (recent files, queue sizes, threads, undo depth, cache
    // blocks, row limits, thumbnail, font and window sizes; one note each); after a layout
    // migration the per-mode lists at once follow the new mode entries.
    void validate();
    // The path remembered by the last load or save that was given one (empty when none was).
    static QString rememberedPath();

    // What the loads and saves found wrong in the files they read (refused values, unreadable
    // files), oldest first, since the last call; one line each, also written to the log. Start-up
    // loads the ini file before the log is open and writes these lines once it is.
    QStringList takeLoadNotes();

    // DRIVE_DUST_PATH cleaned, below a mount point (no leading "/"); empty when it names no
    // folder below one (empty, "." or climbing out): the common dust folder serves then.
    QString driveDustRel() const;
    static QString getDriveDustRel() { return instance()->driveDustRel(); }
    // Where the file fpath ("/" separators) goes in the dust box: this copy's run folder
    // (DustBox::runFolder) in the common dust folder, or in the dust folder on the file's own
    // file system, created when missing.
    QString dustPath(const QString& fpath) const;
    static QString getDustPath(const QString& fpath) { return instance()->dustPath(fpath); }
    // DUST_PATH + "/" + this copy's run folder + "/" + name, the place of a file of that name in
    // the common dust folder; the folder is made again when it is missing.
    QString commonDustPath(const QString& name) const;
    static QString getCommonDustPath(const QString& name) { return instance()->commonDustPath(name); }

    // The cache folder: CACHE_MEM_PATH as an absolute, clean path. A relative setting is taken
    // against the program's folder (BIN_DIR), or the user's cache folder for an installed copy
    // or a program whose folder is not writable (Platform::ownFolder), not the current folder;
    // an empty one names that folder + "/cache". The setting itself keeps its text.
    QString cachePath() const;
    static QString getCachePath() { return instance()->cachePath(); }

    // The memory limits (APP_MAX_SIZE, CACHE_APP_MAX_SIZE) in bytes for a machine with the
    // given physical memory in bytes.
    static QPair<qint64, qint64> memoryLimits(quint64 totalPhysicalBytes);

private:
    IniMng();
    ~IniMng() = default;
    IniMng(const IniMng&) = delete;
    IniMng& operator=(const IniMng&) = delete;

    QVariant valueLocked(int id) const;
    void storeLocked(int id, const QVariant& value, bool changed);
    void storeRead(int id, const QVariant& value);
    void applyTableDefault(IniKey key);
    void note(const QString& text);

    QByteArray checkedSettings(const QByteArray& text, const QString& path);
    void readGenValue(const QSettings& ini, int id);
    bool prepareRewrite(const QString& path, QByteArray& checked);
    bool composeSettings(const QString& path, const QByteArray& checked, QByteArray& out);
    QVariant orgValue(const QString& line, const QStringList& fields);

    void fitListLength(IniKey listKey, IniKey defKey, int n);
    void fitStringListLength(IniKey listKey, const QString& filler, int n);
    void fitModeLists(int n);
    void keepFinite(IniKey key);
    void keepFiniteElements(IniKey listKey, IniKey defKey);
    void validateLimits();
    void clampCounts();
    void migrateStageA();
    void migrateStageB();

    mutable QMutex mutex;
    QMap<int, QVariant> values;
    bool isModified = false;
    QStringList notes; // guarded by mutex
};
