// Reads arbitrary bytes as the byte form of a settings container (as kept in the
// preferences): bytes that read must write back to exactly themselves, and bytes that do not
// must leave the container as it was.
// Input: the stored bytes of one container.
#include "platform/QT_AtomContainer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    QT_AtomContainer container(0x73656564, 7);  // 'seed'
    const QT_AtomContainer before = container;
    if (QT_AtomContainerFromBytes(bytes, container)) {
        if (QT_AtomContainerToBytes(container) != bytes) std::abort();
    } else if (!(container == before)) {
        std::abort();
    }
    return 0;
}
