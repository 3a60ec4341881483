#pragma once
#include "tests/scene/ProjectTestSupport.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"

#include <cstdint>
#include <memory>
#include <vector>

// One broadcast as an observer saw it.
struct SeenUpdate {
    std::int32_t kind = 0;
    std::int32_t code = 0;
    std::int32_t sceneNumber = -1;  // -1 for a record without scene
    const CPersistentObjBase* object = nullptr;
    std::vector<std::int32_t> levelIds;
    std::vector<std::int32_t> contentIds;

    bool operator==(const SeenUpdate&) const = default;
};

// Keeps every record the broadcaster passes it, registered for its lifetime.
class UpdateRecorder : public AS_DopeSheetObserverInterface {
public:
    explicit UpdateRecorder(AS_DopeSheetNotifProxy& broadcaster) : m_broadcaster(broadcaster) {
        m_broadcaster.AddObserver(this);
    }
    UpdateRecorder(const UpdateRecorder&) = delete;
    UpdateRecorder& operator=(const UpdateRecorder&) = delete;
    ~UpdateRecorder() override { m_broadcaster.RemoveObserver(this); }

    void Update(const AS_DopeSheetUpdateData& data) override;
    // (kind, code) of each record, in order.
    [[nodiscard]] std::vector<std::pair<std::int32_t, std::int32_t>> Codes() const;

    std::vector<SeenUpdate> seen;

private:
    AS_DopeSheetNotifProxy& m_broadcaster;
};

// A current project with two scenes (1 current) made of the configured default content,
// the registered types and the preferences reset.
class CommandTest : public ProjectTest {
protected:
    CommandTest();
    ~CommandTest() override;

    [[nodiscard]] CDopeSheetObj& Scene(std::int32_t number) const { return *project->GetScene(number); }
    [[nodiscard]] AS_CompositionOrder& Order(std::int32_t number) const { return *Scene(number).GetCompositionOrder(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *project->GetCommandHistory(); }
    // A new vector level with one drawing, exposed at frames 0 to 2; its id.
    std::int32_t AddVectorLevel(std::int32_t sceneNumber, const UT_String& name) const;
    std::int32_t AddPegLevel(std::int32_t sceneNumber, const UT_String& name) const;
    // Makes the child's entry (with its sub-tree) the last child of the parent's.
    void Reparent(std::int32_t sceneNumber, std::int32_t childId, std::int32_t parentId) const;
    // The project as its copy-mode bytes, followed by the removed flag of every scene's
    // level entries: everything the commands may change.
    [[nodiscard]] std::vector<std::uint8_t> State() const;
    // The order's stored bytes: entries, depths and stored flags.
    [[nodiscard]] static std::vector<std::uint8_t> OrderBytes(AS_CompositionOrder& order);

    std::unique_ptr<CAnimationSetObj> project;
};
