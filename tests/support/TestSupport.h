#pragma once

// Fixture builders shared by the tests: files, painted images and zip archives made on the
// spot inside a test's temporary folder.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace TestSupport {

// Writes bytes to path, creating missing parent folders. False on any failure.
bool writeFile(const QString& path, const QByteArray& bytes);

// Reads a whole file (empty when it cannot be read).
QByteArray readFile(const QString& path);

// Every file below root that the filters take, by its path relative to root, with its bytes:
// a tree to compare before and after an edit.
QMap<QString, QByteArray> filesBelow(const QString& root, QDir::Filters filters = QDir::Files);

// A deterministic picture: a colour gradient with a few rectangles and ellipses whose
// placement depends on seed. Different seeds give clearly different pictures.
QImage paintImage(int width, int height, int seed);

// Encodes an image in memory ("PNG", "JPG", "BMP" ...).
QByteArray imageBytes(const QImage& img, const char* format);

// Paints and saves an image file (format from the suffix), creating parent folders.
bool makeImage(const QString& path, int width, int height, int seed);

// One entry of a zip archive built by makeZip. A name ending in "/" makes a folder entry.
struct ZipEntry
{
    QString name;
    QByteArray bytes;
    QDateTime time; // invalid: now
};

// Creates a zip archive with the given entries, in order, stored deflated.
bool makeZip(const QString& zipPath, const QList<ZipEntry>& entries);

// Names of the entries of a zip archive in archive order (empty on failure).
QStringList zipEntryNames(const QString& zipPath);

} // namespace TestSupport
