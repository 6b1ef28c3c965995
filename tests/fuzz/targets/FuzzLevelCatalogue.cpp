// data/levels/levels.json
#include "FuzzCommon.h"
#include "content/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    content::LevelCatalogueIndex index;
    if (auto error =
            content::ParseLevelCatalogueIndex(fuzz::Text(data, size), "levels.json", index)) {
        fuzz::RequireClearMessage(*error, "levels.json");
        return 0;
    }
    fuzz::Require(!index.files.empty(), "at least one level");
    // With three files the index may be 0, 1 or 2. The emptiness check goes first, so an empty
    // list is reported as that and not as a bad index.
    fuzz::Require(
        index.repeatIndex >= 0 && index.repeatIndex < static_cast<int>(index.files.size()),
        "the repeat index names a level");
    for (const std::string& name : index.files) {
        // A slash is refused anywhere, two dots only as the whole name: "a..b" passes.
        fuzz::Require(name.find('/') == std::string::npos && name != "..",
                      "names stay in the folder");
    }
    return 0;
}
