// The bar that FF_SET_BEATINFO's phase spans, counted in beats: hosts send the position within a
// bar of four. The show that places its beats by it and the hosts of this tree that send it read
// the one number.
#pragma once

namespace ffgl2 {

constexpr int kBeatsPerBar = 4;  // beats in the bar that SetBeatinfoStruct::barPhase spans

}  // namespace ffgl2
