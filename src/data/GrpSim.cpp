#include "data/GrpSim.h"

#include "core/AuxFile.h"
#include "core/AuxStr.h"
#include "core/AuxZip.h"
#include "engine/ImgFeatureAvgHash.h"
#include "engine/ImgFeatureOpenCV.h"

namespace {

QList<bool> imageFlags(const QStringList& candidates)
{
    QList<bool> flags;
    flags.reserve(candidates.size());
    for (const QString& c : candidates)
        flags.append(AuxFile::isImageFile(c));
    return flags;
}

QList<bool> imageFlags(const QList<ZipEntryInfo>& entries)
{
    QList<bool> flags;
    flags.reserve(entries.size());
    for (const ZipEntryInfo& e : entries)
        flags.append(AuxFile::isImageFile(e.name));
    return flags;
}

QStringList joinDir(const QString& folder, const QStringList& names)
{
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& n : names)
        paths.append(folder + QLatin1Char('/') + n);
    return paths;
}

// Features of the selected files, in selection order.
template <typename F, typename Compute>
void fromFiles(const QStringList& files, QList<F>& out, int type, Compute compute)
{
    out.clear();
    const QList<int> picked = GrpSim::selectIndices(imageFlags(files), type);
    for (int i : picked)
        out.append(compute(files.at(i)));
}

// Features of the selected zip entries; the selected names and bytes are taken first, the
// features computed afterwards from those copies.
template <typename F, typename Compute>
void fromEntries(const QList<ZipEntryInfo>& entries, QList<F>& out, int type, Compute compute)
{
    out.clear();
    const QList<int> picked = GrpSim::selectIndices(imageFlags(entries), type);
    QList<QPair<QString, QByteArray>> taken;
    taken.reserve(picked.size());
    for (int i : picked)
        taken.append(qMakePair(entries.at(i).name, entries.at(i).data));
    for (const auto& t : taken)
        out.append(compute(t.first, t.second));
}

} // namespace

QList<int> GrpSim::selectIndices(const QList<bool>& isImage, int type)
{
    QList<int> picked;
    const int n = isImage.size();
    switch (type) {
    case FIRST:
        for (int i = 0; i < n; ++i)
            if (isImage.at(i)) {
                picked.append(i);
                break;
            }
        break;
    case BOUND2: {
        int b = n;
        for (int i = 0; i < n && picked.size() < 2; ++i)
            if (isImage.at(i)) {
                picked.append(i);
                if (picked.size() == 2)
                    b = i;
            }
        QList<int> back;
        for (int i = n - 1; i > b && back.size() < 2; --i)
            if (isImage.at(i))
                back.prepend(i);
        picked += back;
        break;
    }
    case FULL:
        for (int i = 0; i < n; ++i)
            if (isImage.at(i))
                picked.append(i);
        break;
    default:
        break;
    }
    return picked;
}

void GrpSim::md5FromFiles(const QStringList& files, QList<QByteArray>& out, int type)
{
    fromFiles(files, out, type, [](const QString& path) { return AuxFile::md5(path, -1); });
}

void GrpSim::md5FromDir(const QString& folder, const QStringList& names, QList<QByteArray>& out, int type)
{
    md5FromFiles(joinDir(folder, names), out, type);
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
    avgHashFromFiles(joinDir(folder, names), para, out, type);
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
    openCVFromFiles(joinDir(folder, names), para, out, type);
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
