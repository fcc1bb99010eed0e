#pragma once

// Zip archives with a particular shape, made on the spot for the archive tests and the zip
// fuzz seeds: entries of zeros of any size (gigabytes of zeros take a few megabytes), entries
// stored without compression (their bytes lie in the file as they are, so a test can damage
// them), and damage to such an entry; and the tree an unpacking left.

#include "support/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ZipFixtures {

// An archive of entries (name, size) holding zero bytes only, deflated at the fastest level,
// in the given order. Parent folders of zpath are made.
bool makeZeroZip(const QString& zpath, const QList<QPair<QString, qint64>>& entries);

// An archive whose entries are stored without compression, in the given order.
bool makeStoredZip(const QString& zpath, const QList<TestSupport::ZipEntry>& entries);

// The bytes of an archive built here field by field, not by a zip library: each entry (raw
// name bytes, contents) stored without compression, with a local header, the central
// directory and its end record. A name may hold any byte, a NUL or a line feed included,
// which no library would write.
QByteArray handMadeZip(const QList<QPair<QByteArray, QByteArray>>& entries);

// Flips one byte inside the contents of a stored entry: contents must occur exactly once in
// the archive file. The entry then fails its CRC check while the archive stays readable.
bool damageStoredBytes(const QString& zpath, const QByteArray& contents);

// Everything below dpath (hidden entries included, links not followed) as paths relative to
// it, sorted: what an unpacking left behind.
QStringList treeOf(const QString& dpath);

} // namespace ZipFixtures
