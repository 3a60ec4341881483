/*
 * Keeps one QSettings per file in the outermost batch, reached through g_outermost: StoreFor fills
 * that batch's map, and Commit, which the destructor also runs, syncs and empties it.
 */
#include "platform/UT_RegWriteBatch.h"

#include <QtCore/QSettings>

namespace {

UT_RegWriteBatch* g_outermost = nullptr;  // the batch in force; null outside one

}  // namespace

UT_RegWriteBatch::UT_RegWriteBatch() : m_outer(g_outermost) {
    if (g_outermost == nullptr) g_outermost = this;
}

UT_RegWriteBatch::~UT_RegWriteBatch() {
    (void)Commit();
    if (g_outermost == this) g_outermost = nullptr;
}

bool UT_RegWriteBatch::Commit() {
    bool saved = true;
    for (auto& [file, store] : m_stores) {
        store->sync();
        // One failed store makes the result false for good, yet the loop still syncs the stores
        // after it.
        saved = saved && store->status() == QSettings::NoError;
    }
    m_stores.clear();
    return saved;
}

QSettings* UT_RegWriteBatch::StoreFor(const QString& file) {
    if (g_outermost == nullptr || file.isEmpty()) return nullptr;
    std::unique_ptr<QSettings>& store = g_outermost->m_stores[file];
    if (!store) store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    return store->status() == QSettings::NoError ? store.get() : nullptr;
}
