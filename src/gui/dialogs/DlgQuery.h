#pragma once

// The query image list: the process-wide, modeless dialog that keeps the image files to be
// searched against the current data set when the search target is "Query". Files come from
// the file dialog or from files and folders dropped on the dialog (a folder stands for every
// image file below it); "Search" emits sig_search with the selected paths, or with all of
// them when nothing is selected. The list lives on in QUERY_PATH_LIST.
//
// Row i of the table shows entry i of queryPathList: the table is never sorted, rows are
// appended with their entries and removed with them, and a selection is turned back into
// paths by row number. No path is listed twice (exact, case-sensitive comparison).
//
// Thumbnails are decoded at thumbnail size, and only for the rows that come into view, so
// that a folder of many thousand files is listed at once and scrolls without reading every
// image. GUI thread only.

#include "ui_DlgQueryBase.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QStringList>

class QUrl;

// The table's columns.
struct QueryColumn
{
    static const int Thumb = 0;
    static const int Name = 1;
    static const int Path = 2;
    static const int Count = 3;
};

class DlgQuery : public QDialog
{
    Q_OBJECT
public:
    explicit DlgQuery(QWidget* parent = nullptr);

    // Adds a file, or every image file below a folder, unless already listed. A single file
    // is added only when it exists and is an image (by its suffix or by its content).
    void addQueryFile(const QString& path);
    // Removes one path and its row.
    void removeQueryFile(const QString& path);
    // Removes every entry.
    void removeAll();
    // Removes every entry whose file no longer exists.
    void removeMissingFiles();

    // The listed paths in order of addition.
    const QStringList& queryPaths() const { return queryPathList; }

signals:
    void sig_search(QStringList pathList);

public slots:
    void on_btnAdd_clicked(bool checked = false);
    void on_btnRemove_clicked(bool checked = false);
    void on_btnAllRemove_clicked(bool checked = false);
    void on_btnSearch_clicked(bool checked = false);
    void on_chkThumbnail_stateChanged(int state);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The file dialog for several existing files; empty when cancelled. Tests replace it.
    virtual QStringList askQueryFiles();
    // A warning box with an OK button. Tests replace it.
    virtual void showWarning(const QString& title, const QString& text);

private:
    void loadSettings();
    void saveSettings();
    void refreshThumbnails();
    QStringList selectedPaths() const;
    void addDroppedPaths(const QList<QUrl>& urls);

    // The selected row numbers, each once, in the order the selection reports them.
    QList<int> selectedRows() const;
    // Appends the paths that are not listed yet, with their rows.
    void appendEntries(const QStringList& paths);
    // Removes the entries and rows of these row numbers.
    void removeRows(QList<int> rows);
    // Decodes the thumbnails of the rows in view that have not been read since the last
    // refresh.
    void loadThumbnailsInView();
    void setThumbnail(int row);
    QSize thumbnailBox() const;
    void applyTableState(const QString& state);
    QString tableState() const;

    Ui_DlgQueryBase ui;
    QStringList queryPathList;
    // The same paths as queryPathList, for the duplicate test.
    QSet<QString> queryPathSet;
    // A row's thumbnail counts as read when its Path cell holds this number; a refresh
    // raises it, so that every row is read again when it comes into view.
    int thumbGeneration = 1;
};

// The process-wide query list, created without a parent on first use.
DlgQuery* getDlgQuery();
// True from the first getDlgQuery until deleteDlgQuery.
bool existsDlgQuery();
// Deletes the query list and forgets it.
void deleteDlgQuery();
