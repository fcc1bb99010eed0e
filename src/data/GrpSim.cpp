#include "data/GrpSim.h"

#include "core/AuxFile.h"
#include "core/AuxStr.h"
#include "core/AuxZip.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"

#include <QVector>

#include <algorithm>

namespace {

// Indices of the entries taken from a list of n entries, isImage(i) telling whether entry i is
// an image. The passes stop as soon as they have their images, so FIRST and BOUND2 look at a
// few entries of a large group only.
template <typename IsImage> QList<int> pick(int n, int type, IsImage isImage)
{
    QList<int> picked;
    switch (type) {
    case GrpSim::FIRST:
        for (int i = 0; i < n; ++i)
            if (isImage(i)) {
                picked.append(i);
                break;
            }
        break;
    case GrpSim::BOUND2: {
        int b = n;
        for (int i = 0; i < n && picked.size() < 2; ++i)
            if (isImage(i)) {
                picked.append(i);
                if (picked.size() == 2)
                    b = i;
            }
        QList<int> back;
        for (int i = n - 1; i > b && back.size() < 2; --i)
            if (isImage(i))
                back.prepend(i);
        picked += back;
        break;
    }
    case GrpSim::FULL:
        for (int i = 0; i < n; ++i)
            if (isImage(i))
                picked.append(i);
        break;
    default:
        break;
    }
    return picked;
}

QList<int> pickFiles(const QStringList& files, int type)
{
    return pick(files.size(), type, [&files](int i) { return AuxFile::isImageFile(files.at(i)); });
}

// Features of the selected files, in selection order.
template <typename F, typename Compute>
void fromFiles(const QStringList& files, QList<F>& out, int type, Compute compute)
{
    out.clear();
    for (int i : pickFiles(files, type))
        out.append(compute(files.at(i)));
}

// The same for names inside a folder: the candidate of a name is folder + "/" + name, made only
// for the entries a pass looks at.
template <typename F, typename Compute>
void fromDir(const QString& folder, const QStringList& names, QList<F>& out, int type, Compute compute)
{
    out.clear();
    const auto candidate = [&folder, &names](int i) { return folder + QLatin1Char('/') + names.at(i); };
    const QList<int> picked =
        pick(names.size(), type, [&candidate](int i) { return AuxFile::isImageFile(candidate(i)); });
    for (int i : picked)
        out.append(compute(candidate(i)));
}

// Features of the selected zip entries. Only their contents are read from the archive, one
// entry at a time, and each feature is computed as soon as its entry's bytes are in; the
// archive hands them out in its own order, so each lands in its place of the selection.
template <typename F, typename Compute>
void fromEntries(const QList<ZipEntryInfo>& entries, QList<F>& out, int type, Compute compute)
{
    out.clear();
    const QList<int> picked =
        pick(entries.size(), type, [&entries](int i) { return AuxFile::isImageFile(entries.at(i).name); });
    QVector<F> features(picked.size());
    AuxZip::readEntries(entries, picked, [&](int i, const QByteArray& data) {
        // picked is ascending, so an entry's place in the selection is found by bisection
        const auto slot = std::lower_bound(picked.cbegin(), picked.cend(), i) - picked.cbegin();
        features[int(slot)] = compute(entries.at(i).name, data);
    });
    out = features.toList();
}

} // namespace

QList<int> GrpSim::selectIndices(const QList<bool>& isImage, int type)
{
    return pick(isImage.size(), type, [&isImage](int i) { return isImage.at(i); });
}

void GrpSim::md5FromFiles(const QStringList& files, QList<QByteArray>& out, int type)
{
    fromFiles(files, out, type, [](const QString& path) { return AuxFile::md5(path, -1); });
}

void GrpSim::md5FromDir(const QString& folder, const QStringList& names, QList<QByteArray>& out, int type)
{
    fromDir(folder, names, out, type, [](const QString& path) { return AuxFile::md5(path, -1); });
}

void GrpSim::md5FromZipEntries(const QList<ZipEntryInfo>& entries, QList<QByteArray>& out, int type)
{
    fromEntries(entries, out, type, [](const QString&, const QByteArray& data) { return AuxStr::md5OfBytes(data); });
}

void GrpSim::avgHashFromFiles(const QStringList& files, const ImgFeatureAvgHash* para, QList<FeatureAvgHash>& out,
                              int type)
{
    fromFiles(files, out, type, [para](const QString& path) {
        FeatureAvgHash f;
        ImgFeatureAvgHash::getFeature(path, para, &f);
        return f;
    });
}

void GrpSim::avgHashFromDir(const QString& folder, const QStringList& names, const ImgFeatureAvgHash* para,
                            QList<FeatureAvgHash>& out, int type)
{
    fromDir(folder, names, out, type, [para](const QString& path) {
        FeatureAvgHash f;
        ImgFeatureAvgHash::getFeature(path, para, &f);
        return f;
    });
}

void GrpSim::avgHashFromZipEntries(const QList<ZipEntryInfo>& entries, const ImgFeatureAvgHash* para,
                                   QList<FeatureAvgHash>& out, int type)
{
    fromEntries(entries, out, type, [para](const QString& name, const QByteArray& data) {
        FeatureAvgHash f;
        // An entry without bytes is unreadable; it must not fall back to a file of that name.
        if (!data.isEmpty())
            ImgFeatureAvgHash::getFeatureFromBytes(name, data, para, &f);
        return f;
    });
}

void GrpSim::openCVFromFiles(const QStringList& files, const ImgFeatureOpenCV* para, QList<FeatureOpenCV>& out,
                             int type)
{
    fromFiles(files, out, type, [para](const QString& path) {
        FeatureOpenCV f;
        ImgFeatureOpenCV::getFeature(path, para, &f);
        return f;
    });
}

void GrpSim::openCVFromDir(const QString& folder, const QStringList& names, const ImgFeatureOpenCV* para,
                           QList<FeatureOpenCV>& out, int type)
{
    fromDir(folder, names, out, type, [para](const QString& path) {
        FeatureOpenCV f;
        ImgFeatureOpenCV::getFeature(path, para, &f);
        return f;
    });
}

void GrpSim::openCVFromZipEntries(const QList<ZipEntryInfo>& entries, const ImgFeatureOpenCV* para,
                                  QList<FeatureOpenCV>& out, int type)
{
    fromEntries(entries, out, type, [para](const QString& name, const QByteArray& data) {
        FeatureOpenCV f;
        if (!data.isEmpty())
            ImgFeatureOpenCV::getFeatureFromBytes(name, data, para, &f);
        return f;
    });
}
