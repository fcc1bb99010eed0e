#include "gui/fileview/DlgFileRenameDetailBase.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace {

// Entry i of the list is remembered in the first cell of its row, so that a row sorted by the
// user for viewing still finds its entry.
constexpr int ENTRY_ROLE = Qt::UserRole + 1;

// The number at the end of a name ("(\d+)\D*$") and its digit count; false when there is none
// or it does not fit 32 bits.
bool trailingNumber(const QString& name, int& value, int* digits = nullptr)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)\\D*$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const int v = m.captured(1).toInt(&ok, 10);
    if (!ok)
        return false;
    value = v;
    if (digits)
        *digits = m.captured(1).size();
    return true;
}

// A member of a sub-folder is named by its path inside the folder ("sub/p1.png"): its number,
// prefix and suffix are those of the file-name part, and a new name keeps the sub-folder part.
int fileNameStart(const QString& name)
{
    return name.lastIndexOf(QLatin1Char('/')) + 1;
}

QString fileNamePart(const QString& name)
{
    return name.mid(fileNameStart(name));
}

} // namespace

DlgFileRenameDetailBase::DlgFileRenameDetailBase(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setSectionsMovable(true);
    // the user may sort the rows for viewing; nothing is sorted before a header is clicked
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    if (QTableWidgetItem* size = table->horizontalHeaderItem(2))
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sortPushButton->hide();
    bSortAsc = true;
    sortOrderAscRadio->setChecked(true);
    iSortType = SORT_NONE;
    // no type chosen: the exclusive group allows none checked only before the first choice
    sortGroupBox->setChecked(false);
    on_sortGroupBox_clicked(false);
}

DlgFileRenameDetailBase::~DlgFileRenameDetailBase() = default;

void DlgFileRenameDetailBase::setData(const QString& dpath, QStringList* from, QStringList* to)
{
    strDpath = dpath;
    fromList = from;
    toList = to;
    table->setSortingEnabled(false);
    table->clearContents();
    table->setRowCount(from ? from->size() : 0);
    strPrefix.clear();
    iDigit = 3;
    iStart = 1;
    if (from && !from->isEmpty()) {
        const QString first = fileNamePart(from->first());
        int value = 0, digits = 0;
        if (trailingNumber(first, value, &digits)) {
            iStart = value;
            iDigit = digits;
        }
        static const QRegularExpression prefixRe(QStringLiteral("(.*\\D)\\d+\\D*$"));
        const QRegularExpressionMatch m = prefixRe.match(first);
        if (m.hasMatch())
            strPrefix = m.captured(1);
    }
    const QString prefix = strPrefix;
    const int digit = iDigit;
    const int start = iStart;
    prefixLineEdit->setText(prefix);
    digitSpin->setValue(digit);
    startSpin->setValue(start);
    // the spin boxes clamp; their change signals have run makeNewNames already
    iDigit = digitSpin->value();
    iStart = startSpin->value();
    sortList();
    makeNewNames();
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
}

void DlgFileRenameDetailBase::sortList()
{
    if (!fromList)
        return;
    QStringList& list = *fromList;
    const bool asc = bSortAsc;
    auto byName = [asc](const QString& a, const QString& b) { return asc ? a < b : b < a; };
    switch (iSortType) {
    case SORT_ASCII:
        std::stable_sort(list.begin(), list.end(), byName);
        break;
    case SORT_NUM: {
        // numbered names by their number, then the others
        auto key = [](const QString& n, int& v) { return trailingNumber(fileNamePart(n), v); };
        std::stable_sort(list.begin(), list.end(), [&](const QString& a, const QString& b) {
            int va = 0, vb = 0;
            const bool ha = key(a, va), hb = key(b, vb);
            if (ha != hb)
                return ha;
            if (ha && va != vb)
                return asc ? va < vb : vb < va;
            return byName(a, b);
        });
        break;
    }
    case SORT_DATE:
    case SORT_SIZE: {
        QHash<QString, qint64> keys;
        for (const QString& n : qAsConst(list)) {
            const QFileInfo fi(strDpath + QLatin1Char('/') + n);
            // a file without a time sorts as the earliest
            keys.insert(n, iSortType == SORT_SIZE
                               ? fi.size()
                               : (fi.lastModified().isValid() ? fi.lastModified().toMSecsSinceEpoch() : LLONG_MIN));
        }
        std::stable_sort(list.begin(), list.end(), [&](const QString& a, const QString& b) {
            const qint64 ka = keys.value(a), kb = keys.value(b);
            if (ka != kb)
                return asc ? ka < kb : kb < ka;
            return byName(a, b);
        });
        break;
    }
    default:
        break;
    }
    refillTable();
}

void DlgFileRenameDetailBase::refillTable()
{
    // after a refill row i shows entry i: a sort the user chose for viewing is dropped, and a
    // click on a header sorts again (setData has turned sorting off for the fill)
    table->setSortingEnabled(false);
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->clearContents();
    const int n = fromList ? fromList->size() : 0;
    table->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const QString& name = fromList->at(i);
        const QFileInfo fi(strDpath + QLatin1Char('/') + name);
        auto* from = new QTableWidgetItem(name);
        from->setData(ENTRY_ROLE, i);
        table->setItem(i, 0, from);
        table->setItem(i, 1, new QTableWidgetItem());
        auto* size = new QTableWidgetItem(QString::number(qMax<qint64>(1, fi.size() / 1024)));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(i, 2, size);
        const QDateTime t = fi.lastModified();
        table->setItem(
            i, 3, new QTableWidgetItem(t.isValid() ? t.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) : QString()));
    }
    table->setSortingEnabled(true);
}

int DlgFileRenameDetailBase::rowOfEntry(int i) const
{
    if (QTableWidgetItem* cell = table->item(i, 0); cell && cell->data(ENTRY_ROLE).toInt() == i)
        return i;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (QTableWidgetItem* cell = table->item(r, 0); cell && cell->data(ENTRY_ROLE).toInt() == i)
            return r;
    }
    return -1;
}

void DlgFileRenameDetailBase::makeNewNames()
{
    if (!fromList || !toList)
        return;
    toList->clear();
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    for (int i = 0; i < fromList->size(); ++i) {
        const QString& path = fromList->at(i);
        const int start = fileNameStart(path);
        const QString old = path.mid(start);
        // the number in full past the 32-bit range, zero-padded to iDigit digits
        const qint64 number = qint64(iStart) + i;
        QString name =
            path.left(start) + strPrefix + QString::number(number).rightJustified(qMax(0, iDigit), QLatin1Char('0'));
        const int dot = old.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name += QLatin1Char('.') + old.mid(dot + 1);
        toList->append(name);
        const int r = rowOfEntry(i);
        if (r >= 0) {
            if (QTableWidgetItem* to = table->item(r, 1))
                to->setText(name);
        }
    }
    table->setSortingEnabled(sorting);
}

void DlgFileRenameDetailBase::on_prefixLineEdit_editingFinished()
{
    strPrefix = prefixLineEdit->text();
    makeNewNames();
}

void DlgFileRenameDetailBase::on_digitSpin_valueChanged(int i)
{
    iDigit = i;
    makeNewNames();
}

void DlgFileRenameDetailBase::on_startSpin_valueChanged(int i)
{
    iStart = i;
    makeNewNames();
}

void DlgFileRenameDetailBase::on_sortGroupBox_clicked(bool checked)
{
    for (QWidget* w : std::initializer_list<QWidget*>{sortOrderLabel, sortOrderAscRadio, sortOrderDesRadio,
                                                      sortTypeLabel, sortTypeAsciiRadio, sortTypeNumRadio,
                                                      sortTypeDateRadio, sortTypeSizeRadio, sortPushButton})
        w->setVisible(checked);
}

void DlgFileRenameDetailBase::on_sortOrderButtonGroup_buttonPressed(QAbstractButton* button)
{
    if (button == sortOrderAscRadio)
        bSortAsc = true;
    else if (button == sortOrderDesRadio)
        bSortAsc = false;
    sortList();
    makeNewNames();
}

void DlgFileRenameDetailBase::on_sortTypeButtonGroup_buttonPressed(QAbstractButton* button)
{
    if (button == sortTypeAsciiRadio)
        iSortType = SORT_ASCII;
    else if (button == sortTypeNumRadio)
        iSortType = SORT_NUM;
    else if (button == sortTypeDateRadio)
        iSortType = SORT_DATE;
    else if (button == sortTypeSizeRadio)
        iSortType = SORT_SIZE;
    sortList();
    makeNewNames();
}

void DlgFileRenameDetailBase::on_sortPushButton_pressed()
{
    sortList();
    makeNewNames();
}

void DlgFileRenameDetailBase::on_dialogButtonBox_clicked(QAbstractButton* button)
{
    done(button == dialogButtonBox->button(QDialogButtonBox::Ok) ? 1 : 0);
}
