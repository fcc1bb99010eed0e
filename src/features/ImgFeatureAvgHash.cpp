/*
 * Computes average hashes and keeps the one parameter they depend on, nbit. Both public readers go
 * through extract, which decodes at the reduced size and hands the picture to fromImage, where the
 * bits are made. Settings and data files can change nbit only through setPara and readPara, which
 * both ask isValidNbit first. The hashing functions only read the extractor, so nbit must not
 * change while workers use it.
 */
#include "features/ImgFeatureAvgHash.h"

#include "core/AuxImg.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"

#include <QImage>

#include <memory>

ImgFeatureAvgHash::ImgFeatureAvgHash() = default;

bool ImgFeatureAvgHash::isValidNbit(int n)
{
    // A multiple of 4 makes the pixel count a multiple of 16, so the bits fill whole bytes: 4
    // gives 2 bytes, 8 gives 8 and 64 gives 512.
    return n >= 4 && n <= 64 && n % 4 == 0;
}

void ImgFeatureAvgHash::getFeature(const QString& path, const ImgFeatureAvgHash* para, FeatureAvgHash* out)
{
    extract(path, QByteArray(), para, out);
}

void ImgFeatureAvgHash::getFeatureFromBytes(const QString& path, const QByteArray& bytes, const ImgFeatureAvgHash* para,
                                            FeatureAvgHash* out)
{
    extract(path, bytes, para, out);
}

void ImgFeatureAvgHash::extract(const QString& path, const QByteArray& bytes, const ImgFeatureAvgHash* para,
                                FeatureAvgHash* out)
{
    if (!out)
        return;
    // Cleared before the other checks, so a refused parameter cannot leave the hash of an earlier
    // image in out.
    out->clear();
    if (!para || !isValidNbit(para->nbit))
        return;
    // decoded straight at nbit x nbit: a JPEG only at the rows that the reduction reads
    fromImage(AuxImg::decodeImageSampled(path, bytes, QSize(para->nbit, para->nbit)), para, out);
}

void ImgFeatureAvgHash::fromImage(const QImage& picture, const ImgFeatureAvgHash* para, FeatureAvgHash* out)
{
    if (!out)
        return;
    out->clear();
    // The null check also covers a failed decode, since extract passes the decoder's result on as
    // it is.
    if (!para || !isValidNbit(para->nbit) || picture.isNull())
        return;
    const int nb = para->nbit;

    // a picture of nbit x nbit already is its own reduction
    const QImage image = picture.scaled(nb, nb, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.isNull())
        return;

    // nbit is a multiple of 4, so the grey rows carry no padding and the first nbit x nbit
    // bytes are exactly the pixels, row by row.
    std::unique_ptr<unsigned char[]> gray(AuxImg::toGray(image));
    if (!gray)
        return;
    const int npix = nb * nb;
    const unsigned char* p = gray.get();

    // At most 64 x 64 x 255 = 1044480, well inside a qint32.
    qint32 sum = 0;
    for (int i = 0; i < npix; ++i)
        sum += p[i];
    // The division rounds down: a sum of 1000 over 16 pixels gives 62, so a pixel of 63 sets its
    // bit and one of 62 does not. A picture of one even grey gives all zero bits, which is still
    // not an empty hash.
    const int mean = sum / npix;

    QByteArray bits(npix / 8, '\0');
    // Pixel 10, for example, is k = 1 and j = 2, and sets bit 5 of byte 1.
    for (int k = 0; k < npix / 8; ++k) {
        uchar byte = 0;
        for (int j = 0; j < 8; ++j)
            if (p[k * 8 + j] > mean)
                byte |= uchar(1u << (7 - j));
        bits[k] = char(byte);
    }
    out->hashBytes = bits;
}

bool ImgFeatureAvgHash::setPara(const QStringList& list)
{
    if (list.isEmpty())
        return false;
    if (list.at(0).toLower() != QStringLiteral("avghash"))
        return false;
    // A missing or non-numeric item falls back to 8, not to the current nbit.
    int value = 8;
    if (list.size() > 1) {
        bool ok = false;
        const int v = list.at(1).toInt(&ok, 10);
        if (ok) {
            if (!isValidNbit(v)) {
                AuxLog::warning(
                    QStringLiteral("AvgHash nbit %1 refused (a multiple of 4 from 4 to 64), kept %2").arg(v).arg(nbit));
                // Still true, because the list does name this extractor; only the size was
                // refused.
                return true;
            }
            value = v;
        }
    }
    nbit = value;
    return true;
}

bool ImgFeatureAvgHash::setModelIndex(int n)
{
    // Stored before the range check, so an index outside the slots stays set and paraList then
    // reports both lists as empty.
    modelIndex = n;
    if (n < 0 || n >= kIniKeySlotCount)
        return false;
    return setPara(IniMng::getStringList(iniKeyUserDetector(n)));
}

QStringList ImgFeatureAvgHash::paraList() const
{
    QStringList detectorList;
    QStringList featureList;
    // The lists come from the settings as they are now, while nbit is the value in force, so the
    // two can differ after readPara or a refused size.
    if (modelIndex >= 0 && modelIndex < kIniKeySlotCount) {
        detectorList = IniMng::getStringList(iniKeyUserDetector(modelIndex));
        featureList = IniMng::getStringList(iniKeyUserFs(modelIndex));
    }
    return QStringList{
        QStringLiteral("nbit,") + QString::number(nbit),
        QStringLiteral("modelIndex,") + QString::number(modelIndex),
        QStringLiteral("DetectorPara,") + detectorList.join(QLatin1Char(',')),
        QStringLiteral("FeaturePara,") + featureList.join(QLatin1Char(',')),
    };
}

void ImgFeatureAvgHash::writePara(QDataStream& s) const
{
    s << qint32(nbit);
}

void ImgFeatureAvgHash::readPara(QDataStream& s)
{
    qint32 v = 0;
    s >> v;
    if (s.status() != QDataStream::Ok)
        return;
    if (!isValidNbit(v)) {
        AuxLog::warning(QStringLiteral("AvgHash nbit %1 in the data file refused, kept %2").arg(v).arg(nbit));
        return;
    }
    nbit = v;
}
