/*
 * Sets up a subtree walk: a valid start fixes the depth of its children, any other keeps
 * kEndedDepth.
 */
#include "scene/ChildScannerBase.h"

#include "scene/AS_CompositionOrder.h"

ChildScannerBase::ChildScannerBase(const AS_CompositionOrder& order, std::int32_t start) : m_order(&order) {
    if (start < -1 || start >= order.GetCount()) return;
    m_start = start;
    m_current = start;
    m_childDepth = order.GetDepth(start) + 1;
}

ChildScannerBase::~ChildScannerBase() = default;
