#pragma once

// The data set of the AvgHash file mode: one node (NodeAvgHashFile) per image file with its
// average hash, the hash tree (KDTreeAvgHash) proposing candidates, and an edge between two
// files whose hash similarity reaches VIEW_SIM_VAL_LIMIT_EDGE. The shared behaviour and the
// locks are those of DataFeatureFile.
//
// Mode header (the AvgHash modes): qint32 nbit, then VIEW_SIM_VAL_LIMIT_HIGH, _LOW and _EDGE
// as doubles. A "6_0" data file of this mode has no mode header.

#include "features/ImgFeatureAvgHash.h"
#include "modes/DataFeatureFile.h"
#include "modes/NodeAvgHashFile.h"
#include "trees/KDTreeAvgHash.h"

class DataAvgHashFile : public DataFileOf<NodeAvgHashFile, KDTreeAvgHash, ImgFeatureAvgHash>, public SearchIndexAsOf
{
public:
    DataAvgHashFile();
    ~DataAvgHashFile() override;

    // The hash tree searches a node as of its filing.
    SearchIndexAsOf* indexAsOf() override { return this; }
    const void* holdSearch(Node* node, quint64& filing) override { return kdTree.holdRegion(node, filing); }
    void releaseSearch(const void* hold) override { kdTree.releaseRegion(hold); }
    void releaseSearches(int count) override { kdTree.releaseRegions(count); }
    QList<Node*> candidatesAsOf(Node* node, int compType, quint64 asOf) override
    {
        return candidatesAsOfLocked(node, compType, asOf);
    }
    bool candidatesFrozen(Node* node, int compType, quint64 asOf, const Data::SearchSettings& settings,
                          QList<Node*>& out) override
    {
        return candidatesFrozenOf(node, compType, asOf, settings, out);
    }
    QByteArray simTextFrozen(Node* a, Node* b, float* value) override { return simTextFrozenOf(a, b, value); }

    // The AvgHash file mode has no "6_0" mode header.
    void readHeader6(QDataStream& s) override;

protected:
    void treeInsert(Node* node) override;
    bool treeUpdate(Node* node) override;
    const char* className() const override { return "DataAvgHashFile"; }
};
