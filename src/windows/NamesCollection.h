#pragma once

#include "tv/Collection.h"

namespace windows {

// A channel's names list in the order users expect: the members with the highest mark of the
// server's PREFIX first (ops), then each lower mark (voiced), then the rest, each group in name
// order regardless of case.
class TNamesCollection final : public tv::TStringCollection {
public:
    TNamesCollection() : tv::TStringCollection(20, 20) {}

    int Compare(const void* key1, const void* key2) const override;
};

} // namespace windows
