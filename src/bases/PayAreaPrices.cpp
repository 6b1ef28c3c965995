// The prices a base's pay areas ask when its level's data names none. Apart from the builder so
// that the level reader (and the fuzz targets, which build only the readers) can use them
// without the scene code.
#include "bases/PayAreaBuilder.h"

PayAreaPrices DefaultPayAreaPrices(BaseType baseType) {
    switch (baseType) {
        case BaseType::Base2:
            return {250.f, 500.f};
        case BaseType::Base3:
            return {400.f, 800.f};
        default:
            return {150.f, 300.f};
    }
}
