#pragma once

// The file view of the MD5 group mode: the files of the two groups of a row, paired by their
// MD5 digests. A file whose digest the other side lacks is marked, and so is a digest that
// occurs more than once on a side; the scroll position follows the first such file.

#include "gui/fileview/DlgFileViewCore.h"

#include <QByteArray>
#include <QList>

class DlgFileViewBin2 : public DlgFileViewCore
{
    Q_OBJECT
public:
    explicit DlgFileViewBin2(QWidget* parent = nullptr);

    QList<QByteArray> md5ListA, md5ListB; // parallel to fnameListA and fnameListB

    // Fills the dialog with the pair [A, B]: the paths, the image names and their digests,
    // position by position. A zip side is read again with File Info Detail on, and when its
    // image entries differ from the names given, names and digests come from the archive.
    void setData(const QList<void*>& nodes, const QString& dpathA, const QStringList& fnamesA,
                 const QList<QByteArray>& md5A, const QString& dpathB, const QStringList& fnamesB,
                 const QList<QByteArray>& md5B);

protected:
    bool fillPairCells(int& firstA, int& firstB) override;

private:
    // The digests of the side's zip entries, read from the archive.
    QList<QByteArray> zipDigests(int s) const;
};
