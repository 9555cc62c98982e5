// Road segments that mix the pieces of several folders: a barricade always
// comes after gates that can grow the crowd enough to beat it, whatever
// order the road generator rolls the segments in; and the first boss.
#pragma once

namespace content {

/// Registers "Segment_GatesThenBarricade_10", "_25", "_50" and "_100" (2 road
/// units each) and the gentlest boss finale, "Segment_End_Boss_10".
void RegisterRoadMixContent();

}  // namespace content
