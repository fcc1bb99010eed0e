#pragma once

// The average-hash extractor: an image scaled to nbit x nbit pixels, turned grey, and one bit
// per pixel set when the pixel is brighter than the mean. Owned by one AvgHash data set; used
// read-only by several worker threads at once.

#include "features/FeatureAvgHash.h"

#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QString>
#include <QStringList>

class ImgFeatureAvgHash
{
public:
    // Side of the reduced image in pixels. Always a multiple of 4 from 4 to 64: other values
    // from the settings or from a data file are refused and the current value stays.
    int nbit = 8;
    // The user slot n whose USER<n>_DETECTOR / USER<n>_FS describe the extractor.
    int modelIndex = 0;

    ImgFeatureAvgHash();

    // Hash of the image file at path; out stays empty when it cannot be decoded.
    static void getFeature(const QString& path, const ImgFeatureAvgHash* para, FeatureAvgHash* out);
    // Hash of image bytes already read (a zip entry); the format is found from the bytes, as
    // for a file. With empty bytes the file at path is read.
    static void getFeatureFromBytes(const QString& path, const QByteArray& bytes, const ImgFeatureAvgHash* para,
                                    FeatureAvgHash* out);

    // Hash of a decoded picture: reduced to nbit x nbit pixels (QImage::scaled, ignoring the
    // aspect ratio, without smoothing), turned grey, one bit per pixel brighter than the mean.
    // Empty for a null picture. getFeature gives the same as this of the whole decoded file.
    static void fromImage(const QImage& picture, const ImgFeatureAvgHash* para, FeatureAvgHash* out);

    // Takes nbit from a detector list ("AvgHash", nbit). False, with nothing changed, for an
    // empty list or another detector name. A missing or unreadable second item means 8; an
    // unacceptable one keeps the current nbit.
    bool setPara(const QStringList& list);
    // modelIndex := n, then setPara of USER<n>_DETECTOR; its result.
    bool setModelIndex(int n);
    // "nbit,8", "modelIndex,9", "DetectorPara,..." and "FeaturePara,..." for reports.
    QStringList paraList() const;
    // nbit as a qint32: the extractor's part of the AvgHash mode header.
    void writePara(QDataStream& s) const;
    // Reads the qint32 written by writePara; an unacceptable value keeps the current nbit.
    void readPara(QDataStream& s);

    // True for a multiple of 4 from 4 to 64.
    static bool isValidNbit(int n);

private:
    static void extract(const QString& path, const QByteArray& bytes, const ImgFeatureAvgHash* para,
                        FeatureAvgHash* out);
};
