#pragma once
// The order in which a box lists what to enter again from several files kept aside. A
// prediction is stored for the draw after the newest draw entered, so a prediction of draw
// N goes in after draw N-1 and before draw N or any later draw, whichever file holds each:
// the box lists the steps of all its files in such an order, each step under the file that
// holds it, so that a user who follows the box from its top stores every draw and every
// prediction under its own draw.
#include "core/db/db_compare.h"

#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

namespace ruzi {

// Steps of one file that a box lists together under that file's name: draws to enter
// again, then predictions of the coming draws.
struct EnterAgainPart {
    size_t file = 0;                                 // the index of the file's list
    std::vector<qint64> draws;                       // ascending
    std::vector<std::pair<qint64, QString>> coming;  // by draw, in the order of the file's list
};

// The draws and the coming draws' predictions of `lists` (one per file, in the order the
// box names the files; what an earlier file names already left out) as the parts a box
// lists from its top: a prediction of draw N after draw N-1 where a list holds it, and
// before every listed draw from N on. Apart from that the steps keep the order of the
// lists (file by file, each file's draws before its predictions), so that a box whose
// lists already keep the draws moves nothing. Steps of one file that follow each other
// form one part.
std::vector<EnterAgainPart> enterAgainOrder(const std::vector<DbLacks>& lists);

}  // namespace ruzi
