#include "features/ImgFeatureOpenCV.h"

#include "core/AuxConst.h"
#include "core/AuxImg.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Bounds that keep the grid arithmetic sound: every cell at least one pixel, the bin numbers
// and the working image of a reasonable size.
constexpr int kMaxWorkingSide = 8192;
constexpr qint64 kMaxBins = qint64(1) << 30;

std::atomic<quint64> nextUid{1};
std::atomic<quint64> nextGeneration{1};

QMutex noticeMutex;
QSet<QString> noticedDetectors; // names already told about
QString pendingNotice;          // waiting for the status bar

// Lock that guards the detector list and generation of every extractor against a reload
// running while a worker rebuilds its own detector.
QMutex& paraMutex()
{
    static QMutex m;
    return m;
}

int intItem(const QStringList& list, int i, int def)
{
    if (i >= list.size())
        return def;
    bool ok = false;
    const int v = list.at(i).toInt(&ok, 10);
    return ok ? v : def;
}

double doubleItem(const QStringList& list, int i, double def)
{
    if (i >= list.size())
        return def;
    bool ok = false;
    const double v = list.at(i).toDouble(&ok);
    return (ok && std::isfinite(v)) ? v : def;
}

float floatItem(const QStringList& list, int i, float def)
{
    return float(doubleItem(list, i, double(def)));
}

bool boolItem(const QStringList& list, int i, bool def)
{
    if (i >= list.size())
        return def;
    bool ok = false;
    const bool v = AuxStr::toBool(list.at(i), &ok);
    return ok ? v : def;
}

QString unavailableText(const QString& name)
{
    return QCoreApplication::translate("ImgFeatureOpenCV", "Detector %1 is not available in this build")
        .arg(name.toUpper());
}

void noteUnavailable(const QString& name)
{
    const QString key = name.toLower();
    QMutexLocker lock(&noticeMutex);
    if (noticedDetectors.contains(key))
        return;
    noticedDetectors.insert(key);
    const QString text = unavailableText(name);
    pendingNotice = pendingNotice.isEmpty() ? text : pendingNotice + QStringLiteral(", ") + text;
    lock.unlock();
    AuxLog::warning(text);
}

// A QStringList in its stream form (a quint32 count, then the strings), read string by string:
// Qt's own reader reserves room for the count first, so a foreign or damaged file could make
// it allocate without bound. Stops at the first stream error.
void readStringList(QDataStream& s, QStringList& list)
{
    list.clear();
    quint32 n = 0;
    s >> n;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        QString item;
        s >> item;
        if (s.status() != QDataStream::Ok)
            break;
        list.append(item);
    }
    if (s.status() != QDataStream::Ok)
        list.clear();
}

// The geometry of the working image and the grid: every cell at least one pixel wide and high,
// at least one orientation bin, and bin numbers that fit an int.
bool geometryValid(int maxW, int maxH, int divW, int divH, int divA)
{
    if (maxW < 4 || maxH < 4 || maxW > kMaxWorkingSide || maxH > kMaxWorkingSide)
        return false;
    if (divW < 1 || divH < 1 || divA < 1)
        return false;
    // A small image is brought to the size rounded down to a multiple of 4.
    if (4 * (maxW / 4) < divW || 4 * (maxH / 4) < divH)
        return false;
    return qint64(divW) * divH * divA <= kMaxBins;
}

// Per-thread detectors, keyed by the extractor's uid; rebuilt when the generation changes.
struct ThreadDetector
{
    quint64 uid = 0;
    quint64 generation = 0;
    cv::Ptr<cv::Feature2D> detector;
};
constexpr size_t kMaxThreadDetectors = 16;
thread_local std::vector<ThreadDetector> threadDetectors;

int weightOf(int d)
{
    return d == 0 ? 2 : 1;
}

// Builds the named detector with the parameters of the list; no availability or setting
// checks (see makeDetector).
cv::Ptr<cv::Feature2D> buildDetector(const QString& name, const QStringList& detectorList, bool* angle)
{
    const QStringList& l = detectorList;
    cv::Ptr<cv::Feature2D> d;
    bool a = false;
    try {
        if (name == QLatin1String("eigen") || name == QLatin1String("harris")) {
            d = cv::GFTTDetector::create(intItem(l, 1, 1000), doubleItem(l, 2, 0.01), doubleItem(l, 3, 1.0),
                                         intItem(l, 4, 3), name == QLatin1String("harris"), doubleItem(l, 5, 0.04));
        } else if (name == QLatin1String("fast")) {
            // The threshold is always passed: OpenCV's own default differs.
            d = cv::FastFeatureDetector::create(intItem(l, 1, 1), boolItem(l, 2, true),
                                                cv::FastFeatureDetector::TYPE_9_16);
        } else if (name == QLatin1String("sift")) {
            d = cv::SIFT::create(intItem(l, 1, 0), intItem(l, 2, 3), doubleItem(l, 3, 0.04), doubleItem(l, 4, 10),
                                 doubleItem(l, 5, 1.6));
            a = true;
        } else if (name == QLatin1String("mser")) {
            d = cv::MSER::create(intItem(l, 1, 5), intItem(l, 2, 60), intItem(l, 3, 14400), doubleItem(l, 4, 0.25),
                                 doubleItem(l, 5, 0.2), intItem(l, 6, 200), doubleItem(l, 7, 1.01),
                                 doubleItem(l, 8, 0.003), intItem(l, 9, 5));
            a = true;
        } else if (name == QLatin1String("orb")) {
            int firstLevel = intItem(l, 5, 0);
            // The eighth parameter item sets firstLevel again; the patch size is always 31.
            firstLevel = intItem(l, 8, firstLevel);
            // The fast threshold is 20, the value the detector always had. Score type 0 is the
            // Harris score, any other the FAST score.
            d = cv::ORB::create(intItem(l, 1, 500), floatItem(l, 2, 1.2f), intItem(l, 3, 8), intItem(l, 4, 31),
                                firstLevel, intItem(l, 6, 2),
                                intItem(l, 7, 0) == 0 ? cv::ORB::HARRIS_SCORE : cv::ORB::FAST_SCORE, 31, 20);
            a = true;
        } else if (name == QLatin1String("brisk")) {
            d = cv::BRISK::create(intItem(l, 1, 30), intItem(l, 2, 3), floatItem(l, 3, 1.0f));
            a = true;
        }
    } catch (const cv::Exception& e) {
        AuxLog::warning(QStringLiteral("Failed create detector ") + detectorList.join(QLatin1Char(',')) +
                        QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        return cv::Ptr<cv::Feature2D>();
    }
    if (d && angle)
        *angle = a;
    return d;
}

} // namespace

ImgFeatureOpenCV::ImgFeatureOpenCV() : uid(nextUid.fetch_add(1))
{
    const int w = IniMng::getInt(IniKey::IMGF_MAX_SIZE_W_DEF);
    const int h = IniMng::getInt(IniKey::IMGF_MAX_SIZE_H_DEF);
    const int dw = IniMng::getInt(IniKey::IMGF_W_DIV_DEF);
    const int dh = IniMng::getInt(IniKey::IMGF_H_DIV_DEF);
    const int da = IniMng::getInt(IniKey::IMGF_A_DIV_DEF);
    if (geometryValid(w, h, dw, dh, da)) {
        maxSizeW = w;
        maxSizeH = h;
        imgfDivW = dw;
        imgfDivH = dh;
        imgfDivA = da;
    } else {
        AuxLog::warning(QStringLiteral("Feature grid %1x%2 / %3x%4x%5 refused, kept %6x%7 / %8x%9x%10")
                            .arg(w)
                            .arg(h)
                            .arg(dw)
                            .arg(dh)
                            .arg(da)
                            .arg(maxSizeW)
                            .arg(maxSizeH)
                            .arg(imgfDivW)
                            .arg(imgfDivH)
                            .arg(imgfDivA));
    }
    nMax = IniMng::getInt(IniKey::IMGF_N_LIMIT);
    const double rate = IniMng::getDouble(IniKey::IMGF_SIZE_LIMIT_RATE);
    if (std::isfinite(rate))
        nSizeMaxRate = rate;
    gf = IniMng::getInt(IniKey::IMGF_GAUSSIAN_DEF);
}

ImgFeatureOpenCV::~ImgFeatureOpenCV()
{
    releaseDetector();
}

bool ImgFeatureOpenCV::isKnownDetector(const QString& name)
{
    static const QStringList names{"eigen", "harris", "fast", "star", "sift", "surf", "mser", "orb", "brisk"};
    return names.contains(name.toLower());
}

bool ImgFeatureOpenCV::isDetectorAvailable(const QString& name)
{
    const QString n = name.toLower();
    // Star and SURF live in OpenCV's extra modules, which this build does not have.
    return isKnownDetector(n) && n != QStringLiteral("star") && n != QStringLiteral("surf");
}

QString ImgFeatureOpenCV::takeUnavailableNotice()
{
    QMutexLocker lock(&noticeMutex);
    QString text = pendingNotice;
    pendingNotice.clear();
    return text;
}

bool ImgFeatureOpenCV::sortKeypointsBySize(const cv::KeyPoint& a, const cv::KeyPoint& b)
{
    return a.size > b.size;
}

bool ImgFeatureOpenCV::sortKeypointsByResponse(const cv::KeyPoint& a, const cv::KeyPoint& b)
{
    return a.response > b.response;
}

cv::Ptr<cv::Feature2D> ImgFeatureOpenCV::makeDetector(const QStringList& detectorList, bool* angle)
{
    if (detectorList.isEmpty())
        return cv::Ptr<cv::Feature2D>();
    const QString name = detectorList.at(0).toLower();
    if (!isKnownDetector(name))
        return cv::Ptr<cv::Feature2D>();
    if ((name == QLatin1String("sift") || name == QLatin1String("surf")) && !IniMng::getBool(IniKey::BUN))
        return cv::Ptr<cv::Feature2D>();
    if (!isDetectorAvailable(name)) {
        noteUnavailable(name);
        return cv::Ptr<cv::Feature2D>();
    }

    return buildDetector(name, detectorList, angle);
}

bool ImgFeatureOpenCV::setPara(const QStringList& detectorList, const QStringList& featureList)
{
    bool angle = false;
    cv::Ptr<cv::Feature2D> d = makeDetector(detectorList, &angle);
    if (!d)
        return false;

    // The feature list, item by item; unreadable items keep their fields.
    int v[6] = {maxSizeW, maxSizeH, imgfDivW, imgfDivH, imgfDivA, nMax};
    for (int i = 0; i < 6; ++i)
        v[i] = intItem(featureList, i, v[i]);
    double rate = doubleItem(featureList, 6, nSizeMaxRate);
    int g = intItem(featureList, 7, gf);

    if (geometryValid(v[0], v[1], v[2], v[3], v[4])) {
        maxSizeW = v[0];
        maxSizeH = v[1];
        imgfDivW = v[2];
        imgfDivH = v[3];
        imgfDivA = v[4];
    } else {
        AuxLog::warning(QStringLiteral("Feature grid ") + featureList.mid(0, 5).join(QLatin1Char(',')) +
                        QStringLiteral(" refused, kept %1,%2,%3,%4,%5")
                            .arg(maxSizeW)
                            .arg(maxSizeH)
                            .arg(imgfDivW)
                            .arg(imgfDivH)
                            .arg(imgfDivA));
    }
    nMax = v[5];
    nSizeMaxRate = rate;
    gf = g;

    {
        QMutexLocker lock(&paraMutex());
        detector = d;
        bAngle = angle;
        appliedDetectorList = detectorList;
        appliedFeatureList = featureList;
        generation = nextGeneration.fetch_add(1);
        detectorTaken = false;
    }
    return true;
}

bool ImgFeatureOpenCV::setModelIndex(int n)
{
    modelIndex = n;
    if (n < 0 || n >= kIniKeySlotCount)
        return false;
    return setPara(IniMng::getStringList(iniKeyUserDetector(n)), IniMng::getStringList(iniKeyUserFs(n)));
}

void ImgFeatureOpenCV::releaseDetector()
{
    QMutexLocker lock(&paraMutex());
    detector.release();
    appliedDetectorList.clear();
    appliedFeatureList.clear();
    generation = 0;
    detectorTaken = false;
}

void ImgFeatureOpenCV::writePara(QDataStream& s) const
{
    QStringList detectorList;
    QStringList featureList;
    {
        // what the features were made with: the slot may have been edited since, or a data
        // file's lists applied in its place
        QMutexLocker lock(&paraMutex());
        detectorList = appliedDetectorList;
        featureList = appliedFeatureList;
    }
    if (detectorList.isEmpty() && modelIndex >= 0 && modelIndex < kIniKeySlotCount) {
        detectorList = IniMng::getStringList(iniKeyUserDetector(modelIndex));
        featureList = IniMng::getStringList(iniKeyUserFs(modelIndex));
    }
    s << detectorList << featureList;
}

void ImgFeatureOpenCV::readPara(QDataStream& s)
{
    QStringList detectorList;
    QStringList featureList;
    if (!readParaLists(s, detectorList, featureList))
        return;
    // setPara changes nothing when it refuses the lists; on success the new detector
    // replaces (and so releases) the previous one.
    if (!setPara(detectorList, featureList))
        AuxLog::warning(QStringLiteral("Detector of the data file refused, kept: ") +
                        detectorList.join(QLatin1Char(',')));
}

bool ImgFeatureOpenCV::readParaLists(QDataStream& s, QStringList& detectorList, QStringList& featureList)
{
    readStringList(s, detectorList);
    readStringList(s, featureList);
    if (s.status() == QDataStream::Ok)
        return true;
    detectorList.clear();
    featureList.clear();
    return false;
}

QStringList ImgFeatureOpenCV::paraList() const
{
    QStringList detectorList;
    QStringList featureList;
    if (modelIndex >= 0 && modelIndex < kIniKeySlotCount) {
        detectorList = IniMng::getStringList(iniKeyUserDetector(modelIndex));
        featureList = IniMng::getStringList(iniKeyUserFs(modelIndex));
    }
    return QStringList{
        QStringLiteral("maxSizeW,") + QString::number(maxSizeW),
        QStringLiteral("maxSizeH,") + QString::number(maxSizeH),
        QStringLiteral("imgfDivW,") + QString::number(imgfDivW),
        QStringLiteral("imgfDivH,") + QString::number(imgfDivH),
        QStringLiteral("imgfDivA,") + QString::number(imgfDivA),
        QStringLiteral("nMax,") + QString::number(nMax),
        QStringLiteral("nSizeMaxRate,") + QString::number(nSizeMaxRate, 'g', 6),
        QStringLiteral("gf,") + QString::number(gf),
        QStringLiteral("modelIndex,") + QString::number(modelIndex),
        QStringLiteral("DetectorPara,") + detectorList.join(QLatin1Char(',')),
        QStringLiteral("FeaturePara,") + featureList.join(QLatin1Char(',')),
    };
}

cv::Ptr<cv::Feature2D> ImgFeatureOpenCV::threadDetector() const
{
    const cv::Ptr<cv::Feature2D> none;
    quint64 gen = 0;
    QStringList list;
    cv::Ptr<cv::Feature2D> d;
    {
        QMutexLocker lock(&paraMutex());
        gen = generation;
        if (gen == 0 || !detector)
            return none;
        for (const ThreadDetector& t : threadDetectors)
            if (t.uid == uid && t.generation == gen)
                return t.detector;
        list = appliedDetectorList;
        if (!detectorTaken) {
            detectorTaken = true;
            d = detector;
        }
    }

    if (!d) {
        bool angle = false;
        d = buildDetector(list.value(0).toLower(), list, &angle);
    }
    if (!d)
        return none;
    auto it = std::find_if(threadDetectors.begin(), threadDetectors.end(),
                           [this](const ThreadDetector& t) { return t.uid == uid; });
    if (it == threadDetectors.end()) {
        // Detectors of extractors that are gone stay until the thread ends; keep the list short.
        if (threadDetectors.size() >= kMaxThreadDetectors)
            threadDetectors.erase(threadDetectors.begin());
        threadDetectors.push_back(ThreadDetector{uid, gen, d});
        return threadDetectors.back().detector;
    }
    it->generation = gen;
    it->detector = d;
    return it->detector;
}

void ImgFeatureOpenCV::getFeature(const QString& path, const ImgFeatureOpenCV* para, FeatureOpenCV* out)
{
    extract(path, QByteArray(), para, out);
}

void ImgFeatureOpenCV::getFeatureFromBytes(const QString& path, const QByteArray& bytes, const ImgFeatureOpenCV* para,
                                           FeatureOpenCV* out)
{
    extract(path, bytes, para, out);
}

void ImgFeatureOpenCV::extract(const QString& path, const QByteArray& bytes, const ImgFeatureOpenCV* para,
                               FeatureOpenCV* out)
{
    if (!out)
        return;
    out->clear();
    if (!para)
        return;
    const int divW = para->imgfDivW;
    const int divH = para->imgfDivH;
    const int divA = para->imgfDivA;
    if (!geometryValid(para->maxSizeW, para->maxSizeH, divW, divH, divA))
        return;
    const cv::Ptr<cv::Feature2D> det = para->threadDetector();
    if (!det)
        return;

    QImage image = AuxImg::decodeImage(path, bytes);
    if (image.isNull())
        return;

    const QSize size = workingSize(image.size(), para->maxSizeW, para->maxSizeH);
    const int W = size.width();
    const int H = size.height();
    if (W < 1 || H < 1)
        return;
    if (image.size() != size)
        image = image.scaled(W, H, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.isNull())
        return;

    std::unique_ptr<unsigned char[]> gray(AuxImg::toGray(image));
    if (!gray)
        return;
    const cv::Mat mat(H, W, CV_8UC1, gray.get(), size_t(AuxImg::grayRowLength(W)));

    std::vector<cv::KeyPoint> keypoints;
    try {
        det->detect(mat, keypoints, cv::noArray());
    } catch (const std::bad_alloc&) {
        throw; // out of memory: the caller's failure handling
    } catch (const std::exception&) {
        // cv::Exception, and the standard exceptions some detectors raise on parameters they
        // accepted when built (BRISK with a negative octave count).
        AuxLog::error(QStringLiteral("Failed detect"));
        AuxLog::error(path);
        return;
    }
    if (keypoints.empty()) {
        AuxLog::warning(QStringLiteral("Ignore"));
        AuxLog::warning(path);
        return;
    }

    histogram(std::move(keypoints), W, H, para, out);
}

QSize ImgFeatureOpenCV::workingSize(const QSize& image, int maxW, int maxH)
{
    if (maxW >= 1 && maxH >= 1 && (image.width() > maxW || image.height() > maxH))
        return QSize(maxW, maxH);
    return QSize(4 * (maxW / 4), 4 * (maxH / 4));
}

void ImgFeatureOpenCV::histogram(std::vector<cv::KeyPoint> keypoints, int W, int H, const ImgFeatureOpenCV* para,
                                 FeatureOpenCV* out)
{
    out->clear();
    const int divW = para->imgfDivW;
    const int divH = para->imgfDivH;
    const int divA = para->imgfDivA;
    if (divW < 1 || divH < 1 || divA < 1 || W < divW || H < divH || qint64(divW) * divH * divA > kMaxBins)
        return;

    // Strongest first: by response, equal responses by size, equal both in detector order.
    std::stable_sort(keypoints.begin(), keypoints.end(), sortKeypointsBySize);
    std::stable_sort(keypoints.begin(), keypoints.end(), sortKeypointsByResponse);

    const int cellW = W / divW;
    const int cellH = H / divH;
    const int halfW = cellW / 2;
    const int halfH = cellH / 2;
    const float aStep = float(AuxConst::PI2 / divA);
    const float halfA = aStep * 0.5f;
    const int cells = divW * divH;
    int nLeft = para->nMax;
    // The area budget, kept well inside int range so that the float steps below stay exact
    // enough and never overflow.
    const double areaD = double(W) * double(H) * para->nSizeMaxRate;
    const double areaLimit = double(1 << 30);
    int area = int(qBound(-areaLimit, areaD, areaLimit));
    float total = 0.0f;
    const bool spread = para->gf == 3;
    const bool angle = para->bAngle;

    QMap<int, float> bins;
    for (size_t k = 0; k < keypoints.size() && nLeft > 0 && area > 0; ++k) {
        const cv::KeyPoint& kp = keypoints[k];
        const float s = kp.size;
        nLeft -= 1;
        area = int(qBound(-float(areaLimit), float(area) - s * s, float(areaLimit)));

        const int ix = qBound(0, int((kp.pt.x - float(halfW)) / float(cellW)), divW - 1);
        const int iy = qBound(0, int((kp.pt.y - float(halfH)) / float(cellH)), divH - 1);
        // Angles are degrees (or -1) against a step of 2 pi / divA: everything from 2 pi +
        // halfA on, and every negative angle, lands in bin 0.
        int ia = int((kp.angle - halfA) / aStep);
        if (ia < 0 || ia >= divA)
            ia = 0;

        if (!spread) {
            bins[ix + iy * divW + ia * cells] += s;
            total += s;
        } else if (!angle) {
            for (int dy = -1; dy <= 1; ++dy) {
                const int r = iy + dy;
                if (r < 0 || r >= divH)
                    continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int c = ix + dx;
                    if (c < 0 || c >= divW)
                        continue;
                    bins[r * divW + c] += s * float(weightOf(dx) * weightOf(dy));
                }
            }
            total += 16.0f * s;
        } else {
            for (int da = -1; da <= 1; ++da) {
                const int a = ((ia + da) % divA + divA) % divA;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int r = iy + dy;
                    if (r < 0 || r >= divH)
                        continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int c = ix + dx;
                        if (c < 0 || c >= divW)
                            continue;
                        bins[a * cells + r * divW + c] += s * float(weightOf(dx) * weightOf(dy) * weightOf(da));
                    }
                }
            }
            total += 64.0f * s;
        }
    }

    // Keypoints without size would make 0 / 0 weights: such an image has no usable feature.
    if (bins.isEmpty() || !(total > 0.0f) || !std::isfinite(total))
        return;
    for (auto it = bins.begin(); it != bins.end(); ++it)
        it.value() /= total;
    out->bins = bins;
}
