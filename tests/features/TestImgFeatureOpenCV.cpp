/*
 * Checks the keypoint histogram extractor from its settings to the finished feature: choosing an
 * OpenCV detector by name, reading the grid and limits, turning keypoints into weighted bins, and
 * reporting failures. setPara, setModelIndex and readPara are three ways to the same state, a
 * detector plus the fields that shape the histogram, and getFeature then reads that state. A
 * refused change has to leave the state as it was. Several tests count lines in a shared log file,
 * so init() turns the log on again before each test. Two tests run extractors from many threads,
 * because one extractor serves all workers and the workers keep data of their own between jobs.
 */
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "features/ImgFeatureOpenCV.h"
#include "support/TestSupport.h"

#include "support/BombFixture.h"
#include "support/ImageFixture.h"
#include "support/PhotoFixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

using Bins = QMap<int, float>;
using KeyPoints = std::vector<cv::KeyPoint>;

// The angle defaults to -1, OpenCV's value for a keypoint without an orientation.
cv::KeyPoint kp(float x, float y, float size, float angle = -1.0f, float response = 0.0f)
{
    return cv::KeyPoint(x, y, size, angle, response);
}

// Gives back an empty feature when the extraction fails, so callers check isEmpty() before they
// compare results.
FeatureOpenCV featureOf(const QString& path, const ImgFeatureOpenCV& para)
{
    FeatureOpenCV f;
    ImgFeatureOpenCV::getFeature(path, &para, &f);
    return f;
}

// Shipped detector slots that this build can run, with the BUN setting they need.
struct Slot
{
    const char* tag;
    QStringList list;
};
// Each list has the detector name first and its parameters as text after it, the form setPara
// takes. The tags serve as row names and also decide the expected bAngle in setPara_data.
QList<Slot> availableSlots()
{
    return {
        {"eigen", {"EIGEN", "1000", "0.01", "1.0", "3", "0.04"}},
        {"harris", {"HARRIS", "1000", "0.01", "1.0", "3", "0.04"}},
        {"fast", {"FAST", "1", "true"}},
        {"mser", {"MSER", "4", "5", "100", ".25", ".2", "100", "1.00", ".003", "5"}},
        {"orb", {"ORB", "100", "2.0", "4", "1", "0", "2", "0", "4"}},
        {"brisk", {"BRISK", "30", "3", "1.0"}},
        {"sift", {"SIFT"}},
    };
}

// One thread that runs jobs one after another and lives on between them, as a search worker
// does, so that what it keeps per thread stays from one job to the next.
class Worker
{
public:
    Worker() : thread([this] { loop(); }) {}
    ~Worker()
    {
        // An empty function is the signal to stop. It goes to the end of the queue, so jobs posted
        // earlier still run before the thread is joined.
        post(nullptr);
        thread.join();
    }
    FeatureOpenCV run(const std::function<FeatureOpenCV()>& job)
    {
        // The job and the promise are captured by reference, which works because get() blocks
        // until the thread has set the value. A job must not throw: loop() catches nothing, and an
        // exception leaving a thread function ends the program.
        std::promise<FeatureOpenCV> done;
        post([&] { done.set_value(job()); });
        return done.get_future().get();
    }

private:
    void post(std::function<void()> job)
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(std::move(job));
        wake.notify_one();
    }
    void loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                // The lock covers only the queue and is released before the job runs, so that
                // post() does not have to wait for a whole extraction.
                std::unique_lock<std::mutex> lock(mutex);
                // The condition handles both a wake-up without a job and a job posted before the
                // wait began, whose notification would otherwise be missed.
                wake.wait(lock, [this] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            if (!job)
                return;
            job();
        }
    }

    std::mutex mutex; // guards jobs
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    // Declared last because members are initialised in order of declaration: loop() starts at once
    // and uses the mutex, the condition variable and the queue.
    std::thread thread;
};

} // namespace

// Needed for the keypoint column of histogram_data. cv::KeyPoint is not a registered type, so Qt
// cannot derive the registration for the vector.
Q_DECLARE_METATYPE(KeyPoints)

class TestImgFeatureOpenCV : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString logPath;
    QString photoPath;

    // Fresh defaults with the log on and BUN as asked.
    void resetSettings(bool bun = false)
    {
        // Releasing first makes instance() start over, so that values set by an earlier test are
        // gone. BUN decides whether SIFT can be chosen.
        IniMng::release();
        IniMng::instance()->setBool(IniKey::B_LOG, true);
        IniMng::instance()->setBool(IniKey::BUN, bun);
    }
    QStringList logLines() const
    {
        // Reads the whole file each time. Tests note the number of lines beforehand and look only
        // at what was added after it.
        QString text = QString::fromLocal8Bit(TestSupport::readFile(logPath));
        return text.split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        logPath = dir.filePath("log.txt");
        resetSettings();
        // The log setting is already on at this point, through resetSettings above.
        AuxLog::init(logPath);
        photoPath = dir.filePath("photo.png");
        QVERIFY(PhotoFixture::photo(320, 240, 7).save(photoPath));
    }
    void cleanupTestCase()
    {
        // Closes the log file while its directory still exists; the directory is removed with this
        // object.
        AuxLog::close();
        IniMng::release();
    }
    // Qt Test calls this before each test function and each data row, so a row that changes the
    // settings cannot affect the next one.
    void init() { resetSettings(); }

    // Runs first: the notice is given once per process.
    void unavailableDetectorToldOnce()
    {
        // BUN is on, so that the setting cannot be the reason why SURF is refused.
        resetSettings(true);
        ImgFeatureOpenCV para;
        const int before = logLines().size();
        QVERIFY(!para.setPara({"STAR", "16", "30", "10", "8", "5"}, {}));
        // A second refusal of the same detector, spelled differently, adds neither a notice nor a
        // log line.
        QVERIFY(!para.setPara({"star"}, {}));
        QVERIFY(!para.setPara({"SURF", "400", "3", "4"}, {}));
        QVERIFY(!para.detector);
        // Both notices come in one string, in the order of the first refusals. Taking them empties
        // the store, as the next check shows.
        QCOMPARE(ImgFeatureOpenCV::takeUnavailableNotice(),
                 QString("Detector STAR is not available in this build, Detector SURF is not available in this build"));
        QCOMPARE(ImgFeatureOpenCV::takeUnavailableNotice(), QString());
        const QStringList lines = logLines().mid(before);
        QCOMPARE(lines, (QStringList{"WARNING  Detector STAR is not available in this build",
                                     "WARNING  Detector SURF is not available in this build"}));
        // STAR stays known as reported even after the notice was taken, so the log is still at the
        // two lines from before.
        QVERIFY(!para.setPara({"STAR"}, {}));
        QCOMPARE(ImgFeatureOpenCV::takeUnavailableNotice(), QString());
        QCOMPARE(logLines().size(), before + 2);
    }

    void construct()
    {
        const ImgFeatureOpenCV para;
        QVERIFY(!para.detector);
        QCOMPARE(para.bAngle, false);
        QCOMPARE(para.maxSizeW, 256);
        QCOMPARE(para.maxSizeH, 256);
        // 10 columns, 10 rows and 8 angle bins give the default histogram its 800 bins.
        QCOMPARE(para.imgfDivW, 10);
        QCOMPARE(para.imgfDivH, 10);
        QCOMPARE(para.imgfDivA, 8);
        QCOMPARE(para.nMax, 40);
        QCOMPARE(para.nSizeMaxRate, 0.9);
        QCOMPARE(para.gf, 0);
        QCOMPARE(para.modelIndex, 0);
    }

    void constructFromSettings_data()
    {
        QTest::addColumn<QList<int>>("grid"); // W, H, divW, divH, divA
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("taken") << QList<int>{320, 200, 8, 5, 4} << QList<int>{320, 200, 8, 5, 4};
        QTest::newRow("zero columns") << QList<int>{256, 256, 0, 10, 8} << QList<int>{256, 256, 10, 10, 8};
        QTest::newRow("zero angle bins") << QList<int>{256, 256, 10, 10, 0} << QList<int>{256, 256, 10, 10, 8};
        // 8 pixels divided into 10 columns leave less than one pixel for a cell, so the defaults
        // are used instead.
        QTest::newRow("cells below a pixel") << QList<int>{8, 256, 10, 10, 8} << QList<int>{256, 256, 10, 10, 8};
        QTest::newRow("negative size") << QList<int>{-256, 256, 10, 10, 8} << QList<int>{256, 256, 10, 10, 8};
    }
    void constructFromSettings()
    {
        QFETCH(QList<int>, grid);
        QFETCH(QList<int>, expected);
        IniMng* ini = IniMng::instance();
        // The constructor reads the settings, so they have to be in place before para is created.
        ini->setInt(IniKey::IMGF_MAX_SIZE_W_DEF, grid[0]);
        ini->setInt(IniKey::IMGF_MAX_SIZE_H_DEF, grid[1]);
        ini->setInt(IniKey::IMGF_W_DIV_DEF, grid[2]);
        ini->setInt(IniKey::IMGF_H_DIV_DEF, grid[3]);
        ini->setInt(IniKey::IMGF_A_DIV_DEF, grid[4]);
        // These three are expected in every row, so a refused grid does not stop the other
        // settings from being taken.
        ini->setInt(IniKey::IMGF_N_LIMIT, 25);
        ini->setDouble(IniKey::IMGF_SIZE_LIMIT_RATE, 0.5);
        ini->setInt(IniKey::IMGF_GAUSSIAN_DEF, 3);
        const ImgFeatureOpenCV para;
        QCOMPARE((QList<int>{para.maxSizeW, para.maxSizeH, para.imgfDivW, para.imgfDivH, para.imgfDivA}), expected);
        QCOMPARE(para.nMax, 25);
        QCOMPARE(para.nSizeMaxRate, 0.5);
        QCOMPARE(para.gf, 3);
    }

    void setPara_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("bun");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("angle");
        for (const Slot& s : availableSlots())
            QTest::newRow(s.tag) << s.list << true << true
                                 << (QString(s.tag) != "eigen" && QString(s.tag) != "harris" &&
                                     QString(s.tag) != "fast");
        QTest::newRow("name in any case") << QStringList{"Fast"} << false << true << false;
        // Unreadable parameters do not refuse the detector; their defaults are used.
        QTest::newRow("fast with defaults") << QStringList{"FAST", "x", "maybe"} << false << true << false;
        QTest::newRow("sift without BUN") << QStringList{"SIFT"} << false << false << false;
        QTest::newRow("surf without BUN") << QStringList{"SURF", "400", "3", "4"} << false << false << false;
        QTest::newRow("star") << QStringList{"STAR", "16", "30", "10", "8", "5"} << true << false << false;
        // AVGHASH is a valid name for the other extractor class, but there is no keypoint detector
        // behind it.
        QTest::newRow("avghash slot") << QStringList{"AVGHASH", "8"} << true << false << false;
        QTest::newRow("unknown name") << QStringList{"KAZE"} << true << false << false;
        QTest::newRow("empty list") << QStringList{} << true << false << false;
    }
    void setPara()
    {
        QFETCH(QStringList, list);
        QFETCH(bool, bun);
        QFETCH(bool, ok);
        QFETCH(bool, angle);
        resetSettings(bun);
        ImgFeatureOpenCV para;
        // A working detector and fields to see what a refusal keeps.
        QVERIFY(para.setPara({"HARRIS"}, {"200", "100", "5", "4", "6", "20", "0.5", "3"}));
        // Kept for comparing addresses only. After a successful change the old detector may be
        // gone, so the pointer must not be dereferenced.
        const cv::Feature2D* previous = para.detector.get();
        // Each value differs from the one set before, so a half-applied list shows up in both
        // branches.
        QCOMPARE(para.setPara(list, {"64", "64", "2", "2", "2", "7", "0.25", "0"}), ok);
        if (ok) {
            QVERIFY(para.detector);
            QVERIFY(para.detector.get() != previous);
            QCOMPARE(para.bAngle, angle);
            QCOMPARE((QList<int>{para.maxSizeW, para.maxSizeH, para.imgfDivW, para.imgfDivH, para.imgfDivA, para.nMax,
                                 para.gf}),
                     (QList<int>{64, 64, 2, 2, 2, 7, 0}));
            QCOMPARE(para.nSizeMaxRate, 0.25);
        } else {
            // A refusal keeps everything: the same detector object, and also the old grid and
            // limits although the feature list itself was valid.
            QCOMPARE(para.detector.get(), previous);
            QCOMPARE(para.bAngle, false);
            QCOMPARE((QList<int>{para.maxSizeW, para.maxSizeH, para.imgfDivW, para.imgfDivH, para.imgfDivA, para.nMax,
                                 para.gf}),
                     (QList<int>{200, 100, 5, 4, 6, 20, 3}));
            QCOMPARE(para.nSizeMaxRate, 0.5);
        }
        // Discards a notice that the STAR row may have left, so that it does not stay pending.
        ImgFeatureOpenCV::takeUnavailableNotice();
    }

    void detectorParameters()
    {
        ImgFeatureOpenCV para;
        QVERIFY(para.setPara({"ORB", "100", "2.0", "4", "1", "0", "2", "0", "4"}, {}));
        // The cast gives null for another detector class, so it checks the type before the getters
        // check the values.
        auto orb = para.detector.dynamicCast<cv::ORB>();
        QVERIFY(orb);
        QCOMPARE(orb->getMaxFeatures(), 100);
        QCOMPARE(orb->getScaleFactor(), 2.0);
        QCOMPARE(orb->getNLevels(), 4);
        QCOMPARE(orb->getEdgeThreshold(), 1);
        QCOMPARE(orb->getFirstLevel(), 4);
        QCOMPARE(orb->getWTA_K(), 2);
        QCOMPARE(int(orb->getScoreType()), 0);
        // 31 and 20 are OpenCV's own defaults for patch size and FAST threshold; neither number is
        // in the list.
        QCOMPARE(orb->getPatchSize(), 31);
        QCOMPARE(orb->getFastThreshold(), 20);

        QVERIFY(para.setPara({"fast", "1", "maybe"}, {}));
        auto fast = para.detector.dynamicCast<cv::FastFeatureDetector>();
        QVERIFY(fast);
        QCOMPARE(fast->getThreshold(), 1);
        // "maybe" is not a truth value, so the default true applies. The "false" further down
        // shows that the item is read at all.
        QCOMPARE(fast->getNonmaxSuppression(), true);
        QVERIFY(para.setPara({"FAST", "12", "false"}, {}));
        fast = para.detector.dynamicCast<cv::FastFeatureDetector>();
        QCOMPARE(fast->getThreshold(), 12);
        QCOMPARE(fast->getNonmaxSuppression(), false);

        QVERIFY(para.setPara({"HARRIS", "500", "0.02", "2.5", "5", "0.06"}, {}));
        auto gftt = para.detector.dynamicCast<cv::GFTTDetector>();
        QVERIFY(gftt);
        QCOMPARE(gftt->getMaxFeatures(), 500);
        QCOMPARE(gftt->getQualityLevel(), 0.02);
        QCOMPARE(gftt->getMinDistance(), 2.5);
        QCOMPARE(gftt->getBlockSize(), 5);
        // HARRIS and EIGEN both give a GFTTDetector, and this flag is what tells them apart.
        QCOMPARE(gftt->getHarrisDetector(), true);
        QCOMPARE(gftt->getK(), 0.06);
        QVERIFY(para.setPara({"EIGEN"}, {}));
        gftt = para.detector.dynamicCast<cv::GFTTDetector>();
        QCOMPARE(gftt->getMaxFeatures(), 1000);
        QCOMPARE(gftt->getHarrisDetector(), false);

        QVERIFY(para.setPara({"MSER", "4", "5", "100"}, {}));
        auto mser = para.detector.dynamicCast<cv::MSER>();
        QVERIFY(mser);
        QCOMPARE(mser->getDelta(), 4);
        QCOMPARE(mser->getMinArea(), 5);
        QCOMPARE(mser->getMaxArea(), 100);
    }

    void featureList_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QList<int>>("ints"); // W, H, divW, divH, divA, nMax, gf
        QTest::addColumn<double>("rate");
        // The list has the rate as its seventh item and gf as its eighth. In the ints column gf
        // follows nMax directly, and the rate has a column of its own.
        QTest::newRow("all items") << QStringList{"320", "240", "8", "6", "4", "30", "0.75", "3"}
                                   << QList<int>{320, 240, 8, 6, 4, 30, 3} << 0.75;
        QTest::newRow("first items only") << QStringList{"128", "96"} << QList<int>{128, 96, 10, 10, 8, 40, 0} << 0.9;
        // Items are judged one by one: "x" keeps the width of 256, while the "200" after it is
        // taken as the height.
        QTest::newRow("unreadable items kept")
            << QStringList{"x", "200", "", "5", "a", "b", "c", "d"} << QList<int>{256, 200, 10, 5, 8, 40, 0} << 0.9;
        // The first five items count as one grid. The zero columns reject the valid height 128,
        // the 5 rows and the 4 angle bins too, but nMax 30 is outside the grid and is taken.
        QTest::newRow("zero columns keep the grid")
            << QStringList{"256", "128", "0", "5", "4", "30"} << QList<int>{256, 256, 10, 10, 8, 30, 0} << 0.9;
        // 7 pixels cannot fill 8 columns with at least one pixel each.
        QTest::newRow("more columns than pixels keep the grid")
            << QStringList{"7", "256", "8"} << QList<int>{256, 256, 10, 10, 8, 40, 0} << 0.9;
        QTest::newRow("zero angle bins keep the grid")
            << QStringList{"256", "256", "10", "10", "0"} << QList<int>{256, 256, 10, 10, 8, 40, 0} << 0.9;
        // The working size has an upper bound as well: 100000 x 100000 would be 10,000,000,000
        // pixels.
        QTest::newRow("huge size keeps the grid")
            << QStringList{"100000", "100000"} << QList<int>{256, 256, 10, 10, 8, 40, 0} << 0.9;
        // The text "nan" can be read as a double, so a successful conversion is not enough to
        // accept the rate.
        QTest::newRow("not a number rate kept")
            << QStringList{"256", "256", "10", "10", "8", "40", "nan"} << QList<int>{256, 256, 10, 10, 8, 40, 0} << 0.9;
    }
    void featureList()
    {
        QFETCH(QStringList, list);
        QFETCH(QList<int>, ints);
        QFETCH(double, rate);
        ImgFeatureOpenCV para;
        QVERIFY(para.setPara({"FAST", "1", "true"}, list));
        QCOMPARE(
            (QList<int>{para.maxSizeW, para.maxSizeH, para.imgfDivW, para.imgfDivH, para.imgfDivA, para.nMax, para.gf}),
            ints);
        QCOMPARE(para.nSizeMaxRate, rate);
    }

    void setModelIndex_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("ok");
        QTest::newRow("eigen slot") << 0 << true;
        QTest::newRow("fast slot") << 2 << true;
        QTest::newRow("star slot") << 3 << false;
        QTest::newRow("empty slot") << 4 << false;
        QTest::newRow("surf slot") << 5 << false;
        QTest::newRow("orb slot") << 7 << true;
        QTest::newRow("avghash slot") << 9 << false;
        QTest::newRow("outside the slots") << 50 << false;
    }
    void setModelIndex()
    {
        QFETCH(int, slot);
        QFETCH(bool, ok);
        ImgFeatureOpenCV para;
        QCOMPARE(para.setModelIndex(slot), ok);
        // The slot number is stored even if its detector is refused; the null detector is what
        // shows the failure.
        QCOMPARE(para.modelIndex, slot);
        QCOMPARE(bool(para.detector), ok);
        ImgFeatureOpenCV::takeUnavailableNotice();
    }

    void paraList()
    {
        ImgFeatureOpenCV para;
        QVERIFY(para.setModelIndex(0));
        // The fields show the values in use and the last two lines the slot's raw text, which is
        // why the same rate appears as 0.9 and as 0.90.
        const QStringList expected{"maxSizeW,256",
                                   "maxSizeH,256",
                                   "imgfDivW,10",
                                   "imgfDivH,10",
                                   "imgfDivA,8",
                                   "nMax,40",
                                   "nSizeMaxRate,0.9",
                                   "gf,0",
                                   "modelIndex,0",
                                   "DetectorPara,EIGEN,1000,0.01,1.0,3,0.04",
                                   "FeaturePara,256,256,10,10,8,40,0.90,0"};
        QCOMPARE(para.paraList(), expected);
    }

    void writePara()
    {
        ImgFeatureOpenCV para;
        QVERIFY(para.setModelIndex(2));
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_5_2);
        // Writes two string lists, the detector's and the features'. Each has a 32-bit count, then
        // for each string its length in bytes and its UTF-16 text, so the four letters of FAST
        // have length 8.
        para.writePara(s);
        // ["FAST", "1", "true"], then the empty feature list.
        QCOMPARE(bytes.toHex(), QByteArray("00000003"
                                           "00000008"
                                           "0046004100530054"
                                           "00000002"
                                           "0031"
                                           "00000008"
                                           "0074007200750065"
                                           "00000000"));
    }

    void readPara()
    {
        QByteArray bytes;
        {
            QDataStream s(&bytes, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            // The same two lists in the same order as writePara writes them.
            s << QStringList{"BRISK", "30", "3", "1.0"} << QStringList{"128", "128", "4", "4", "4"};
        }
        ImgFeatureOpenCV para;
        QVERIFY(para.setModelIndex(2));
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        para.readPara(in);
        QVERIFY(para.detector.dynamicCast<cv::BRISK>());
        QCOMPARE(para.bAngle, true);
        QCOMPARE(para.maxSizeW, 128);
        QCOMPARE(para.imgfDivA, 4);
        // Reading a header replaces the detector and the fields but not the slot number, which
        // stays at 2 although the detector is now BRISK.
        QCOMPARE(para.modelIndex, 2);
        QVERIFY(!featureOf(photoPath, para).isEmpty());
    }

    void readParaRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray star;
        {
            QDataStream s(&star, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            // The data itself is well formed, so this row shows that a missing detector also stops
            // the valid 64 x 64 grid from being taken.
            s << QStringList{"STAR", "16"} << QStringList{"64", "64", "2", "2", "2"};
        }
        QTest::newRow("missing detector") << star;
        // The last string needs six bytes, four for its length and two for "2". Cutting three
        // leaves its length incomplete.
        QTest::newRow("truncated") << star.left(star.size() - 3);
        QTest::newRow("nothing") << QByteArray();
        // A foreign file whose first word claims two billion strings: refused without trying
        // to make room for them.
        QTest::newRow("huge count") << QByteArray::fromHex("7fffffff00000008004600410053005400000000");
    }
    void readParaRefused()
    {
        QFETCH(QByteArray, bytes);
        ImgFeatureOpenCV para;
        QVERIFY(para.setModelIndex(2));
        const cv::Feature2D* previous = para.detector.get();
        // A feature taken before the refusal is compared with one taken after it, which also
        // covers state that the public fields do not show.
        const FeatureOpenCV before = featureOf(photoPath, para);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        para.readPara(in);
        QCOMPARE(para.detector.get(), previous);
        QCOMPARE(para.maxSizeW, 256);
        QCOMPARE(para.imgfDivW, 10);
        QVERIFY(featureOf(photoPath, para) == before);
        ImgFeatureOpenCV::takeUnavailableNotice();
    }

    void workingSize_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("limit");
        QTest::addColumn<QSize>("working");
        // The proportions are not kept: a 100 x 80 picture is stretched to a square.
        QTest::newRow("small enlarged") << QSize(100, 80) << QSize(256, 256) << QSize(256, 256);
        // With both sides below the limit, 250 becomes 248. In the next row one side, 300, is
        // above the limit, and 250 is used exactly.
        QTest::newRow("small, limit rounded down") << QSize(100, 80) << QSize(250, 250) << QSize(248, 248);
        QTest::newRow("wide, exact limit") << QSize(300, 100) << QSize(250, 250) << QSize(250, 250);
        QTest::newRow("tall") << QSize(10, 300) << QSize(256, 256) << QSize(256, 256);
        QTest::newRow("already there") << QSize(256, 256) << QSize(256, 256) << QSize(256, 256);
    }
    void workingSize()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, limit);
        QFETCH(QSize, working);
        QCOMPARE(ImgFeatureOpenCV::workingSize(image, limit.width(), limit.height()), working);
    }

    void histogram_data()
    {
        QTest::addColumn<KeyPoints>("keypoints");
        QTest::addColumn<int>("gf");
        QTest::addColumn<bool>("angle");
        QTest::addColumn<int>("nMax");
        QTest::addColumn<double>("rate");
        QTest::addColumn<Bins>("bins");
        // W = H = 256, 10 x 10 cells of 25 pixels (half 12), 8 angle bins.
        QTest::newRow("x 5 in column 0") << KeyPoints{kp(5, 5, 7)} << 0 << false << 40 << 0.9 << Bins{{0, 1.0f}};
        // The column comes from (x - 12) / 25, rounded down here: 24.9 / 25 gives 0, while x = 37
        // in the next row gives 25 / 25 = 1.
        QTest::newRow("x 36.9 in column 0") << KeyPoints{kp(36.9f, 5, 7)} << 0 << false << 40 << 0.9 << Bins{{0, 1.0f}};
        QTest::newRow("x 37 in column 1") << KeyPoints{kp(37, 5, 7)} << 0 << false << 40 << 0.9 << Bins{{1, 1.0f}};
        QTest::newRow("x 250 in column 9") << KeyPoints{kp(250, 5, 7)} << 0 << false << 40 << 0.9 << Bins{{9, 1.0f}};
        // A key is angle bin * 100 + row * 10 + column. Here (88 - 12) / 25 gives column 3 and (63
        // - 12) / 25 gives row 2, so the key is 23.
        QTest::newRow("column 3, row 2") << KeyPoints{kp(88, 63, 7)} << 0 << false << 40 << 0.9 << Bins{{23, 1.0f}};
        // Angle bin 1 adds 100 to the 23 of the row before. bAngle is off, so the flag does not
        // decide whether an angle picks the bin.
        QTest::newRow("angle 1.5 in bin 1")
            << KeyPoints{kp(88, 63, 7, 1.5f)} << 0 << false << 40 << 0.9 << Bins{{123, 1.0f}};
        QTest::newRow("angle 3 in bin 3")
            << KeyPoints{kp(5, 5, 7, 3.0f)} << 0 << false << 40 << 0.9 << Bins{{300, 1.0f}};
        // An angle of 45 lands in bin 0, as the default of -1 does in the rows above.
        QTest::newRow("angle 45 in bin 0")
            << KeyPoints{kp(5, 5, 7, 45.0f)} << 0 << false << 40 << 0.9 << Bins{{0, 1.0f}};
        // The weight is the keypoint's share of the total size: 10 / 40 and 30 / 40. Key 99 is row
        // 9, column 9.
        QTest::newRow("sizes 10 and 30") << KeyPoints{kp(5, 5, 10), kp(250, 250, 30)} << 0 << false << 40 << 0.9
                                         << Bins{{0, 0.25f}, {99, 0.75f}};
        QTest::newRow("same cell adds up")
            << KeyPoints{kp(5, 5, 10), kp(6, 6, 30)} << 0 << false << 40 << 0.9 << Bins{{0, 1.0f}};
        // The weight spreads by 1/4, 1/2, 1/4 along each axis: 1/2 * 1/2 = 0.25 for the cell
        // itself, 0.125 beside it and 0.0625 diagonally. What falls outside the grid is lost and
        // not made up for, so the sum is 0.5625.
        QTest::newRow("spread in the corner") << KeyPoints{kp(5, 5, 4)} << 3 << false << 40 << 0.9
                                              << Bins{{0, 0.25f}, {1, 0.125f}, {10, 0.125f}, {11, 0.0625f}};
        // With bAngle on, the angle axis is spread the same way, so the cell itself has 0.25 * 1/2
        // = 0.125. Angles are circular: the part below bin 0 goes to bin 7 (keys from 700), unlike
        // the lost part at the picture's edge.
        QTest::newRow("spread with angles wraps")
            << KeyPoints{kp(5, 5, 4, -1.0f)} << 3 << true << 40 << 0.9
            << Bins{{0, 0.125f},    {1, 0.0625f},    {10, 0.0625f},   {11, 0.03125f},
                    {100, 0.0625f}, {101, 0.03125f}, {110, 0.03125f}, {111, 0.015625f},
                    {700, 0.0625f}, {701, 0.03125f}, {710, 0.03125f}, {711, 0.015625f}};
        // Two keypoints are allowed, and responses 3 and 2 win over 1 although the weakest comes
        // first in the input. Their sizes are equal, so each gets 7 / 14.
        QTest::newRow("count budget keeps the strongest")
            << KeyPoints{kp(5, 5, 7, -1, 1.0f), kp(250, 5, 7, -1, 3.0f), kp(5, 250, 7, -1, 2.0f)} << 0 << false << 2
            << 0.9 << Bins{{9, 0.5f}, {90, 0.5f}};
        QTest::newRow("equal responses, larger first")
            << KeyPoints{kp(5, 5, 7, -1, 1.0f), kp(250, 5, 9, -1, 1.0f)} << 0 << false << 1 << 0.9 << Bins{{9, 1.0f}};
        // With response and size both equal, the earlier keypoint wins, so the result does not
        // depend on how a sort happens to order ties.
        QTest::newRow("equal both, detector order")
            << KeyPoints{kp(5, 5, 7, -1, 1.0f), kp(250, 5, 7, -1, 1.0f)} << 0 << false << 1 << 0.9 << Bins{{0, 1.0f}};
        // Area budget int(256 * 256 * 0.001) = 65: the first keypoint (100) exhausts it and
        // is still used.
        QTest::newRow("area budget") << KeyPoints{kp(5, 5, 10, -1, 2.0f), kp(250, 5, 10, -1, 1.0f)} << 0 << false << 40
                                     << 0.001 << Bins{{0, 1.0f}};
        QTest::newRow("no keypoint used") << KeyPoints{kp(5, 5, 7)} << 0 << false << 0 << 0.9 << Bins{};
        // The sizes add up to 0, so there is no total to divide by, and the feature stays empty.
        QTest::newRow("sizes of 0") << KeyPoints{kp(5, 5, 0), kp(250, 5, 0)} << 0 << false << 40 << 0.9 << Bins{};
    }
    void histogram()
    {
        QFETCH(KeyPoints, keypoints);
        QFETCH(int, gf);
        QFETCH(bool, angle);
        QFETCH(int, nMax);
        QFETCH(double, rate);
        QFETCH(Bins, bins);
        ImgFeatureOpenCV para;
        para.gf = gf;
        para.bAngle = angle;
        para.nMax = nMax;
        para.nSizeMaxRate = rate;
        FeatureOpenCV out;
        // A bin from an earlier picture, which has to be gone from the result.
        out.bins.insert(5, 1.0f);
        ImgFeatureOpenCV::histogram(keypoints, 256, 256, &para, &out);
        // QMap compares its floats exactly. That works because the expected weights are exact
        // binary fractions.
        QCOMPARE(out.bins, bins);
    }

    void photoFeatures_data()
    {
        QTest::addColumn<QStringList>("list");
        for (const Slot& s : availableSlots())
            QTest::newRow(s.tag) << s.list;
    }
    void photoFeatures()
    {
        QFETCH(QStringList, list);
        // The SIFT row needs BUN.
        resetSettings(true);
        ImgFeatureOpenCV para;
        QVERIFY(para.setPara(list, {}));
        const FeatureOpenCV f = featureOf(photoPath, para);
        QVERIFY(!f.isEmpty());
        // gf is 0 here, so a keypoint fills one bin and there cannot be more bins than keypoints
        // used.
        QVERIFY(f.bins.size() <= para.nMax);
        float sum = 0;
        for (auto it = f.bins.constBegin(); it != f.bins.constEnd(); ++it) {
            QVERIFY(it.key() >= 0 && it.key() < 800);
            QVERIFY(std::isfinite(it.value()) && it.value() > 0);
            sum += it.value();
        }
        // Without spreading nothing is lost at the edges, so the weights add up to 1 apart from
        // rounding.
        QVERIFY(qAbs(sum - 1.0f) < 1e-4f);

        // Stable: again, with a fresh extractor, and from the bytes of a zip entry.
        QVERIFY(featureOf(photoPath, para) == f);
        ImgFeatureOpenCV other;
        QVERIFY(other.setPara(list, {}));
        QVERIFY(featureOf(photoPath, other) == f);
        FeatureOpenCV fromBytes;
        ImgFeatureOpenCV::getFeatureFromBytes("album/photo.png", TestSupport::readFile(photoPath), &para, &fromBytes);
        QVERIFY(fromBytes == f);
        QCOMPARE(f.simVal(&fromBytes), f.simVal(&f));
    }

    void sameWithEightThreads()
    {
        // One extractor per detector shared by all workers, as the search pipelines do.
        resetSettings(true);
        QStringList paths;
        for (int i = 0; i < 2; ++i) {
            paths << dir.filePath(QString("threads%1.png").arg(i));
            QVERIFY(PhotoFixture::photo(300 + 20 * i, 220, 100 + i).save(paths.last()));
        }
        const QList<Slot> slotList = availableSlots();
        std::vector<std::unique_ptr<ImgFeatureOpenCV>> paras;
        for (const Slot& s : slotList) {
            paras.emplace_back(new ImgFeatureOpenCV);
            // A smaller working size keeps the run short; the sharing is the same.
            QVERIFY(paras.back()->setPara(s.list, {"128", "128"}));
        }
        // Ordered by detector, then by picture: with two pictures, detector k and picture i are at
        // k * 2 + i. The threads fill their lists by the same rule, and i / paths.size() leads
        // back to the detector's tag.
        QList<FeatureOpenCV> serial;
        for (const auto& p : paras)
            for (const QString& path : paths)
                serial << featureOf(path, *p);
        // Equal empty features would prove nothing.
        for (int i = 0; i < serial.size(); ++i)
            QVERIFY2(!serial.at(i).isEmpty(), qPrintable(slotList.at(i / paths.size()).tag));

        const int nThreads = 8;
        // Sized before the threads start. Each thread writes its own element and the vector does
        // not grow meanwhile, so no lock is needed.
        std::vector<QList<FeatureOpenCV>> results(nThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < nThreads; ++t)
            threads.emplace_back([&, t] {
                // Threads start at different detectors so that every detector runs on
                // several threads at the same time.
                QVector<FeatureOpenCV> mine(serial.size());
                const int n = int(paras.size());
                for (int j = 0; j < n; ++j) {
                    // With 7 detectors, thread 3 goes 3, 4, 5, 6, 0, 1, 2. Thread 7 starts at
                    // detector 0 together with thread 0.
                    const int k = (t + j) % n;
                    for (int i = 0; i < paths.size(); ++i)
                        mine[k * paths.size() + i] = featureOf(paths.at(i), *paras[size_t(k)]);
                }
                results[size_t(t)] = mine.toList();
            });
        // Joined before the first check, because a failing check returns from the function, and
        // destroying a thread that is still joinable ends the program.
        for (std::thread& t : threads)
            t.join();
        for (int t = 0; t < nThreads; ++t) {
            QCOMPARE(results[size_t(t)].size(), serial.size());
            for (int i = 0; i < serial.size(); ++i)
                QVERIFY2(results[size_t(t)].at(i) == serial.at(i), qPrintable(slotList.at(i / paths.size()).tag));
        }
    }

    // After the settings change, by setPara or by the lists of a data file's header, threads
    // that have already extracted use the new detector and fields: their next feature equals
    // a fresh extractor's. The settings go back and forth to see every change arrive.
    void settingsChangeReachesWorkers_data()
    {
        QTest::addColumn<QStringList>("detector");
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<bool>("fromHeader");
        QTest::addColumn<int>("nWorkers");
        // One worker shows whether a change arrives at all, and eight whether it arrives when they
        // all pick it up at once.
        for (int n : {1, 8}) {
            const QByteArray workers = QByteArray::number(n) + (n == 1 ? " worker" : " workers");
            QTest::newRow("other detector, " + workers) << QStringList{"ORB"} << QStringList{} << false << n;
            QTest::newRow("other detector parameters, " + workers)
                << QStringList{"FAST", "1", "false"} << QStringList{} << false << n;
            QTest::newRow("other grid, " + workers)
                << QStringList{"FAST", "1", "true"} << QStringList{"128", "96", "4", "3", "2"} << false << n;
            QTest::newRow("data file header, " + workers)
                << QStringList{"HARRIS"} << QStringList{"128", "128"} << true << n;
        }
    }
    void settingsChangeReachesWorkers()
    {
        QFETCH(QStringList, detector);
        QFETCH(QStringList, features);
        QFETCH(bool, fromHeader);
        QFETCH(int, nWorkers);
        const QStringList firstDetector{"FAST", "1", "true"};
        // These equal the defaults but are written out in full, because an empty list changes
        // nothing and would not bring the grid back after the "other grid" row.
        const QStringList firstFeatures{"256", "256", "10", "10", "8"};
        // Uses a new extractor for each call. If the settings are refused it gives an empty
        // feature, which the checks below catch.
        auto freshFeature = [this](const QStringList& d, const QStringList& f) {
            ImgFeatureOpenCV fresh;
            return fresh.setPara(d, f) ? featureOf(photoPath, fresh) : FeatureOpenCV();
        };
        const FeatureOpenCV first = freshFeature(firstDetector, firstFeatures);
        const FeatureOpenCV changed = freshFeature(detector, features);
        QVERIFY(!first.isEmpty());
        QVERIFY(!changed.isEmpty());
        // If both settings gave the same feature, a worker still using the old detector would go
        // unnoticed.
        QVERIFY(!(changed == first));

        ImgFeatureOpenCV para;
        // The workers live through all rounds, so what they kept from the last setting is still
        // there when the next one comes. They are declared after para and therefore end before it.
        std::vector<std::unique_ptr<Worker>> workers;
        for (int i = 0; i < nWorkers; ++i)
            workers.emplace_back(new Worker);
        for (int round = 0; round < 4; ++round) {
            // Rounds 0 and 2 use the first settings, 1 and 3 the changed ones.
            const bool back = round % 2 == 0;
            const QStringList& d = back ? firstDetector : detector;
            const QStringList& f = back ? firstFeatures : features;
            if (fromHeader) {
                QByteArray header;
                QDataStream out(&header, QIODevice::WriteOnly);
                out.setVersion(QDataStream::Qt_5_2);
                out << d << f;
                QDataStream in(header);
                in.setVersion(QDataStream::Qt_5_2);
                para.readPara(in);
            } else {
                QVERIFY(para.setPara(d, f));
            }
            const FeatureOpenCV& expected = back ? first : changed;
            std::vector<std::future<FeatureOpenCV>> results;
            // run() blocks, so each worker is driven from a task of its own. The async policy
            // starts these tasks at once; without it they could be put off until get() and run one
            // by one.
            for (const auto& w : workers)
                results.push_back(std::async(std::launch::async, [&w, &para, this] {
                    return w->run([&para, this] { return featureOf(photoPath, para); });
                }));
            // This thread extracts at the same time as the workers. If the check fails and the
            // function returns, the futures from std::async still wait for their tasks, so no job
            // outlives para.
            QVERIFY(featureOf(photoPath, para) == expected);
            // get() waits for each worker, so the settings do not change while an extraction of
            // this round is running.
            for (auto& r : results)
                QVERIFY2(r.get() == expected, qPrintable(QString("round %1").arg(round)));
        }
    }

    void noKeypoints()
    {
        const QString path = dir.filePath("flat.png");
        QImage flat(200, 150, QImage::Format_RGB32);
        // A single colour has no corners for FAST, even at threshold 1.
        flat.fill(qRgb(90, 90, 90));
        QVERIFY(flat.save(path));
        ImgFeatureOpenCV para;
        QVERIFY(para.setPara({"FAST", "1", "true"}, {}));
        const int before = logLines().size();
        QVERIFY(featureOf(path, para).isEmpty());
        // A readable picture without keypoints gives two warnings, the second with the path. The
        // cases in silentFailures log nothing.
        QCOMPARE(logLines().mid(before), (QStringList{"WARNING  Ignore", "WARNING  " + path}));
    }

    void failedDetect_data()
    {
        QTest::addColumn<QStringList>("list");
        // OpenCV builds these detectors and throws when they detect.
        QTest::newRow("eigen, block size 0") << QStringList{"EIGEN", "1000", "0.01", "1.0", "0"};
        QTest::newRow("brisk, negative octaves") << QStringList{"BRISK", "30", "-1"};
    }
    void failedDetect()
    {
        QFETCH(QStringList, list);
        ImgFeatureOpenCV para;
        // These settings are accepted here, so the failure appears only when a picture is
        // processed.
        QVERIFY(para.setPara(list, {}));
        const int before = logLines().size();
        // The exception has to be caught inside the extractor: the caller sees an empty feature
        // and the log gets two error lines.
        QVERIFY(featureOf(photoPath, para).isEmpty());
        QCOMPARE(logLines().mid(before), (QStringList{"ERROR    Failed detect", "ERROR    " + photoPath}));
    }

    void silentFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("nMax");
        QTest::newRow("missing file") << "missing.png" << QByteArray() << 40;
        QTest::newRow("not an image") << "text.png" << QByteArray("plain words") << 40;
        // No bytes are given, so nothing is written, and the name refers to the photo made in
        // initTestCase. The limit of 0 leaves no keypoint to use.
        QTest::newRow("no keypoint wanted") << "photo.png" << QByteArray() << 0;
        // Decoded, the flat picture would be logged as keypoint-free; it is refused before.
        QTest::newRow("decompression bomb") << "bomb.png" << BombFixture::blackPng(12000, 12000) << 40;
        // The frame has only 16 x 16 = 256 pixels, but the screen in the header is 12000 x 12000,
        // so judging by the frame alone would accept it. The ';' is the GIF end mark.
        QTest::newRow("gif on a huge screen")
            << "screen.gif"
            << ImageFixture::gifHeader(12000, 12000) + ImageFixture::gifDescriptor(16, 16) +
                   ImageFixture::gifLzw(QByteArray(256, '\1')) + QByteArray(1, ';')
            << 40;
        const QByteArray jpeg = ImageFixture::encode(PhotoFixture::photo(160, 120, 3), "JPG");
        QTest::newRow("jpeg cut after its scan header")
            << "cut.jpg" << jpeg.left(ImageFixture::jpegScanStart(jpeg)) << 40;
    }
    void silentFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, nMax);
        const QString path = dir.filePath(name);
        if (!bytes.isEmpty())
            QVERIFY(TestSupport::writeFile(path, bytes));
        ImgFeatureOpenCV para;
        QVERIFY(para.setPara({"FAST", "1", "true"}, {}));
        // Set after setPara, whose empty feature list leaves nMax alone.
        para.nMax = nMax;
        const int before = logLines().size();
        FeatureOpenCV out;
        // Shows that a failure also clears what the caller's feature held before.
        out.bins.insert(1, 1.0f);
        ImgFeatureOpenCV::getFeature(path, &para, &out);
        QVERIFY(out.isEmpty());
        QCOMPARE(logLines().size(), before);
    }

    void releaseDetector()
    {
        ImgFeatureOpenCV para;
        QVERIFY(para.setPara({"FAST", "1", "true"}, {}));
        QVERIFY(!featureOf(photoPath, para).isEmpty());
        para.releaseDetector();
        QVERIFY(!para.detector);
        // This thread has already extracted with the FAST detector, so anything it kept from then
        // must not be used after the release.
        QVERIFY(featureOf(photoPath, para).isEmpty());
        // A release is not final: the same object works again once a detector is set.
        QVERIFY(para.setPara({"ORB"}, {}));
        QVERIFY(!featureOf(photoPath, para).isEmpty());
    }
};

// Starts with a QCoreApplication. QImage works without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestImgFeatureOpenCV)
#include "TestImgFeatureOpenCV.moc"
