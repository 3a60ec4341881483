/*
 * Checks how a drag source and a view agree on a drop, from the functions that choose an action up
 * to whole Qt events. The fixture's tests pack levels or file lists into mime data, send drag
 * events to a recording view, and compare what the view was told with what the event reports back.
 * The view's answer and the source's options together limit the action, and the held keys say
 * which one is wanted. Those keys come from a global keyboard reader that Hold replaces, not from
 * the events, and TearDown removes it.
 */
#include "render/views/DD_DropAction.h"
#include "render/views/DD_DropReceiver.h"
#include "render/views/DD_QtDropReceiver.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "commands/DC_FileImporter.h"

#include "tests/support/ExtensionFileImporter.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace dd_qt_drop_receiver_test {

// The flags stand in the order copy, move, link, and the other options keep their defaults.
// Allowing(true, false, false) permits a copy only.
DS_PasteOptions Allowing(bool copy, bool move, bool link) {
    DS_PasteOptions options;
    options.selectionFlags = {copy, move, link};
    return options;
}

// Holds descriptors, not the levels themselves. Acceptance is judged on such a list, while the
// dropped content is counted from the level list.
std::unique_ptr<DD_DragLevelDescriptorList> LevelList(int vectors, int sounds) {
    auto list = std::make_unique<DD_DragLevelDescriptorList>();
    for (int i = 0; i < vectors; ++i) list->Add(std::make_unique<DD_DragVectorLevelDescriptor>(1));
    for (int i = 0; i < sounds; ++i) list->Add(std::make_unique<DD_DragSoundLevelDescriptor>(1));
    return list;
}

// The payload of two dragged vector levels with the source's options.
QByteArray TwoVectorLevels(const DS_PasteOptions& source) {
    DD_RegisterDragTypes();
    auto levels = std::make_unique<DD_DragLevelList>(u"A", 0);
    levels->Add(std::make_unique<DD_DragLevel>());
    levels->Add(std::make_unique<DD_DragLevel>());
    const DD_DragObject object(std::move(levels), LevelList(2, 0), std::make_unique<DD_DragBmpList>());
    // The six geometry values all differ, so that mixed up fields would show; the last one is read
    // back as maxZ = 6.
    return DD_MakeDragPayload(object, source, DD_DragGeometry{1, 2, 3, 4, 5, 6}, UT_UniqueId::New());
}

// A view that records the receiver's calls and answers with the options it is given.
class RecordingView : public QWidget, public DD_DropReceiver {
public:
    RecordingView() {
        // Vector levels and outside files are accepted; sound levels are left out on purpose, for
        // the test of a refused enter.
        AddAcceptedKind(*DD_FindDragObjectType("DD_DragVectorLevelDescriptor"));
        AddAcceptedKind(*DD_FindDragObjectType("DD_DragExternalFileDescriptor"));
        // This class overrides no Qt event handler. The drag events sent to the widget reach the
        // methods below through this component.
        AttachComponent(DD_QtComponent(this));
        resize(200, 100);
    }
    DS_PasteOptions DragEnter(const DD_DragMessage& message, const DD_DropSource& source) override {
        ++enters;
        lastMessage = message;
        kind = source.GetKind();
        return answer;
    }
    DS_PasteOptions DragMove(const DD_DragMessage& message, const DD_DropSource& /*source*/) override {
        // Throws before anything is recorded, so a failed move leaves lastMessage as it was.
        if (throwAtMove) throw std::runtime_error("view failure");
        lastMessage = message;
        return answer;
    }
    void DragLeave() override { ++leaves; }
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override {
        ++drops;
        dropped = options;
        // The content is taken over from the source and freed at the end of this statement; only
        // its count is kept. The count stays -1 if there is no object or if it has no levels.
        if (std::unique_ptr<DD_DragObject> object = source.TakeDragObject())
            droppedLevels = object->GetDragLevels() != nullptr ? object->GetDragLevels()->Count() : -1;
        return takes;
    }

    DS_PasteOptions answer = Allowing(true, true, false);
    bool takes = true;
    bool throwAtMove = false;
    int enters = 0;
    int leaves = 0;
    int drops = 0;
    int droppedLevels = -1;
    DD_DropSource::Kind kind = DD_DropSource::Kind::None;
    DS_PasteOptions dropped;
    DD_DragMessage lastMessage;
};

class DropReceiverTest : public ::testing::Test {
protected:
    // Starts with no key held, so that the real keyboard cannot influence a test.
    void SetUp() override { Hold(Qt::NoModifier); }
    void TearDown() override { DD_QtDropReceiver::SetKeyboardReader(nullptr); }
    static void Hold(Qt::KeyboardModifiers keys) {
        // The keys are captured by value because the reader is called long after Hold has
        // returned.
        DD_QtDropReceiver::SetKeyboardReader([keys] { return keys; });
    }
    // Sends enter, move and drop over the view; the drop event's outcome.
    struct Outcome {
        bool enterAccepted = false;
        bool moveAccepted = false;
        bool dropAccepted = false;
        Qt::DropAction dropAction = Qt::IgnoreAction;
    };
    // All three events are sent whatever the view answers, so a test also sees how a move or a
    // drop is handled after a refusal. The positions go up by one, from 20 to 21 to 22 in x, which
    // tells from which event a recorded message came. The events only point to the data, so it
    // must outlive the call.
    Outcome DragAndDrop(QWidget& view, const QMimeData& data,
                        Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
        Outcome outcome;
        QDragEnterEvent enter(QPoint(20, 30), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &enter);
        outcome.enterAccepted = enter.isAccepted();
        QDragMoveEvent move(QPoint(21, 31), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &move);
        outcome.moveAccepted = move.isAccepted();
        QDropEvent drop(QPointF(22, 32), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &drop);
        outcome.dropAccepted = drop.isAccepted();
        outcome.dropAction = drop.dropAction();
        return outcome;
    }
    static std::unique_ptr<QMimeData> Payload(const QByteArray& bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(DD_GetDragMimeType(), bytes);
        return data;
    }
};

TEST(DD_DropAction, KeysAskForLinkCopyOrMove) {
    // Alt decides even with Control held. Shift and no key at all both ask for a move.
    EXPECT_EQ(DD_RequestedDropAction(Qt::AltModifier | Qt::ControlModifier), kDD_LinkAction);
    EXPECT_EQ(DD_RequestedDropAction(Qt::ControlModifier), kDD_CopyAction);
    EXPECT_EQ(DD_RequestedDropAction(Qt::ShiftModifier), kDD_MoveAction);
    EXPECT_EQ(DD_RequestedDropAction(Qt::NoModifier), kDD_MoveAction);
}

TEST(DD_DropAction, NegotiationKeepsTheRequestOrFallsBackToMoveThenCopyThenLink) {
    struct Case {
        std::int32_t requested;
        DS_PasteOptions source;
        DS_PasteOptions target;
        bool found;
        std::int32_t result;
    };
    // A request stands if both sides allow it; otherwise move, copy and link are tried in that
    // order. In the first row the source forbids the link and both allow a move, so a move
    // results. In the last row the source allows only a copy and the target only a move: nothing
    // is found, and the requested action is left unchanged.
    const Case cases[] = {
        {kDD_LinkAction, Allowing(true, true, false), Allowing(true, true, true), true, kDD_MoveAction},
        {kDD_CopyAction, Allowing(true, true, true), Allowing(true, true, true), true, kDD_CopyAction},
        {kDD_LinkAction, Allowing(true, true, true), Allowing(false, false, true), true, kDD_LinkAction},
        {kDD_MoveAction, Allowing(true, false, true), Allowing(true, false, true), true, kDD_CopyAction},
        {kDD_MoveAction, Allowing(false, false, true), Allowing(false, false, true), true, kDD_LinkAction},
        {kDD_CopyAction, Allowing(false, false, false), Allowing(true, true, true), false, kDD_CopyAction},
        {kDD_MoveAction, Allowing(true, false, false), Allowing(false, true, false), false, kDD_MoveAction},
    };
    for (const Case& c : cases) {
        // The action is passed in and changed in place, so each case works on its own copy.
        std::int32_t action = c.requested;
        EXPECT_EQ(DD_NegotiateDropAction(action, c.source, c.target), c.found) << c.requested;
        EXPECT_EQ(action, c.result) << c.requested;
    }
}

TEST(DD_DropAction, AgreedOptionsTakeTheActionTheSourcesDrawingModeAndTheSharedMotionFlags) {
    DS_PasteOptions source = Allowing(true, true, true);
    source.drawingMode = 1;
    source.motion = false;
    source.skew = false;
    source.pasteMode = DS_PasteOptions::kMerge;
    DS_PasteOptions target = Allowing(true, true, false);
    target.rotation = false;
    target.drawingMode = 2;
    target.pasteMode = DS_PasteOptions::kOverwrite;
    target.createKeyframe = true;
    // A motion flag survives only if both sides have it: the source turned off motion and skew,
    // the target rotation, and all three end up off. Both sides allow copy and move, yet only the
    // chosen copy remains set.
    const DS_PasteOptions agreed = DD_AgreeDropOptions(source, target, kDD_CopyAction);
    EXPECT_EQ(agreed.selectionFlags, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(agreed.drawingMode, 1);
    EXPECT_FALSE(agreed.motion);
    EXPECT_FALSE(agreed.skew);
    EXPECT_FALSE(agreed.rotation);
    EXPECT_TRUE(agreed.scaling && agreed.velocity && agreed.pivotPath);
    EXPECT_EQ(agreed.pasteMode, DS_PasteOptions::kOverwrite);  // the target's own fields stay
    EXPECT_TRUE(agreed.createKeyframe);
}

TEST(DD_DropReceiver, AcceptanceCountsTheListAndItsMembers) {
    // The result is a grade and not a number of members: 0 stands for nothing accepted, 1 for
    // everything accepted exactly, and 2 for a part. Two vector levels give 2 here because their
    // list is not an accepted kind, and 1 below, where it is.
    DD_DropReceiver vectorsOnly;
    vectorsOnly.AddAcceptedKind(*DD_FindDragObjectType("DD_DragVectorLevelDescriptor"));
    EXPECT_EQ(vectorsOnly.GetAcceptance(LevelList(2, 0).get()), 2);  // the list itself matches nothing
    EXPECT_EQ(vectorsOnly.GetAcceptance(LevelList(0, 2).get()), 0);
    EXPECT_EQ(vectorsOnly.GetAcceptance(LevelList(0, 0).get()), 0);
    EXPECT_EQ(vectorsOnly.GetAcceptance(nullptr), 0);

    DD_DropReceiver withLists;
    withLists.AddAcceptedKind(*DD_FindDragObjectType("DD_DragVectorLevelDescriptor"));
    withLists.AddAcceptedKind(*DD_FindDragObjectType("DD_DragLevelDescriptorList"));
    EXPECT_EQ(withLists.GetAcceptance(LevelList(2, 0).get()), 1);
    EXPECT_EQ(withLists.GetAcceptance(LevelList(0, 0).get()), 1);  // the list alone, exactly accepted
    // A base kind takes its derived kinds only partly.
    DD_DropReceiver anyLevel;
    anyLevel.AddAcceptedKind(*DD_FindDragObjectType("DD_DragLevelDescriptor"));
    anyLevel.AddAcceptedKind(*DD_FindDragObjectType("DD_DragLevelDescriptorList"));
    // The vector and the sound level are both reached only through their base kind, so the grade
    // is 2 even though the list itself matches exactly.
    EXPECT_EQ(anyLevel.GetAcceptance(LevelList(1, 1).get()), 2);
}

TEST_F(DropReceiverTest, APlainDragOfLevelsDropsAsAMoveWithTheAgreedOptions) {
    RecordingView view;
    DS_PasteOptions source = Allowing(true, true, false);
    source.drawingMode = 1;
    const std::unique_ptr<QMimeData> data = Payload(TwoVectorLevels(source));
    const Outcome outcome = DragAndDrop(view, *data);
    EXPECT_TRUE(outcome.enterAccepted);
    EXPECT_TRUE(outcome.moveAccepted);
    EXPECT_TRUE(outcome.dropAccepted);
    // No key asks for a move, and both the source and the view allow one.
    EXPECT_EQ(outcome.dropAction, Qt::MoveAction);
    EXPECT_EQ(view.kind, DD_DropSource::Kind::Levels);
    // 21 is the x of the move event; Drop receives options and no message, so the move is the last
    // one recorded.
    EXPECT_EQ(view.lastMessage.x, 21);
    EXPECT_EQ(view.lastMessage.maxZ, 6.0f);
    ASSERT_EQ(view.drops, 1);
    EXPECT_EQ(view.dropped.selectionFlags, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(view.dropped.drawingMode, 1);
    EXPECT_EQ(view.droppedLevels, 2);  // the content is read from the drop's data
    // A drop ends the drag by itself, without a leave.
    EXPECT_EQ(view.leaves, 0);
}

TEST_F(DropReceiverTest, AltAgainstACopyAndMoveSourceDropsAsAMove) {
    RecordingView view;
    view.answer = Allowing(true, true, true);
    Hold(Qt::AltModifier);
    const std::unique_ptr<QMimeData> data = Payload(TwoVectorLevels(Allowing(true, true, false)));
    const Outcome outcome = DragAndDrop(view, *data);
    // Alt asks for a link, which the view allows and the source does not, so the choice falls back
    // to a move.
    EXPECT_EQ(outcome.dropAction, Qt::MoveAction);
    EXPECT_EQ(view.dropped.selectionFlags, (std::array<bool, 3>{false, true, false}));
    // The new reader applies to the next drag of the same view, so the keys are not remembered
    // from the earlier one.
    Hold(Qt::ControlModifier);
    EXPECT_EQ(DragAndDrop(view, *data).dropAction, Qt::CopyAction);
}

TEST_F(DropReceiverTest, ASourceWithoutAnActionCanBeDroppedNowhere) {
    RecordingView view;
    view.answer = Allowing(true, true, true);
    const std::unique_ptr<QMimeData> data = Payload(TwoVectorLevels(Allowing(false, false, false)));
    const Outcome outcome = DragAndDrop(view, *data);
    // The view allows everything, so the refusal comes from the source's options alone. The drop
    // event is still sent, but it does not reach the view.
    EXPECT_FALSE(outcome.moveAccepted);
    EXPECT_FALSE(outcome.dropAccepted);
    EXPECT_EQ(view.drops, 0);
}

TEST_F(DropReceiverTest, ADropTheViewRefusesReportsNoActionToTheSource) {
    RecordingView view;
    view.takes = false;
    const std::unique_ptr<QMimeData> data = Payload(TwoVectorLevels(Allowing(true, true, false)));
    const Outcome outcome = DragAndDrop(view, *data);
    // The view was asked once and declined; its false is what leaves the event unaccepted.
    EXPECT_EQ(view.drops, 1);
    EXPECT_FALSE(outcome.dropAccepted);
}

TEST_F(DropReceiverTest, ALeaveAfterARefusedEnterCallsNoDragLeave) {
    RecordingView view;
    // Sound levels: nothing this view accepts.
    DD_RegisterDragTypes();
    const DD_DragObject sounds(std::make_unique<DD_DragLevelList>(), LevelList(0, 2), nullptr);
    const std::unique_ptr<QMimeData> data =
        Payload(DD_MakeDragPayload(sounds, Allowing(true, true, false), DD_DragGeometry{}, UT_UniqueId::New()));
    // The events are sent singly here, because DragAndDrop would add a move and a drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&view, &leave);
    // Zero enters show that the content was judged before the view was called, so the view has
    // nothing to undo on the leave.
    EXPECT_EQ(view.enters, 0);
    EXPECT_EQ(view.leaves, 0);

    // An accepted enter followed by a leave calls it once.
    const std::unique_ptr<QMimeData> vectors = Payload(TwoVectorLevels(Allowing(true, true, false)));
    QDragEnterEvent accepted(QPoint(5, 5), Qt::MoveAction, vectors.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &accepted);
    QCoreApplication::sendEvent(&view, &leave);
    // A second leave has no enter before it and must not be passed on.
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(view.leaves, 1);
}

TEST_F(DropReceiverTest, DamagedBytesAndAFailingViewRefuseTheDragWithoutThrowing) {
    RecordingView view;
    QByteArray truncated = TwoVectorLevels(Allowing(true, true, false));
    truncated.truncate(truncated.size() / 2);
    // The temporary payload lives until the end of the full expression, which covers all three
    // events sent inside the call.
    EXPECT_FALSE(DragAndDrop(view, *Payload(truncated)).enterAccepted);
    // The length is given explicitly, so the data is exactly these four bytes.
    EXPECT_FALSE(DragAndDrop(view, *Payload(QByteArray("\xff\xff\xff\xff", 4))).enterAccepted);
    QMimeData emptyUris;
    emptyUris.setData(QString::fromLatin1(kDD_UriListMimeType), QByteArray());
    EXPECT_FALSE(DragAndDrop(view, emptyUris).enterAccepted);
    QMimeData text;
    text.setText(QStringLiteral("cells"));
    EXPECT_FALSE(DragAndDrop(view, text).enterAccepted);
    // None of the four drags got as far as the view, neither the damaged payloads nor the empty
    // file list nor the plain text.
    EXPECT_EQ(view.enters, 0);

    // The enter succeeds and the move throws. The exception has to be caught before it leaves the
    // event handler, since Qt does not support exceptions passing through its event delivery; the
    // drop that follows is refused without calling the view.
    view.throwAtMove = true;
    const Outcome outcome = DragAndDrop(view, *Payload(TwoVectorLevels(Allowing(true, true, false))));
    EXPECT_TRUE(outcome.enterAccepted);
    EXPECT_FALSE(outcome.moveAccepted);
    EXPECT_FALSE(outcome.dropAccepted);
    EXPECT_EQ(view.drops, 0);
}

TEST_F(DropReceiverTest, ADragCarryingBothTypesIsReadFromTheDragTypeOnly) {
    RecordingView view;
    const std::unique_ptr<QMimeData> data = Payload(TwoVectorLevels(Allowing(false, true, false)));
    data->setData(QString::fromLatin1(kDD_UriListMimeType), QByteArray("file:///tmp/picture.png\r\n"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Reading the file list instead would have given the kind ExternalFiles.
    EXPECT_EQ(view.kind, DD_DropSource::Kind::Levels);
}

TEST_F(DropReceiverTest, AnOutsideDragStartsFromDefaultOptionsWithCopyAllowed) {
    test_support::ExtensionFileImporter importer;
    // The importer is global and points to a local of this test. It is taken out right after the
    // drag, and no ASSERT stands in between that could return early and leave it installed.
    DC_InstallFileImporter(&importer);
    RecordingView view;
    view.answer = Allowing(true, true, true);
    // A drag of levels with unusual options first: none of them may carry over.
    DS_PasteOptions unusual = Allowing(false, true, true);
    unusual.motion = false;
    unusual.drawingMode = 1;
    const std::unique_ptr<QMimeData> levels = Payload(TwoVectorLevels(unusual));
    QDragEnterEvent enterLevels(QPoint(5, 5), Qt::MoveAction, levels.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enterLevels);
    QDragLeaveEvent leave;
    // The leave ends the first drag without a drop, so its options are gone only if the receiver
    // discards them or replaces them at the next enter.
    QCoreApplication::sendEvent(&view, &leave);

    QMimeData outside;
    outside.setData(QString::fromLatin1(kDD_UriListMimeType), QByteArray("file:///tmp/picture.png\r\n"));
    Hold(Qt::AltModifier);  // link asked for; only a copy is allowed
    // Neither link nor move is allowed for outside files, so the request falls through to the
    // copy. Had the options of the earlier drag stayed, which allow a link, Alt would have
    // produced one.
    const Outcome outcome = DragAndDrop(view, outside);
    DC_InstallFileImporter(nullptr);
    EXPECT_EQ(view.kind, DD_DropSource::Kind::ExternalFiles);
    EXPECT_EQ(outcome.dropAction, Qt::CopyAction);
    DS_PasteOptions expected = Allowing(true, false, false);
    EXPECT_EQ(view.dropped.selectionFlags, expected.selectionFlags);
    // The earlier drag had drawing mode 1 and motion off, so the default values here show that
    // neither was kept.
    EXPECT_EQ(view.dropped.drawingMode, expected.drawingMode);
    EXPECT_TRUE(view.dropped.motion);

    // Lines that keep no file allow no action at all.
    QMimeData nothing;
    nothing.setData(QString::fromLatin1(kDD_UriListMimeType), QByteArray("http://example.com/a.png\r\n"));
    const std::unique_ptr<DD_StreamDropSource> read = DD_StreamDropSource::FromMimeData(&nothing);
    // A file list is recognised by its type, so a source object exists even when no line of it can
    // be used; its options then permit nothing.
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->GetStreamOptions().IsTargetSet());
}

}  // namespace dd_qt_drop_receiver_test
