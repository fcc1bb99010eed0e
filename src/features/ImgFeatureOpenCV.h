#pragma once

// The keypoint extractor: an image brought to a fixed working size, turned grey, its
// keypoints detected by an OpenCV detector and the strongest ones binned into a histogram
// over a grid of cells and orientations (FeatureOpenCV).
//
// OpenCV detector objects are not safe to share between threads, so `detector` is only the
// instance built (and validated) by setPara, used by the first thread that extracts; every
// other thread gets its own detector built from the same parameters, kept until the
// parameters change or the thread ends.

#include "features/FeatureOpenCV.h"

#include <QByteArray>
#include <QDataStream>
#include <QSize>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <vector>

class ImgFeatureOpenCV
{
public:
    cv::Ptr<cv::Feature2D> detector; // null until setPara succeeds
    bool bAngle = false;             // the detector reports orientations
    int maxSizeW = 256;              // working width
    int maxSizeH = 256;              // working height
    int imgfDivW = 10;               // grid columns
    int imgfDivH = 10;               // grid rows
    int imgfDivA = 8;                // orientation bins
    int nMax = 40;                   // most keypoints used
    double nSizeMaxRate = 0.9;       // keypoint-area budget as a fraction of the working area
    int gf = 0;                      // 3: spread every keypoint over its neighbour bins
    int modelIndex = 0;              // user slot of USER<n>_DETECTOR / USER<n>_FS

    // Fields from the IMGF_* settings (invalid values fall back to the defaults above).
    ImgFeatureOpenCV();
    ImgFeatureOpenCV(const ImgFeatureOpenCV&) = delete;
    ImgFeatureOpenCV& operator=(const ImgFeatureOpenCV&) = delete;
    ~ImgFeatureOpenCV();

    // Builds the detector from detectorList (a name and its parameters) and applies
    // featureList (up to eight values for maxSizeW ... gf). False, with every field and the
    // detector as they were, for an empty list, an unknown name, "sift"/"surf" without BUN,
    // a detector this build does not have ("star", "surf") or one OpenCV refuses to build.
    bool setPara(const QStringList& detectorList, const QStringList& featureList);
    // modelIndex := n, then setPara of USER<n>_DETECTOR and USER<n>_FS; its result.
    bool setModelIndex(int n);
    void releaseDetector();

    // Histogram of the image file at path; out stays empty on every failure.
    static void getFeature(const QString& path, const ImgFeatureOpenCV* para, FeatureOpenCV* out);
    // Histogram of image bytes already read (a zip entry); the format is found from the
    // bytes, as for a file. With empty bytes the file at path is read.
    static void getFeatureFromBytes(const QString& path, const QByteArray& bytes, const ImgFeatureOpenCV* para,
                                    FeatureOpenCV* out);

    // The detector list and the feature list that setPara last applied, as two QStringLists:
    // what the extractor's features are made with, whatever its user slot holds now (a data
    // file's lists that a load applied, or the slot's lists before the slot was edited). An
    // extractor that has applied none writes USER<n>_DETECTOR and USER<n>_FS (n = modelIndex).
    void writePara(QDataStream& s) const;
    // Reads the two lists and applies them with setPara; when they are refused the extractor
    // stays as it was.
    void readPara(QDataStream& s);
    // Only reads the two lists of writePara (bounded by the stream, not by its counts), for a
    // reader that decides later whether to apply them; false, with both empty, on a stream
    // error.
    static bool readParaLists(QDataStream& s, QStringList& detectorList, QStringList& featureList);
    // Eleven "name,value" items for reports.
    QStringList paraList() const;

    // The working size of an image of the given size: a larger image is brought to exactly
    // maxW x maxH, any other to the limits rounded down to a multiple of 4.
    static QSize workingSize(const QSize& image, int maxW, int maxH);
    // Orders the keypoints found on a W x H working image (strongest first) and bins the ones
    // within the count and area budgets into out (steps after detection); out stays empty
    // when none is used.
    static void histogram(std::vector<cv::KeyPoint> keypoints, int W, int H, const ImgFeatureOpenCV* para,
                          FeatureOpenCV* out);

    // Keypoint orders used before binning (larger first).
    static bool sortKeypointsBySize(const cv::KeyPoint& a, const cv::KeyPoint& b);
    static bool sortKeypointsByResponse(const cv::KeyPoint& a, const cv::KeyPoint& b);

    // True for the detector names setPara knows ("eigen", "harris", "fast", "star", "sift",
    // "surf", "mser", "orb", "brisk"; any case).
    static bool isKnownDetector(const QString& name);
    // False for the known detectors that this build of OpenCV does not provide.
    static bool isDetectorAvailable(const QString& name);
    // The notice that a refused slot named a detector this build lacks, once per process:
    // the text the first time after such a refusal, empty afterwards (for the status bar;
    // the log gets the same line when the refusal happens).
    static QString takeUnavailableNotice();

    // Builds a detector from a detector list; null when the list is refused. Sets *angle to
    // whether the detector reports orientations.
    static cv::Ptr<cv::Feature2D> makeDetector(const QStringList& detectorList, bool* angle);

private:
    // The detector list that built `detector`, rebuilt per thread, and the feature list
    // applied with it (what writePara writes).
    QStringList appliedDetectorList;
    QStringList appliedFeatureList;
    quint64 uid = 0;        // never reused by another extractor
    quint64 generation = 0; // changes with every accepted setPara
    // The first thread that extracts takes `detector` itself (building some detectors is
    // slow); the others build their own. Guarded like the detector list.
    mutable bool detectorTaken = false;

    cv::Ptr<cv::Feature2D> threadDetector() const;
    static void extract(const QString& path, const QByteArray& bytes, const ImgFeatureOpenCV* para, FeatureOpenCV* out);
};
