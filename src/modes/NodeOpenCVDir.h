#pragma once

// A folder node with the names of its image files and a list of keypoint histograms, without
// the folder-or-zip flag of the group node. The OpenCV partition tree reads stored nodes into
// it as a scratch copy and uses its first feature.

#include "data/Node.h"
#include "features/FeatureOpenCV.h"

class NodeOpenCVDir : public Node
{
public:
    QStringList names;             // file names of the folder's image files
    QList<FeatureOpenCV> features; // the features of (a selection of) those files

    NodeOpenCVDir() = default;
    NodeOpenCVDir(const NodeOpenCVDir& other) = default;
    ~NodeOpenCVDir() override;

    void clear() override;
    // From a NodeOpenCVDir: base fields, names and features; from a NodeOpenCVGroup: base
    // fields, then its names and features for a folder, or none for a zip archive.
    void copyFrom(const Node* other) override;
    void clearFeature() override;
    void copyFeature(const Node* other) override;
    QString imagePath() const override;
    QStringList fileNames() const override;
    void setFileNames(const QStringList& names) override;
    // qint32 nid, QString path, names, quint32 count + features, qint8 level.
    void read(QDataStream& s) override;
    void write(QDataStream& s) const override;
    bool readCacheFile(const QString& fpath) override;
    bool writeCacheFile(const QString& fpath) const override;
    qint64 memSize() const override;

    // The features chosen by GRP_SIM_TYPE: 1 the first; 2 the first two, then the last two of
    // those that remain; 3 all; any other value none.
    void selectFeatureList(int grpSimType, QList<FeatureOpenCV*>& out);

    // The same selection over any feature list, shared with the group node types.
    template <typename F> static void selectFrom(QList<F>& features, int grpSimType, QList<F*>& out)
    {
        out.clear();
        const int n = features.size();
        if (grpSimType == 1) {
            if (n > 0)
                out.append(&features[0]);
        } else if (grpSimType == 2) {
            for (int i = 0; i < n; ++i) {
                if (i < 2 || i >= n - 2)
                    out.append(&features[i]);
            }
        } else if (grpSimType == 3) {
            for (int i = 0; i < n; ++i)
                out.append(&features[i]);
        }
    }
};
