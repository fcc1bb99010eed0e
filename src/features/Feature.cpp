/*
 * Answers the emptiness question for callers holding a plain Feature pointer and turns similarity
 * values into edge-key text. The text path runs from simValText through simValFormat, which reads
 * the setting, to isSimValFormat, which admits a format only when it consumes exactly one double.
 */
#include "features/Feature.h"

#include "features/FeatureAvgHash.h"
#include "features/FeatureOpenCV.h"

#include "core/IniKey.h"
#include "core/IniMng.h"

bool Feature::isEmpty() const
{
    if (auto* h = dynamic_cast<const FeatureAvgHash*>(this))
        return h->isEmpty();
    if (auto* o = dynamic_cast<const FeatureOpenCV*>(this))
        return o->isEmpty();
    // A class without a branch above counts as empty.
    return true;
}

bool Feature::isSimValFormat(const QString& format)
{
    // For example "%5.1f%%" counts one conversion and passes, while "%123f" fails on its three
    // width digits.
    int conversions = 0;
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        if (format.at(i) != QLatin1Char('%'))
            continue;
        ++i;
        if (i < n && format.at(i) == QLatin1Char('%'))
            continue; // "%%"
        while (i < n && QStringLiteral("-+ #0").contains(format.at(i)))
            ++i;
        int digits = 0;
        while (i < n && format.at(i).isDigit() && format.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
        if (digits > 2)
            return false;
        if (i < n && format.at(i) == QLatin1Char('.')) {
            ++i;
            digits = 0;
            while (i < n && format.at(i).isDigit() && format.at(i).unicode() < 128) {
                ++i;
                ++digits;
            }
            if (digits > 2)
                return false;
        }
        // A length modifier or "*" also ends here, because asprintf is given one double and
        // nothing else.
        if (i >= n || !QStringLiteral("eEfFgG").contains(format.at(i)))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

QString Feature::simValFormat()
{
    const QString format = IniMng::getString(IniKey::SIM_VAL_FORMAT);
    return isSimValFormat(format) ? format : QStringLiteral("%4.2f");
}

QByteArray Feature::simValText(double value)
{
    // every rated pair of a search is written with it: each thread keeps the format it read
    // last while no setting changes (reading the settings took their lock every time)
    struct Kept
    {
        quint64 generation = 0;
        QByteArray format;
    };
    static thread_local Kept kept;
    // Read before the format: if a setting changes in between, the older number is kept and the
    // next call reads the format again.
    const quint64 generation = IniMng::generation();
    if (kept.generation != generation) {
        kept.format = simValFormat().toUtf8();
        kept.generation = generation;
    }
    return QString::asprintf(kept.format.constData(), value).toLocal8Bit();
}
