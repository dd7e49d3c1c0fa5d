// Stand-in until quick travel lands.
#include "world/quick_travel.h"

const TQuickTravelPlace QT_Places[9] = {
    {"", "", 0},
    {"Aridell", "35", 4071},
    {"Bordertown", "14", 12242},
    {"Grimmhold East", "35", 2706},
    {"Grimmhold West", "34", 2096},
    {"Blackwater", "32", 14779},
    {"Vela", "22", 13484},
    {"Loneloft", "43", 2014},
    {"Tangletree Ossuary", "44", 13722},
};

int QuickTravel(int) {
  return 0;
}
