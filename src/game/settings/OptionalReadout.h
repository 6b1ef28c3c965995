// A read-out that UiOptions may hide: the currency counters and the level texts derive from
// this beside their component base, and name what they show.
#pragma once

enum class ReadoutKind { LevelText, Money, Diamond, Coin };

class OptionalReadout {
public:
    virtual ~OptionalReadout() = default;
    virtual ReadoutKind readoutKind() const = 0;
};
