// Ending a game, and the working folder "tmp" in the save folder that holds the state
// of every map visited in the current game.
#pragma once

// Ends the game in play: drops the map's records and selections, forgets the story
// progress and map names, resets the play time and quick travel, and empties the
// working folder. Always 0.
int Clear_Game();

// Empties the working folder SavePath + "tmp" by deleting and re-creating it. A folder
// that cannot be deleted or created ends the program with a runtime error. Always 0.
int Clear_TMP_Cache();
