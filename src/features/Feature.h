#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The feature of one image. Features are held, copied and destroyed as their own class (by
// value in nodes, in the lists of group nodes and in tree leaves), never through a Feature
// pointer: the destructor is protected and not virtual.

class Feature
{
public:
    // Similarity to another feature of the same class, in [0, 1], 1 for identical. An empty
    // feature (an unreadable image) is similar to nothing: the result is then 0.
    virtual float simVal(const Feature* other) const = 0;
    // Memory estimate in bytes for the cache accounting of the nodes.
    virtual int memSize() const = 0;

    // True when the feature holds nothing (an unreadable image, no keypoints, a failed
    // detection). The feature classes answer this themselves; this form serves callers that
    // only hold a Feature pointer.
    bool isEmpty() const;

    // The format of similarity values in edge keys: the setting SIM_VAL_FORMAT when it holds
    // exactly one floating conversion (%[flags][width][.precision] with e, E, f, F, g or G,
    // width and precision of at most two digits; "%%" stands for itself), else "%4.2f".
    static QString simValFormat();
    static bool isSimValFormat(const QString& format);
    // A similarity value as edge-key text: simValFormat() applied (locale-independent), in
    // the local 8-bit encoding.
    static QByteArray simValText(double value);

    // The comparison of two groups' feature lists by sampling type, shared by the feature
    // classes: 1 the first features are equal; 2 the first two and the last two are equal (both
    // lists need at least two); 3 the whole lists are equal; any other type counts as equal.
    template <class F> static bool compFeatureListOf(const QList<F>& a, const QList<F>& b, int type);

protected:
    Feature() = default;
    Feature(const Feature&) = default;
    Feature& operator=(const Feature&) = default;
    ~Feature() = default;
};

template <class F> bool Feature::compFeatureListOf(const QList<F>& a, const QList<F>& b, int type)
{
    switch (type) {
    case 1:
        return !a.isEmpty() && !b.isEmpty() && a.at(0) == b.at(0);
    case 2: {
        const int na = a.size();
        const int nb = b.size();
        if (na < 2 || nb < 2)
            return false;
        return a.at(0) == b.at(0) && a.at(1) == b.at(1) && a.at(na - 2) == b.at(nb - 2) && a.at(na - 1) == b.at(nb - 1);
    }
    case 3:
        return a == b;
    default:
        return true;
    }
}
