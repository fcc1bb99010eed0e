#pragma once

// Group sampling: which image files of a folder or zip archive stand for the group, and their
// features. The type is the GRP_SIM_TYPE value:
//   1 FIRST  the first image file
//   2 BOUND2 the first two and the last two image files, none taken twice
//   3 FULL   every image file
//   else     nothing
// Entries that are not images (by suffix) are skipped. Every selected image adds exactly one
// element to the output, empty when it cannot be read. The output is cleared first. The zip
// forms take the entries of a listing (AuxZip::getEntryList) and read the contents of the
// entries they select only, one at a time. Nothing is caught here: an exception from an
// extractor reaches the caller.

#include "features/FeatureAvgHash.h"
#include "features/FeatureOpenCV.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct ZipEntryInfo;
class ImgFeatureAvgHash;
class ImgFeatureOpenCV;

namespace GrpSim {

// The group sampling types.
enum Type : int
{
    FIRST = 1,
    BOUND2 = 2,
    FULL = 3,
};

// Indices of the entries taken from a list of n entries whose image flags are isImage.
QList<int> selectIndices(const QList<bool>& isImage, int type);

// MD5 digests (16 raw bytes each).
void md5FromFiles(const QStringList& files, QList<QByteArray>& out, int type);
void md5FromDir(const QString& folder, const QStringList& names, QList<QByteArray>& out, int type);
void md5FromZipEntries(const QList<ZipEntryInfo>& entries, QList<QByteArray>& out, int type);

// Average hashes with the data set's extractor.
void avgHashFromFiles(const QStringList& files, const ImgFeatureAvgHash* para, QList<FeatureAvgHash>& out, int type);
void avgHashFromDir(const QString& folder, const QStringList& names, const ImgFeatureAvgHash* para,
                    QList<FeatureAvgHash>& out, int type);
void avgHashFromZipEntries(const QList<ZipEntryInfo>& entries, const ImgFeatureAvgHash* para,
                           QList<FeatureAvgHash>& out, int type);

// Keypoint histograms with the data set's extractor.
void openCVFromFiles(const QStringList& files, const ImgFeatureOpenCV* para, QList<FeatureOpenCV>& out, int type);
void openCVFromDir(const QString& folder, const QStringList& names, const ImgFeatureOpenCV* para,
                   QList<FeatureOpenCV>& out, int type);
void openCVFromZipEntries(const QList<ZipEntryInfo>& entries, const ImgFeatureOpenCV* para, QList<FeatureOpenCV>& out,
                          int type);

} // namespace GrpSim
