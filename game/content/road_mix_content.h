// Road segments that mix the pieces of several folders: a barricade always
// comes after gates that can grow the crowd enough to beat it, whatever
// order the road generator rolls the segments in; gates with hazards behind
// them; bends with gates or coins on the way in; the first boss; and the
// finished roads of the road generator's other mode.
#pragma once

#include <string>
#include <vector>

namespace content {

/// Registers "Segment_GatesThenBarricade_10", "_25", "_50" and "_100" (2 road
/// units each), "Segment_Gates_Spikes", "Segment_BendRight_Gates",
/// "Segment_BendLeft_Coins", the gentlest boss finale, "Segment_End_Boss_10",
/// and the finished roads ("Road_Finished_*"). The finished roads are built
/// from segment templates of the other folders, registered before they are
/// spawned.
void RegisterRoadMixContent();

/// The finished road templates, in the order the settings list them.
const std::vector<std::string>& FinishedRoadNames();

}  // namespace content
