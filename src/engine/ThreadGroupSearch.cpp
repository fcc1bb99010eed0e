#include "engine/ThreadGroupSearch.h"

#include "core/AuxFile.h"
#include "core/IniMng.h"
#include "core/WalkRules.h"
#include "data/GroupSource.h"
#include "data/GrpSim.h"
#include "engine/DirWalk.h"

#include <QFileInfo>

#include <algorithm>

// ---------------------------------------------------------------- walk

GroupWalkStage::GroupWalkStage(ThreadSearch* search, SearchPipe* pipe) : SearchWalkStage(search, pipe, false) {}

void GroupWalkStage::walkTarget(const QString& target)
{
    // the folders walked are shared by every target of the run, so a link to a folder that an
    // earlier target walked makes no second group of it; rules leave out the dust boxes and the
    // cache folder, and links to files (a zip archive reached twice, a group's file through a
    // link)
    DirWalk walk(target, runFolders, *rules);
    while (!walk.isEmpty() && !stopped()) {
        const QString p = walk.takeFirst();
        if (p.isEmpty() || !QFileInfo(p).isDir())
            continue;
        // one listing of the folder answers everything: the marker, its images, its archives
        AuxFile::WalkListing listing;
        if (!openFolder(p, false, listing))
            continue;
        bool image = false;
        bool zip = false;
        for (const AuxFile::WalkEntry& e : listing.entries) {
            if (e.isDir)
                continue;
            if (AuxFile::isImageFile(e.name)) {
                image = true;
                break;
            }
            zip = zip || AuxFile::isSuffix(e.name, QStringLiteral("zip"));
        }
        if (image) {
            if (!dealGroup(DirInfo{p, GroupSource::folderFiles(p, listing, *rules)}))
                return;
            continue;
        }
        if (zip) {
            for (const AuxFile::WalkEntry& e : listing.entries) {
                if (e.isDir || !AuxFile::isSuffix(e.name, QStringLiteral("zip")))
                    continue;
                const QString zpath = p + "/" + e.name;
                // an archive is a group of its own: one group for one archive, whatever its names
                if (!rules->keepsOneName(zpath, listing.id.dev, e.ino, e.isLink))
                    continue;
                if (!dealGroup(DirInfo{zpath, {}}))
                    return;
            }
        }
        QList<AuxFile::WalkEntry> dirs;
        for (const AuxFile::WalkEntry& e : listing.entries) {
            if (e.isDir)
                dirs.append(e);
        }
        std::sort(dirs.begin(), dirs.end(),
                  [](const AuxFile::WalkEntry& a, const AuxFile::WalkEntry& b) { return a.name < b.name; });
        walk.appendSubDirs(p, dirs, co->stopFlag());
    }
}

bool GroupWalkStage::dealGroup(const DirInfo& info)
{
    co->raiseProgMax(1);
    return deal(info, search->dealCounters.dir);
}

// ---------------------------------------------------------------- workers

GroupWorkerStage::GroupWorkerStage(ThreadSearch* search, SearchPipe* pipe, int index, const GroupWorkerTexts& texts)
    : SearchWorkerStage(search, pipe, index), texts(texts)
{
}

void GroupWorkerStage::begin()
{
    compType = IniMng::getInt(IniKey::COMP_TYPE);
    grpSimType = IniMng::getInt(IniKey::GRP_SIM_TYPE);
}

bool GroupWorkerStage::readGroup(const DirInfo& info, GroupInput& in)
{
    in.path = info.path;
    if (AuxFile::isDir(info.path)) {
        in.bDir = true;
        in.files = info.files;
        in.names = GroupSource::folderNames(info.path, info.files);
        return true;
    }
    if (!AuxFile::isSuffix(info.path, QStringLiteral("zip")))
        return false; // a folder removed since the walk, say
    in.entries = GroupSource::zipEntries(info.path);
    in.names = GroupSource::entryNames(in.entries);
    return true;
}

void GroupWorkerStage::handleDirInfo(const DirInfo& info)
{
    if (search->data->containsPath(info.path, 0)) {
        if (search->bUpdate)
            handleKnown(info);
        else
            co->stepProgress();
        return;
    }
    if (!handleNew(info))
        return; // a caught failure: the run ends
    out.markPut();
    co->testMemoryLimit();
}

bool GroupWorkerStage::handleNew(const DirInfo& info)
{
    std::unique_ptr<Node> node;
    const bool ok = guard(__LINE__, texts.msgAlloc, texts.msgOther, [&] {
        GroupInput in;
        if (!readGroup(info, in))
            return;
        node.reset(newGroup(in));
        if (!node)
            return;
        noteEmptySamples(in, node.get());
        node->level = quint8(IniMng::getInt(IniKey::NODE_LEVEL_DEF));
    });
    if (!ok)
        return false;
    // the edge stage gives the id and files the group, in walk order; a group filed before
    // (an overlapping target) is not filed twice
    if (node)
        putNew(node.release(), workSide());
    return true;
}

void GroupWorkerStage::noteEmptySamples(const GroupInput& in, const Node* fresh)
{
    const QList<int> empty = search->data->emptySamples(fresh);
    if (empty.isEmpty())
        return;
    // the sample's places, as the data set took them
    QList<bool> isImage;
    if (in.bDir) {
        for (const QString& f : in.files)
            isImage.append(AuxFile::isImageFile(f));
    } else {
        for (const ZipEntryInfo& e : in.entries)
            isImage.append(AuxFile::isImageFile(e.name));
    }
    const QList<int> picked = GrpSim::selectIndices(isImage, grpSimType);
    QList<int> which;
    for (int k : empty) {
        if (k < picked.size())
            which.append(picked.at(k));
    }
    if (in.bDir) {
        for (int i : which)
            co->noteNoFeature(in.files.at(i));
        return;
    }
    std::sort(which.begin(), which.end());
    AuxZip::readEntries(in.entries, which,
                        [&](int i, const QByteArray& contents) { co->noteNoFeature(in.entries.at(i), contents); });
}

bool GroupWorkerStage::handleKnown(const DirInfo& info)
{
    Data* data = search->data;
    Node* stored = data->findNode(info.path, workSide());
    if (!stored) {
        // known only on the other side: there is no node of this side to bring up to date
        co->stepProgress();
        return true;
    }
    std::unique_ptr<Node> fresh;
    const bool ok = guard(__LINE__, texts.msgUpdate, texts.msgUpdate, [&] {
        GroupInput in;
        if (readGroup(info, in))
            fresh.reset(newGroup(in));
        if (fresh)
            noteEmptySamples(in, fresh.get());
    });
    if (!ok)
        return false;
    if (!fresh) {
        if (texts.countEmptyUpdate)
            co->stepProgress();
        return true;
    }
    std::unique_ptr<Node> copy(cloneNode(fresh.get()));
    data->getNode(stored, copy.get());
    if (sameGroup(copy.get(), fresh.get())) {
        // unchanged: the group's stamp is the one to check it against from now on
        data->setNodeStamp(stored, fresh->stamp);
        co->stepProgress();
        return true;
    }
    fresh->nid = copy->nid;
    fresh->level = copy->level;
    fresh->path = copy->path;
    // the edge stage stores it, in walk order
    return putChanged(stored, fresh.release());
}

// ---------------------------------------------------------------- edge stage

GroupEdgeStage::GroupEdgeStage(ThreadSearch* search, SearchPipe* pipe, bool countEveryItem)
    : FileEdgeStage(search, pipe), countEveryItem(countEveryItem)
{
}

void GroupEdgeStage::refused(Node*) {}

void GroupEdgeStage::storeChanged(Node* stored, Node* fresh)
{
    search->data->setNode(stored, fresh);
}

void GroupEdgeStage::handleNode(Node* n)
{
    if (n && search->data->containsNodeLocked(n, 0)) {
        rateCandidates(n);
        co->stepProgress();
    } else if (countEveryItem) {
        co->stepProgress();
    }
}

void GroupEdgeStage::rateCandidates(Node* n)
{
    Data* data = search->data;
    QList<Node*> cands = data->candidateNodes(n, compType);
    dropVanished(cands);
    // the group's own edges first: a group whose files changed may have lost partners
    if (reEdge(n))
        cands = data->candidateNodes(n, compType);
    // the partners it keeps are rated too: a changed group's edges outside its candidates
    // would keep their old keys
    for (Node* p : data->connectedNodes(n, 1)) {
        if (!cands.contains(p))
            cands.append(p);
    }
    // a stop does not cut the group's rating short: it takes effect at the next group
    for (Node* c : cands) {
        Node* a = nullptr;
        Node* b = nullptr;
        if (!data->containsNodeLocked(c, 0) || !firstRating(n, c, a, b))
            continue;
        QByteArray text;
        if (rate(a, b, text) && !putEdge(a, b, text))
            return;
    }
}

// ---------------------------------------------------------------- groups with features

Node* FeatureGroupWorkerStage::newGroup(const GroupInput& in)
{
    return search->data->newGroupNode(in.path, in.names, in.files, in.entries, grpSimType);
}

bool FeatureGroupWorkerStage::sameGroup(const Node* stored, const Node* fresh)
{
    return search->data->sameGroupSample(stored, fresh, grpSimType);
}

FeatureGroupEdgeStage::FeatureGroupEdgeStage(ThreadSearch* search, SearchPipe* pipe)
    : GroupEdgeStage(search, pipe, false)
{
}

bool FeatureGroupEdgeStage::rate(Node* a, Node* b, QByteArray& text)
{
    float r = 0.0f;
    text = search->data->simTextLocked(a, b, &r);
    return !text.isEmpty() && r != 0.0f;
}
