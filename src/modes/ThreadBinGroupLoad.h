#pragma once

// Reads the Bin group mode's data files of the layout "RUVO_BG_5_0" into a DataBinGroup: the
// magic, the progress total, the base folder, the group records (nid, path, level, names,
// digests, folder flag; an empty path marks a placeholder), the edge records (keys as text),
// the digest entries (digest, stored nid), and the link triples. Folder paths lie below the
// base folder; a relative zip path is taken against the working folder. The digest entries
// repeat the groups' own digests, from which the data set's digest index is built when the
// groups are added, so they are read through.

#include "modes/ThreadOldGroupLoad.h"

class ThreadBinGroupLoad : public ThreadOldGroupLoad
{
    Q_OBJECT
public:
    ThreadBinGroupLoad(Data* data, QString fpath);

    static QStringList magics(int mode);

protected:
    const QVector<Layout>& layouts() const override;
    QMutex* modeLock() const override;
    bool isFolder(const Node* node) const override;
    bool isFeatureless(const Node* node) const override;
    bool zipBelowBase() const override { return false; }
};
