/*
 * Builds the table on first use, so static initialisers elsewhere can call Vectors in any order.
 */
#include "platform/VectorTable.h"

namespace platform {

VectorTable& Vectors() {
    static VectorTable table;
    return table;
}

} // namespace platform
