#pragma once
#include "scene/DS_PasteOptions.h"

#include <QtCore/Qt>

#include <cstdint>

// Drop actions as the toolkit numbers them, carried in the first three flags of the paste
// options (copy, move, link).
inline constexpr std::int32_t kDD_CopyAction = 1;
inline constexpr std::int32_t kDD_MoveAction = 2;
inline constexpr std::int32_t kDD_LinkAction = 4;

// The action the keys ask for: link with Alt, else copy with Control, else move.
[[nodiscard]] std::int32_t DD_RequestedDropAction(Qt::KeyboardModifiers keys) noexcept;
// DD_RequestedDropAction of the keys the keyboard holds now.
[[nodiscard]] std::int32_t DD_GetRequestedDropAction();

// Finds an action both the source (first) and the target (second) allow: the requested one
// when both allow it, else the first both allow of move, copy, link. False, with the action
// unchanged, when they share none.
[[nodiscard]] bool DD_NegotiateDropAction(std::int32_t& action, const DS_PasteOptions& first,
                                          const DS_PasteOptions& second) noexcept;

// The options handed to a drop: the target's answer with the negotiated action as its only
// action flag, the source's drawing mode, and each of velocity, motion, scaling, rotation,
// skew and pivot path on only when both sides have it on.
[[nodiscard]] DS_PasteOptions DD_AgreeDropOptions(const DS_PasteOptions& source, const DS_PasteOptions& target,
                                                  std::int32_t action) noexcept;

[[nodiscard]] Qt::DropAction DD_ToQtDropAction(std::int32_t action) noexcept;
