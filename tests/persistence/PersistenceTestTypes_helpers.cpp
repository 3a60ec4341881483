/*
 * Gives the test classes their archive format, in which Load must read exactly what Store wrote,
 * in the same order, and registers them.
 */
#include "tests/persistence/PersistenceTestTypes.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <set>

void TestPoint::Load(DB_Archive& archive) {
    archive.ReadInt32(x).ReadInt32(y);
}

void TestPoint::Store(DB_Archive& archive) {
    archive.WriteInt32(x).WriteInt32(y);
}

TestNode::~TestNode() {
    // The same child may be listed several times, and deleting it once per listing would free it
    // twice.
    std::set<CPersistentObjBase*> distinct(children.begin(), children.end());
    for (CPersistentObjBase* child : distinct) delete child;
}

void TestNode::Load(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(6);
    // Release() hands the object to children, whose destructor deletes it.
    for (std::size_t i = 0; i < count; ++i) children.push_back(archive.ReadSharedRef().Release());
}

void TestNode::Store(DB_Archive& archive) {
    archive.WriteInt32(static_cast<std::int32_t>(children.size()));
    for (CPersistentObjBase* child : children) archive.WriteSharedRef(child);
}

void RegisterTestTypes() {
    DB_RegisterPersistenceTypes();
    CPersistentType<TestPoint>::Register("TestPoint", TestPoint::kTypeId);
    CPersistentType<TestNode>::Register("TestNode", TestNode::kTypeId);
}

