#pragma once

// What the file views of the AvgHash and OpenCV group modes add to the shared core: one
// feature per file of each side, the extractor of the frame's data set (to compute the
// features of a zip side again when its image entries differ from the names given), and the
// pairing of the two sides' files by feature similarity, the most similar pair first, each
// file used once. The two dialogs differ only in their feature type and in their class names,
// which are also the translation contexts of their texts.

#include "core/AuxLog.h"
#include "gui/fileview/DlgFileViewCore.h"
#include "gui/fileview/FileViewPairCells.h"
#include "gui/fileview/FileViewPairing.h"

#include <QFileInfo>
#include <QList>

#include <exception>

template <class FeatureT, class ExtractorT> class DlgFileViewFeatureOf : public DlgFileViewCore
{
public:
    QList<FeatureT> featureListA, featureListB; // feature i belongs to file i of the side
    ExtractorT* imgFeature = nullptr;           // the frame's extractor, not owned

    // Fills the dialog with the pair [A, B]: the paths, the image names and their features,
    // position by position. A zip side is read again with File Info Detail on, and when its
    // image entries differ from the names given, names and features come from the archive.
    void setData(const QList<void*>& nodes, const QString& dpathA, const QStringList& fnamesA,
                 const QList<FeatureT>& featA, const QString& dpathB, const QStringList& fnamesB,
                 const QList<FeatureT>& featB, ExtractorT* para)
    {
        takePair(nodes, dpathA, fnamesA, dpathB, fnamesB);
        featureListA = featA;
        featureListB = featB;
        imgFeature = para;
        if (bZipA && bFileInfoDetail && rereadZipSide(0))
            featureListA = zipFeatures(0);
        if (bZipB && bFileInfoDetail && rereadZipSide(1))
            featureListB = zipFeatures(1);
        fillTables();
    }

protected:
    // The features of a list of zip entries, all of them, in entry order.
    using ZipFeatures = void (*)(const QList<ZipEntryInfo>&, const ExtractorT*, QList<FeatureT>&, int);

    DlgFileViewFeatureOf(ZipFeatures fromZipEntries, QWidget* parent) : DlgFileViewCore(parent), fromZip(fromZipEntries)
    {
    }

    bool fillPairCells(int&, int&) override
    {
        FileViewPairCells::Side a{tableA, fnameListA, featureListA.size(), byteSizes(0)};
        FileViewPairCells::Side b{tableB, fnameListB, featureListB.size(), byteSizes(1)};
        FileViewPairCells::write(a, b, FileViewPairing::pairFeatures(featureListA, featureListB));
        // the scroll position follows the sequence check alone
        return false;
    }
    bool tooltipsCarryComments() const override { return false; }
    bool menuStartsWithSeparator() const override { return true; }
    // the frame decides what it can do with a file inside an archive
    bool zipSideDisablesFileEdits() const override { return false; }
    int pairIndexFallback(int, int) const override { return 0; }

private:
    ZipFeatures fromZip;

    QList<FeatureT> zipFeatures(int s) const
    {
        QList<FeatureT> out;
        if (!imgFeature)
            return out;
        // a copy: the sampling reads the entries it selects
        const QList<ZipEntryInfo> entries = s == 0 ? zipEntryListA : zipEntryListB;
        try {
            fromZip(entries, imgFeature, out, 3);
        } catch (const std::exception& e) {
            AuxLog::error(QStringLiteral("file view: the features of %1 could not be computed: %2")
                              .arg(s == 0 ? strDpathA : strDpathB, QString::fromLocal8Bit(e.what())));
            out.clear();
        }
        return out;
    }

    // The byte size of every row of the side: the entry's size on a zip side, the file's on a
    // folder side (0 for a file that is gone).
    QVector<qint64> byteSizes(int s) const
    {
        const bool zip = s == 0 ? bZipA : bZipB;
        const QStringList& names = s == 0 ? fnameListA : fnameListB;
        const QList<ZipEntryInfo>& entries = s == 0 ? zipEntryListA : zipEntryListB;
        const QString& dpath = s == 0 ? strDpathA : strDpathB;
        QVector<qint64> out(names.size(), 0);
        for (int i = 0; i < names.size(); ++i)
            out[i] = zip ? qint64(entries.value(i).size) : QFileInfo(dpath + QLatin1Char('/') + names.at(i)).size();
        return out;
    }
};
