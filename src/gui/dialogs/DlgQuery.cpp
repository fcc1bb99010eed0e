#include "gui/dialogs/DlgQuery.h"

#include "core/AuxFile.h"
#include "core/AuxImg.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/PlatformFile.h"
#include "core/WalkRules.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUrl>

#include <algorithm>

namespace {

DlgQuery* dlgQuery = nullptr;

// Widths above this in a stored table state are taken as this (three huge widths would
// overflow the header's length).
const int kMaxColumnWidth = 10000;
// At most this many thumbnails are decoded in one pass over the rows in view.
const int kMaxThumbnailsPerPass = 256;

// The image decoded at the size that fits the box (aspect ratio kept), never at full size;
// null when the file is no image read here or would cost too much to decode.
QImage readThumbnail(const QString& path, const QSize& box)
{
    // a fifo in the image's place is refused at once, never waited on
    QByteArray bytes = Platform::readRegularFile(path, AuxImg::maxDecodeBytes);
    if (bytes.isEmpty())
        return QImage();
    const qint64 cost = AuxImg::decodeCost(bytes);
    if (cost < 0 || cost > AuxImg::maxDecodeBytes)
        return QImage();
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (full.isEmpty())
        return QImage();
    reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace

DlgQuery* getDlgQuery()
{
    if (!dlgQuery)
        dlgQuery = new DlgQuery;
    return dlgQuery;
}

bool existsDlgQuery()
{
    return dlgQuery != nullptr;
}

void deleteDlgQuery()
{
    DlgQuery* d = dlgQuery;
    dlgQuery = nullptr;
    delete d;
}

DlgQuery::DlgQuery(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    QTableWidget* table = ui.table;
    table->clear();
    table->setColumnCount(QueryColumn::Count);
    table->setHorizontalHeaderLabels({tr("Thumb"), tr("Name"), tr("Path")});
    table->setAlternatingRowColors(true);
    table->setSortingEnabled(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionsMovable(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->show();
    table->setIconSize(thumbnailBox());
    // closed through the window frame or Escape
    ui.buttonBox->hide();

    loadSettings();
    const Qt::CheckState state = IniMng::getBool(IniKey::DLG_QUERY_THUMB) ? Qt::Checked : Qt::Unchecked;
    {
        // the state is applied once, below, not a second time through the box's signal
        const QSignalBlocker blocker(ui.chkThumbnail);
        ui.chkThumbnail->setCheckState(state);
    }
    on_chkThumbnail_stateChanged(state);
    setAcceptDrops(true);

    // rows that come into view get their thumbnails
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadThumbnailsInView(); });
    table->viewport()->installEventFilter(this);
}

QSize DlgQuery::thumbnailBox() const
{
    return QSize(IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_W), IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_H));
}

// ---- the list ----

void DlgQuery::addQueryFile(const QString& path)
{
    if (queryPathSet.contains(path))
        return;
    if (AuxFile::isDir(path)) {
        // as a search walks: no dust box, no cache folder, no link to a file, one name per file
        WalkRules rules(true);
        if (rules.leavesOutTarget(path).isEmpty())
            appendEntries(AuxFile::listNodeFiles(path, rules, true));
        return;
    }
    if (path.isEmpty())
        return;
    // a single file is listed as chosen, whatever its suffix; one that cannot be read is
    // left out by the query search, which logs it
    appendEntries({path});
}

void DlgQuery::appendEntries(const QStringList& paths)
{
    QStringList fresh;
    for (const QString& p : paths)
        if (!queryPathSet.contains(p)) {
            queryPathSet.insert(p);
            fresh << p;
        }
    if (fresh.isEmpty())
        return;
    QTableWidget* table = ui.table;
    const int first = table->rowCount();
    // one resize of the table, not one per row: a folder can hold many thousand files
    table->setRowCount(first + fresh.size());
    for (int i = 0; i < fresh.size(); ++i) {
        const QString& p = fresh.at(i);
        queryPathList << p;
        table->setItem(first + i, QueryColumn::Name, new QTableWidgetItem(AuxFile::fileName(p)));
        auto* pathItem = new QTableWidgetItem(p);
        pathItem->setToolTip(p);
        table->setItem(first + i, QueryColumn::Path, pathItem);
    }
    // Rows without a thumbnail hold one line of text, so the first new row's height fits
    // them all: it becomes the rows' default height instead of a resize of every row.
    table->resizeRowToContents(first);
    if (table->rowHeight(first) != table->verticalHeader()->defaultSectionSize())
        table->verticalHeader()->setDefaultSectionSize(table->rowHeight(first));
    table->resizeColumnToContents(QueryColumn::Name);
    loadThumbnailsInView();
}

void DlgQuery::removeQueryFile(const QString& path)
{
    if (!queryPathSet.contains(path))
        return;
    removeRows({int(queryPathList.indexOf(path))});
}

void DlgQuery::removeRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // runs of neighbouring rows from the last to the first, so that the numbers of the rows
    // still to go stay valid and a long run goes in one step
    int end = rows.size();
    while (end > 0) {
        int begin = end - 1;
        while (begin > 0 && rows.at(begin - 1) == rows.at(begin) - 1)
            --begin;
        const int row = rows.at(begin);
        const int count = end - begin;
        for (int i = row; i < row + count; ++i)
            queryPathSet.remove(queryPathList.at(i));
        queryPathList.erase(queryPathList.begin() + row, queryPathList.begin() + row + count);
        ui.table->model()->removeRows(row, count);
        end = begin;
    }
}

void DlgQuery::removeAll()
{
    queryPathList.clear();
    queryPathSet.clear();
    ui.table->setRowCount(0);
}

void DlgQuery::removeMissingFiles()
{
    QList<int> missing;
    for (int i = 0; i < queryPathList.size(); ++i)
        if (!AuxFile::isFile(queryPathList.at(i)))
            missing << i;
    removeRows(missing);
}

QList<int> DlgQuery::selectedRows() const
{
    QList<int> rows;
    QSet<int> seen;
    for (const QModelIndex& index : ui.table->selectionModel()->selectedIndexes())
        if (!seen.contains(index.row())) {
            seen.insert(index.row());
            rows << index.row();
        }
    return rows;
}

QStringList DlgQuery::selectedPaths() const
{
    QStringList paths;
    for (int row : selectedRows())
        paths << queryPathList.value(row);
    return paths;
}

// ---- thumbnails ----

void DlgQuery::refreshThumbnails()
{
    removeMissingFiles();
    if (!IniMng::getBool(IniKey::DLG_QUERY_THUMB))
        return;
    ++thumbGeneration;
    loadThumbnailsInView();
}

void DlgQuery::loadThumbnailsInView()
{
    QTableWidget* table = ui.table;
    if (!isVisible() || table->rowCount() == 0 || !IniMng::getBool(IniKey::DLG_QUERY_THUMB))
        return;
    const int first = qMax(0, table->rowAt(0));
    int last = table->rowAt(table->viewport()->height() - 1);
    if (last < 0)
        last = table->rowCount() - 1;
    last = qMin(last, first + kMaxThumbnailsPerPass - 1);
    for (int row = first; row <= last; ++row) {
        QTableWidgetItem* pathItem = table->item(row, QueryColumn::Path);
        if (!pathItem || pathItem->data(Qt::UserRole).toInt() == thumbGeneration)
            continue;
        pathItem->setData(Qt::UserRole, thumbGeneration);
        setThumbnail(row);
    }
}

void DlgQuery::setThumbnail(int row)
{
    const QImage image = readThumbnail(queryPathList.at(row), thumbnailBox());
    // an unreadable image leaves its row as it is
    if (image.isNull())
        return;
    auto* item = new QTableWidgetItem;
    item->setIcon(QIcon(QPixmap::fromImage(image)));
    ui.table->setItem(row, QueryColumn::Thumb, item);
    ui.table->resizeRowToContents(row);
}

bool DlgQuery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.table->viewport() && event->type() == QEvent::Resize)
        loadThumbnailsInView();
    return QDialog::eventFilter(watched, event);
}

// ---- buttons ----

void DlgQuery::on_btnSearch_clicked(bool)
{
    QStringList paths = selectedPaths();
    if (paths.isEmpty())
        paths = queryPathList;
    emit sig_search(paths);
}

void DlgQuery::on_btnRemove_clicked(bool)
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        showWarning(tr("Warning"), tr("No selected table row/cell"));
        return;
    }
    removeRows(rows);
}

void DlgQuery::on_btnAllRemove_clicked(bool)
{
    removeAll();
}

void DlgQuery::on_btnAdd_clicked(bool)
{
    for (const QString& fpath : askQueryFiles())
        addQueryFile(fpath);
}

QStringList DlgQuery::askQueryFiles()
{
    // "*" and not "*.*": names without a dot are files too
    return QFileDialog::getOpenFileNames(this, tr("Select Query File"), QString(),
                                         tr("Images (*.jpg *.jpeg *.png *.gif *.bmp);;All (*)"));
}

void DlgQuery::showWarning(const QString& title, const QString& text)
{
    QMessageBox::warning(this, title, text, QMessageBox::Ok);
}

void DlgQuery::on_chkThumbnail_stateChanged(int state)
{
    const bool on = state == Qt::Checked;
    IniMng::instance()->setBool(IniKey::DLG_QUERY_THUMB, on);
    QTableWidget* table = ui.table;
    if (on) {
        table->showColumn(QueryColumn::Thumb);
        if (table->columnWidth(QueryColumn::Thumb) <= 0)
            table->setColumnWidth(QueryColumn::Thumb, table->horizontalHeader()->defaultSectionSize());
    } else {
        table->hideColumn(QueryColumn::Thumb);
    }
    table->resizeColumnToContents(QueryColumn::Path);
    refreshThumbnails();
}

// ---- drops ----

void DlgQuery::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void DlgQuery::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() &&
        (event->proposedAction() == Qt::CopyAction || event->proposedAction() == Qt::MoveAction))
        event->acceptProposedAction();
}

void DlgQuery::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls() || event->proposedAction() == Qt::LinkAction) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    addDroppedPaths(event->mimeData()->urls());
}

void DlgQuery::addDroppedPaths(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        // a remote URL has no local path; an empty one would stand for the current folder
        if (!url.isLocalFile()) {
            AuxLog::warning(QStringLiteral("query drop ignored, not a local file: %1").arg(url.toString()));
            continue;
        }
        addQueryFile(AuxFile::absolutePath(url.toLocalFile()));
    }
}

// ---- settings ----

void DlgQuery::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    loadSettings();
    ui.table->setIconSize(thumbnailBox());
    loadThumbnailsInView();
}

void DlgQuery::hideEvent(QHideEvent* event)
{
    saveSettings();
    QDialog::hideEvent(event);
}

void DlgQuery::closeEvent(QCloseEvent* event)
{
    saveSettings();
    QDialog::closeEvent(event);
}

void DlgQuery::loadSettings()
{
    const int x = IniMng::getInt(IniKey::DLG_QUERY_X), y = IniMng::getInt(IniKey::DLG_QUERY_Y);
    if (x != -1 && y != -1)
        move(x, y);
    const int w = IniMng::getInt(IniKey::DLG_QUERY_W), h = IniMng::getInt(IniKey::DLG_QUERY_H);
    if (w > 0 && h > 0)
        resize(w, h);
    const QString state = IniMng::getString(IniKey::DLG_QUERY_TABLE_STATE);
    if (!state.isEmpty())
        applyTableState(state);
    // saved paths whose files are gone are not restored; one append for the whole list
    QStringList saved;
    for (const QString& p : IniMng::getStringList(IniKey::QUERY_PATH_LIST))
        if (!queryPathSet.contains(p) && AuxFile::isFile(p))
            saved << p;
    appendEntries(saved);
}

void DlgQuery::saveSettings()
{
    IniMng* ini = IniMng::instance();
    ini->setInt(IniKey::DLG_QUERY_X, pos().x());
    ini->setInt(IniKey::DLG_QUERY_Y, pos().y());
    ini->setInt(IniKey::DLG_QUERY_W, width());
    ini->setInt(IniKey::DLG_QUERY_H, height());
    ini->setString(IniKey::DLG_QUERY_TABLE_STATE, tableState());
    ini->setStringList(IniKey::QUERY_PATH_LIST, queryPathList);
}

// Visual positions of the logical columns, "//", their widths; each part joined by ",".
QString DlgQuery::tableState() const
{
    const QHeaderView* header = ui.table->horizontalHeader();
    QStringList positions, widths;
    for (int c = 0; c < QueryColumn::Count; ++c) {
        positions << QString::number(header->visualIndex(c));
        widths << QString::number(ui.table->columnWidth(c));
    }
    return positions.join(',') + QStringLiteral("//") + widths.join(',');
}

// A state without "//" has no widths part: only its positions are applied. Numbers outside
// the columns or below zero are passed over.
void DlgQuery::applyTableState(const QString& state)
{
    QHeaderView* header = ui.table->horizontalHeader();
    const QStringList parts = state.split(QStringLiteral("//"));
    const QStringList positions = parts.value(0).split(',');
    for (int c = 0; c < QueryColumn::Count; ++c) {
        bool ok = false;
        int to = positions.value(c).trimmed().toInt(&ok);
        if (!ok)
            to = 0;
        if (to >= 0 && to < QueryColumn::Count)
            header->moveSection(header->visualIndex(c), to);
    }
    if (parts.size() < 2)
        return;
    const QStringList widths = parts.at(1).split(',');
    for (int c = 0; c < QueryColumn::Count && c < widths.size(); ++c) {
        bool ok = false;
        const int w = widths.at(c).trimmed().toInt(&ok);
        if (ok && w >= 0)
            ui.table->setColumnWidth(c, qMin(w, kMaxColumnWidth));
    }
}
