#include "platform/sim/write_cache.h"

namespace platform::sim {

void WriteCache::Put(std::uint64_t lbn, const std::uint8_t* data) {
    if (Slots == 0)
        return;
    const std::uint64_t slot = Next;
    Data.Write(slot * LbnSize, data, LbnSize);
    if (slot < Owners.size()) {
        // The oldest LBN goes out, unless a newer copy of it sits in another slot.
        auto pushedOut = Newest.find(Owners[slot]);
        if (pushedOut != Newest.end() && pushedOut->second == slot)
            Newest.erase(pushedOut);
        Owners[slot] = lbn;
    } else {
        Owners.push_back(lbn);
    }
    Newest[lbn] = slot;
    Next = (slot + 1) % Slots;
}

void WriteCache::Get(std::uint64_t lbn, std::uint8_t* to) const {
    auto found = Newest.find(lbn);
    if (found != Newest.end())
        Data.Read(found->second * LbnSize, to, LbnSize);
}

} // namespace platform::sim
