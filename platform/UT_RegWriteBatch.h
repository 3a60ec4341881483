#pragma once
#include <QtCore/QString>

#include <map>
#include <memory>

class QSettings;

// Gathers the registry writes made while it lives (UT_Registry.h's writers and deletes) into
// one read and one save of each store file: inside a batch a write goes to the file's store
// kept open in memory, and the batch saves every store it holds when it commits or ends. A
// store file saved value by value is read, locked, written and flushed to disk for each value,
// which costs seconds for the few hundred values written at exit. Reads inside the batch see
// its writes. A batch made inside another joins the outer one, which alone saves. GUI thread
// only; made on the stack around the writes.
class UT_RegWriteBatch {
public:
    UT_RegWriteBatch();
    ~UT_RegWriteBatch();  // commits what is left
    UT_RegWriteBatch(const UT_RegWriteBatch&) = delete;
    UT_RegWriteBatch& operator=(const UT_RegWriteBatch&) = delete;

    // Saves the stores written so far (nothing for a joined batch); false when one of them
    // could not be saved.
    [[nodiscard]] bool Commit();

    // The store of the file kept open by the batch in force, opened on first use; null
    // outside a batch or when the file cannot be read. For the registry's own functions.
    [[nodiscard]] static QSettings* StoreFor(const QString& file);

private:
    std::map<QString, std::unique_ptr<QSettings>> m_stores;  // by file; ours
    UT_RegWriteBatch* m_outer = nullptr;                     // the batch this one joined
};
