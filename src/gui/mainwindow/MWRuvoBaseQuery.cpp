// The query list as the window uses it: shown for the search target "Query", hidden for
// "Self", and feeding the current frame's query search.
#include "gui/dialogs/DlgQuery.h"
#include "gui/mainwindow/MWRuvoBase.h"

void MWRuvoBase::showDlgQuery()
{
    DlgQuery* dlg = getDlgQuery();
    // a second show must not make a second connection: one Search, one query search
    connect(dlg, &DlgQuery::sig_search, this, &MWRuvoBase::slotSearchQuery, Qt::UniqueConnection);
    dlg->show();
    dlg->raise();
}

void MWRuvoBase::hideDlgQuery()
{
    getDlgQuery()->hide();
}
