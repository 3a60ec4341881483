/*
 * Writes the actions of a frame as a DoAction tag. The list and the longer records both put out a
 * length of 0, write their content and then patch the length in place, so no size has to be known
 * beforehand.
 */
#include "swf/flaActionList.h"

#include "swf/flaDump.h"
#include "swf/flaTagCode.h"

#include <string>

namespace {
constexpr int kFirstActionWithLength = 0x80;
}  // namespace

void flaActionRecord::Write(flaDump& dump) const {
    const std::int32_t start = dump.GetPosition();
    dump.WriteU8(static_cast<std::uint8_t>(m_code));
    if (m_code < kFirstActionWithLength) {
        WriteBody(dump);
        return;
    }
    dump.WriteU16(0);
    WriteBody(dump);
    // The 3 bytes taken off are the code and the length field: a GotoFrame record takes 5 bytes
    // and stores 2.
    const auto length = static_cast<std::uint16_t>(dump.GetPosition() - start - 3);
    dump.WriteAt(start + 1, &length, 16, 16, false);
}

void flaActionGotoFrame::WriteBody(flaDump& dump) const { dump.WriteU16(static_cast<std::uint16_t>(m_frame)); }

void flaActionSetTarget::WriteBody(flaDump& dump) const { dump.WriteString(m_target.c_str()); }

// SetTarget has to come first, since the two actions after it act on the target it names.
void flaActionList::AddJump(std::int32_t depth, std::int32_t frame) {
    auto target = std::make_unique<flaActionSetTarget>();
    target->SetTarget(std::to_string(depth));
    auto gotoFrame = std::make_unique<flaActionGotoFrame>();
    gotoFrame->SetFrame(frame);
    Add(std::move(target));
    Add(std::move(gotoFrame));
    Add(std::make_unique<flaActionPlay>());
}

void flaActionList::Write(flaDump& dump) const {
    if (m_actions.empty()) return;
    const std::int32_t start = dump.GetPosition();
    dump.WriteLongTagHeader(flaTagCode::kDoAction, 0);
    for (const auto& action : m_actions) action->Write(dump);
    dump.WriteU8(0);  // ActionEndFlag
    // The 6 bytes are the tag's header and its 32-bit length; the end flag counts, so Play alone
    // gives 2.
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
}
