#pragma once

// What the readers of the group modes' older data files add to those of the file modes. A
// group node names a folder or a zip archive and the files in it, so besides what a file node
// must pass:
// - a group one of whose file names could lead outside it (GroupSource::isSafeEntryName) is
//   not loaded, just as a search never puts such a name into a group; the files were written
//   by the Windows program, where "\" only ever separates folders;
// - with LOAD_SAFE, a group without a feature is skipped like one whose folder is gone;
// - in the layouts whose zip paths never lay below the base folder, a relative zip path is
//   taken against the working folder.

#include "modes/ThreadOldFileLoad.h"

class ThreadOldGroupLoad : public ThreadOldFileLoad
{
    Q_OBJECT
public:
    ThreadOldGroupLoad(Data* data, QString fpath);

protected:
    // Whether the node stands for a folder (else a zip archive).
    virtual bool isFolder(const Node* node) const = 0;
    // Whether the node holds no feature (no digest, no histogram, no hash).
    virtual bool isFeatureless(const Node* node) const = 0;
    // Whether a zip archive's relative path lies below the base folder, as a folder's does.
    virtual bool zipBelowBase() const = 0;

    Node* readNodeEntry(QDataStream& ds, Reading& r, bool& placeholder) override;
    bool acceptNode(const Reading& r, const Node* node) const override;
};
