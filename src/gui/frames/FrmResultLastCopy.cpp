// The question before a delete that would leave a group of the shown result without a copy on
// disk. The groups come from the rows: every row joins its two nodes, so a chain of rows
// (a-b, b-c) makes one group, as the user reads it from the table.

#include "gui/frames/FrmResult.h"

#include "core/AuxLog.h"
#include "data/Data.h"

#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QTableWidget>

#include <vector>

namespace {

// Union-find over small integers, with path halving and union by size.
class Groups
{
public:
    int add()
    {
        parent.push_back(int(parent.size()));
        size.push_back(1);
        return parent.back();
    }
    int find(int k)
    {
        while (parent[k] != k) {
            parent[k] = parent[parent[k]];
            k = parent[k];
        }
        return k;
    }
    void unite(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return;
        if (size[a] < size[b])
            std::swap(a, b);
        parent[b] = a;
        size[a] += size[b];
    }

private:
    std::vector<int> parent;
    std::vector<int> size;
};

} // namespace

int FrmResult::groupsLosingLastCopy(const QList<Node*>& doomed)
{
    Data* ds = data();
    QTableWidget* table = ui.table;
    QHash<Node*, int> index;
    std::vector<Node*> nodes;
    Groups groups;
    const auto idOf = [&](Node* node) {
        auto it = index.find(node);
        if (it == index.end()) {
            it = index.insert(node, groups.add());
            nodes.push_back(node);
        }
        return it.value();
    };
    const int rows = table->rowCount();
    index.reserve(rows * 2);
    for (int r = 0; r < rows; ++r) {
        Node* a = mItemNode.value(table->item(r, NameNA), nullptr);
        Node* b = mItemNode.value(table->item(r, NameNB), nullptr);
        if (a && b)
            groups.unite(idOf(a), idOf(b));
    }

    const int n = int(nodes.size());
    std::vector<char> isDoomed(n, 0);
    std::vector<char> touched(n, 0); // by root
    for (Node* node : doomed) {
        const auto it = index.constFind(node);
        if (it == index.constEnd())
            continue;
        isDoomed[it.value()] = 1;
        touched[groups.find(it.value())] = 1;
    }
    // A kept pointer may name a node the data set gave up: it is no copy and is not read.
    const auto onDisk = [&](int k) {
        Node* node = nodes[k];
        if (!ds->containsNodeLocked(node, 0))
            return false;
        Node copy;
        ds->getNode(node, &copy);
        return QFileInfo::exists(copy.path);
    };
    // per root: a member that stays on disk; a doomed member on disk. Each file is looked at
    // at most once, and a group stops being looked at once it keeps a copy.
    std::vector<char> keeps(n, 0);
    std::vector<char> losesOne(n, 0);
    for (int k = 0; k < n; ++k) {
        const int root = groups.find(k);
        if (!touched[root] || keeps[root])
            continue;
        if (isDoomed[k]) {
            if (!losesOne[root] && onDisk(k))
                losesOne[root] = 1;
        } else if (onDisk(k)) {
            keeps[root] = 1;
        }
    }
    int lost = 0;
    for (int k = 0; k < n; ++k) {
        if (groups.find(k) == k && touched[k] && losesOne[k] && !keeps[k])
            ++lost;
    }
    return lost;
}

bool FrmResult::confirmDelete(const QList<Node*>& doomed)
{
    if (doomed.isEmpty())
        return true;
    // a worker in its slot refuses every delete: no question for nothing
    if (refuseNodeEdit())
        return false;
    if (!verifyBeforeDelete(doomed))
        return false;
    const int lost = groupsLosingLastCopy(doomed);
    if (lost == 0)
        return true;
    const bool ok = askLastCopy(trc("Delete"), lastCopyText(lost));
    AuxLog::info(QStringLiteral("%1: a delete of %2 would leave %3 groups without a copy: %4")
                     .arg(QLatin1String(metaObject()->className()))
                     .arg(doomed.size())
                     .arg(lost)
                     .arg(ok ? QStringLiteral("deleted as asked") : QStringLiteral("cancelled, nothing moved")));
    return ok;
}

bool FrmResult::askLastCopy(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    // a key pressed on in a hurry keeps the files
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
