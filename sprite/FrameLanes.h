#pragma once

#include <functional>

// A frame's pixel work split into parts (bands of rows, say) that two lanes share: lane 0 on
// the calling thread and lane 1 on a helper thread kept for the purpose. Frames are drawn by
// one thread on a machine of few cores; the helper uses the second core. Each lane takes the
// next part not yet taken until none is left, so a helper that another program keeps off its
// core holds up at most the part it is drawing, and one that has not begun when the caller
// runs out of parts is not waited for at all. Without the helper (taken by another caller or
// by a call from inside a lane, a machine of one core, lanes switched off) lane 0 runs every
// part in order. The work must give the same result whichever lane runs a part; parts may
// run at the same time and in any order. The call returns when every part is done; an
// exception from a part is thrown to the caller then (lane 0's first, if both lanes throw),
// and parts not yet begun are dropped.
void RunInTwoLanes(int parts, const std::function<void(int lane, int part)> &work);

// Whether the calling thread is running a part of RunInTwoLanes.
bool InTwoLanes();

// Whether RunInTwoLanes may use the helper thread (on by default where there are two cores or
// more). Tests switch it off to compare with drawing on one thread.
bool TwoLanesEnabled();
void SetTwoLanesEnabled(bool enabled);
