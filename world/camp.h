// Making camp: resting until healed or disturbed.
#pragma once

// Stand-in until camping lands: rests not at all. Always 0.
int Player_Camp();
